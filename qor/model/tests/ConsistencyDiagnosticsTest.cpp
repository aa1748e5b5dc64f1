/*
 * Tests the consistency counters from the counting run to what is shown of them. The first parts
 * need no database: they feed hand-made counters to the banner text and to the panel layout,
 * captions and colours. The counting run then fills the same five counters from tables on each
 * engine, including empty tables and a failure halfway. The last test reads SQLite's plans for two
 * of the queries, wrapped in a count just as the counting run wraps them.
 */
#include "ConsistencyDiagnostics.h"
#include "CheckQueries.h"
#include "DiagnosticsFixture.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// ---- Banner text ----

struct TSummaryCase {
    const char* name;
    // Filled in the order definitions, values, users, deleted definitions, nonconsistent values;
    // {0, 7, 0, 0, 12} is thus 7 duplicate values and 12 nonconsistent ones.
    TConsistencyCounters counters;
    // The heading ends in a blank and each part begins with one, so two blanks follow the colon
    // once anything is counted, and one when nothing is.
    QString expected;
};

class DiagnosticsSummary : public ::testing::TestWithParam<TSummaryCase> {};

TEST_P(DiagnosticsSummary, HeadingThenEachCountAboveZero)
{
    EXPECT_EQ(DiagnosticsSummaryText("PROD", GetParam().counters), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiagnosticsSummary,
    ::testing::Values(
        TSummaryCase{"AllZero", {}, "Na bazi \"PROD\" je: "},
        TSummaryCase{"OnlyDefinitions", {3, 0, 0, 0, 0}, "Na bazi \"PROD\" je:  3 podvojenih definicij;"},
        TSummaryCase{"OnlyUsers", {0, 0, 2, 0, 0},
                     QString::fromUtf8("Na bazi \"PROD\" je:  2 podvojenih kratkih (3-črkovnih) oznak uporabnikov;")},
        TSummaryCase{"GapsSkipped", {0, 7, 0, 0, 12},
                     "Na bazi \"PROD\" je:  7 podvojenih vrednosti; 12 neskladnih vrednosti;"},
        TSummaryCase{"All", {1, 2, 3, 4, 5},
                     QString::fromUtf8("Na bazi \"PROD\" je:  1 podvojenih definicij; 2 podvojenih vrednosti; 3 "
                                       "podvojenih kratkih (3-črkovnih) oznak uporabnikov; 4 brisanih definicij; 5 "
                                       "neskladnih vrednosti;")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiagnosticsHeading, NineCharactersBlankQuoteNameAndSix)
{
    const QString heading = DiagnosticsDatabaseHeading("DEMO");
    EXPECT_EQ(heading, "Na bazi \"DEMO\" je: ");
    EXPECT_TRUE(heading.startsWith(QString("Na bazi") + " \""));
    EXPECT_TRUE(heading.endsWith(QString("\"") + " je: "));
}

// ---- Panel layout ----

// A stand-in for the bold font: ten pixels per character.
int TenPerCharacter(const QString& caption) { return 10 * int(caption.size()); }

struct TPlaceCase {
    const char* name;
    TConsistencyCounters counters;
    // Indexed by panel, not by counter: the users count has no panel, so {1, 22, 9, 3, 4} shows
    // four panels and the 9 appears nowhere.
    bool visible[cCriticalFilterCount];
    int left[cCriticalFilterCount];  // of the shown panels; -1 for hidden ones
};

class CriticalFilterPlaces : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(CriticalFilterPlaces, ShownPanelsFollowEachOtherFourPixelsApart)
{
    const TPlaceCase& c = GetParam();
    // Placing starts at 100 with a gap of 4 before each shown panel: 100 + 4 = 104, 104 + 271 + 4
    // = 379, 379 + 281 + 4 = 664 and 664 + 251 + 4 = 919. A hidden panel takes neither width nor
    // gap, so without the first one the second moves to 104.
    const auto places = PlaceCriticalFilterPanels(100, c.counters, &TenPerCharacter);
    for (int i = 0; i < cCriticalFilterCount; ++i) {
        const TCriticalFilterPlace& p = places[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.Visible, c.visible[i]);
        const int w = TenPerCharacter(p.Caption);
        // Sizes follow from the caption alone and hold for hidden panels too: a 23-character
        // caption measures 230, which gives a panel of 271 and a box of 255 that starts at 4 and
        // leaves 12 on its right.
        EXPECT_EQ(p.Width, w + 41);
        EXPECT_EQ(p.BoxLeft, 4);
        EXPECT_EQ(p.BoxWidth, w + 25);
        if (p.Visible) {
            EXPECT_EQ(p.Left, c.left[i]);
        }
    }
}

// Captions: "1 podvojenih definicij;" 23 characters (W 230, panel 271),
// "22 podvojenih vrednosti;" 24 (panel 281), "3 brisanih definicij;" 21 (251),
// "4 neskladnih vrednosti;" 23 (271).
INSTANTIATE_TEST_SUITE_P(
    Cases, CriticalFilterPlaces,
    ::testing::Values(
        TPlaceCase{"AllShown", {1, 22, 9, 3, 4}, {true, true, true, true}, {104, 379, 664, 919}},
        TPlaceCase{"FirstHiddenOthersMoveLeft", {0, 22, 9, 3, 4}, {false, true, true, true}, {-1, 104, 389, 644}},
        TPlaceCase{"MiddleHidden", {1, 0, 0, 3, 4}, {true, false, true, true}, {104, -1, 379, 634}},
        TPlaceCase{"OnlyLast", {0, 0, 5, 0, 4}, {false, false, false, true}, {-1, -1, -1, 104}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CriticalFilterCaptions, CountBlankAndSummaryWithoutLeadingBlank)
{
    const auto places = PlaceCriticalFilterPanels(0, {3, 2, 0, 1, 12}, &TenPerCharacter);
    EXPECT_EQ(places[cfPodvojeneDefinicije].Caption, "3 podvojenih definicij;");
    EXPECT_EQ(places[cfPodvojeneVrednosti].Caption, "2 podvojenih vrednosti;");
    EXPECT_EQ(places[cfBrisaneDefinicije].Caption, "1 brisanih definicij;");
    EXPECT_EQ(places[cfNekonsistentneVrednosti].Caption, "12 neskladnih vrednosti;");
}

TEST(CriticalFilterColours, RedPurpleLimeGreen)
{
    // The parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(CriticalFilterColor(cfPodvojeneDefinicije), (TRgb{255, 34, 38}));
    EXPECT_EQ(CriticalFilterColor(cfPodvojeneVrednosti), (TRgb{157, 0, 255}));
    EXPECT_EQ(CriticalFilterColor(cfBrisaneDefinicije), (TRgb{204, 255, 0}));
    EXPECT_EQ(CriticalFilterColor(cfNekonsistentneVrednosti), (TRgb{57, 255, 20}));
}

// ---- Counting run on both engines ----

class CountingRun : public TDiagnosticsEngineTest {};

TEST_P(CountingRun, CountsTheFixtureKnownByHeart)
{
    // Starting at 9 shows that each counter is overwritten; a count added to the old value would
    // give 10 or more.
    TConsistencyCounters counters{9, 9, 9, 9, 9};
    CountConsistencyProblems(P(), counters);
    EXPECT_EQ(counters.FMultipleDefinitions, 1);
    EXPECT_EQ(counters.FMultipleValues, 1);
    EXPECT_EQ(counters.FMultipleUsers, 2) << "null short codes form one group";
    EXPECT_EQ(counters.FDeletedDefinitions, 1) << "three values, one deleted definition";
    EXPECT_EQ(counters.FNonconsistentValues, 4) << "a value matching two definitions counts twice";
    EXPECT_EQ(counters.Sum(), 9);
}

TEST_P(CountingRun, FiveCountsEachWrappedOnOneQuery)
{
    // The fixture was filled through the same provider, so anything recorded for it must be gone
    // before the records are counted.
    P().Monitor().Clear();
    TConsistencyCounters counters;
    CountConsistencyProblems(P(), counters);
    const auto& records = P().Monitor().Records();
    // Stops here on another number, because the loop uses the record index to read firstLines,
    // which has five entries.
    ASSERT_EQ(records.size(), 5u);
    const char* firstLines[] = {"  select ATTR_007, CLASS007, count(*) as C", "  select ATTR_007, CLASS007, SIFRA007,",
                                "  select USERDEF1, count(*) as C", "  select distinct def.SIFRA007",
                                "  select def.SIFRA007 def_SIFRA007"};
    for (size_t i = 0; i < records.size(); ++i) {
        const QStringList lines = records[i].Sql.split('\n');
        ASSERT_GE(lines.size(), 5) << i;
        EXPECT_EQ(lines[0], "select count(*) as C");
        EXPECT_EQ(lines[1], "from");
        EXPECT_EQ(lines[2], "(");
        EXPECT_TRUE(lines[3].startsWith(firstLines[i])) << lines[3].toStdString();
        EXPECT_EQ(lines.last(), ")");
        EXPECT_EQ(records[i].Rows, 1) << "only the count reaches the client";
    }
}

TEST_P(CountingRun, CleanTablesCountNothing)
{
    P().Execute("delete from osys.PR107PAR");
    P().Execute("delete from osys.KA007PAR");
    P().Execute("delete from osys.ISEC_USERS");
    TConsistencyCounters counters{1, 1, 1, 1, 1};
    CountConsistencyProblems(P(), counters);
    EXPECT_EQ(counters, TConsistencyCounters{});
}

// A failing count raises; the counts before it stay, the later ones are 0.
TEST_P(CountingRun, ErrorMidwayRaisesAndKeepsTheCountsTaken)
{
    // The users count is third, so it meets the missing table after the first two have run. The 9s
    // in the last three places must still come out as 0, so old values never pass for fresh
    // counts.
    P().Execute("drop table osys.ISEC_USERS");
    TConsistencyCounters counters{9, 9, 9, 9, 9};
    EXPECT_THROW(CountConsistencyProblems(P(), counters), EDatabaseError);
    EXPECT_EQ(counters, (TConsistencyCounters{1, 1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CountingRun, AllEngines(), EngineTestName);

// SQLite's plans of the two heavy counts: along the covering index, without a
// sort of their own (the plans PostgreSQL takes are measured in bench/).
TEST(CountPlansOnSqlite, GroupsAndJoinReadTheCheckIndexes)
{
    TTestDatabase db(TDbEngine::SQLite);
    TplDatabaseProvider& p = db.Provider();
    Schema::Ensure(p);
    TDiagnosticsFixture().Fill(p);
    // Gathers the table statistics that SQLite's planner uses, so the plans rest on the filled
    // fixture.
    p.Execute("analyze");
    struct TPlanCase {
        const char* name;
        QString (*add)(const QString&, TplQuery*);
        const char* index;
    } cases[] = {
        {"DuplicateValues", &Add_SQL_PodvojeneVrednostiParametrov, "IX_PR107PAR_CHECK"},
        {"NonconsistentValues", &Add_SQL_NekonsistentneVrednostiParametrov, "IX_PR107PAR_CHECK"},
    };
    for (const TPlanCase& c : cases) {
        auto q = p.CreateQuery();
        q->SQL() << "select count(*) as C" << "from" << "(";
        c.add("  ", q.get());
        q->SQL() << ")";
        QStringList plan;
        // Column 3 of each explain query plan row holds the readable detail, such as the index
        // name.
        p.Execute("explain query plan " + q->Text(), {}, [&](const QSqlQuery& r) { plan << r.value(3).toString(); });
        const QString text = plan.join('\n');
        // Covering means that the index holds every column the query reads from that table, so the
        // table's rows are not looked up.
        EXPECT_TRUE(text.contains(QString("COVERING INDEX ") + c.index)) << c.name << "\n" << text.toStdString();
        // SQLite names this temporary tree when rows do not arrive in group order and must be
        // sorted first.
        EXPECT_FALSE(text.contains("TEMP B-TREE FOR GROUP BY")) << c.name << "\n" << text.toStdString();
    }
}
} // namespace
