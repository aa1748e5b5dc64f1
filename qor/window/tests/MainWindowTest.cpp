// The main window on a demo database: login and logout, window-wide keys,
// deferred focus, focus across application switches and resizing.
#include "MainWindowFixture.h"
#include "WindowControls.h"

#include "BoList.h"
#include "BusinessObjects.h"
#include "DBControls.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "DemoData.h"
#include "DelimitedTextViewer.h"
#include "Login.h"
#include "FilterPopups.h"
#include "PreviewLayout.h"
#include "SettingsStore.h"
#include "SqlMonitor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

namespace {

// The user whose login opens the parameter list. Every suite below logs in with this one unless it
// is checking a refusal or the missing right.
const QString cAdmin = QString::fromLatin1(DemoData::cAdminUser);
// Logs in successfully but lacks right 101, so the window stops at the rights page.
const QString cPlainUser = QString::fromLatin1(DemoData::cPlainUser);

// Tells a list that was not opened from one that is empty: without a data set behind the data
// source the result is -1, while an open list without rows gives 0. CheckShown relies on -1 to
// show that the rights page has read nothing.
int DefinitionRows(TfmMainQOR& window)
{
    IDataSetView* rows = Control<TDataSource>(window, "dsParamDefinitionList")->DataSet();
    return rows ? rows->RecordCount() : -1;
}

// ---- Login paths ----

enum class TShown { Nothing, List, Rights };

// One login attempt sequence and what the window has to look like afterwards. The outcome and the
// number of messages are checked separately, because a wrong password followed by the right one
// ends on the list and still leaves one message.
struct TLoginCase {
    const char* name;
    const char* user;
    // Tried in this order. The empty list is the cancelled login: nothing is shown and no failure
    // message is expected either.
    QStringList passwords;
    TShown shown;
    int failureMessages;  // "wrong user name or password" and the like
};

class LoginPathTest : public TMainWindowTest, public ::testing::WithParamInterface<TLoginCase> {
public:
    // Builds a new vector on each call. EachCase loops straight over the returned temporary, which
    // the range-based for keeps alive until the loop ends, so the references to its elements stay
    // valid.
    static std::vector<TLoginCase> Cases()
    {
        return {
            {"AdministratorSeesTheList", DemoData::cAdminUser, {cDemoPassword}, TShown::List, 0},
            {"WrongPasswordRefusedThenRight", DemoData::cAdminUser, {"napačno", cDemoPassword}, TShown::List, 1},
            {"UserWithoutRight101SeesOnlyTheRightsPage", DemoData::cPlainUser, {cDemoPassword}, TShown::Rights, 0},
            {"WrongPasswordOnly", DemoData::cAdminUser, {"napačno"}, TShown::Nothing, 1},
            {"UnknownUser", "NIHCE", {cDemoPassword}, TShown::Nothing, 1},
            {"Cancelled", DemoData::cAdminUser, {}, TShown::Nothing, 0},
        };
    }
};

// Both axes: the engine and the case.
class LoginPathsTest : public TMainWindowTest {};

// Compares the whole visible state of the window with one of the three outcomes, and is used both
// after the first login and after logging out and in again. databaseName matters only for the List
// outcome. The ASSERT in that branch leaves just this function, so the caller goes on after such a
// failure.
void CheckShown(TfmMainQOR& window, TShown shown, const QString& databaseName)
{
    switch (shown) {
    case TShown::Nothing:
        EXPECT_FALSE(ILoginInfo().LoggedIn);
        // isHidden asks about the page control itself. A negated isVisible would also hold
        // whenever the window around it is not shown, and would prove less.
        EXPECT_TRUE(window.pcParameters->isHidden());
        EXPECT_FALSE(window.pcParameters->isEnabled());
        EXPECT_FALSE(window.Orodja1->isEnabled());
        EXPECT_FALSE(window.acImportParameters->isEnabled());
        break;
    case TShown::Rights:
        EXPECT_TRUE(ILoginInfo().LoggedIn);
        EXPECT_TRUE(window.pcParameters->isVisible());
        EXPECT_EQ(window.pcParameters->currentWidget(), window.tsRights);
        // The label counts as visible only when the page, the page control and the window are all
        // shown, so this also confirms that the page is really on screen.
        EXPECT_TRUE(window.lblRights->isVisible());
        EXPECT_FALSE(window.Orodja1->isEnabled());
        EXPECT_FALSE(window.acExportParameters->isEnabled());
        EXPECT_FALSE(window.acImportParameters->isEnabled());
        // Nothing is read from the parameter tables.
        EXPECT_EQ(window.ParamDefinitionList(), nullptr);
        // -1 means that the list's data source has no data set at all; a query that found no rows
        // would give 0 and fail here.
        EXPECT_EQ(DefinitionRows(window), -1);
        break;
    case TShown::List:
        EXPECT_TRUE(ILoginInfo().LoggedIn);
        EXPECT_TRUE(window.pcParameters->isVisible());
        EXPECT_TRUE(window.pcParameters->isEnabled());
        EXPECT_EQ(window.pcParameters->currentWidget(), window.tsList);
        EXPECT_TRUE(window.Orodja1->isEnabled());
        EXPECT_TRUE(window.acExportParameters->isEnabled());
        EXPECT_TRUE(window.acImportParameters->isEnabled());
        // The base's own SQL monitor command gives way to the Tools menu's.
        EXPECT_FALSE(window.TIMainForm::miSQLMonitor->isVisible());
        EXPECT_FALSE(window.TIMainForm::miSQLMonitor->isEnabled());
        ASSERT_NE(window.ParamDefinitionList(), nullptr);
        EXPECT_EQ(window.ParamDefinitionList()->OrderText(), "CLASS007,ATTR_007");
        // A lower bound, so the check does not depend on the exact number of definitions in the
        // demo data.
        EXPECT_GT(DefinitionRows(window), 1000);
        EXPECT_EQ(window.StatusPanelText(5), databaseName);
        // The expected width is measured by the status bar itself for the same text, so the check
        // holds for any font and any length of database name.
        EXPECT_EQ(window.StatusPanelWidth(5), window.StatusBar->TextWidth(databaseName));
        // The value preview starts 28 pixels high.
        EXPECT_EQ(Control<QFrame>(window, "paParamValuePreview")->height(), 28);
        break;
    }
    // Stands after the switch because it applies to all three outcomes, including the one where
    // nobody is logged in.
    EXPECT_EQ(window.StatusPanelText(6), "Okolje ni definirano.");
}

// Runs all login cases one after the other on the same engine, with a new window for each. What a
// case leaves behind has to be cleared at the end of the loop, or the next case starts from the
// wrong state.
TEST_P(LoginPathsTest, EachCase)
{
    for (const TLoginCase& c : LoginPathTest::Cases()) {
        SCOPED_TRACE(c.name);
        // The messages pile up over the cases, so only the growth counts. After the second case
        // has added one message, the third starts from that larger number and must add 0.
        const size_t before = Messages().size();
        CreateWindow(QString::fromUtf8(c.user), c.passwords);
        // A failed ASSERT inside CreateWindow returns only from CreateWindow. Without this test
        // the loop would go on to use a window that may not exist.
        if (HasFatalFailure())
            return;
        CheckShown(W(), c.shown, ShownDatabaseName());
        if (c.shown != TShown::List) {
            EXPECT_EQ(W().ParamDefinitionList(), nullptr);
        }
        EXPECT_EQ(int(Messages().size() - before), c.failureMessages);
        // The window goes first and the login after it. The login state is read through ILoginInfo
        // without any window, so it is ended explicitly here; the next case may expect LoggedIn to
        // be false.
        FWindow.reset();
        Login::Logout();
    }
}

// Follows one window through three logins. The number of statements that mention the parameter
// table serves as the evidence: it must stand still for the user without the right and grow when
// the administrator comes back.
TEST_P(LoginPathsTest, LogoutThenLoginAgainReadsTheListsAgain)
{
    CreateWindow(cAdmin, {cDemoPassword});
    ASSERT_EQ(W().pcParameters->currentWidget(), W().tsList);
    // Taken after the first list has been read, so it is the base line for both later comparisons.
    const int readsAfterFirstLogin = StatementsWith("KA007PAR");

    // Kept only to compare addresses after the logout. It must not be used after the
    // administrator's second login, which replaces the lists.
    TPlBoList* kept = W().ParamDefinitionList();
    W().Odjavauporabnika1->trigger();
    CheckShown(W(), TShown::Nothing, ShownDatabaseName());
    // The lists stay until the next login replaces them.
    EXPECT_EQ(W().ParamDefinitionList(), kept);

    // The user without the right sees the rights page and reads nothing.
    ASSERT_TRUE(LoginAgain(cPlainUser, {cDemoPassword}));
    EXPECT_EQ(W().pcParameters->currentWidget(), W().tsRights);
    EXPECT_FALSE(W().Orodja1->isEnabled());
    EXPECT_EQ(StatementsWith("KA007PAR"), readsAfterFirstLogin);

    ASSERT_TRUE(LoginAgain(cAdmin, {cDemoPassword}));
    CheckShown(W(), TShown::List, ShownDatabaseName());
    EXPECT_GT(StatementsWith("KA007PAR"), readsAfterFirstLogin);
}

// Closing alone has to release the lists. The window object still exists after close, held by the
// fixture, which is why its data sources can be asked afterwards whether they have let go of their
// data sets.
TEST_P(LoginPathsTest, DestroyingTheWindowReleasesItsListsAndDataLinks)
{
    CreateWindow(cAdmin, {cDemoPassword});
    ASSERT_NE(W().ParamDefinitionList(), nullptr);
    W().close();
    EXPECT_EQ(W().ParamDefinitionList(), nullptr);
    for (TDataSource* source : {Control<TDataSource>(W(), "dsParamDefinitionList"), Control<TDataSource>(W(), "dsParamValueList"), W().dsParamDefinition, W().dsParamValue})
        EXPECT_EQ(source->DataSet(), nullptr) << source->objectName().toStdString();
    EXPECT_FALSE(ILoginInfo().LoggedIn);
}

// Runs every test of the suite once for each engine, with the engine in the test's name. The other
// suites are set up in the same way, so a new TEST_P in any of them is covered on all engines
// without further work.
INSTANTIATE_TEST_SUITE_P(Window, LoginPathsTest, AllEngines(), EngineTestName);

// ---- Window-wide keys ----

struct TKeyCase {
    const char* name;
    const char* start;   // control that has the focus before the key
    const char* page;    // active page
    // A Qt::Key value stored as a plain int; Run casts it back before sending the key.
    int key;
    Qt::KeyboardModifiers modifiers;
    // Two independent settings: the first governs Ctrl with a digit, the second Ctrl+R and Ctrl+T.
    // Several rows turn on just the other one, to show that it does not let the key through.
    bool filterShortcut, pickerShortcut;
    const char* focused;  // control with the focus afterwards
    bool valueRowShown;
};

// Gives each test a window with the administrator logged in and the list page shown. The focus and
// resizing suites derive from it for that starting state.
class WindowKeysTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // A skip raised in the base SetUp ends only that function. Without this check the window
        // would still be created for an engine that is to be skipped.
        if (IsSkipped())
            return;
        CreateWindow(cAdmin, {cDemoPassword});
    }
    // Puts the window into a known state, sends one key to the control that has the focus and
    // looks at where the focus ends up. A failed ASSERT leaves only this case; the loop in
    // ShortcutTable continues with the next row.
    void Run(const TKeyCase& c)
    {
        SCOPED_TRACE(c.name);
        // A new record for each case, so apart from the two shortcut settings everything has its
        // default value and nothing carries over from the previous row.
        TSettingsQOR settings;
        settings.bParamList_Filter_UseShortcut = c.filterShortcut;
        settings.bParamList_RazredInAtributi_UseShortcut = c.pickerShortcut;
        W().SetSettingsQOR(settings);
        // An earlier case may have opened the value row. Hiding it first means that a visible row
        // afterwards was opened by this key.
        Control<QFrame>(W(), "paValuesFilter")->hide();
        W().pcParameters->setCurrentWidget(W().findChild<QWidget*>(c.page));
        // Showing a page asks for the focus through the event loop. That request has to be used up
        // here, or it would arrive later and take the focus away from the start control.
        QApplication::processEvents();
        // Each case starts with the grids at their left edge: a box over a
        // column scrolled out of view is hidden and cannot take the focus.
        for (const char* grid : {"dbgParamDefinitionList", "dbgParamValueList"})
            Control<TIDBGrid>(W(), grid)->horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        QWidget* start = W().findChild<QWidget*>(c.start);
        ASSERT_NE(start, nullptr);
        start->setFocus();
        QApplication::processEvents();
        // A precondition of the rows that expect no change: they are only meaningful if the start
        // control really had the focus when the key was sent.
        ASSERT_EQ(QApplication::focusWidget(), start);
        // The key goes to the focused control and not to the window, so the shortcut has to work
        // from inside a grid, an edit box or a picker.
        QTest::keyClick(start, Qt::Key(c.key), c.modifiers);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
        EXPECT_EQ(Control<QFrame>(W(), "paValuesFilter")->isVisible(), c.valueRowShown);
        // Holds for every row, also for those that put the focus into the class picker: reaching
        // it by key must not turn it into a box to type in.
        EXPECT_FALSE(Control<QComboBox>(W(), "cbClass007")->isEditable());
    }
};

