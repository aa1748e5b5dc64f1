/*
 * Tests the text report of the consistency problems. The counters given to the report choose its
 * sections and supply the numbers in their headings, while the lines below come from the database,
 * so the tests set the two independently. The engine tests start from empty tables; the last test
 * only builds the SQL that finds users sharing a short code and never runs it.
 */
#include "CriticalReport.h"
#include "DiagnosticsFixture.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString T = "\t";
const QString N = "\r\n";

QString Key(qint64 key) { return QString::number(key); }

// The tables start empty; a test fills in what it needs.
class CriticalReport : public TDiagnosticsEngineTest {
protected:
    CriticalReport() : TDiagnosticsEngineTest(false) {}
    QString Report(const TConsistencyCounters& counters, const QString& name = "PROD")
    {
        return BuildCriticalParametersReport(P(), name, counters);
    }
};

// The example: one duplicated definition pair on PROD.
TEST_P(CriticalReport, OneDuplicatedDefinitionPair)
{
    TDiagnosticsFixture::Definition(P(), "CLASS", "ATTR", "1");
    TDiagnosticsFixture::Definition(P(), "CLASS", "ATTR", "1");
    // The 1 in the heading is the counter passed in; the 2 at the line's end is the size of the
    // group found in the table.
    EXPECT_EQ(Report({1, 0, 0, 0, 0}), "Baza:\tPROD\r\n\r\nPodvojene definicije parametrov (1)\r\nATTR\tCLASS\t2\r\n");
}

TEST_P(CriticalReport, NoCountsGiveTheHeadingAlone)
{
    F.Fill(P());
    // The tables do hold problems here; with every counter at 0 no section is asked for, and not
    // even the blank line after the heading is written.
    EXPECT_EQ(Report({}, "DEMO"), "Baza:\tDEMO\r\n");
}

// Each section alone, on the fixture; the counts in the headings are the
// given ones, not recounted.
TEST_P(CriticalReport, EachSectionOnItsOwn)
{
    // The fixture inserts ABC2 before ABC1 and definition D before F, yet the report lists ABC1
    // first and D last, so the expected texts also pin the sorting.
    F.Fill(P());
    const QString head = "Baza:" + T + "PROD" + N + N;
    struct TSectionCase {
        const char* name;
        TConsistencyCounters counters;
        // Leaves out the last line end, which the comparison adds back for each case.
        QString body;
    };
    const TSectionCase cases[] = {
        {"Definitions", {5, 0, 0, 0, 0}, "Podvojene definicije parametrov (5)" + N + "X" + T + "CLS.A" + T + "2"},
        // Null columns leave their places between the TABs empty.
        {"Values", {0, 1, 0, 0, 0},
         "Podvojene vrednosti parametrov (1)" + N + "Y" + T + "CLS.B" + T + Key(F.C) + T + "0000" + T + T + T + T + T +
             T + "2"},
        // Users without a short code count, but never match in the join; no password column.
        {"Users", {0, 0, 2, 0, 0},
         QString::fromUtf8("Podvojene kratke (3-črkovne) oznake uporabnikov (2)") + N + Key(F.UserAbc1) + T + "ABC1" +
             T + "ABC" + T + "Ana Ask" + N + Key(F.UserAbc2) + T + "ABC2" + T + "ABC" + T + "Ana Bor"},
        // Three values of one deleted definition: one definition line.
        {"DeletedDefinitions", {0, 0, 0, 1, 0},
         "Brisane definicije parametrov (1)" + N + Key(F.E) + T + "CLS.C" + T + "Z"},
        // Grouped under their definitions; value lines begin with two TABs.
        {"NonconsistentValues", {0, 0, 0, 0, 4},
         "Neskladne vrednosti parametrov (4)" + N + Key(F.B) + T + "CLS.A" + T + "X" + N + T + T + "X" + T + "CLS.A" +
             T + Key(F.A) + T + "0000" + T + T + T + T + T + N + Key(F.F) + T + "CLS.A" + T + "X" + N + T + T + "X" +
             T + "CLS.A" + T + Key(F.A) + T + "0000" + T + T + T + T + T + N + Key(F.D) + T + "CLS.B" + T + "Y" + N +
             T + T + "Y" + T + "CLS.B" + T + Key(F.C) + T + "0000" + T + T + T + T + T + N + T + T + "Y" + T +
             "CLS.B" + T + Key(F.C) + T + "0000" + T + T + T + T + T},
    };
    for (const TSectionCase& c : cases)
        EXPECT_EQ(Report(c.counters), head + c.body + N) << c.name;
}

TEST_P(CriticalReport, SectionsInOrderOnlyForCountsAboveZero)
{
    F.Fill(P());
    const QString report = Report({1, 0, 2, 0, 4});
    const int defs = int(report.indexOf("Podvojene definicije parametrov (1)"));
    const int users = int(report.indexOf(QString::fromUtf8("Podvojene kratke (3-črkovne) oznake uporabnikov (2)")));
    const int values = int(report.indexOf("Neskladne vrednosti parametrov (4)"));
    // indexOf gives -1 for a missing heading; defs > 0 rules that out for the first one, and the
    // rising order rules it out for the other two.
    EXPECT_TRUE(defs > 0 && defs < users && users < values) << report.toStdString();
    EXPECT_FALSE(report.contains("Podvojene vrednosti parametrov"));
    EXPECT_FALSE(report.contains("Brisane definicije parametrov"));
    // The fixture stores this text as the password of each user, so its absence shows that the
    // column does not reach the report.
    EXPECT_FALSE(report.contains("secret-hash"));
    EXPECT_TRUE(report.endsWith("\r\n"));
    // Finds a line feed preceded by anything but a carriage return, so a single bare one fails the
    // test.
    EXPECT_FALSE(report.contains(QRegularExpression("[^\r]\n")));
}

// Repaired since the count: the heading stays, with no rows.
TEST_P(CriticalReport, RepairedSectionKeepsItsHeading)
{
    EXPECT_EQ(Report({0, 0, 0, 3, 0}), "Baza:\tPROD\r\n\r\nBrisane definicije parametrov (3)\r\n");
}

TEST_P(CriticalReport, DatabaseErrorProducesNothing)
{
    F.Fill(P());
    // The first two sections can still be read; the third meets the missing table, and the
    // exception must replace a half-built text.
    P().Execute("drop table osys.ISEC_USERS");
    EXPECT_THROW(Report({1, 1, 2, 1, 4}), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Engines, CriticalReport, AllEngines(), EngineTestName);

TEST(DuplicatedUserCodes, JoinsCheckThreeIndentedByTwo)
{
    TConnectionAlias a;
    // Declared before the provider and so destroyed after it, which means the folder is removed
    // only when the provider is gone.
    QTemporaryDir dir;
    a.File = dir.filePath("x.db");
    TplDatabaseProvider p(a);
    auto q = p.CreateQuery();
    AddDuplicatedUserCodesSql(*q);
    EXPECT_EQ(q->SQL(), QStringList({"select USER__ID, USERNAME, U.USERDEF1, USERDEF2", "from osys.ISEC_USERS U,", "(",
                                     "  select USERDEF1, count(*) as C", "  from osys.ISEC_USERS",
                                     "  group by USERDEF1", "  having count (*) > 1", ") D",
                                     "where (U.USERDEF1 = D.USERDEF1)", "order by U.USERDEF1, USERDEF2"}));
}
} // namespace
