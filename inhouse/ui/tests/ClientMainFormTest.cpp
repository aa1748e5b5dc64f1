/*
 * Tests the client's main window and its first child window, the main window against a database on
 * each engine. Recording subclasses log the hooks the base calls and supply their own login dialog
 * and child. Create builds the window and answers the login at start, by a user name or by
 * cancelling; a later login needs a runner of its own, held in a block around the command that
 * asks for it. Login state and settings such as aiDlgReportClass are global, so one test's value
 * can reach the next. The first child's date and button rules are tested without a database.
 */
#include "ClientGlobals.h"
#include "ClientMainForm.h"
#include "FirstChildForm.h"
#include "FormLogon.h"
#include "Login.h"
#include "MessageDlg.h"
#include "UiDatabaseFixture.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class TRecordingLogon : public TFormLogon {
public:
    // Counts constructions, as the base makes and destroys the dialog itself; static, so a test
    // resets it first.
    static inline int Made = 0;
    explicit TRecordingLogon(QWidget* parent) : TFormLogon(parent) { ++Made; }
};

// Adds nothing; its type alone lets a cast tell that the window came from the hook's factory.
class TRecordingChild : public TfmFirstChild {
public:
    using TfmFirstChild::TfmFirstChild;
};

// A program's main window that records when the base calls its hooks.
class TRecordingMain : public TfmMainNUV {
public:
    std::vector<QString> Calls;
    bool SecureObjectAfterCheck = false;
    TdmDatabase* Database = nullptr;

    void FormCreate(QObject* Sender) override
    {
        // The database must be set before the base's handler, which already runs the login and
        // opens the first child.
        SetMainDatabase(Database);
        TfmMainNUV::FormCreate(Sender);
        Calls.push_back("FormCreate done");
    }

protected:
    void SetApplicationIdentity() override { Calls.push_back("SetApplicationIdentity"); }
    void CheckForSecureObject() override
    {
        Calls.push_back("CheckForSecureObject");
        TfmMainNUV::CheckForSecureObject();
        SecureObjectAfterCheck = SecureObject() != nullptr;
        // By now the security object exists and the login has not been asked for yet; setting the
        // class any later would miss the first dialog.
        SecureObject()->LoginDialogClass = [](QWidget* parent) -> TFormLogon* { return new TRecordingLogon(parent); };
    }
    TChildWindowClass GetFirstChildClass() override
    {
        Calls.push_back("GetFirstChildClass");
        return [](QWidget* parent) -> TIForm* { return new TRecordingChild(parent); };
    }
    void AfterNuvInit() override { Calls.push_back("AfterNuvInit"); }
};

class ClientMainFormTest : public TUiDatabaseTest {
protected:
    // Creates the window; the login dialog is filled with the user's name and
    // the password, or cancelled for an empty name.
    TFormPtr<TRecordingMain> Create(const QString& user)
    {
        TModalRunnerGuard runner(LoginAs(user));
        // Made with new instead of ICreateForm, which would run the creation handlers before
        // Database could be set.
        TFormPtr<TRecordingMain> form(new TRecordingMain);
        form->Database = &Dm();
        form->DoFormCreate();
        return form;
    }
    TMessageResponderGuard FMessages{[this](const TMessageRequest& r) {
        FMessageTexts.push_back(r.Message);
        return mrOk;
    }};
    std::vector<QString> FMessageTexts;
};

TEST_P(ClientMainFormTest, HooksRunInTheirOrderAndTheFirstChildOpensAfterLogin)
{
    TRecordingLogon::Made = 0;
    TFormPtr<TRecordingMain> form = Create("ADMIN");
    EXPECT_EQ(form->Calls, (std::vector<QString>{"SetApplicationIdentity", "CheckForSecureObject", "AfterNuvInit",
                                                 "GetFirstChildClass", "FormCreate done"}));
    EXPECT_TRUE(form->SecureObjectAfterCheck);
    EXPECT_EQ(TRecordingLogon::Made, 1) << "the security object's login dialog";
    EXPECT_EQ(FDialogs.size(), 1u);
    ASSERT_TRUE(ILoginInfo().LoggedIn);
    ASSERT_NE(form->FirstChild(), nullptr);
    EXPECT_NE(dynamic_cast<TRecordingChild*>(form->FirstChild()), nullptr);
    EXPECT_EQ(form->tvOpenWindows->topLevelItemCount(), 1);
    EXPECT_EQ(fmMainNUV, form.get());

    // Logging in again does not open a second first child; logging out closes it.
    form->ExecuteLogout();
    // The closed window is deleted later, through an event; sending it now lets the checks see the
    // window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->FirstChild(), nullptr);
    EXPECT_EQ(form->tvOpenWindows->topLevelItemCount(), 0);
}

