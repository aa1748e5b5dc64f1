// The diagnostics banner as the window shows it after a login: the counts of
// the demo database against counts taken directly, the critical filters
// narrowing the definition list, the report on the clipboard, and no banner
// on a database without inconsistencies.
#include "DirectCounts.h"
#include "MainWindowFixture.h"
#include "WindowControls.h"

#include "BoList.h"
#include "CriticalReport.h"
#include "DatabaseProvider.h"
#include "DemoData.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

const QString cAdmin = QString::fromLatin1(DemoData::cAdminUser);
// The status bar panel that names the connected database; its text is compared with the summary
// and with the report.
constexpr int cDatabasePanel = 5;

// Reads the first column of every row into a list, so callers can run further statements while
// they walk the result.
QVariantList Column0(TplDatabaseProvider& provider, const QString& sql)
{
    TplQuery query(provider);
    query.SetSQL(sql);
    query.Open();
    QVariantList values;
    for (int row = 0; row < query.RecordCount(); ++row)
        values.append(query.Value(row, 0));
    return values;
}

// A result without rows gives 0 too: value(0) of an empty list is an invalid QVariant, which
// converts to 0.
qint64 CountOf(TplDatabaseProvider& provider, const QString& sql)
{
    return Column0(provider, sql).value(0).toLongLong();
}

// Works on its own copy and makes two code lists comparable whatever their row order and repeats.
// The order is that of text, so "7", "12", "7" becomes "12", "7"; both sides of a comparison have
// to pass through here.
QStringList SortedUnique(QStringList texts)
{
    texts.sort();
    texts.removeDuplicates();
    return texts;
}

class DiagnosticsWindowTest : public TAdminWindowTest {
protected:
    TDiagnosticsBanner& Banner() { return W().DiagnosticsBanner(); }
    // Reads the list afresh on each call, so it shows the filter in force at that moment. It needs
    // a user whose login fills the definition list.
    QStringList ListedCodes()
    {
        TPlBoList& list = *W().ParamDefinitionList();
        QStringList codes;
        for (int row = 0; row < list.Count(); ++row)
            codes.append(list.CellText(row, list.FieldIndex("SIFRA007")));
        return SortedUnique(codes);
    }
};

TEST_P(DiagnosticsWindowTest, BannerShowsTheCountsOfTheDemoAfterLogin)
{
    const TConsistencyCounters& counters = Banner().Counters();
    for (const TDirectCount& c : cDirectCounts) {
        SCOPED_TRACE(c.name);
        const qint64 direct = CountOf(Provider(), c.sql);
        // Without this, a check that finds nothing would pass below as 0 equal to 0.
        EXPECT_GT(direct, 0) << "the demo should show this inconsistency";
        // The table's pointer to member picks the counter that belongs to the query.
        EXPECT_EQ(counters.*c.counter, direct);
    }
    EXPECT_FALSE(Control<QFrame>(W(), "paCriticalMessage")->isHidden());
    // The summary names the database the status bar shows.
    const QString shown = W().StatusPanelText(cDatabasePanel);
    EXPECT_EQ(shown, ShownDatabaseName());
    EXPECT_EQ(Control<QLabel>(W(), "laCriticalMessage")->text(), DiagnosticsSummaryText(shown, counters));
    // The comparison above uses the summary function itself; this one ties the text to the count,
    // written directly before its wording.
    EXPECT_TRUE(Control<QLabel>(W(), "laCriticalMessage")->text().contains(QString::number(counters.FMultipleDefinitions)
                                                                           + cSummaryMultipleDefinitions));
    // The filter bar waits for the toggle.
    QFrame* filters = Control<QFrame>(W(), "paCriticalFilters");
    EXPECT_TRUE(filters->isHidden());
    Control<QToolButton>(W(), "sbCriticalFilters")->click();
    EXPECT_FALSE(filters->isHidden());
    // A frame can be shown and still get no room from the layout, so its height is checked as
    // well.
    EXPECT_GT(filters->height(), 0);
    Control<QToolButton>(W(), "sbCriticalFilters")->click();
    EXPECT_TRUE(filters->isHidden());
}

