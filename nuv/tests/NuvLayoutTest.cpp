// The layout check over every window of nuv: the client starts as the program
// starts it (login dialog, main window with its first child), on the demo
// database; every command of its menus is run, and the statistics dialog shows
// each of its reports' pages.
#include "ClientGlobals.h"
#include "ClientMainForm.h"
#include "CommandLine.h"
#include "DemoData.h"
#include "FormLogon.h"
#include "Login.h"
#include "NuvIni.h"
#include "NuvStart.h"
#include "ReportFramesInhouse.h"
#include "ReportFramesWELM.h"
#include "ReportRegistration.h"
#include "TestDatabases.h"
#include "WindowSweep.h"
#include "dRepWELM.h"
#include "fMainWlz.h"
#include "iWlzInit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>

namespace {
// FillDemo gets this password and the login handler types it, so both must use the same constant.
const QString cPassword = QStringLiteral("Preizkus.Geslo-42");

// Sets an environment variable for the guard's lifetime; the destructor writes back the value read
// before the change. Only the pointer to the name is kept, so the name must outlive the guard, as
// a string literal does.
class TEnvGuard {
public:
    TEnvGuard(const char* name, const QString& value) : FName(name), FOld(qgetenv(name)) { qputenv(name, value.toUtf8()); }
    ~TEnvGuard() { qputenv(FName, FOld); }

private:
    const char* FName;
    QByteArray FOld;
};

// Every report of the tree, each showing its page of parameters.
void VisitReports(TWindowSweep& sweep, QWidget& window)
{
    auto* tree = window.findChild<QTreeWidget*>("tvPrintReport");
    // The visitor is called with windows that may have no report tree; those are left alone.
    if (!tree)
        return;
    tree->expandAll();
    sweep.CheckState(window, window.windowTitle() + " / drevo razprto");
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Items with children are passed over, so only the leaves of the tree are selected and
        // checked one by one.
        if ((*it)->childCount() > 0)
            continue;
        tree->setCurrentItem(*it);
        sweep.CheckState(window, window.windowTitle() + " / " + (*it)->text(0));
    }
}

// Matches by objectName rather than by caption, so a changed menu text does not affect the choice.
bool EndsTheSession(const QAction& action)
{
    static const QStringList names = {"FileExitItem", "Prijavauporabnika1", "Odjavauporabnika1"};
    return names.contains(action.objectName());
}

TEST(NuvLayoutTest, EveryWindowReadsWhole)
{
    TTestDatabase db(TDbEngine::SQLite);
    db.FillDemo(cPassword);
    db.CloseProvider();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TConnectionAlias alias = db.Alias();
    alias.Name = "DEMO";
    TNuvIni::WriteAlias(dir.filePath("NUV.INI"), alias);
    // The guards are declared after dir and so are destroyed before it: the variables are put back
    // before the temporary directory is removed.
    const TEnvGuard ini("NUV_INI", dir.filePath("NUV.INI"));
    const TEnvGuard runtime("XDG_RUNTIME_DIR", dir.path());
    const TEnvGuard data("XDG_DATA_HOME", dir.path());
    TICommandLineUtils::SetArguments({});

    WlzReportParts().ReportDialogClass = CreateDlgReportWELM;
    WlzReportParts().ReportFrames = ReportFrameClassesWELM();
    RegisterPackageInit(QStringLiteral("uireppkg"), RegisterInhouseReportFrames);

    TWindowSweep sweep;
    // Fills in the login dialog as long as nobody is logged in and leaves it alone when TryLogin
    // succeeds. A failed login, a later login dialog and other dialogs are rejected, so that no
    // dialog waits for a user.
    sweep.SetDialogHandler([](TIDialogForm& dialog) {
        if (auto* logon = dynamic_cast<TFormLogon*>(&dialog); logon && !ILoginInfo().LoggedIn) {
            logon->edUserName->setText(QString::fromLatin1(DemoData::cAdminUser));
            logon->edPassword->setText(cPassword);
            if (logon->TryLogin())
                return;
        }
        dialog.reject();
    });
    sweep.SetWindowVisitor([&sweep](QWidget& window) { VisitReports(sweep, window); });

    TNuvStartHooks hooks;
    // Gives an empty pointer, because Qt allows one QApplication per process and processEvents
    // below works on the existing one.
    hooks.CreateApplication = [] { return std::unique_ptr<QApplication>(); };
    // Stands in for the event loop: it handles the pending events once, sweeps the main window and
    // its menus, and returns instead of waiting for the user to quit.
    hooks.MessageLoop = [&sweep] {
        QApplication::processEvents();
        if (!fmMainNUV)
            return 1;
        sweep.Check(*fmMainNUV, "WELM 77");
        sweep.SweepMenus(*fmMainNUV->menuBar(), EndsTheSession);
        return 0;
    };
    EXPECT_EQ(NuvMain({}, hooks), 0);

    // A sweep that reached no window would have no findings either, so these three must appear
    // among the checked titles.
    for (const char* window : {"WELM 77", "Prijava", "Statistična poročila"})
        EXPECT_TRUE(sweep.Windows().filter(window).size() > 0) << "not checked: " << window;
    const QStringList lines = sweep.Lines();
    std::cout << "Checked " << sweep.Windows().size() << " window states.\n";
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " findings:\n" << lines.join('\n').toStdString();

    TfmMainWELM::FreeMainWindow();
    WlzReportParts() = {};
    ClearPackageInits();
    TIReportRegistration::Clear();
    aiDlgReportClass = nullptr;
    Login::Logout();
}
} // namespace
