// Opening what the user names: a file that is not ours is never changed,
// a wrong file never hangs the program, and a failure is never reported as
// success. Run as the built program (and the login's connect in-process).
#include "DataModule.h"
#include "IErrors.h"
#include "NuvIni.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

TRun RunQor(const QStringList& arguments, const QString& ini, int timeoutMs = 120000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NUV_INI", ini);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QOR_DEMO_PASSWORD", "geslo");
    process.setProcessEnvironment(env);
    process.start(QOR_PROGRAM, arguments);
    TRun r;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        r.Err = "qor did not end";
        return r;
    }
    r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.Out = QString::fromUtf8(process.readAllStandardOutput());
    r.Err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// Every entry of a folder with a checksum of its bytes (symbolic links by target).
QStringList FolderState(const QString& folder)
{
    QStringList state;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        QString line = f.fileName();
        if (f.isSymLink()) {
            line += " -> " + f.symLinkTarget();
        } else if (f.isFile()) {
            QFile file(f.filePath());
            file.open(QIODevice::ReadOnly);
            line += " " + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        state << line;
    }
    return state;
}

// Another program's SQLite database: a table of its own with rows.
void MakeForeignDatabase(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table kontakti (id integer primary key, ime text)"));
        ASSERT_TRUE(q.exec("insert into kontakti (ime) values ('Ana'), ('Bojan')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A SQLite alias whose File= names something that is not a database of ours:
// the login and the check refuse it by name, and every file stays as it was.
TEST(OpeningFiles, ASqliteFileThatIsNotOursIsRefusedAndLeftAsItWas)
{
    struct TCase {
        const char* name;
        std::function<void(const QDir&)> make;  // makes "data/target" (and what it needs)
    } cases[] = {
        {"AnotherProgramsDatabase", [](const QDir& d) { MakeForeignDatabase(d.filePath("target")); }},
        {"SymlinkToAnotherProgramsDatabase", [](const QDir& d) {
             QDir(d.path()).mkdir("elsewhere");
             MakeForeignDatabase(d.filePath("elsewhere/theirs.db"));
             QFile::link(d.filePath("elsewhere/theirs.db"), d.filePath("target")); }},
        {"TextFile", [](const QDir& d) { WriteBytes(d.filePath("target"), "Nakupovalni seznam:\nkruh\nmleko\n"); }},
        {"BinaryNoise", [](const QDir& d) { WriteBytes(d.filePath("target"), QByteArray(5000, '\x7f')); }},
    };
    for (const TCase& c : cases) {
        QTemporaryDir dir;
        const QDir data(dir.path());
        c.make(data);
        const QString ini = dir.filePath("NUV.INI");
        TNuvIni::WriteSqliteAlias(ini, "TIPKARSKA", data.filePath("target"));
        const QStringList before = FolderState(dir.path()) + FolderState(dir.filePath("elsewhere"));

        TdmDatabase login;
        login.SetIniPath(ini);
        try {
            login.Connect("TIPKARSKA");
            ADD_FAILURE() << c.name << ": the login's connect opened it";
        } catch (const EConfigError& e) {
            EXPECT_TRUE(e.Message().contains("ni baza informacijskega sistema")) << c.name << ": " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(data.filePath("target")))) << c.name;
        }
        EXPECT_FALSE(login.Connected()) << c.name;

        const TRun check = RunQor({"--check", "TIPKARSKA"}, ini);
        EXPECT_EQ(check.ExitCode, 2) << c.name << ": " << check.Err.toStdString();
        EXPECT_EQ(check.Out, "") << c.name;
        EXPECT_TRUE(check.Err.contains("ni baza informacijskega sistema")) << c.name << ": " << check.Err.toStdString();

        EXPECT_EQ(FolderState(dir.path()) + FolderState(dir.filePath("elsewhere")), before) << c.name;
    }
}

// A file or setting named by mistake never hangs the program nor makes it
// read without end: a clear message and exit code 2.
TEST(OpeningFiles, AConnectionFileThatIsNoSmallRegularFileIsRefusedQuickly)
{
    struct TCase {
        const char* name;
        std::function<QString(const QDir&)> make;  // gives NUV_INI
        const char* fragment;
    } cases[] = {
        {"EndlessDevice", [](const QDir&) { return QString("/dev/zero"); }, "ni navadna datoteka"},
        {"Fifo", [](const QDir& d) { ::mkfifo(QFile::encodeName(d.filePath("NUV.INI")), 0600); return d.filePath("NUV.INI"); },
         "ni navadna datoteka"},
        {"Folder", [](const QDir& d) { d.mkdir("NUV.INI"); return d.filePath("NUV.INI"); }, "ni navadna datoteka"},
        {"Huge", [](const QDir& d) {
             WriteBytes(d.filePath("NUV.INI"), "[Alias:A]\nDriver=SQLite\nFile=a.db\n; " + QByteArray(5 * 1024 * 1024, 'x') + "\n");
             return d.filePath("NUV.INI"); }, "prevelika"},
    };
    for (const TCase& c : cases) {
        QTemporaryDir dir;
        const QString ini = c.make(QDir(dir.path()));
        const TRun r = RunQor({"--check"}, ini, 20000);
        EXPECT_EQ(r.ExitCode, 2) << c.name << ": " << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.fragment))) << c.name << ": " << r.Err.toStdString();
    }
}

