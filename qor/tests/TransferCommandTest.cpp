// "qor --export" and "qor --import" run as the built program, on both engines:
// the file, the plan on standard output, the exit codes, and the login an
// import needs.
#include "BusinessObjects.h"
#include "Login.h"
#include "NuvIni.h"
#include "Passwords.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An ExitCode of -1 stands for a run that did not end normally, which keeps it apart from the
// program's own 0, 1 and 2.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class TransferCommand : public TEngineTest {
protected:
    // Leaves one definition and one value in the database, two users with the same password, and a
    // password file. The order matters: the schema comes before the inserts, and the definition
    // before the value that refers to its key.
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        FIni = FDir.filePath("NUV.INI");
        TNuvIni::WriteAlias(FIni, Db().Alias());
        // The returned key ties right 101 to this user in the next insert.
        const qint64 admin = P().InsertReturningKey(
            "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERPSWD, USERENAB) values ('ADMIN', 'ADM', :H, '1')\n"
            "returning USER__ID",
            {{":H", Passwords::Hash("geslo-za-test")}});
        P().Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, '101')", {{":U", admin}});
        // This user gets no row in ISEC_RIGHTS. As the password is the same as ADMIN's, a refused
        // import can only be put down to the right.
        P().InsertReturningKey("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERPSWD, USERENAB) values "
                               "('BREZ', 'BRZ', :H, '1') returning USER__ID",
                               {{":H", Passwords::Hash("geslo-za-test")}});
        TLoginRecord login;
        login.UserName = "ADMIN";
        login.LoggedIn = true;
        // This login covers just the two saves below and is ended by Logout, so the tests
        // themselves start without one.
        Login::SetCurrent(login);
        TboParamDefinition d(&P());
        d.SetFieldText("CLASS007", "NUV.TEST");
        d.SetFieldText("ATTR_007", "A");
        d.SetFieldText("DEPEN007", "1000");
        d.SaveData();
        TboParamValue v(&P());
        // Key() is read after d.SaveData(), when the definition has been stored.
        v.SetFieldText("SIFRA007", QString::number(d.Key()));
        v.SetFieldText("CLASS007", "NUV.TEST");
        v.SetFieldText("ATTR_007", "A");
        v.SetFieldText("DEPEN107", "0000");
        v.SetParamValue("staro");
        v.SaveData();
        Login::Logout();
        FPasswordFile = FDir.filePath("geslo");
        QFile f(FPasswordFile);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The hash was made without the line end, so the ADMIN import succeeds only if the program
        // leaves the newline out of the password.
        f.write("geslo-za-test\n");
        // The file is closed when f goes out of scope at the end of SetUp, so its bytes are
        // written out before a test starts the program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // An empty user removes QOR_AUTOLOGIN_USER instead of leaving it alone, so a value inherited
    // from the environment of the test run cannot log anyone in.
    TRun Run(const QStringList& arguments, const QString& user = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NUV_INI", FIni);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (user.isEmpty())
            env.remove("QOR_AUTOLOGIN_USER");
        else
            env.insert("QOR_AUTOLOGIN_USER", user);
        process.setProcessEnvironment(env);
        process.start(QOR_PROGRAM, arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << "qor did not end";
        TRun r;
        r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.Out = QString::fromUtf8(process.readAllStandardOutput());
        r.Err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }
    // Gives the text of the last row read, or an empty string when no row has STAT_107 = '1'. The
    // fixture stores one value, so one text is expected.
    QString StoredText()
    {
        QString text;
        P().Execute("select VAL1_107 from osys.PR107PAR where STAT_107 = '1'", {},
                    [&](const QSqlQuery& q) { text = q.value(0).toString(); });
        return text;
    }

    QTemporaryDir FDir;
    QString FIni;
    QString FPasswordFile;
};

// The steps build on each other: each import meets the file and the stored text that the steps
// before it left.
TEST_P(TransferCommand, ExportPlanAndImportWithTheirExitCodes)
{
    const QString alias = Db().Alias().Name;
    const QString file = FDir.filePath("parametri.txt");
    // The pattern is in lower case while the stored class is NUV.TEST, so this also covers
    // matching without regard to case. The file's heading keeps the pattern as typed.
    TRun r = Run({"--export", alias, "--class", "nuv.%", file});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // Every later version of the file is made from these bytes, not from the previous edit.
    QByteArray bytes = exported.readAll();
    exported.close();
    EXPECT_TRUE(bytes.contains("razred: nuv.%\n"));
    EXPECT_TRUE(bytes.contains("VREDNOST: staro\n"));
    EXPECT_FALSE(bytes.contains("geslo"));
    EXPECT_FALSE(bytes.contains("ADMIN"));

    // The same file into the same database: nothing to do.
    r = Run({"--import", file, alias, "--dry-run"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // The 2 are the definition and the value saved in SetUp.
    EXPECT_TRUE(r.Out.contains("0 novih, 0 spremenjenih, 2 enakih")) << r.Out.toStdString();

    // A changed text: planned, refused without a login or the right, then written.
    QFile edited(file);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // replace() changes the array it is called on, so it works on a copy and the exported bytes
    // stay intact.
    edited.write(QByteArray(bytes).replace("VREDNOST: staro", "VREDNOST: novo"));
    edited.close();
    r = Run({"--import", file, alias});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains("Uvoz zahteva prijavo")) << r.Err.toStdString();
    r = Run({"--import", file, alias, "--autologin-password-file=" + FPasswordFile}, "BREZ");
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains("nima pravice 101")) << r.Err.toStdString();
    // Checked after both refusals, so neither may have written "novo".
    EXPECT_EQ(StoredText(), "staro");
    r = Run({"--import", file, alias, "--autologin-password-file=" + FPasswordFile}, "ADMIN");
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("Uvoženo: 0 novih, 1 spremenjenih, 0 brisanih zapisov.")) << r.Out.toStdString();
    EXPECT_EQ(StoredText(), "novo");

    // A file with errors, and one cut short: exit 1, nothing written.
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // ZZZ is the USERDEF1 of neither user, as SetUp stores only ADM and BRZ.
    edited.write(QByteArray(bytes).replace("USERDEF1:\n", "USERDEF1: ZZZ\n"));
    edited.close();
    r = Run({"--import", file, alias, "--dry-run"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.startsWith("NAPAKA")) << r.Out.toStdString();
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    // The cut is made from the first export, which still says "staro". Had this import written
    // anything, the stored text would have gone back from "novo" to "staro".
    edited.write(bytes.left(bytes.size() - 20));
    edited.close();
    // ADMIN has the password and the right, so the shortened file is the only reason left for a
    // refusal.
    r = Run({"--import", file, alias, "--autologin-password-file=" + FPasswordFile}, "ADMIN");
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.contains("prekratka")) << r.Out.toStdString();
    EXPECT_EQ(StoredText(), "novo");

    // Wrong words, an unknown alias: exit 2.
    EXPECT_EQ(Run({"--export", alias}).ExitCode, 2);
    // The file is still the shortened one, yet the code expected is 2 for the alias and not 1 for
    // the file.
    EXPECT_EQ(Run({"--import", file, "NI_TAKEGA", "--dry-run"}).ExitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferCommand, AllEngines(), EngineTestName);

} // namespace
