/*
 * Follows a main window through creation with login, the logout and login commands, login from a
 * password file, closing and the SQL monitor, on a database; the parts that need none come after.
 * A subclass logs its handlers' calls as strings, so their order can be compared as one list.
 * Login dialogs and message boxes are answered by guards that must exist before the call that
 * opens them. The login state and the focus colours are shared by the whole program, so tests log
 * out or restore values where later steps depend on them.
 */
#include "AboutDialog.h"
#include "Colors.h"
#include "CommandLine.h"
#include "FormLogon.h"
#include "Login.h"
#include "MainForm.h"
#include "MessageDlg.h"
#include "SqlMonitor.h"
#include "UiDatabaseFixture.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A program's main window as qor builds it: handlers installed before the
// base's creation, focus colours set when the window is created, its own
// destruction before the base's.
class TTestMainForm : public TIMainForm {
public:
    // Filled in call order by the handlers below; tests clear it to leave out the entries made by
    // creation.
    std::vector<QString> Log;
    // Null leaves the choice to the base class. A test that sets it must do so before
    // DoFormCreate, as the login already uses it.
    TplDatabaseProvider* SecurityDatabase = nullptr;
    // Must be set between construction and DoFormCreate, because FormCreate passes it on in its
    // first line.
    TdmDatabase* Database = nullptr;

    void FormCreate(QObject* Sender) override
    {
        // The database and both handlers have to be in place before the base's FormCreate, since
        // that call runs the login. This is why "AfterLogin ADMIN" is logged ahead of "FormCreate
        // done".
        SetMainDatabase(Database);
        OnAfterLogin = [this] { Log.push_back("AfterLogin " + ILoginInfo().UserName); };
        OnAfterLogout = [this](QObject* sender) {
            Log.push_back(QString("AfterLogout ") + (sender == this ? "form" : "other"));
        };
        TIMainForm::FormCreate(Sender);
        Log.push_back("FormCreate done");
    }
    void FormDestroy(QObject* Sender) override
    {
        // The flag prints as 1 or 0. Logging it on both sides of the base call shows that the
        // base's destruction is what ends the login.
        Log.push_back(QString("FormDestroy loggedIn=%1").arg(ILoginInfo().LoggedIn));
        TIMainForm::FormDestroy(Sender);
        Log.push_back(QString("base destroyed loggedIn=%1").arg(ILoginInfo().LoggedIn));
    }
    TplDatabaseProvider* GetSecurityDatabase() override
    {
        return SecurityDatabase ? SecurityDatabase : TIMainForm::GetSecurityDatabase();
    }

protected:
    void CreateWnd() override
    {
        TIMainForm::CreateWnd();
        if (BitsPerPixel(this) > 8) {
            aiClFocus = 16769486;
            aiDefaultFocusColor = 16769486;
            aiDefaultDownColor = 16769486;
        } else {
            // aiClFocus is left alone in this branch, so at 8 bits per pixel or fewer it keeps the
            // value it had.
            aiDefaultFocusColor = 16776960;
            aiDefaultDownColor = 16776960;
        }
    }
};

// Answers the login dialog with a user and password, or cancels it.
class TLoginAnswer {
public:
    // The lambda runs later, when a dialog opens, so it holds copies of the user and password. It
    // also holds this object's address, so the answer must stay in scope and in place while a
    // login can occur.
    TLoginAnswer(QString user, QString password, bool cancel = false)
        : FGuard([this, user, password, cancel](TIDialogForm& shown) {
              // Counted before the type is checked, so a dialog of another class counts too and
              // then fails the assertion.
              ++Shown;
              auto* logon = dynamic_cast<TFormLogon*>(&shown);
              ASSERT_NE(logon, nullptr);
              if (cancel) {
                  logon->btnCancel->click();
                  return;
              }
              logon->edUserName->setText(user);
              logon->edPassword->setText(password);
              logon->btnOK->click();
          })
    {
    }
    // Stands before the guard, so it is already 0 when the guard is built and is destroyed after
    // it.
    int Shown = 0;

private:
    TModalRunnerGuard FGuard;
};

