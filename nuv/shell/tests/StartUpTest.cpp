/*
 * Runs NuvMain inside the test process and observes it through its two hooks, one that supplies
 * the application and one that takes the place of the message loop. The state during the start is
 * recorded from the login dialog and from the loop hook, since the main window is gone again by
 * the time NuvMain returns. The cases cover command lines that end the program early, a normal
 * start, the task bar switch and logins that do not succeed.
 */
#include "ClientGlobals.h"
#include "ClientMainForm.h"
#include "DataModule.h"
#include "FormLogon.h"
#include "Login.h"
#include "MessageDlg.h"
#include "NuvFixture.h"
#include "NuvStart.h"
#include "SingleInstance.h"
#include "UiGlobals.h"
#include "fMainWlz.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both hooks only note that they ran. An empty list therefore proves that NuvMain returned the
// exit code before it asked for an application, and the two null pointers that no data module or
// window is left.
TEST(StartUpCommandLine, HandledCommandLineEndsWithoutDataModuleOrWindow)
{
    struct TCase {
        const char* name;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"version", {"--version"}, 0},
        {"help", {"--help"}, 0},
        {"unknown option", {"--neznano"}, 2},
    };
    for (const TCase& c : cases) {
        std::vector<QString> ran;
        TNuvStartHooks hooks;
        hooks.CreateApplication = [&]() -> std::unique_ptr<QApplication> {
            ran.push_back("application");
            return nullptr;
        };
        hooks.MessageLoop = [&] {
            ran.push_back("loop");
            return 0;
        };
        EXPECT_EQ(NuvMain(c.args, hooks), c.exitCode) << c.name;
        EXPECT_TRUE(ran.empty()) << c.name;
        EXPECT_EQ(dmDatabase, nullptr) << c.name;
        EXPECT_EQ(fmMainNUV, nullptr) << c.name;
    }
}

class StartUp : public TNuvTest {
protected:
    // A snapshot of global state at two moments: the DuringCreation fields are filled while the
    // login dialog is open, the InLoop fields when the message loop would run. The defaults are
    // false or empty, so a moment that never comes fails the checks that expect true.
    struct TSeen {
        bool ApplicationMade = false;
        QString OwnerDuringCreation;
        bool WindowDuringCreation = false;
        QString OwnerInLoop;
        bool DataModuleInLoop = false;
        bool WindowInLoop = false;
        bool VisibleInLoop = false;
        bool ToolWindowInLoop = false;
        bool LoggedInInLoop = false;
        QString Title;
    };
    // Runs the start-up with the arguments; the login dialog logs ADMIN in and
    // sees what holds while the main window is being created.
    TSeen Start(const QStringList& args, int* result = nullptr)
    {
        TSeen seen;
        const TModalDialogRunner login = LoginAs("ADMIN");
        // The state is recorded before the login is passed on, because logging in lets the
        // creation of the window continue.
        TModalRunnerGuard runner([&](TIDialogForm& d) {
            seen.OwnerDuringCreation = CDefTableOwner;
            seen.WindowDuringCreation = fmMainNUV != nullptr;
            login(d);
        });
        TNuvStartHooks hooks;
        hooks.CreateApplication = [&]() -> std::unique_ptr<QApplication> {
            seen.ApplicationMade = true;
            return nullptr;  // the test's application object serves
        };
        hooks.MessageLoop = [&] {
            seen.OwnerInLoop = CDefTableOwner;
            seen.DataModuleInLoop = dmDatabase != nullptr;
            seen.WindowInLoop = qobject_cast<TfmMainWELM*>(fmMainNUV) != nullptr;
            seen.VisibleInLoop = fmMainNUV && fmMainNUV->isVisible();
            seen.ToolWindowInLoop = fmMainNUV && fmMainNUV->windowFlags().testFlag(Qt::Tool);
            seen.LoggedInInLoop = ILoginInfo().LoggedIn;
            seen.Title = QApplication::applicationDisplayName();
            // A value that differs from the exit codes 0 and 2 of the other cases, so a 7 from
            // NuvMain can be traced to the loop.
            return 7;
        };
        const int r = NuvMain(args, hooks);
        if (result)
            *result = r;
        return seen;
    }
};