TEST_P(DiagnosticsWindowTest, TheSummaryDoesNotWidenTheWindow)
{
    QLabel* summary = Control<QLabel>(W(), "laCriticalMessage");
    ASSERT_FALSE(summary->isHidden());
    // The summary wraps: it asks for less than its text's width (and reads whole on two lines).
    const int narrowest = W().minimumSizeHint().width();
    EXPECT_TRUE(summary->wordWrap());
    // A label that did not wrap would need its whole text on one line, and that width would become
    // the least width of the window.
    EXPECT_LT(summary->minimumSizeHint().width(), summary->fontMetrics().horizontalAdvance(summary->text()));
    W().resize(narrowest, 700);
    // Lets the pending resize and layout events run before the geometry is read.
    QApplication::processEvents();
    // Contents that needed more room would have kept the window wider than asked.
    EXPECT_EQ(W().width(), narrowest);
    // The visible region is empty when a widget is hidden or clipped away, so the button must
    // still be on screen at the narrowest width.
    EXPECT_FALSE(Control<QPushButton>(W(), "btnCopyCriticalParametersToClipboard")->visibleRegion().isEmpty());
}

TEST_P(DiagnosticsWindowTest, DiagnosticsRunBeforeTheFirstDefinitionList)
{
    // A second login runs them again, once, ahead of the list query.
    Provider().Monitor().Clear();
    ASSERT_TRUE(LoginAgain(cAdmin, {cDemoPassword}));
    // Positions in the recorded statements; -1 means not seen yet.
    int firstCount = -1, firstList = -1, counts = 0, index = 0;
    for (const TStatementRecord& record : Provider().Monitor().Records()) {
        if (record.Sql.contains("select count(*) as C")) {
            ++counts;
            if (firstCount < 0)
                firstCount = index;
        }
        if (record.Sql.contains("ShowDeletedValues = FALSE") && firstList < 0)
            firstList = index;
        ++index;
    }
    // One count statement for each of the five checks; ten would mean that the login ran them
    // twice.
    EXPECT_EQ(counts, 5);
    // Both must have been found before they are compared: a missing count would leave -1, which is
    // less than any position and would pass as "before".
    ASSERT_GE(firstCount, 0);
    ASSERT_GE(firstList, 0);
    EXPECT_LT(firstCount, firstList);
}

TEST_P(DiagnosticsWindowTest, ALogoutTakesTheBannerAwayUntilTheNextRun)
{
    // Opens the filter bar and ticks a box, so that the logins below have something to reset.
    Control<QToolButton>(W(), "sbCriticalFilters")->click();
    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->click();
    ASSERT_FALSE(Control<QFrame>(W(), "paCriticalFilters")->isHidden());
    // Kept as a copy, because the next login empties the counters and the one after fills them
    // again.
    const TConsistencyCounters counted = Banner().Counters();

    // A user without right 101 reads nothing of the parameters, the banner's report included.
    ASSERT_TRUE(LoginAgain(QString::fromLatin1(DemoData::cPlainUser), {cDemoPassword}));
    ASSERT_EQ(W().pcParameters->currentWidget(), W().tsRights);
    for (const char* bar : {"paCriticalMessage", "paCriticalFilters"})
        EXPECT_TRUE(Control<QFrame>(W(), bar)->isHidden()) << bar;
    EXPECT_EQ(Banner().Counters(), TConsistencyCounters{});

    // The administrator's next login counts again, with the boxes and the toggle as at the start.
    ASSERT_TRUE(LoginAgain(cAdmin, {cDemoPassword}));
    EXPECT_FALSE(Control<QFrame>(W(), "paCriticalMessage")->isHidden());
    EXPECT_TRUE(Control<QFrame>(W(), "paCriticalFilters")->isHidden());
    EXPECT_FALSE(Control<QToolButton>(W(), "sbCriticalFilters")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(W(), "cbBrisaneDefinicije")->isChecked());
    EXPECT_EQ(Banner().Counters(), counted);
    // With no box ticked the list holds every active definition, so a filter left over from before
    // the logout would show as a smaller number.
    EXPECT_EQ(ListedCodes().size(), qsizetype(CountOf(Provider(), "select count(*) from osys.KA007PAR where STAT_007 = '1'")));
}