// Message boxes are answered with OK and kept in Messages, so no test here waits for a person.
// Dm() and P() come from the base fixture.
class MainFormTest : public TUiDatabaseTest {
protected:
    // Runs the whole creation, login included, so the caller needs a TLoginAnswer alive by then
    // unless auto-login is expected to succeed.
    TFormPtr<TTestMainForm> Create()
    {
        TFormPtr<TTestMainForm> form(new TTestMainForm);
        form->Database = &Dm();
        form->DoFormCreate();
        return form;
    }
    // Declared before the guard whose lambda appends to it, so it outlives that guard.
    std::vector<TMessageRequest> Messages;
    TMessageResponderGuard FMessages{[this](const TMessageRequest& r) {
        Messages.push_back(r);
        return mrOk;
    }};
};

TEST_P(MainFormTest, CreationLogsInAndCallsTheAfterLoginHandler)
{
    TLoginAnswer answer("ADMIN", cPassword);
    TFormPtr<TTestMainForm> form = Create();
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_EQ(form->Log, (std::vector<QString>{"AfterLogin ADMIN", "FormCreate done"}));
    EXPECT_TRUE(form->LoggedIn());
    EXPECT_TRUE(form->Odjavauporabnika1->isEnabled());
    EXPECT_TRUE(form->StatusBar->PanelText(TIMainForm::spUser).startsWith("ADMIN"));
    EXPECT_EQ(form->StatusBar->PanelText(TIMainForm::spDatabase), Dm().DatabaseName());
    EXPECT_FALSE(Dm().DatabaseName().isEmpty());
}

TEST_P(MainFormTest, CancelledLoginLeavesTheWindowLoggedOut)
{
    // With cancel set, the dialog is closed before the name and password would be filled in.
    TLoginAnswer answer("", "", true);
    TFormPtr<TTestMainForm> form = Create();
    EXPECT_EQ(answer.Shown, 1);
    // Cancelling does not stop the creation: it runs to its end, and just the after-login entry is
    // missing.
    EXPECT_EQ(form->Log, (std::vector<QString>{"FormCreate done"}));
    EXPECT_FALSE(form->LoggedIn());
    EXPECT_FALSE(form->Odjavauporabnika1->isEnabled());
    EXPECT_TRUE(form->Prijavauporabnika1->isEnabled());
}

TEST_P(MainFormTest, LogoutAndLoginCommands)
{
    TFormPtr<TTestMainForm> form;
    {
        // The inner block ends this answer once the window exists, so the answers set up further
        // down do not overlap with it.
        TLoginAnswer answer("ADMIN", cPassword);
        form = Create();
    }
    form->Log.clear();
    form->Odjavauporabnika1->trigger();
    EXPECT_FALSE(ILoginInfo().LoggedIn);
    EXPECT_FALSE(form->Odjavauporabnika1->isEnabled());
    EXPECT_EQ(form->Log, (std::vector<QString>{"AfterLogout form"}));
    form->Odjavauporabnika1->trigger();  // nobody left to log out
    EXPECT_EQ(form->Log.size(), 1u);

    {
        // The name is typed in lower case, yet the handler must report ADMIN.
        TLoginAnswer answer("admin", cPassword);
        form->Prijavauporabnika1->trigger();
        EXPECT_EQ(answer.Shown, 1);
    }
    // Logging in while logged in logs the first user out first.
    {
        TLoginAnswer answer("ADMIN", cPassword);
        form->Prijavauporabnika1->trigger();
    }
    // The first pair is the logout command and the login as "admin". The second pair comes from
    // the one login command given while logged in, whose logout also has the form as its sender.
    EXPECT_EQ(form->Log, (std::vector<QString>{"AfterLogout form", "AfterLogin ADMIN", "AfterLogout form",
                                               "AfterLogin ADMIN"}));
}

TEST_P(MainFormTest, TheSecurityDatabaseHookIsWhereUsersAreChecked)
{
    TLoginAnswer answer("ADMIN", cPassword);
    // Create() is not used here because SecurityDatabase has to be set before DoFormCreate starts
    // the login.
    TFormPtr<TTestMainForm> form(new TTestMainForm);
    form->Database = &Dm();
    form->SecurityDatabase = &P();
    // The login has to run statements on P(), so its monitor's total must be higher afterwards. A
    // login checked elsewhere would leave the count as it was.
    const quint64 before = P().Monitor().TotalCount();
    form->DoFormCreate();
    EXPECT_TRUE(form->LoggedIn());
    EXPECT_GT(P().Monitor().TotalCount(), before);
}