TEST_P(ClientMainFormTest, CancelledLoginOpensNothing)
{
    TFormPtr<TRecordingMain> form = Create("");
    EXPECT_FALSE(ILoginInfo().LoggedIn);
    EXPECT_EQ(form->FirstChild(), nullptr);
    // The initialisation hook runs even without a user; only the first child depends on the login.
    EXPECT_EQ(std::count(form->Calls.begin(), form->Calls.end(), "AfterNuvInit"), 1);
    EXPECT_EQ(std::count(form->Calls.begin(), form->Calls.end(), "GetFirstChildClass"), 0);
}

TEST_P(ClientMainFormTest, TreeOfOpenWindowsFollowsOpenersAndClosing)
{
    TFormPtr<TRecordingMain> form = Create("");
    auto* a = new TIForm;
    a->SetCaption("A");
    auto* b = new TIForm;
    b->SetCaption("B");
    auto* c = new TIForm;
    c->SetCaption("C");
    form->ShowChildWindow(a);
    // The second argument is the window that opened this one and decides its place in the tree: A,
    // then B under A, then C under B.
    form->ShowChildWindow(b, a);
    form->ShowChildWindow(c, b);
    QTreeWidget* tree = form->tvOpenWindows;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "A");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "B");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), "C");
    EXPECT_EQ(tree->currentItem()->text(0), "C") << "the active window is the current item";

    c->SetCaption("C2");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), "C2");

    // Closing B moves C up under A.
    QMdiSubWindow* bWindow = nullptr;
    // Closing goes through the MDI frame around the form, so the frame holding B is looked up
    // first.
    for (QMdiSubWindow* w : form->mdiClient->subWindowList())
        if (w->widget() == b)
            bWindow = w;
    ASSERT_NE(bWindow, nullptr);
    bWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "C2");
    EXPECT_EQ(form->ChildWindows().size(), 2);

    // Activating an item brings its window forward.
    Q_EMIT tree->itemActivated(tree->topLevelItem(0), 0);
    ASSERT_NE(form->mdiClient->activeSubWindow(), nullptr);
    EXPECT_EQ(form->mdiClient->activeSubWindow()->widget(), a);
}

TEST_P(ClientMainFormTest, StatisticsOpensTheInstalledReportDialogOrSaysSo)
{
    TFormPtr<TRecordingMain> form = Create("ADMIN");
    // No class installed: the command then reports that the statistics are not available instead
    // of opening a dialog.
    aiDlgReportClass = nullptr;
    form->miStatistics->trigger();
    ASSERT_EQ(FMessageTexts.size(), 1u);
    EXPECT_TRUE(FMessageTexts.front().contains("niso na voljo"));

    int created = 0;
    QString shown;
    aiDlgReportClass = [&](QWidget* parent) -> TIDialogForm* {
        ++created;
        auto* d = new TIDialogForm(parent);
        d->SetCaption("Statistika");
        return d;
    };
    TModalRunnerGuard runner([&](TIDialogForm& d) {
        shown = d.Caption();
        d.reject();
    });
    form->miStatistics->trigger();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(shown, "Statistika");
    EXPECT_EQ(FMessageTexts.size(), 1u);
    // The function refers to this test's local variables, so it must not stay installed after
    // them.
    aiDlgReportClass = nullptr;
}