// Checked boxes select the definitions their checks name, joined by "or".
struct TFilterCase {
    const char* name;
    // Object names of the check boxes that are ticked together for the case.
    std::vector<const char*> boxes;
    std::vector<const char*> selects;  // SIFRA007 of the definitions each box stands for
};

// Only active rows are counted, but the outer row may have any status. With two active definitions
// and a deleted one on the same class and attribute, the count is 2 for all three and all three
// are expected.
const char* const cDuplicatedDefinitions =
    "select d.SIFRA007 from osys.KA007PAR d where (select count(*) from osys.KA007PAR x where x.STAT_007 = '1'"
    " and x.CLASS007 = d.CLASS007 and x.ATTR_007 = d.ATTR_007) > 1";
// Group by treats nulls as equal, so two values that both lack a user or a station still count as
// duplicates.
const char* const cDuplicatedValues =
    "select SIFRA007 from osys.KA007PAR where SIFRA007 in (select SIFRA007 from osys.PR107PAR where STAT_107 = '1'"
    " group by ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007"
    " having count(*) > 1)";
// The join gives a definition once per active value; SortedUnique removes the repeats.
const char* const cDeletedWithValues =
    "select d.SIFRA007 from osys.KA007PAR d join osys.PR107PAR v on v.SIFRA007 = d.SIFRA007"
    " where d.STAT_007 = '0' and v.STAT_107 = '1'";
// Finds definitions whose class and attribute appear on an active value stored under another code.
// If 10 and 11 share both, a value under 11 selects 10; 11 is selected only if a value under 10
// exists.
const char* const cOwningNonconsistent =
    "select d.SIFRA007 from osys.KA007PAR d join osys.PR107PAR v on v.CLASS007 = d.CLASS007"
    " and v.ATTR_007 = d.ATTR_007 and v.SIFRA007 <> d.SIFRA007 where v.STAT_107 = '1'";

TEST_P(DiagnosticsWindowTest, CriticalFiltersNarrowTheDefinitionList)
{
    const TFilterCase cases[] = {
        {"duplicate definitions", {"cbPodvojeneDefinicije"}, {cDuplicatedDefinitions}},
        {"duplicate values", {"cbPodvojeneVrednosti"}, {cDuplicatedValues}},
        {"deleted definitions", {"cbBrisaneDefinicije"}, {cDeletedWithValues}},
        {"non-consistent values", {"cbNekonsistentneVrednosti"}, {cOwningNonconsistent}},
        {"deleted or non-consistent", {"cbBrisaneDefinicije", "cbNekonsistentneVrednosti"},
         {cDeletedWithValues, cOwningNonconsistent}},
    };
    const QStringList active =
        SortedUnique([&] {
            QStringList codes;
            for (const QVariant& v : Column0(Provider(), "select SIFRA007 from osys.KA007PAR where STAT_007 = '1'"))
                codes.append(v.toString());
            return codes;
        }());
    // The cases start from the unfiltered list and return to it, so it has to be right first.
    ASSERT_EQ(ListedCodes(), active);
    Control<QToolButton>(W(), "sbCriticalFilters")->click();
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const char* select : c.selects)
            for (const QVariant& v : Column0(Provider(), select))
                expected.append(v.toString());
        // The union of the selects is what "or" means here: codes 3, 5 and 5, 9 give 3, 5, 9,
        // while "and" would leave only 5.
        expected = SortedUnique(expected);
        // An empty expectation would also be met by a filter that lists nothing at all.
        ASSERT_FALSE(expected.isEmpty());
        for (const char* box : c.boxes)
            Control<QCheckBox>(W(), box)->click();
        EXPECT_EQ(ListedCodes(), expected);
        // Catches a case whose filter would leave the list as it was.
        EXPECT_NE(expected, active);
        // The second click unticks the boxes, so the next case does not inherit this one's filter.
        for (const char* box : c.boxes)
            Control<QCheckBox>(W(), box)->click();
        EXPECT_EQ(ListedCodes(), active);
    }
}