// Auto-login takes its password from a file only the user can read, never from the environment
// (which /proc/PID/environ shows for the whole run).
TEST_P(MainFormTest, AutoLoginFromAPrivatePasswordFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("geslo");
    // Where no dialog is expected, the file alone logs the user in. In the other cases one message
    // appears and the dialog is then answered with the right password, which is why every case
    // ends logged in.
    struct TCase {
        const char* name;
        QByteArray content;        // written to the file; empty: no file at all
        // Rights for anyone but the owner lead to refusal: 0640, 0604 and 0602 fail on the group's
        // or others' digit, while 0600 and 0400 pass.
        mode_t mode;
        bool parameter;            // the file is named on the command line
        const char* environment;   // a password in QOR_AUTOLOGIN_PASSWORD, which must not count
        bool dialogShown;
        size_t messages;
        const char* messageContains;
    } cases[] = {
        {"RightPassword", QByteArray(cPassword) + "\n", 0600, true, nullptr, false, 0, ""},
        {"RightPasswordReadOnlyNoLineEnd", QByteArray(cPassword), 0400, true, nullptr, false, 0, ""},
        {"RightPasswordWindowsLineEnd", QByteArray(cPassword) + "\r\n", 0600, true, nullptr, false, 0, ""},
        {"WrongPasswordFallsBackToTheDialog", "napacno\n", 0600, true, nullptr, true, 1, ""},
        {"ReadableByTheGroupIsRefused", QByteArray(cPassword) + "\n", 0640, true, nullptr, true, 1, "0600"},
        {"ReadableByOthersIsRefused", QByteArray(cPassword) + "\n", 0604, true, nullptr, true, 1, "0600"},
        {"WritableByOthersIsRefused", QByteArray(cPassword) + "\n", 0602, true, nullptr, true, 1, "0600"},
        {"EmptyFileIsRefused", "\n", 0600, true, nullptr, true, 1, "prazna"},
        {"MissingFileIsRefused", {}, 0600, true, nullptr, true, 1, "geslo"},
        {"NoParameterIsRefused", {}, 0600, false, nullptr, true, 1, "--autologin-password-file"},
        {"ThePasswordInTheEnvironmentDoesNotCount", {}, 0600, false, cPassword, true, 1, "--autologin-password-file"},
    };
    for (const TCase& c : cases) {
        // The login state belongs to the program and not to the window, so each case starts by
        // clearing it.
        Login::Logout();
        // Removed rather than overwritten: the 0400 file of an earlier case could not be opened
        // for writing by an ordinary user. It also leaves no file behind for the cases that expect
        // none.
        QFile::remove(path);
        if (!c.content.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
            f.write(c.content);
            f.close();
            // The mode is set explicitly, since that of a newly created file depends on the umask.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0) << c.name;
        }
        TICommandLineUtils::SetArguments(c.parameter ? QStringList{"--autologin-password-file=" + path} : QStringList{});
        qputenv("QOR_AUTOLOGIN_USER", "ADMIN");
        if (c.environment)
            qputenv("QOR_AUTOLOGIN_PASSWORD", c.environment);
        Messages.clear();
        // Ready in every case, even where no dialog should open; there Shown must stay 0.
        TLoginAnswer answer("ADMIN", cPassword);
        TFormPtr<TTestMainForm> form = Create();
        // The environment and arguments are shared by the whole program, so they are cleared
        // before the checks. A failing ASSERT leaves the test at once and would otherwise pass
        // them on to the next one.
        qunsetenv("QOR_AUTOLOGIN_USER");
        qunsetenv("QOR_AUTOLOGIN_PASSWORD");
        TICommandLineUtils::SetArguments({});
        EXPECT_EQ(answer.Shown > 0, c.dialogShown) << c.name;
        EXPECT_TRUE(form->LoggedIn()) << c.name;
        ASSERT_EQ(Messages.size(), c.messages) << c.name;
        for (const TMessageRequest& m : Messages) {
            // The password must not be repeated in a message, whatever went wrong.
            EXPECT_FALSE(m.Message.contains(cPassword)) << c.name;
            EXPECT_TRUE(m.Message.contains(QString::fromUtf8(c.messageContains))) << c.name << ": " << m.Message.toStdString();
        }
    }
}