const Qt::KeyboardModifiers cCtrl = Qt::ControlModifier;
// Qt reports the same key code for a digit on the main keys and on the numeric keypad; only this
// modifier tells them apart. That is why Ctrl+3 goes to Edit3 but Ctrl with keypad 3 goes to
// Edit8.
const Qt::KeyboardModifiers cCtrlNum = Qt::ControlModifier | Qt::KeypadModifier;

TEST_P(WindowKeysTest, ShortcutTable)
{
    // The digit is a position and not the number in the box's name: Ctrl+6 leads to Edit10 and
    // Ctrl+8 to Edit12, while Ctrl+9 has no box. Keypad digits address the value row, from 1 for
    // Edit6 to 9 for Edit17, and open that row when it is hidden. On the definition and value
    // pages the keys leave the focus alone even with both settings on.
    const TKeyCase cases[] = {
        {"Ctrl1FocusesFirstDefinitionBox", "dbgParamDefinitionList", "tsList", Qt::Key_1, cCtrl, true, false, "Edit1", false},
        {"Ctrl3FocusesEdit3", "dbgParamDefinitionList", "tsList", Qt::Key_3, cCtrl, true, false, "Edit3", false},
        {"Ctrl6FocusesEdit10", "Edit1", "tsList", Qt::Key_6, cCtrl, true, false, "Edit10", false},
        {"Ctrl8FocusesEdit12", "dbgParamValueList", "tsList", Qt::Key_8, cCtrl, true, true, "Edit12", false},
        {"Ctrl9DoesNothing", "dbgParamDefinitionList", "tsList", Qt::Key_9, cCtrl, true, true, "dbgParamDefinitionList", false},
        {"Ctrl3WithTheSettingOff", "dbgParamDefinitionList", "tsList", Qt::Key_3, cCtrl, false, true, "dbgParamDefinitionList", false},
        {"CtrlNum3ShowsTheValueRowAndFocusesEdit8", "dbgParamDefinitionList", "tsList", Qt::Key_3, cCtrlNum, true, false, "Edit8", true},
        {"CtrlNum1FocusesEdit6", "Edit2", "tsList", Qt::Key_1, cCtrlNum, true, false, "Edit6", true},
        {"CtrlNum9FocusesEdit17", "dbgParamDefinitionList", "tsList", Qt::Key_9, cCtrlNum, true, false, "Edit17", true},
        {"CtrlNum3WithTheSettingOff", "dbgParamDefinitionList", "tsList", Qt::Key_3, cCtrlNum, false, true, "dbgParamDefinitionList", false},
        {"CtrlRFocusesTheClassPicker", "Edit5", "tsList", Qt::Key_R, cCtrl, false, true, "cbClass007", false},
        {"CtrlTFocusesTheAttributePicker", "Edit5", "tsList", Qt::Key_T, cCtrl, false, true, "lbFilterAttribute", false},
        {"CtrlTFromTheClassPicker", "cbClass007", "tsList", Qt::Key_T, cCtrl, false, true, "lbFilterAttribute", false},
        {"CtrlRWithTheSettingOff", "Edit5", "tsList", Qt::Key_R, cCtrl, true, false, "Edit5", false},
        {"Ctrl1OnTheDefinitionPage", "dbeATTR_007", "tsDefinition", Qt::Key_1, cCtrl, true, true, "dbeATTR_007", false},
        {"CtrlNum1OnTheValuePage", "dbeWKSID107", "tsValue", Qt::Key_1, cCtrlNum, true, true, "dbeWKSID107", false},
        {"CtrlROnTheDefinitionPage", "dbeATTR_007", "tsDefinition", Qt::Key_R, cCtrl, true, true, "dbeATTR_007", false},
        {"ShiftCtrl1IsNoShortcut", "dbgParamDefinitionList", "tsList", Qt::Key_1, cCtrl | Qt::ShiftModifier, true, true, "dbgParamDefinitionList", false},
    };
    for (const TKeyCase& c : cases) {
        // Goes back to the list page first, so that Run makes a real page change even when the
        // previous row ended on the same page, as two rows in succession could do for the
        // definition page.
        if (c.page != QString("tsList"))
            W().pcParameters->setCurrentWidget(W().tsList);
        Run(c);
    }
}