TEST_P(DiagnosticsWindowTest, ExtraValueColumnsFollowTheBannersBox)
{
    QCheckBox* box = Control<QCheckBox>(W(), "cbShowNonconsistentValues");
    ASSERT_FALSE(box->isChecked());
    // Narrows the list to definitions that have values under another code, so the current row has
    // some to show once the box is ticked.
    Control<QCheckBox>(W(), "cbNekonsistentneVrednosti")->click();
    ASSERT_GT(W().ParamDefinitionList()->Count(), 0);
    TPlBoList& definitions = *W().ParamDefinitionList();
    const QString code = definitions.CellText(definitions.CurrentIndex(), definitions.FieldIndex("SIFRA007"));
    // Counts the shown values whose code differs from the current definition's; each comparison
    // adds 0 or 1. The list is fetched again on every call because the box changes its rows.
    auto foreignValues = [&] {
        TPlBoList& values = *W().ParamValueList();
        int foreign = 0;
        for (int row = 0; row < values.Count(); ++row)
            foreign += values.CellText(row, values.FieldIndex("SIFRA007")) != code;
        return foreign;
    };
    EXPECT_EQ(foreignValues(), 0);
    box->click();
    EXPECT_GT(foreignValues(), 0);
    box->click();
    EXPECT_EQ(foreignValues(), 0);
}

TEST_P(DiagnosticsWindowTest, CopyButtonPutsTheReportOnTheClipboard)
{
    // A known text first, so that a report left from an earlier test cannot pass for this one.
    QGuiApplication::clipboard()->setText("before");
    Control<QPushButton>(W(), "btnCopyCriticalParametersToClipboard")->click();
    const QString report = QGuiApplication::clipboard()->text();
    const TConsistencyCounters& counters = Banner().Counters();
    EXPECT_TRUE(report.contains(W().StatusPanelText(cDatabasePanel)));
    EXPECT_TRUE(report.endsWith("\r\n"));
    const struct {
        const char* heading;
        qint32 count;
    } sections[] = {{cReportMultipleDefinitions, counters.FMultipleDefinitions},
                    {cReportMultipleValues, counters.FMultipleValues},
                    {cReportMultipleUsers, counters.FMultipleUsers},
                    {cReportDeletedDefinitions, counters.FDeletedDefinitions},
                    {cReportNonconsistentValues, counters.FNonconsistentValues}};
    for (const auto& section : sections) {
        SCOPED_TRACE(section.heading);
        // The closing bracket ends the number: a count of 1 does not match a report that says 12.
        EXPECT_TRUE(report.contains(QString::fromUtf8(section.heading) + QString::number(section.count) + ")"));
    }
    // Built again from the same database, name and counters, so the button must add nothing of its
    // own to the text.
    EXPECT_EQ(report, BuildCriticalParametersReport(Provider(), W().StatusPanelText(cDatabasePanel), counters));
    // Nulls are left out because they would turn into an empty text, which every report contains.
    for (const QVariant& secret : Column0(Provider(), "select USERPSWD from osys.ISEC_USERS where USERPSWD is not null"))
        EXPECT_FALSE(report.contains(secret.toString())) << "a password in the report";
}

// Runs each test of the fixture once per engine.
INSTANTIATE_TEST_SUITE_P(Window, DiagnosticsWindowTest, AllEngines(), EngineTestName);