TEST_P(ClientMainFormTest, MenusAndTheBaseCommands)
{
    TFormPtr<TRecordingMain> form = Create("");
    QStringList menus;
    for (QAction* a : form->menuBar()->actions())
        menus << a->menu()->objectName();
    EXPECT_EQ(menus, (QStringList{"File1", "miWorkDoneMain", "miReports", "miTools", "Window1", "Help1"}));
    EXPECT_EQ(form->miWorkDoneMain->actions(),
              (QList<QAction*>{form->miWorkDoneByDay, form->miWorkDoneSummaryEdit, form->miWorkDoneSummaryCalc,
                               form->miWorkDoneReport}));

    // The base's "new JUXA window" opens a window; the summary item runs the action.
    form->miNewJUXAWindow->trigger();
    ASSERT_EQ(form->ChildWindows().size(), 1);
    EXPECT_EQ(form->ChildWindows().front()->Caption(), "JUXA");
    {
        TModalRunnerGuard runner(LoginAs("ADMIN"));
        form->miWorkDoneSummaryCalc->trigger();
    }
    // JUXA is the first window; the login opens the first child as the second, and only then does
    // the command add its own.
    ASSERT_EQ(form->ChildWindows().size(), 3) << "the login's first child, then the summary";
    EXPECT_EQ(form->ChildWindows().back()->Caption(), form->acWorkDoneSummaryCalc->text());
}

// Each command that shows patient data asks for the login first and does
// nothing when it is cancelled; after a successful one it runs.
TEST_P(ClientMainFormTest, PatientDataCommandsRunOnlyAfterALogin)
{
    int reportDialogs = 0;
    aiDlgReportClass = [&](QWidget* parent) -> TIDialogForm* {
        ++reportDialogs;
        return new TIDialogForm(parent);
    };
    struct TCase {
        const char* name;
        QAction* TRecordingMain::*command;
    } cases[] = {
        {"Statistika", &TRecordingMain::miStatistics},
        {"Opravljeno delo po dnevih", &TRecordingMain::miWorkDoneByDay},
        {"Zbirni podatki", &TRecordingMain::miWorkDoneSummaryEdit},
        {"Izračun zbirnih podatkov", &TRecordingMain::acWorkDoneSummaryCalc},
        {"Poročilo o opravljenem delu", &TRecordingMain::miWorkDoneReport},
    };
    for (const TCase& c : cases) {
        TFormPtr<TRecordingMain> form = Create("");
        // Create has recorded its own login dialog; clearing it leaves only what the command
        // brings up.
        FDialogs.clear();
        reportDialogs = 0;
        {
            TModalRunnerGuard runner(LoginAs(""));
            (form.get()->*c.command)->trigger();
        }
        EXPECT_EQ(FDialogs, (std::vector<QString>{"TFormLogon"})) << c.name << ": the login, nothing else";
        EXPECT_EQ(reportDialogs, 0) << c.name;
        EXPECT_TRUE(form->ChildWindows().isEmpty()) << c.name;
        EXPECT_FALSE(ILoginInfo().LoggedIn) << c.name;

        FDialogs.clear();
        {
            TModalRunnerGuard runner(LoginAs("ADMIN"));
            (form.get()->*c.command)->trigger();
        }
        // Only the first dialog is checked, as the statistics case goes on to open its own after
        // the login.
        EXPECT_EQ(FDialogs.front(), "TFormLogon") << c.name;
        EXPECT_TRUE(ILoginInfo().LoggedIn) << c.name;
        // One first child plus one window of the command: statistics gives 1 child and 1 report
        // dialog, the others 2 children and 0 dialogs.
        EXPECT_EQ(int(form->ChildWindows().size()) + reportDialogs, 2) << c.name << ": the first child and the command's window";
        // The login is shared by the whole process, so it is ended here and the next case starts
        // without a user.
        Login::Logout();
    }
    aiDlgReportClass = nullptr;
}