TEST_P(StartUp, StepsOfANormalStart)
{
    // Both globals start with values the program must change. The old owner is still seen during
    // the login and OSYS. in the loop, which places the change between these two moments.
    CDefTableOwner = "PREJ.";
    aiDefaultParamMultipleInstance = true;
    int result = 0;
    const TSeen seen = Start({}, &result);
    EXPECT_EQ(result, 7) << "the message loop's result is the program's";
    EXPECT_TRUE(seen.ApplicationMade);
    EXPECT_EQ(seen.Title, "WELM 77");
    EXPECT_TRUE(seen.WindowDuringCreation) << "the login runs inside the main window's creation";
    EXPECT_EQ(seen.OwnerDuringCreation, "PREJ.") << "the table owner is set after the main window exists";
    EXPECT_EQ(seen.OwnerInLoop, "OSYS.");
    EXPECT_TRUE(seen.DataModuleInLoop);
    EXPECT_TRUE(seen.WindowInLoop);
    EXPECT_TRUE(seen.VisibleInLoop);
    EXPECT_TRUE(seen.LoggedInInLoop);
    EXPECT_FALSE(aiDefaultParamMultipleInstance) << "multiple instances are off";
    // The single-instance object outlives NuvMain and still holds its lock here, although the main
    // window has been freed.
    ASSERT_NE(ISingleInstance(), nullptr);
    EXPECT_TRUE(ISingleInstance()->Holds());
    EXPECT_EQ(fmMainNUV, nullptr) << "the main window is gone when the loop ends";
}

TEST_P(StartUp, TaskBarSwitch)
{
    struct TCase {
        const char* name;
        QStringList args;
        bool onTaskBar;
    } cases[] = {
        {"no switch", {}, true},
        {"switch", {"-MAINFORMONTASKBAROFF"}, false},
        {"switch in other letters and prefix", {"/mainformontaskbaroff"}, false},
        {"other parameters only", {"LANGUAGE=ENG"}, true},
    };
    // The cases share one fixture, so each start must set the switch anew: the fourth case expects
    // true again after two cases that turned it off.
    for (const TCase& c : cases) {
        const TSeen seen = Start(c.args);
        EXPECT_TRUE(seen.WindowInLoop) << c.name;
        EXPECT_EQ(aiMainFormOnTaskBar, c.onTaskBar) << c.name;
        // Without its task bar entry the main window carries the Qt::Tool flag, so the two values
        // are opposites.
        EXPECT_EQ(seen.ToolWindowInLoop, !c.onTaskBar) << c.name;
    }
}

// Every way past the login without a right password ends the program before
// the main window shows or the message loop runs.
TEST_P(StartUp, NoWindowWithoutASuccessfulLogin)
{
    enum TEnd { Escape, CancelButton };
    struct TCase {
        const char* name;
        const char* user;      // typed before the end; none: nothing typed
        const char* password;
        TEnd end;
    } cases[] = {
        {"Escape at once", nullptr, nullptr, Escape},
        {"Prekliči at once", nullptr, nullptr, CancelButton},
        {"wrong password, warning closed, Escape", "ADMIN", "napačno", Escape},
        {"unknown user, then Prekliči", "NIHCE", "napačno", CancelButton},
        {"right password typed but never confirmed", "ADMIN", cPassword, Escape},
    };
    for (const TCase& c : cases) {
        std::vector<QString> messages;
        TMessageResponderGuard answers([&](const TMessageRequest& r) {
            messages.push_back(r.Message);
            return mrOk;
        });
        int logins = 0;
        // Fails on any dialog other than the login. The count of logins must be 1 per start, so a
        // program that asks again after a cancelled login fails too.
        TModalRunnerGuard runner([&](TIDialogForm& d) {
            auto* logon = dynamic_cast<TFormLogon*>(&d);
            ASSERT_NE(logon, nullptr) << c.name << ": only the login may show";
            ++logins;
            if (c.user) {
                logon->edUserName->setText(QString::fromUtf8(c.user));
                logon->edPassword->setText(QString::fromUtf8(c.password));
                // TryLogin is called for wrong passwords only. In the last case the right password
                // is typed but Escape follows, and typing alone must not log anyone in.
                if (QString::fromUtf8(c.password) != cPassword) {
                    EXPECT_FALSE(logon->TryLogin()) << c.name;
                }
            }
            if (c.end == Escape)
                QTest::keyClick(logon, Qt::Key_Escape);
            else
                logon->btnCancel->click();
        });
        bool looped = false;
        TNuvStartHooks hooks;
        hooks.CreateApplication = [] { return std::unique_ptr<QApplication>(); };
        hooks.MessageLoop = [&] {
            looped = true;
            return 7;
        };
        // The loop hook would return 7, so the result 0 belongs to a start that ended at the
        // login.
        EXPECT_EQ(NuvMain({}, hooks), 0) << c.name;
        EXPECT_EQ(logins, 1) << c.name;
        EXPECT_FALSE(looped) << c.name << ": the message loop never runs";
        EXPECT_EQ(fmMainNUV, nullptr) << c.name << ": the main window is gone";
        EXPECT_FALSE(ILoginInfo().LoggedIn) << c.name;
        // One warning is expected where a wrong password was tried, as with NIHCE, and none where
        // nothing was typed or the right password was not confirmed.
        EXPECT_EQ(messages.size(), c.user && QString::fromUtf8(c.password) != cPassword ? 1u : 0u) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StartUp, AllEngines(), EngineTestName);

} // namespace