// --create-demo-db makes a new file or nothing: an empty name, a dangling
// symbolic link, an existing file and a name the system refuses leave every
// file as it was and no new one.
TEST(OpeningFiles, CreatingTheDemoRefusesWhatIsNotANewFileAndLeavesNothingBehind)
{
    struct TCase {
        const char* name;
        std::function<QString(const QDir&)> make;  // gives the argument
        const char* fragment;
    } cases[] = {
        {"EmptyName", [](const QDir&) { return QString(); }, "prazno"},
        {"DanglingSymlink", [](const QDir& d) {
             d.mkdir("nowhere");  // the target would be made here if the link were followed
             QFile::link(d.filePath("nowhere/made.db"), d.filePath("link.db"));
             return d.filePath("link.db"); }, "simbolna povezava"},
        {"ExistingFile", [](const QDir& d) { MakeForeignDatabase(d.filePath("theirs.db")); return d.filePath("theirs.db"); },
         "že obstaja"},
        {"NameTooLong", [](const QDir& d) { return d.filePath(QString(255, 'a') + ".db"); }, "ni mogoče ustvariti"},
    };
    for (const TCase& c : cases) {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString argument = c.make(d);
        const QStringList before = FolderState(dir.path()) + FolderState(d.filePath("nowhere"));
        const TRun r = RunQor({"--create-demo-db", argument}, dir.filePath("NUV.INI"));
        EXPECT_EQ(r.ExitCode, 1) << c.name << ": " << r.Out.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.fragment))) << c.name << ": " << r.Err.toStdString();
        EXPECT_FALSE(r.Out.contains("ustvarjena")) << c.name;
        EXPECT_EQ(FolderState(dir.path()) + FolderState(d.filePath("nowhere")), before) << c.name;
    }
}

// The check reads only, on both engines: a database of an older schema
// version is checked as it is and not upgraded, and on a server a database
// without our schema gets none from a check (the login creates it, as
// documented for a first connection).
class CheckReadsOnly : public TEngineTest {};

TEST_P(CheckReadsOnly, OlderSchemaIsCheckedNotUpgraded)
{
    Db().FillDemo("x");
    P().Execute("delete from osys.QOR_SCHEMA where VERSION = :V", {{":V", Schema::LatestVersion()}});
    Db().CloseProvider();
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    TNuvIni::WriteAlias(ini, Db().Alias());
    const QStringList before = GetParam() == TDbEngine::SQLite ? FolderState(Db().Folder()) : QStringList();

    const TRun r = RunQor({"--check", Db().Alias().Name}, ini);
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith("Baza:\t")) << r.Out.toStdString();
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion() - 1);
    if (GetParam() == TDbEngine::SQLite) {
        Db().CloseProvider();
        EXPECT_EQ(FolderState(Db().Folder()), before);
    }
}

TEST_P(CheckReadsOnly, ServerDatabaseWithoutOurSchemaGetsNoneFromACheck)
{
    if (GetParam() != TDbEngine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file without our schema is refused before opening (see OpeningFiles)";
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    TNuvIni::WriteAlias(ini, Db().Alias());
    const TRun r = RunQor({"--check", Db().Alias().Name}, ini);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_TRUE(r.Err.contains("nima sheme osys")) << r.Err.toStdString();
    QSqlDatabase db = P().Database();
    EXPECT_FALSE(P().Dialect().TableExists(db, "QOR_SCHEMA"));

    TdmDatabase login;
    login.SetIniPath(ini);
    login.Connect(Db().Alias().Name);
    EXPECT_EQ(Schema::CurrentVersion(*login.Provider()), Schema::LatestVersion());
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckReadsOnly, AllEngines(), EngineTestName);
} // namespace