TEST_P(MainFormTest, ClosingRunsTheDestructionHandlersOnceInOrder)
{
    TFormPtr<TTestMainForm> form;
    {
        TLoginAnswer answer("ADMIN", cPassword);
        form = Create();
    }
    form->show();
    // Drops the creation's entries, so the list below holds just what closing adds.
    form->Log.clear();
    form->FileExitItem->trigger();
    EXPECT_FALSE(form->isVisible());
    // The login ends between the two entries, yet no "AfterLogout" may appear: closing does not
    // call that handler.
    EXPECT_EQ(form->Log, (std::vector<QString>{"FormDestroy loggedIn=1", "base destroyed loggedIn=0"}));
    // The handler's lambda holds the form's address, so it must be let go when the form is
    // destroyed.
    EXPECT_EQ(form->OnAfterLogin, nullptr);
    form.reset();  // the deleter finds it destroyed already
}

TEST_P(MainFormTest, SqlMonitorCommandShowsTheSecurityDatabase)
{
    TFormPtr<TTestMainForm> form;
    {
        TLoginAnswer answer("ADMIN", cPassword);
        form = Create();
    }
    form->miSQLMonitor->trigger();
    // Asks for the monitor of the same database, which must give the window the command opened and
    // not a second one.
    auto* monitor = ShowSQLMonitor(Dm().GetSecureDatabase(), false);  // the same window again
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(monitor->Provider(), Dm().GetSecureDatabase());
    EXPECT_GT(monitor->Model()->rowCount(), 0);
    form.reset();  // closes the monitors it opened
    // Objects handed to deleteLater wait for an event loop, which the test does not run here, so
    // their deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the TEST_P cases above for each engine AllEngines() yields; the plain TEST cases below are
// outside this and run once.
INSTANTIATE_TEST_SUITE_P(Engines, MainFormTest, AllEngines(), EngineTestName);

// What does not need a database: the menu frame, the status bar, the about
// command, the focus colours.
TEST(TIMainForm, MenuFrameItemsAreNamed)
{
    // Constructed without DoFormCreate, so there is no login and no database is needed.
    TIMainForm form;
    // findChild goes by object name, so these names are part of what programs can rely on. The "&"
    // in a caption marks the letter used with Alt.
    struct TCase {
        const char* name;
        const char* caption;
    } actions[] = {
        {"Prijavauporabnika1", "&Prijava uporabnika"}, {"Odjavauporabnika1", "&Odjava uporabnika"},
        {"FileExitItem", "&Izhod"}, {"HelpAboutItem", "&O programu ..."}, {"Podpora1", "Po&dpora ..."},
        {"N1", ""}, {"N2", ""},
    };
    for (const TCase& c : actions) {
        auto* action = form.findChild<QAction*>(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption)) << c.name;
    }
    for (const char* menu : {"File1", "Window1", "Help1", "Orodjarna1"})
        EXPECT_NE(form.findChild<QMenu*>(menu), nullptr) << menu;
    EXPECT_TRUE(form.findChild<QAction*>("N2")->isSeparator());
    // The name and the public member must lead to the same object.
    EXPECT_EQ(form.findChild<TIStatusBar*>("StatusBar"), form.StatusBar);
    EXPECT_EQ(form.findChild<TIAboutDialog*>("IAboutDialog1"), form.IAboutDialog1);
    EXPECT_FALSE(form.Odjavauporabnika1->isEnabled());
    // A program may hide an inherited command.
    form.Orodjarna1->menuAction()->setVisible(false);
    EXPECT_FALSE(form.Orodjarna1->menuAction()->isVisible());
}