struct TEscapeCase {
    const char* name;
    const char* page;
    bool escapeShortcut;
    bool closes;
};

// Four cases must leave the window open and one closes it. The closing case has to stay last,
// since the window is hidden from then on and every later row that expects it open would fail.
TEST_P(WindowKeysTest, EscapeLeavesTheListAndRightsPagesOnlyWithTheSetting)
{
    const TEscapeCase cases[] = {
        {"ListPageSettingOff", "tsList", false, false},
        {"RightsPageSettingOff", "tsRights", false, false},
        {"DefinitionPage", "tsDefinition", true, false},
        {"ValuePage", "tsValue", true, false},
        {"ListPage", "tsList", true, true},
    };
    for (const TEscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsQOR settings;
        settings.bEscapeShortcut = c.escapeShortcut;
        W().SetSettingsQOR(settings);
        W().pcParameters->setCurrentWidget(W().findChild<QWidget*>(c.page));
        QApplication::processEvents();
        QTest::keyClick(&W(), Qt::Key_Escape);
        QApplication::processEvents();
        // Closing hides the window without destroying it, because the fixture owns it; that makes
        // it possible to ask it here.
        EXPECT_EQ(W().isHidden(), c.closes);
    }
}

// Needs a test of its own because it also closes the window, which can happen only once per
// window.
TEST_P(WindowKeysTest, EscapeOnTheRightsPageClosesTheProgram)
{
    TSettingsQOR settings;
    settings.bEscapeShortcut = true;
    W().SetSettingsQOR(settings);
    W().pcParameters->setCurrentWidget(W().tsRights);
    QApplication::processEvents();
    // Sent to the label on the page, not to the window, so the key has to find its way up from a
    // child control.
    QTest::keyClick(W().lblRights, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(W().isHidden());
}

// Starts in an edit box on purpose: the combination has to reach the action instead of being taken
// as typed text. First the action is counted, then the monitor window itself is looked up.
TEST_P(WindowKeysTest, ShiftAltQOpensTheSqlMonitorFromAnywhere)
{
    int opened = 0;
    QObject::connect(W().acSQLMonitor, &QAction::triggered, [&opened] { ++opened; });
    Control<QLineEdit>(W(), "Edit4")->setFocus();
    QApplication::processEvents();
    QTest::keyClick(Control<QLineEdit>(W(), "Edit4"), Qt::Key_Q, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(opened, 1);
    QApplication::processEvents();
    // The monitor shows the statements of the window's connection.
    TfmSQLMonitor* monitor = nullptr;
    // The monitor is a window of its own and not a child of the main one, so it is searched among
    // all top-level windows. One that exists but is not shown does not count.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<TfmSQLMonitor*>(window); candidate && candidate->isVisible())
            monitor = candidate;
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->Provider(), &Provider());
}

INSTANTIATE_TEST_SUITE_P(Window, WindowKeysTest, AllEngines(), EngineTestName);

// ---- Focus ----

class WindowFocusTest : public WindowKeysTest {};

// The two pages are those shown when the focus is requested and when the event loop gets to the
// request; the second decides whether the control gets it.
struct TDeferredCase {
    const char* name;
    const char* control;
    const char* pageWhenPosted;
    const char* pageWhenHandled;
    bool lands;
};

// A request is judged when it is handled, not when it is made. Edit5 is asked for while the list
// page is shown, but the rights page has replaced it before the events run, so the request is
// dropped. In the opposite case dbeDefAPP__007 is still on a hidden page when it is requested and
// is reached because its page is shown in time. A control that is hidden or disabled at that
// moment gets nothing.
TEST_P(WindowFocusTest, DeferredFocusLandsOnlyOnTheShownPage)
{
    const TDeferredCase cases[] = {
        {"ControlOfTheShownPage", "Edit5", "tsList", "tsList", true},
        {"ControlOfAnotherPage", "dbeDefAPP__007", "tsList", "tsList", false},
        {"PageChangedBeforeHandling", "Edit5", "tsList", "tsRights", false},
        {"PageShownBeforeHandling", "dbeDefAPP__007", "tsList", "tsDefinition", true},
        {"HiddenControlOfTheShownPage", "Edit8", "tsList", "tsList", false},  // the value filter row is hidden
        {"DisabledControl", "bbEditDefinition", "tsList", "tsList", false},
    };
    // Nothing to edit: the edit button is disabled.
    W().acEditDefinition->setEnabled(false);
    for (const TDeferredCase& c : cases) {
        SCOPED_TRACE(c.name);
        W().pcParameters->setCurrentWidget(W().findChild<QWidget*>(c.pageWhenPosted));
        // Uses up the focus request that the page change itself makes, so that Edit1 keeps the
        // focus until the request under test is handled.
        QApplication::processEvents();
        Control<QLineEdit>(W(), "Edit1")->setFocus();
        Control<QLineEdit>(W(), "Edit1")->setFocus();
        QWidget* before = QApplication::focusWidget();
        QWidget* control = W().findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        W().RequestDeferredFocus(control);
        // Nothing happens before the event loop runs.
        EXPECT_EQ(QApplication::focusWidget(), before);
        W().pcParameters->setCurrentWidget(W().findChild<QWidget*>(c.pageWhenHandled));
        QApplication::processEvents();
        if (c.lands)
            EXPECT_EQ(QApplication::focusWidget(), control);
        else
            EXPECT_NE(QApplication::focusWidget(), control);
    }
}

// The control is deleted between the request and its handling. The pending request must notice
// that and leave the focus where it is, instead of using a pointer to a deleted object.
TEST_P(WindowFocusTest, ADestroyedControlIsIgnored)
{
    W().pcParameters->setCurrentWidget(W().tsList);
    Control<QLineEdit>(W(), "Edit2")->setFocus();
    QApplication::processEvents();
    auto* extra = new QLineEdit(Control<QFrame>(W(), "paDefinitionsFilter"));
    extra->show();
    W().RequestDeferredFocus(extra);
    // Deleting a child also takes it out of its parent, so the filter panel does not delete it a
    // second time later.
    delete extra;
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(W(), "Edit2"));
}