// The demo with its inconsistencies taken out: definitions once per class and
// attribute, no values, a short code per user.
class CleanDatabaseWindowTest : public TMainWindowTest {
protected:
    // The base fixture asks here for its database, so FClean has to exist before the base SetUp
    // runs.
    TTestDatabase& Database() const override { return *FClean; }
    void SetUp() override
    {
        // The skip returns from SetUp at once, before a database is created.
        if (GetParam() == TDbEngine::PostgreSQL && !PostgresConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured";
        FClean = std::make_unique<TTestDatabase>(GetParam());
        FClean->FillDemo(cDemoPassword);
        TplDatabaseProvider& p = FClean->Provider();
        // Three of the five checks join or group the values, so removing them all brings those to
        // zero.
        p.Execute("delete from osys.PR107PAR");
        // Must come before the next delete: otherwise a deleted definition with the lowest code
        // would be the one kept for its class and attribute, and the active ones would be lost.
        p.Execute("delete from osys.KA007PAR where STAT_007 <> '1'");
        p.Execute("delete from osys.KA007PAR where SIFRA007 not in"
                  " (select min(SIFRA007) from osys.KA007PAR group by CLASS007, ATTR_007)");
        // Numbers the users in base 36, three places wide: 0 gives "000", 10 gives "00A", 36 gives
        // "010". No two users get the same code.
        int code = 0;
        for (const QVariant& user : Column0(p, "select USER__ID from osys.ISEC_USERS"))
            p.Execute("update osys.ISEC_USERS set USERDEF1 = :C where USER__ID = :U",
                      {{":C", QString("%1").arg(code++, 3, 36, QChar('0')).toUpper()}, {":U", user}});
        // Proves the cleaning with the direct counts, so a test below cannot fail because of
        // leftovers.
        for (const TDirectCount& c : cDirectCounts)
            ASSERT_EQ(CountOf(p, c.sql), 0) << c.name;
        // The provider is not used past this point; the window's own setup follows.
        FClean->CloseProvider();
        TMainWindowTest::SetUp();
    }
    std::unique_ptr<TTestDatabase> FClean;
};

TEST_P(CleanDatabaseWindowTest, NoBannerAndTheDefinitionsListed)
{
    CreateWindow(cAdmin, {cDemoPassword});
    ASSERT_NE(W().ParamDefinitionList(), nullptr);
    EXPECT_GT(W().ParamDefinitionList()->Count(), 0);
    EXPECT_EQ(W().DiagnosticsBanner().Counters(), TConsistencyCounters{});
    // The checks did run, so the empty counters are a result and not a skipped run.
    EXPECT_EQ(StatementsWith("select count(*) as C"), 5);
    for (const char* bar : {"paCriticalMessage", "paCriticalFilters"})
        EXPECT_TRUE(Control<QFrame>(W(), bar)->isHidden()) << bar;
    // isVisible() is also false when a parent is hidden, so the button need not be hidden itself.
    EXPECT_FALSE(Control<QPushButton>(W(), "btnCopyCriticalParametersToClipboard")->isVisible());
    EXPECT_TRUE(Messages().empty());
}

TEST_P(CleanDatabaseWindowTest, ADatabaseErrorInTheCountsIsShownAndTheListsAreReadAnyway)
{
    CreateWindow(cAdmin, {cDemoPassword});
    ASSERT_TRUE(Messages().empty());
    // A data module without a connection: the counts cannot run, the lists
    // (on the program's connection) still can.
    TdmDatabase unconnected;
    W().SetMainDatabase(&unconnected);
    // Taken before the second run, so that only the list reads it causes are counted.
    const int listReads = StatementsWith("ShowDeletedValues = FALSE");
    // Called directly, which repeats the steps after a login without a new login.
    W().AfterLogin();
    // Put back before the first ASSERT, which may leave the test early: the window must not keep a
    // pointer to the local data module.
    W().SetMainDatabase(FDataModule.get());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Type, mtError);
    EXPECT_EQ(Messages()[0].Message, "Baza ni povezana.");
    // Exactly one more read: the failed counts neither stop the list nor make it load twice.
    EXPECT_EQ(StatementsWith("ShowDeletedValues = FALSE"), listReads + 1);
    EXPECT_GT(W().ParamDefinitionList()->Count(), 0);
    EXPECT_TRUE(Control<QFrame>(W(), "paCriticalMessage")->isHidden());
    EXPECT_TRUE(W().pcParameters->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Window, CleanDatabaseWindowTest, AllEngines(), EngineTestName);

} // namespace