TEST(TIMainForm, StatusBarPanelsAndResize)
{
    TModalRunnerGuard runner([](TIDialogForm& d) { d.reject(); });  // showing logs in: cancel it
    TIMainForm form;
    form.resize(1000, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TIStatusBar* bar = form.StatusBar;
    ASSERT_EQ(bar->PanelCount(), 6);

    bar->SetPanelText(4, "DEMO");
    bar->FitPanel(4);
    const QFontMetrics metrics(bar->Panel(4)->font());
    // The margin is the width of one 'Z' plus the frame on both sides. If "DEMO" took 30 pixels,
    // 'Z' 8 and the frame 1, the panel would be 30 + 8 + 2 = 40 wide.
    EXPECT_EQ(bar->PanelWidth(4),
              metrics.horizontalAdvance("DEMO") + metrics.horizontalAdvance('Z') + 2 * bar->Panel(4)->frameWidth());
    // These widths add up to 150 + 40 + 90 + 0 + 120 = 400. In a window 1000 wide that leaves
    // close to 600 for the last panel, well over the 400 asked for below.
    struct TCase {
        int panel;
        int width;
    } cases[] = {{0, 150}, {1, 40}, {2, 90}, {3, 0}, {4, 120}};
    for (const TCase& c : cases)
        bar->SetPanelWidth(c.panel, c.width);
    bar->SetPanelText(5, QString::fromUtf8("Okolje ni definirano."));
    form.StatusBarResize(bar);
    // The new widths reach the labels when the layout's pending events are handled, so these run
    // before measuring.
    QCoreApplication::processEvents();
    for (const TCase& c : cases)
        EXPECT_EQ(bar->Panel(c.panel)->width(), c.width) << c.panel;
    // The last panel takes what is left.
    EXPECT_GT(bar->Panel(5)->width(), 400);
    // Valid panels are 0 to 5. An index outside gives a null panel and an empty text instead of
    // failing.
    EXPECT_EQ(bar->Panel(-1), nullptr);
    EXPECT_EQ(bar->Panel(6), nullptr);
    EXPECT_EQ(bar->PanelText(6), "");
}

// Panels show data (a user's name, a database, typed text): markup in it is
// shown as typed, never rendered.
TEST(TIMainForm, StatusPanelsShowMarkupAsPlainText)
{
    TModalRunnerGuard runner([](TIDialogForm& d) { d.reject(); });
    TIMainForm form;
    TIStatusBar* bar = form.StatusBar;
    const QString typed = "<b>Ana</b> & <i>Bojan</i>";
    // Makes sure the sample really looks like markup to Qt; otherwise a label that detects the
    // format itself would also show it as plain text.
    ASSERT_TRUE(Qt::mightBeRichText(typed));
    for (int i = 0; i < bar->PanelCount(); ++i) {
        bar->SetPanelText(i, typed);
        EXPECT_EQ(bar->Panel(i)->textFormat(), Qt::PlainText) << i;
        EXPECT_EQ(bar->PanelText(i), typed) << i;
    }
}

TEST(TIMainForm, CreateWndSetsTheFocusColoursOnce)
{
    // The colours are globals that other tests share, so they are kept here and put back at the
    // end.
    const TColor saved[] = {aiClFocus, aiDefaultFocusColor, aiDefaultDownColor};
    TTestMainForm form;
    EXPECT_EQ(aiClFocus, cDefaultClFocus);
    {
        TModalRunnerGuard runner([](TIDialogForm& d) { d.reject(); });  // no login here
        // Constructing the form is not enough: the colours change in CreateWnd, which runs when
        // showing creates the window.
        form.show();
    }
    const bool deep = BitsPerPixel(&form) > 8;
    EXPECT_EQ(aiDefaultFocusColor, deep ? 16769486 : 16776960);
    EXPECT_EQ(aiDefaultDownColor, deep ? 16769486 : 16776960);
    EXPECT_EQ(aiClFocus, deep ? 16769486 : cDefaultClFocus);
    aiClFocus = saved[0];
    aiDefaultFocusColor = saved[1];
    aiDefaultDownColor = saved[2];
}

TEST(TIMainForm, AboutCommandShowsTheConfiguredDialogClass)
{
    TIMainForm form;
    std::vector<QString> shown;
    TModalRunnerGuard runner([&](TIDialogForm& d) {
        // Records the real class of the dialog that opened, so the list shows what the factory set
        // below changes.
        shown.push_back(d.metaObject()->className());
        if (auto* about = dynamic_cast<TdlgAboutCool*>(&d))
            about->btnOK->click();
    });
    form.HelpAboutItem->trigger();
    // Takes a factory, not a finished dialog, and must affect the next command though one about
    // dialog was already shown.
    form.IAboutDialog1->SetDialogClass([](QWidget* parent) -> TIDialogForm* {
        auto* d = new TIDialogForm(parent);
        d->setObjectName("dlgOwnAbout");
        return d;
    });
    form.HelpAboutItem->trigger();
    EXPECT_EQ(shown, (std::vector<QString>{"TdlgAboutCool", "TIDialogForm"}));
}

TEST(TIMainForm, SupportCommandTellsTheApplicationType)
{
    std::vector<TMessageRequest> messages;
    TMessageResponderGuard guard([&](const TMessageRequest& r) {
        messages.push_back(r);
        return mrOk;
    });
    TIMainForm form;
    // Set after construction, so the message has to read it when the command runs.
    form.aiPodporaInfo.ApplicationType = "WELM77";
    form.Podpora1->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Type, mtInformation);
    EXPECT_TRUE(messages[0].Message.contains("WELM77"));
}
} // namespace