// Goes from the list to the definition page and back, letting the events run after each change
// because the focus moves only then. The first check depends on the login in SetUp having already
// placed the focus.
TEST_P(WindowFocusTest, ShowingTheListPageFocusesTheDefinitionGridOrTheRememberedControl)
{
    // After login the definition grid has the focus.
    EXPECT_EQ(QApplication::focusWidget(), Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
    W().pcParameters->setCurrentWidget(W().tsDefinition);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Control<TIDBEdit>(W(), "dbeDefAPP__007"));
    W().pcParameters->setCurrentWidget(W().tsList);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
}

// For a new value the first 1 in the mask picks the field: "0011" skips the first two and ends on
// the third, dbeWKSID107. An existing value goes to the text whatever its mask, as "1111" shows.
TEST_P(WindowFocusTest, ValuePageFocusesTheFirstFieldOfTheMaskOrTheText)
{
    struct TCase {
        const char* mask;
        bool isNew;
        const char* focused;
    } const cases[] = {
        {"1000", true, "dbeUSERDEF1"},      {"0100", true, "cbOrganization"}, {"0011", true, "dbeWKSID107"},
        {"0001", true, "dbeValueAPP__007"}, {"1111", false, "meParamValue"},
        {"0000", true, "bbValueCancel"},  // no field to go to: the focus stays where it was
    };
    // In the order of the mask's characters, so that position i of the mask belongs to fields[i].
    // Changing the order here would show the wrong fields.
    QWidget* const fields[] = {Control<TIDBEdit>(W(), "dbeUSERDEF1"), Control<QComboBox>(W(), "cbOrganization"), Control<TIDBEdit>(W(), "dbeWKSID107"), Control<TIDBEdit>(W(), "dbeValueAPP__007")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The value editor holds the value it is given and frees it when it lets go.
        auto* value = new TboParamValue(&Provider());
        // Loading a row is what turns the object into an existing one. The row is made of as many
        // empty strings as there are fields, and the vector lives only until the end of this
        // statement.
        if (!c.isNew)
            value->LoadRow(std::vector<QString>(size_t(value->FieldCount())).data());
        value->SetFieldText("DEPEN107", c.mask);
        ASSERT_EQ(value->IsNewObject(), c.isNew);
        // The editor shows the fields that the mask names.
        for (int i = 0; i < 4; ++i)
            fields[i]->setVisible(c.mask[i] == '1');
        W().SetCurrParamValue(value);
        // The previous round ended on the value page. Leaving it first makes the next switch a
        // real page change, which is what triggers the focus request.
        W().pcParameters->setCurrentWidget(W().tsList);
        QApplication::processEvents();
        W().pcParameters->setCurrentWidget(W().tsValue);
        // Set after the page change but before its request is handled, so a field picked by the
        // mask still wins. With "0000" nothing is requested and the focus stays on this button.
        Control<QPushButton>(W(), "bbValueCancel")->setFocus();
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused ? focused->objectName() : QString(), c.focused);
        // Makes the editor let go of the value before the next round creates another one.
        W().SetCurrParamValue(nullptr);
    }
}