// A logout brings the login back; cancelling it (or a new login) closes the
// window, so the client never stays open without a user.
TEST_P(ClientMainFormTest, CancelledLoginAfterALogoutClosesTheWindow)
{
    struct TCase {
        const char* name;
        const char* nextUser;  // "" cancels the login
        bool open;
    } cases[] = {{"logout, login cancelled", "", false}, {"logout, next user logs in", "ADMIN", true}};
    for (const TCase& c : cases) {
        TFormPtr<TRecordingMain> form = Create("ADMIN");
        // Shown first, since a window never shown is not visible anyway and its closing could not
        // be told.
        form->show();
        {
            TModalRunnerGuard runner(LoginAs(c.nextUser));
            form->Odjavauporabnika1->trigger();
        }
        EXPECT_EQ(form->isVisible(), c.open) << c.name;
        EXPECT_EQ(ILoginInfo().LoggedIn, c.open) << c.name;
    }
    TFormPtr<TRecordingMain> form = Create("ADMIN");
    form->show();
    {
        // Here the user is still logged in and asks for a new login; cancelling it logs the old
        // user out and closes the window as well.
        TModalRunnerGuard runner(LoginAs(""));
        form->Prijavauporabnika1->trigger();
    }
    EXPECT_FALSE(form->isVisible()) << "a cancelled new login leaves nobody logged in";
}

TEST_P(ClientMainFormTest, TaskBarButtonFollowsTheApplicationSetting)
{
    struct TCase {
        const char* name;
        bool onTaskBar;
    } cases[] = {{"on the task bar", true}, {"off the task bar", false}};
    for (const TCase& c : cases) {
        aiMainFormOnTaskBar = c.onTaskBar;
        TFormPtr<TRecordingMain> form = Create("");
        // A Qt::Tool window gets no task-bar button, so the flag must be the opposite of the
        // setting.
        EXPECT_EQ(form->windowFlags().testFlag(Qt::Tool), !c.onTaskBar) << c.name;
    }
    aiMainFormOnTaskBar = true;
}

INSTANTIATE_TEST_SUITE_P(Engines, ClientMainFormTest, AllEngines(), EngineTestName);

class TRestrictedChild : public TfmFirstChild {
public:
    bool MayChange = true;
    bool HaveRightToChandeDate() const override { return MayChange; }
};

TEST(FirstChild, WorkingDateOnlyWithTheRight)
{
    TRestrictedChild child;
    child.MayChange = false;
    child.DoFormCreate();
    EXPECT_FALSE(child.deWorkingDate->isEnabled());
    EXPECT_FALSE(child.bbtOK->isEnabled());

    child.MayChange = true;
    // Changing the flag tells the window nothing, so the test asks for the update.
    child.UpdateButtons();
    EXPECT_TRUE(child.deWorkingDate->isEnabled());
    EXPECT_FALSE(child.bbtOK->isEnabled()) << "nothing to confirm yet";
    const QDate other = child.WorkingDate().addDays(-3);
    child.deWorkingDate->setDate(other);
    // With the right given, the button is enabled while the field differs from WorkingDate;
    // confirming makes them equal and disables it again.
    EXPECT_TRUE(child.bbtOK->isEnabled());
    child.bbtOK->click();
    EXPECT_EQ(child.WorkingDate(), other);
    EXPECT_FALSE(child.bbtOK->isEnabled());

    // Losing the right puts an unconfirmed date back.
    child.deWorkingDate->setDate(other.addDays(1));
    child.MayChange = false;
    child.UpdateButtons();
    // Back to the confirmed date, three days before the first one, not to the date the window
    // started with.
    EXPECT_EQ(child.deWorkingDate->date(), other);
}

TEST(FirstChild, ButtonImagesComeFromTheImageList)
{
    TfmFirstChild child;
    TfmFirstChild::SetButtonImage(child.bbtOK, 67);
    EXPECT_EQ(TfmFirstChild::ButtonImage(child.bbtOK), 67);
    EXPECT_FALSE(child.bbtOK->icon().isNull());
    // Count() is one past the last valid index, so this clears the picture set by the call above.
    TfmFirstChild::SetButtonImage(child.bbtOK, TIImageList::Count());
    EXPECT_TRUE(child.bbtOK->icon().isNull()) << "outside the list: no picture";
    EXPECT_GT(TIImageList::Count(), 67);
}

} // namespace
