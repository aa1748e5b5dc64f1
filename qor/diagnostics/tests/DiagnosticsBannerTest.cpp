/*
 * Exercises the two diagnostic bars on a database of each engine in AllEngines(), with a recording
 * host in the window's place. The fixture prepares the database first, then the host, then the
 * banner, which keeps a reference to that host. A test alters rows or drops a table through P(),
 * runs the diagnostics and reads the banner's public controls. Clicks go through the controls
 * themselves, so the connections are tested together with the handlers, and their effect is read
 * from the host's records or the clipboard.
 */
#include "DiagnosticsBanner.h"

#include "CriticalReport.h"
#include "DiagnosticsFixture.h"
#include "IErrors.h"
#include "MessageDlg.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The window's side, as the banner sees it: the connection and a record of the calls.
class TRecordingHost : public IDiagnosticsBannerHost {
public:
    explicit TRecordingHost(TplDatabaseProvider* provider) : FProvider(provider) {}
    TplDatabaseProvider* DiagnosticsProvider() override { return FProvider; }
    QString DiagnosticsDatabaseName() override { return "PROD"; }
    void RefreshDefinitionList() override { ++Refreshes; }
    void ShowNonconsistentValueColumns(bool show) override { ColumnCalls.push_back(show); }

    int Refreshes = 0;
    // The arguments in call order, so a missing, repeated or reversed call shows in a comparison
    // with the expected list.
    std::vector<bool> ColumnCalls;

private:
    TplDatabaseProvider* FProvider;
};

class DiagnosticsBanner : public TDiagnosticsEngineTest {
protected:
    void SetUp() override
    {
        TDiagnosticsEngineTest::SetUp();
        // A skip in the base SetUp() returns only from that function, so it is asked for here;
        // going on would use P() for an engine that was skipped.
        if (IsSkipped())
            return;
        FHost = std::make_unique<TRecordingHost>(&P());
        FWindow.resize(1400, 100);
        FBanner = new TDiagnosticsBanner(*FHost, &FWindow);
        // A known text lets a test tell a copy that left the clipboard alone from one that
        // replaced it.
        QGuiApplication::clipboard()->setText("before");
    }
    TDiagnosticsBanner& B() { return *FBanner; }
    static QColor Background(QWidget* w) { return w->palette().color(QPalette::Window); }

    // Declared before FWindow and so destroyed after it: the bars in the window go while the host
    // they refer to still exists.
    std::unique_ptr<TRecordingHost> FHost;
    QWidget FWindow;
    TDiagnosticsBanner* FBanner = nullptr;
};

TEST_P(DiagnosticsBanner, ControlsKeepTheWindowsNamesAndStartHidden)
{
    // findChild searches the whole tree below the window, so the boxes nested in their panels are
    // found too.
    for (const char* name : {"paCriticalMessage", "laCriticalMessage", "btnCopyCriticalParametersToClipboard",
                             "sbCriticalFilters", "paCriticalFilters", "laCriticalMessage1", "paPodvojeneDefinicije",
                             "cbPodvojeneDefinicije", "paPodvojeneVrednosti", "cbPodvojeneVrednosti",
                             "paBrisaneDefinicije", "cbBrisaneDefinicije", "paNekonsistentneVrednosti",
                             "cbNekonsistentneVrednosti", "cbShowNonconsistentValues"})
        EXPECT_NE(FWindow.findChild<QWidget*>(name), nullptr) << name;
    // The window is never shown, so isVisible() would be false for every child; isHidden() tells
    // whether the control itself is hidden.
    EXPECT_TRUE(B().paCriticalMessage->isHidden());
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
    EXPECT_FALSE(B().sbCriticalFilters->isChecked());
    EXPECT_EQ(B().btnCopyCriticalParametersToClipboard->text(), QString::fromUtf8("Kopiraj seznam na odložišče (Clipboard)"));
}