// Plays the application switch by hand: false stands for leaving the application and stores the
// focused control, true for coming back and restores it. Three rules are checked in turn: a
// control that has the focus on return keeps it, otherwise the stored one gets it, and one that
// can no longer take it is forgotten.
TEST_P(WindowFocusTest, FocusComesBackAfterAnApplicationSwitch)
{
    W().pcParameters->setCurrentWidget(W().tsList);
    Control<QLineEdit>(W(), "Edit2")->setFocus();
    QApplication::processEvents();
    W().RememberFocusOnDeactivate(false);
    EXPECT_EQ(W().PrevActiveControl(), Control<QLineEdit>(W(), "Edit2"));
    // Another window took the focus meanwhile.
    Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->setFocus();
    // Edit2 has already lost the focus to the grid, so this does not disturb the grid.
    Control<QLineEdit>(W(), "Edit2")->clearFocus();
    W().RememberFocusOnDeactivate(true);
    EXPECT_TRUE(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->hasFocus());  // the window's own focused control wins

    // Without a focused control the remembered one gets it back.
    Control<QLineEdit>(W(), "Edit2")->setFocus();
    W().RememberFocusOnDeactivate(false);
    Control<QLineEdit>(W(), "Edit2")->clearFocus();
    W().RememberFocusOnDeactivate(true);
    EXPECT_TRUE(Control<QLineEdit>(W(), "Edit2")->hasFocus());

    // A remembered control that cannot take the focus any more is forgotten.
    Control<QLineEdit>(W(), "Edit8")->setFocus();  // hidden row: takes nothing
    W().RememberFocusOnDeactivate(false);
    Control<QFrame>(W(), "paValuesFilter")->show();
    Control<QLineEdit>(W(), "Edit8")->setFocus();
    W().RememberFocusOnDeactivate(false);
    EXPECT_EQ(W().PrevActiveControl(), Control<QLineEdit>(W(), "Edit8"));
    Control<QLineEdit>(W(), "Edit8")->clearFocus();
    Control<QFrame>(W(), "paValuesFilter")->hide();
    // Hiding the row may have moved the focus to another control. It has to be cleared as well,
    // because a window with a focused control of its own would never get as far as trying the
    // remembered one.
    if (QWidget* left = W().focusWidget())
        left->clearFocus();
    W().RememberFocusOnDeactivate(true);
    EXPECT_EQ(W().PrevActiveControl(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowFocusTest, AllEngines(), EngineTestName);

// ---- Proportional resizing ----

class WindowResizeTest : public WindowKeysTest {
protected:
    // The upper list's share of the height of both lists together: 300 above 500 gives 300 / 800 =
    // 0.375. The splitter handle and everything around the lists are left out, so the share can be
    // compared between window sizes.
    double Ratio()
    {
        const double upper = Control<QGroupBox>(W(), "gbParamDefinitionList")->height();
        return upper / (upper + Control<QGroupBox>(W(), "gbParamValueList")->height());
    }
    // Events run twice so that work posted while the resize is being handled is also done before
    // the heights are read.
    void ResizeTo(int width, int height)
    {
        W().resize(width, height);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Drags the splitter handle by dy pixels, as the user would.
    void DragSplitter(int dy)
    {
        // A QSplitter counts its handles from 0, and the one at 0 is never shown; handle 1 lies
        // between the first and the second list.
        QSplitterHandle* handle = Control<QSplitter>(W(), "splParamList")->handle(1);
        const QPoint from(handle->width() / 2, handle->height() / 2);
        const QPoint to = from + QPoint(0, dy);
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Sent directly, so each event is fully handled before the next line and may live on the
        // stack. The press has to come first, as the handle takes its starting point from it.
        QApplication::sendEvent(handle, &press);
        // In a move no button causes the event, hence NoButton, while the left one is still held
        // down. Without the held button the handle would not treat the move as dragging.
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
        QApplication::processEvents();
    }
};

// The share is measured at one size and must survive shrinking and growing, first as designed and
// then as chosen with the splitter. The tolerance of 0.01 is there because heights are whole
// pixels.
TEST_P(WindowResizeTest, TheRatioOfTheListsIsKeptAndTheSplitterSetsANewOne)
{
    ResizeTo(1200, 900);
    const double designed = Ratio();
    EXPECT_GT(designed, 0.3);
    EXPECT_LT(designed, 0.7);
    for (int height : {700, 1000, 780}) {
        ResizeTo(1200, height);
        EXPECT_NEAR(Ratio(), designed, 0.01) << height;
        // The window keeps its own record of both heights; it has to follow every resize, and the
        // dragged splitter too.
        EXPECT_EQ(W().gbParamDefinitionList_Height(), Control<QGroupBox>(W(), "gbParamDefinitionList")->height());
        EXPECT_EQ(W().gbParamValueList_Height(), Control<QGroupBox>(W(), "gbParamValueList")->height());
    }
    // Upwards, at a window height of 780. Both lists together are lower than that, so a full 120
    // pixels takes more than 120 / 780, about 0.15, off the upper share. The check below asks for
    // only 0.05.
    DragSplitter(-120);
    const double chosen = Ratio();
    EXPECT_LT(chosen, designed - 0.05);
    EXPECT_EQ(W().gbParamDefinitionList_Height(), Control<QGroupBox>(W(), "gbParamDefinitionList")->height());
    for (int height : {1000, 700, 850}) {
        ResizeTo(1200, height);
        EXPECT_NEAR(Ratio(), chosen, 0.01) << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, WindowResizeTest, AllEngines(), EngineTestName);

} // namespace

namespace {
// The settings come from this computer's section of the settings file when the
// window is created and go back into it when the window is destroyed.
class WindowSettingsTest : public TMainWindowTest {};

// Makes the full round: a file written beforehand, a window that reads it, one setting changed,
// and the file read again after the window is gone. The recent entries are never touched in
// between, so finding them again shows that the window writes back what it loaded.
TEST_P(WindowSettingsTest, LoadedAtCreationAndSavedAtDestruction)
{
    const QString path = qEnvironmentVariable("QOR_SETTINGS_FILE");
    {
        // Has to be saved before CreateWindow, since the window reads the file only while it is
        // being created.
        TSettingsData data;
        data.settings.bEscapeShortcut = true;
        data.settings.iFontSize = 11;
        MRUString(data.mru, TMRUList::Razred) = "NUV.RECEPTI;NUV.IZVIDI";
        ASSERT_TRUE(TSettingsStore(path).Save(data));
    }
    CreateWindow(cAdmin, {cDemoPassword});
    EXPECT_TRUE(W().SettingsQOR().bEscapeShortcut);
    EXPECT_EQ(W().SettingsQOR().iFontSize, 11);

    // A changed copy of the window's record and not a new one, so the settings from the file that
    // are not changed here are still there when it is saved.
    TSettingsQOR changed = W().SettingsQOR();
    changed.bParamList_Filter_UseShortcut = true;
    W().SetSettingsQOR(changed);
    FWindow.reset();  // FormDestroy saves

    const TSettingsData back = TSettingsStore(path).Load();
    EXPECT_TRUE(back.settings.bEscapeShortcut);
    EXPECT_TRUE(back.settings.bParamList_Filter_UseShortcut);
    EXPECT_EQ(back.settings.iFontSize, 11);
    EXPECT_EQ(MRUString(back.mru, TMRUList::Razred), "NUV.RECEPTI;NUV.IZVIDI");
}

INSTANTIATE_TEST_SUITE_P(Window, WindowSettingsTest, AllEngines(), EngineTestName);
} // namespace

namespace {
// What Settings_Apply makes of the record, one setting per row.
TEST_P(WindowSettingsTest, ApplyFollowsTheRecord)
{
    CreateWindow(cAdmin, {cDemoPassword});
    // Each row changes a default record and then tests the window. ClickFocus means that a control
    // is left out of the Tab order but can still be clicked; StrongFocus accepts both.
    struct TCase {
        const char* name;
        std::function<void(TSettingsQOR&)> set;
        std::function<bool(TfmMainQOR&)> holds;
    } cases[] = {
        {"ButtonsLeaveTabOrder", [](TSettingsQOR& s) { s.bParamList_noTabStop_Buttons = true; },
         [](TfmMainQOR& w) { return Control<QPushButton>(w, "bbExit")->focusPolicy() == Qt::ClickFocus && Control<QPushButton>(w, "bbNewDefinition")->focusPolicy() == Qt::ClickFocus; }},
        {"ButtonsInTabOrder", [](TSettingsQOR& s) { s.bParamList_noTabStop_Buttons = false; },
         [](TfmMainQOR& w) { return Control<QPushButton>(w, "bbExit")->focusPolicy() == Qt::StrongFocus; }},
        {"FiltersLeaveTabOrder", [](TSettingsQOR& s) { s.bParamList_noTabStop_Filters = true; },
         [](TfmMainQOR& w) { return Control<QLineEdit>(w, "Edit1")->focusPolicy() == Qt::ClickFocus && Control<QLineEdit>(w, "Edit17")->focusPolicy() == Qt::ClickFocus; }},
        {"PickersLeaveTabOrder", [](TSettingsQOR& s) { s.bParamList_noTabStop_RazredInAtributi = true; },
         [](TfmMainQOR& w) { return Control<QComboBox>(w, "cbClass007")->focusPolicy() == Qt::ClickFocus && Control<QListWidget>(w, "lbFilterAttribute")->focusPolicy() == Qt::ClickFocus; }},
        {"ValueButtonsLeaveTabOrder", [](TSettingsQOR& s) { s.bParamValue_noTabStop_Buttons = true; },
         [](TfmMainQOR& w) { return Control<QPushButton>(w, "bbValueSaveAsDefault")->focusPolicy() == Qt::ClickFocus && Control<QPushButton>(w, "bbDefinitionOK")->focusPolicy() == Qt::StrongFocus; }},
        {"PopupsOnFiveBoxes", [](TSettingsQOR& s) { s.bParamList_Filter_PopupMRU = true; },
         [](TfmMainQOR& w) { return TFilterPopups::FilterPopupOf(Control<QLineEdit>(w, "Edit2")) == w.pmRazred && TFilterPopups::FilterPopupOf(Control<QLineEdit>(w, "Edit14")) == w.pmPostaja && !TFilterPopups::FilterPopupOf(Control<QLineEdit>(w, "Edit1")); }},
        {"NoPopups", [](TSettingsQOR& s) { s.bParamList_Filter_PopupMRU = false; },
         [](TfmMainQOR& w) { return !TFilterPopups::FilterPopupOf(Control<QLineEdit>(w, "Edit2")); }},
        {"UserCodeInCapitals", [](TSettingsQOR& s) { s.bParamValue_USERDEF2_UppercaseOnly = true; },
         [](TfmMainQOR& w) { return Control<TIDBEdit>(w, "dbeUSERDEF1")->CharCase() == TEditCharCase::UpperCase; }},
        {"PreviewFont", [](TSettingsQOR& s) { s.sFontName = "DejaVu Sans Mono"; s.iFontSize = 13; },
         [](TfmMainQOR& w) { return Control<QPlainTextEdit>(w, "memoValuePreview")->font().pointSize() == 13 && Control<TIDBMemo>(w, "dbmParamDescription_tsList")->font().pointSize() == 13; }},
        {"WordWrapOff", [](TSettingsQOR& s) { s.bParamList_memoValuePreview_WordWrap = false; },
         [](TfmMainQOR& w) { return !Control<QCheckBox>(w, "cbValuePreviewWordWrap")->isChecked() && Control<QPlainTextEdit>(w, "memoValuePreview")->lineWrapMode() == QPlainTextEdit::NoWrap; }},
    };
    // All rows share one window, so a row also has to undo what an earlier one did:
    // ButtonsInTabOrder follows ButtonsLeaveTabOrder, and NoPopups follows PopupsOnFiveBoxes.
    for (const TCase& c : cases) {
        TSettingsQOR s;
        c.set(s);
        W().SetSettingsQOR(s);
        W().Settings_Apply();
        EXPECT_TRUE(c.holds(W())) << c.name;
    }
}

// Compares two heights instead of checking one, so that borders and margins cancel out. With a
// line height of 17 pixels, five lines must be 4 * 17 = 68 pixels higher than one.
TEST_P(WindowSettingsTest, PreviewHeightInLines)
{
    CreateWindow(cAdmin, {cDemoPassword});
    std::map<int, int> heights;
    for (int lines : {1, 5}) {
        TSettingsQOR s;
        s.iParamList_memoValuePreview_VisibleLines = lines;
        W().SetSettingsQOR(s);
        W().Settings_Apply();
        QApplication::processEvents();
        heights[lines] = Control<QFrame>(W(), "paParamValuePreview")->height();
    }
    const int H = PreviewLineHeight(Control<QPlainTextEdit>(W(), "memoValuePreview")->font());
    EXPECT_EQ(heights[5] - heights[1], 4 * H);
    // Five lines were applied last, yet the minimum must still be the height of one line, so the
    // user can make the preview smaller again.
    EXPECT_EQ(Control<QFrame>(W(), "paParamValuePreview")->minimumHeight(), heights[1]);
}

TEST_P(WindowSettingsTest, FocusRectangleFollowsTheActiveControl)
{
    CreateWindow(cAdmin, {cDemoPassword});
    W().Settings_Set_ShowFocusRect(true);
    Control<QLineEdit>(W(), "Edit3")->setFocus();
    QApplication::processEvents();
    QWidget* frame = W().findChild<QWidget*>("FFocusRectangle");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // Two pixels larger on each side: a box at (10, 5) of 80 by 20 gets a frame at (8, 3) of 84 by
    // 24. Both positions are relative to the parent, so they match only if the frame uses the same
    // coordinates as the box.
    EXPECT_EQ(frame->geometry(), Control<QLineEdit>(W(), "Edit3")->geometry().adjusted(-2, -2, 2, 2));
    Control<QPushButton>(W(), "bbExit")->setFocus();  // on a button bar
    ASSERT_EQ(QApplication::focusWidget(), Control<QPushButton>(W(), "bbExit"));
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    // Back on a control that may have the frame, so that the last check is about the setting being
    // turned off and not about the button bar.
    Control<QLineEdit>(W(), "Edit3")->setFocus();
    W().Settings_Set_ShowFocusRect(false);
    EXPECT_FALSE(frame->isVisible());
}
} // namespace
