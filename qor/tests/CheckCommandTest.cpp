// "qor --check [ALIAS]" run as the built program, on both engines.
#include "ConsistencyDiagnostics.h"
#include "CriticalReport.h"
#include "NuvIni.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Standard error without the engine's own notices (PostgreSQL reports
// "create ... if not exists" on a schema that is already there).
QString WithoutNotices(const QString& err)
{
    // Skipping empty parts means that output made up only of notices comes back as an empty
    // string, which is what the tests compare against.
    QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith("NOTICE:"); });
    return lines.join('\n');
}

// ExitCode stays -1 unless the process ended normally, so a crash cannot be mistaken for one of
// the codes 0, 1 and 2 expected below.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class CheckCommand : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before it uses the database.
        if (IsSkipped())
            return;
        FIni = FDir.filePath("NUV.INI");
        // The child process finds the test's own database through this alias.
        TNuvIni::WriteAlias(FIni, Db().Alias());
    }

    // Reads FIni at the time of the call, so a test can point the next run at another connection
    // file by assigning FIni first.
    TRun Run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("NUV_INI", FIni);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QOR_PROGRAM, arguments);
        // ASSERT_TRUE would not compile here, because it needs a function that returns void.
        EXPECT_TRUE(process.waitForFinished(120000)) << "qor did not end";
        TRun r;
        r.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.Out = QString::fromUtf8(process.readAllStandardOutput());
        r.Err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // The report as the clipboard would get it now.
    QString ExpectedReport()
    {
        // Counts the problems in-process and builds the report from them. The check on the sum
        // makes sure the demo data holds something to report, without which exit code 1 could not
        // be expected.
        TConsistencyCounters counters;
        CountConsistencyProblems(P(), counters);
        EXPECT_GT(counters.Sum(), 0);
        return BuildCriticalParametersReport(P(), Db().Alias().DisplayName(), counters);
    }

    QTemporaryDir FDir;
    QString FIni;
};

TEST_P(CheckCommand, DemoDatabasePrintsTheReportAndExitsOne)
{
    Db().FillDemo("x");
    const QString expected = ExpectedReport();
    // The file holds a single alias, so naming it and leaving it out must give the same report.
    for (const QStringList& args : {QStringList{"--check", Db().Alias().Name}, QStringList{"--check"}}) {
        const TRun r = Run(args);
        EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
        EXPECT_EQ(r.Out, expected);
        // This opening is spelled out because the expected report comes from
        // BuildCriticalParametersReport, and a change there could alter both sides of the
        // comparison above alike.
        EXPECT_TRUE(r.Out.startsWith("Baza:\t" + Db().Alias().DisplayName() + "\r\n\r\nPodvojene definicije parametrov ("));
        EXPECT_EQ(WithoutNotices(r.Err), "");
    }
}

TEST_P(CheckCommand, CleanDatabaseExitsZero)
{
    Schema::Ensure(P());
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, STAT_007) values ('NUV.A', 'X', '0000', '1')");
    // Selecting from KA007PAR carries over the SIFRA007 of the definition just inserted, so the
    // value row matches its definition.
    P().Execute("insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, STAT_107) "
                "select SIFRA007, CLASS007, ATTR_007, '0000', '1' from osys.KA007PAR");
    const TRun r = Run({"--check", Db().Alias().Name});
    EXPECT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "Baza:\t" + Db().Alias().DisplayName() + "\r\n");
    EXPECT_EQ(WithoutNotices(r.Err), "");
}

TEST_P(CheckCommand, NoConnectionExitsTwoWithTheMessageOnStandardError)
{
    // One alias serves both engines: the file lies in a folder that is never made, and the port is
    // changed for a server.
    TConnectionAlias unreachable = Db().Alias();
    unreachable.Name = "GONE";
    unreachable.File = FDir.filePath("missing/none.db");
    unreachable.Port = 1;
    const QString goneIni = FDir.filePath("GONE.INI");
    TNuvIni::WriteAlias(goneIni, unreachable);
    struct TCase {
        const char* name;
        QString ini;
        QStringList args;
    } cases[] = {
        {"UnknownAlias", FIni, {"--check", "NIHIL"}},
        {"Unreachable", goneIni, {"--check", "GONE"}},
        {"NoIniFile", FDir.filePath("none.ini"), {"--check"}},
    };
    for (const TCase& c : cases) {
        // Run picks up the connection file from this field.
        FIni = c.ini;
        const TRun r = Run(c.args);
        EXPECT_EQ(r.ExitCode, 2) << c.name;
        EXPECT_EQ(r.Out, "") << c.name;
        EXPECT_FALSE(WithoutNotices(r.Err).trimmed().isEmpty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckCommand, AllEngines(), EngineTestName);

// A missing SQLite file is not created as an empty database that checks clean.
TEST(CheckCommandSqlite, MissingDataFileExitsTwoAndStaysMissing)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    const QString file = dir.filePath("nobody.db");
    TNuvIni::WriteSqliteAlias(ini, "NOBODY", file);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NUV_INI", ini);
    process.setProcessEnvironment(env);
    process.start(QOR_PROGRAM, {"--check", "NOBODY"});
    // The exit code below means something only once the process has ended, so the test stops here
    // otherwise.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    // SQLite by default creates a missing file on opening, so the exit code alone would not prove
    // that none was made.
    EXPECT_FALSE(QFileInfo::exists(file));
}
} // namespace