TEST_P(DiagnosticsBanner, RunShowsTheSummaryAndTheToggleOpensTheFilters)
{
    B().RunConsistencyDiagnostics();
    // Five counts but four filter panels: the panels show 1, 1, 1 and 4, and the count of 2 has
    // none.
    EXPECT_EQ(B().Counters(), (TConsistencyCounters{1, 1, 2, 1, 4}));
    EXPECT_FALSE(B().paCriticalMessage->isHidden());
    EXPECT_EQ(B().laCriticalMessage->text(), DiagnosticsSummaryText("PROD", B().Counters()));
    EXPECT_EQ(B().laCriticalMessage->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(B().laCriticalMessage->font().pointSize(), 10);
    EXPECT_EQ(B().laCriticalMessage1->text(), "Na bazi \"PROD\" je: ");
    EXPECT_EQ(Background(B().paCriticalMessage), Background(B().paCriticalFilters));
    EXPECT_TRUE(B().paCriticalFilters->isHidden()) << "the toggle starts up";

    // click() works on an enabled button without a shown window: it flips the checked state and
    // emits the signals, as a mouse click would.
    B().sbCriticalFilters->click();
    EXPECT_FALSE(B().paCriticalFilters->isHidden());
    B().sbCriticalFilters->click();
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
}

TEST_P(DiagnosticsBanner, ClearPutsTheBarsBackAsBeforeAnyRun)
{
    B().RunConsistencyDiagnostics();
    B().sbCriticalFilters->click();
    for (QCheckBox* box : B().FilterBoxes())
        box->click();
    // An ASSERT, because the check after Clear() compares with this same number and would mean
    // nothing if the clicks had not each refreshed once.
    ASSERT_EQ(FHost->Refreshes, cCriticalFilterCount);

    B().Clear();
    EXPECT_EQ(B().Counters(), TConsistencyCounters{});
    EXPECT_TRUE(B().paCriticalMessage->isHidden());
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
    EXPECT_FALSE(B().sbCriticalFilters->isChecked());
    for (QCheckBox* box : B().FilterBoxes())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // Clearing re-reads nothing: the lists go with the logout.
    EXPECT_EQ(FHost->Refreshes, cCriticalFilterCount);
    // The column box was not ticked in this test, so Clear() has no columns to hide.
    EXPECT_TRUE(FHost->ColumnCalls.empty());

    // The next run shows the bars again, the filters still behind the toggle.
    B().RunConsistencyDiagnostics();
    EXPECT_FALSE(B().paCriticalMessage->isHidden());
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
}

TEST_P(DiagnosticsBanner, PanelsSitSideBySideWithCaptionsAndColours)
{
    B().RunConsistencyDiagnostics();
    const auto panels = B().FilterPanels();
    const auto boxes = B().FilterBoxes();
    // Measured in the box's own font, so the expected widths follow the fonts of the machine
    // instead of fixed pixel counts.
    const QFontMetrics bold(boxes[0]->font());
    // QRect::right() is left + width - 1, hence the + 1; the 4 is the gap. A label at 0 with width
    // 100 has right() 99, and the first panel starts at 104.
    int left = B().laCriticalMessage1->geometry().right() + 1 + 4;
    const char* captions[] = {"1 podvojenih definicij;", "1 podvojenih vrednosti;", "1 brisanih definicij;",
                              "4 neskladnih vrednosti;"};
    for (int i = 0; i < cCriticalFilterCount; ++i) {
        SCOPED_TRACE(captions[i]);
        const int w = bold.horizontalAdvance(captions[i]);
        EXPECT_FALSE(panels[size_t(i)]->isHidden());
        EXPECT_EQ(boxes[size_t(i)]->text(), captions[i]);
        EXPECT_EQ(panels[size_t(i)]->geometry().left(), left);
        // For a caption 150 wide the panel is 191 and its box runs from 4 with width 175, which
        // leaves 12 pixels at the right edge. The next panel starts 195 after this one.
        EXPECT_EQ(panels[size_t(i)]->width(), w + 41);
        EXPECT_EQ(boxes[size_t(i)]->geometry().left(), 4);
        EXPECT_EQ(boxes[size_t(i)]->width(), w + 25);
        // The loop index doubles as the enumerator, so this also ties the order of FilterPanels()
        // to TCriticalFilter.
        const TRgb rgb = CriticalFilterColor(TCriticalFilter(i));
        EXPECT_EQ(Background(panels[size_t(i)]), QColor(rgb.Red, rgb.Green, rgb.Blue));
        left += w + 41 + 4;
    }
}

TEST_P(DiagnosticsBanner, ZeroCountHidesItsPanelAndTheNextMovesLeft)
{
    // Only the status of the definition's values changes, and that alone takes the count of
    // deleted definitions from 1 to 0.
    P().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA007 = " + QString::number(F.E));
    B().RunConsistencyDiagnostics();
    EXPECT_EQ(B().Counters().FDeletedDefinitions, 0);
    EXPECT_TRUE(B().paBrisaneDefinicije->isHidden());
    // The hidden panel leaves neither its width nor its gap behind: the fourth panel follows the
    // second directly.
    EXPECT_EQ(B().paNekonsistentneVrednosti->geometry().left(), B().paPodvojeneVrednosti->geometry().right() + 1 + 4);
    EXPECT_FALSE(B().laCriticalMessage->text().contains("brisanih"));
}

TEST_P(DiagnosticsBanner, AllCountsZeroShowNoBanner)
{
    for (const char* table : {"PR107PAR", "KA007PAR", "ISEC_USERS"})
        P().Execute(QString("delete from osys.") + table);
    B().RunConsistencyDiagnostics();
    EXPECT_EQ(B().Counters(), TConsistencyCounters{});
    EXPECT_TRUE(B().paCriticalMessage->isHidden()) << "so the copy button is never reachable";
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
}

TEST_P(DiagnosticsBanner, ErrorMidwayRaisesAndShowsNoBanner)
{
    // No run came before this one, so bars that stay as they were are hidden bars.
    P().Execute("drop table osys.ISEC_USERS");
    EXPECT_THROW(B().RunConsistencyDiagnostics(), EDatabaseError);
    EXPECT_TRUE(B().paCriticalMessage->isHidden());
    EXPECT_TRUE(B().paCriticalFilters->isHidden());
}

TEST_P(DiagnosticsBanner, CopyPutsTheReportOnTheClipboard)
{
    B().RunConsistencyDiagnostics();
    B().btnCopyCriticalParametersToClipboard->click();
    const QString text = QGuiApplication::clipboard()->text();
    // The expected report is built from the same connection, name and counters, so this proves
    // what the button passes on; the literal beginning below pins the format itself.
    EXPECT_EQ(text, BuildCriticalParametersReport(P(), "PROD", B().Counters()));
    EXPECT_TRUE(text.startsWith("Baza:\tPROD\r\n\r\nPodvojene definicije parametrov (1)\r\n"));
}

// The counts stay those of the run; a failing read leaves the clipboard alone
// and the error reaches the general display.
TEST_P(DiagnosticsBanner, CopyErrorLeavesTheClipboardAndShowsTheError)
{
    B().RunConsistencyDiagnostics();
    // Dropped only after the run, so the counts exist and the read made by the copy is the one
    // that fails.
    P().Execute("drop table osys.ISEC_USERS");
    QStringList shown;
    TMessageResponderGuard responder([&](const TMessageRequest& r) {
        shown << r.Message;
        return 1;
    });
    B().btnCopyCriticalParametersToClipboard->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(shown.size(), 1);
}

TEST_P(DiagnosticsBanner, FilterBoxesRefreshAndTheColumnBoxShowsColumns)
{
    B().RunConsistencyDiagnostics();
    for (QCheckBox* box : B().FilterBoxes())
        box->click();
    EXPECT_EQ(FHost->Refreshes, cCriticalFilterCount);
    B().cbShowNonconsistentValues->click();
    // Comparing the whole list also shows that the first run, with the box unticked, made no call.
    EXPECT_EQ(FHost->ColumnCalls, std::vector<bool>{true});
    // A new run unchecks the box, and the columns go again.
    B().RunConsistencyDiagnostics();
    EXPECT_FALSE(B().cbShowNonconsistentValues->isChecked());
    EXPECT_EQ(FHost->ColumnCalls, (std::vector<bool>{true, false}));
    // Unchecked already: nothing more to hide.
    B().RunConsistencyDiagnostics();
    EXPECT_EQ(FHost->ColumnCalls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, DiagnosticsBanner, AllEngines(), EngineTestName);
} // namespace
