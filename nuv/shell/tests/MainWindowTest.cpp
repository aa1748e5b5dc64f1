/*
 * Tests the client's main window on a test database, from its creation with the login inside to
 * its menus, its first child and its log. The fixture creates the window through TfmMainWELM while
 * a modal runner answers the login dialog, and FDialogs records which dialogs appeared.
 * Initialisation is tested twice: directly through Init with replaced steps, and as part of a
 * normal creation with registered packages. Both routes write to global state such as the report
 * class, the registered frames and the package inits, which the fixture clears after each test.
 */
#include "ClientGlobals.h"
#include "ClientMainForm.h"
#include "CommandLine.h"
#include "Environment.h"
#include "Login.h"
#include "MedicinaDela.h"
#include "NuvFixture.h"
#include "Q77.h"
#include "ReportRegistration.h"
#include "UISettings.h"
#include "dWELMAbout.h"
#include "f1stWELM.h"
#include "fMainWlz.h"
#include "iWlzInit.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class NuvMainWindow : public TNuvTest {
protected:
    // The window is freed first, while the database and settings set up by the base class still
    // exist. The report parts, package inits and registered frames are global, so anything left
    // here would be seen by the next test in the same process.
    void TearDown() override
    {
        TfmMainWELM::FreeMainWindow();
        WlzReportParts() = {};
        ClearPackageInits();
        TIReportRegistration::Clear();
        aiDlgReportClass = nullptr;
        TNuvTest::TearDown();
    }
    // The login dialog runs inside CreateMainWindow, so the runner must be in place before that
    // call. An empty user closes the login without logging in, which still leaves a window to
    // test. The reference returned points to the global main window and holds until
    // FreeMainWindow.
    TfmMainWELM& Create(const QString& user)
    {
        TModalRunnerGuard runner(LoginAs(user));
        TfmMainWELM::CreateMainWindow();
        return *qobject_cast<TfmMainWELM*>(fmMainNUV);
    }
    // Stand-ins for the report part: a dialog class and ten frames.
    static TWlzReportParts StandInReports(int* dialogsMade)
    {
        // The factory keeps the pointer to the counter, not a copy of its value, so the caller's
        // variable must live as long as the parts are in use.
        TWlzReportParts parts;
        parts.ReportDialogClass = [dialogsMade](QWidget* parent) -> TIDialogForm* {
            ++*dialogsMade;
            return new TIDialogForm(parent);
        };
        // The key becomes part of the class name, so key 81 is registered as TfrStandIn81.
        // RegisteredNames can then show both which frames arrived and in what order.
        for (int key : {7, 81, 82, 92, 212, 227, 235, 241, 248, 443})
            parts.ReportFrames.push_back({QString("TfrStandIn%1").arg(key), key, {}});
        return parts;
    }
    static std::vector<QString> RegisteredNames()
    {
        std::vector<QString> names;
        for (const TReportFrameClass& c : TIReportRegistration::Registered())
            names.push_back(c.ClassName);
        return names;
    }
};

TEST_P(NuvMainWindow, LogsExactlyItsTwoLines)
{
    // A value other than 0, so that the check for 0 below proves that creating the window resets
    // it.
    aiApplicationType = 5;
    TfmMainWELM& window = Create("");
    EXPECT_EQ(LogLines(), (QStringList{"INFO ISystemParameters.aIProgram=NUV", "INFO aiPodporaInfo.ApplicationType=WELM77"}));
    EXPECT_EQ(ISystemParameters().GetProgram(), "NUV");
    EXPECT_EQ(aiApplicationType, 0);
    EXPECT_EQ(window.aiPodporaInfo.ApplicationType, "WELM77");
}

TEST_P(NuvMainWindow, LogLevelIsTakenOverBeforeTheModulesAreListed)
{
    // The level has to be in the ini file before the window is created, since it is taken over
    // during creation. The first two lines are expected at INFO, and the module lines, written at
    // DEBUG, appear after them only because of this setting.
    QFile ini(IniPath());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[Log]\nLevel=Debug\n");
    ini.close();
    Create("");
    const QStringList lines = LogLines();
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], "INFO ISystemParameters.aIProgram=NUV");
    EXPECT_EQ(lines[1], "INFO aiPodporaInfo.ApplicationType=WELM77");
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("DEBUG Naložen modul: /")) << lines[i].toStdString();
    EXPECT_TRUE(lines.filter("libQt6Widgets").size() == 1) << "each module once";
    TQ77::Context().Log().SetLevel(TLogLevel::Info);
}

TEST_P(NuvMainWindow, LoginDialogAndFirstChildOfTheClient)
{
    TfmMainWELM& window = Create("ADMIN");
    EXPECT_EQ(FDialogs, (std::vector<QString>{"TdlgLoginK77"}));
    ASSERT_TRUE(ILoginInfo().LoggedIn);
    auto* child = qobject_cast<TfmFirstChildWELM*>(window.FirstChild());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->sbDischargedPatientList->isHidden());
    EXPECT_EQ(TfmFirstChild::ButtonImage(child->bbtOK), 67);
    EXPECT_EQ(TfmFirstChild::ButtonImage(child->bbtShowOnSecondaryMonitor), 31);
    ASSERT_FALSE(child->imgPicture->pixmap().isNull());
    EXPECT_EQ(child->imgPicture->pixmap().size(), TIUISettings::Get1stChildImage().size());
    EXPECT_EQ(child->lblWelcome->palette().color(QPalette::WindowText), TIUISettingsDF::GetNormalFontColor());
}

TEST_P(NuvMainWindow, MenuChanges)
{
    TfmMainWELM& window = Create("ADMIN");
    EXPECT_EQ(window.miWorkDoneByDay->text(), "Podatki po dnevih");
    EXPECT_EQ(window.miWorkDoneSummaryEdit->text(), "Obdobni podatki");
    EXPECT_FALSE(window.miWorkDoneSummaryCalc->isVisible());
    EXPECT_FALSE(window.miWorkDoneReport->isVisible());
    EXPECT_EQ(window.miWorkDoneSummaryCalc1->text(), "Kadri in ure - prenos obdobnih podatkov");
    EXPECT_EQ(MenuGroupIndex(window.miWorkDoneSummaryCalc1), 3);
    // actions() also lists hidden items, so the order is checked in full: the new transfer item
    // comes third, ahead of the two hidden ones.
    EXPECT_EQ(window.miWorkDoneMain->actions(),
              (QList<QAction*>{window.miWorkDoneByDay, window.miWorkDoneSummaryEdit, window.miWorkDoneSummaryCalc1,
                               window.miWorkDoneSummaryCalc, window.miWorkDoneReport}));
    // The spy watches the inherited action, not the menu item, so it counts 1 only if triggering
    // the item reaches that action.
    QSignalSpy calc(window.acWorkDoneSummaryCalc, &QAction::triggered);
    window.miWorkDoneSummaryCalc1->trigger();
    EXPECT_EQ(calc.count(), 1) << "the new item runs the inherited action";

    EXPECT_EQ(window.miMedDela->text(), "Kontrole - medicina dela");
    EXPECT_EQ(MenuGroupIndex(window.miMedDela), 3);
    EXPECT_EQ(window.miTools->actions().last(), window.miMedDela);
    {
        TModalRunnerGuard runner(LoginAs(""));  // records the dialog and closes it
        window.miMedDela->trigger();
    }
    EXPECT_EQ(FDialogs, (std::vector<QString>{"TdlgLoginK77", "TdMedicinaDelaLirovo"}));
    // Without a user the checks ask for the login and show nothing when it is cancelled.
    Login::Logout();
    {
        // Nobody is logged in now, and an empty user closes the login again. The list may
        // therefore grow by TdlgLoginK77 alone, with no second TdMedicinaDelaLirovo after it.
        TModalRunnerGuard runner(LoginAs(""));
        window.miMedDela->trigger();
    }
    EXPECT_EQ(FDialogs, (std::vector<QString>{"TdlgLoginK77", "TdMedicinaDelaLirovo", "TdlgLoginK77"}));

    const int open = window.ChildWindows().size();
    window.miNewJUXAWindow->trigger();
    EXPECT_EQ(window.ChildWindows().size(), open) << "the new JUXA window command does nothing here";
}

TEST_P(NuvMainWindow, InitRunsInOrderAndSurvivesAFailingPackage)
{
    // Creating the window has already run the initialisation once. Its results are cleared here,
    // so that whatever is found after the direct call to Init was put there by that call.
    TfmMainWELM& window = Create("");
    TIReportRegistration::Clear();
    aiDlgReportClass = nullptr;
    aiPrintSupplyOrderBillTitleMode = 0;
    InitializeHCOthersValidationObjects({});
    TIUISettings::SetAppName(QString());
    window.SetAboutDialogClass(nullptr);

    std::vector<QString> steps;
    // Both start with values that fail the checks below, true and 99, so the test also fails if
    // the localisation step is never called.
    bool reportClassBeforeLocalisation = true;
    size_t framesBeforeLocalisation = 99;
    TWlzInitSteps standIns;
    // The first step throws after noting its name. Init has to swallow the exception and still run
    // the localisation step and the registrations after it.
    standIns.InitBPLs = [&] {
        steps.push_back("InitBPLs");
        throw std::runtime_error("paket se ni naložil");
    };
    standIns.InitLocalizationLibraries = [&] {
        steps.push_back("InitLocalizationLibraries");
        // Looks at the global state from inside the step: at this moment neither the report class
        // nor a frame may be registered, which fixes the order of Init.
        reportClassBeforeLocalisation = bool(aiDlgReportClass);
        framesBeforeLocalisation = TIReportRegistration::Registered().size();
    };
    int dialogsMade = 0;
    EXPECT_NO_THROW(Init(window, standIns, StandInReports(&dialogsMade)));

    EXPECT_EQ(steps, (std::vector<QString>{"InitBPLs", "InitLocalizationLibraries"}));
    EXPECT_FALSE(reportClassBeforeLocalisation);
    EXPECT_EQ(framesBeforeLocalisation, 0u);
    ASSERT_TRUE(window.IAboutDialog1->DialogClass());
    TFormPtr<TIDialogForm> about(window.IAboutDialog1->DialogClass()(nullptr));
    EXPECT_NE(dynamic_cast<TdlgWELMAboutDialog*>(about.get()), nullptr);
    ASSERT_TRUE(aiDlgReportClass);
    // Calling the registered factory raises the counter to 1, which shows that it is the class
    // from the given parts and not another one.
    TFormPtr<TIDialogForm> report(aiDlgReportClass(nullptr));
    EXPECT_EQ(dialogsMade, 1);
    EXPECT_EQ(HCOthersValidationContext(), &TQ77::Context());
    EXPECT_EQ(RegisteredNames(),
              (std::vector<QString>{"TfrStandIn7", "TfrStandIn81", "TfrStandIn82", "TfrStandIn92", "TfrStandIn212",
                                    "TfrStandIn227", "TfrStandIn235", "TfrStandIn241", "TfrStandIn248",
                                    "TfrStandIn443"}));
    EXPECT_EQ(aiPrintSupplyOrderBillTitleMode, 3);
    EXPECT_EQ(TIUISettings::GetAppName(), "WELM77");
    EXPECT_EQ(TIUISettings::GetAppDesc(), "ordinacijski program Welm");
}

TEST_P(NuvMainWindow, FailingPackageDoesNotStopTheStart)
{
    std::vector<QString> ran;
    // One package succeeds and one throws. The list must hold perpkg alone, and the window, login,
    // report class and ten frames must come out as in a start without a failure.
    RegisterPackageInit("perpkg", [&] { ran.push_back("perpkg"); });
    RegisterPackageInit("uireppkg", [] { throw std::runtime_error("paket se ni naložil"); });
    int dialogsMade = 0;
    // Set before Create, because the main window's creation reads the parts.
    WlzReportParts() = StandInReports(&dialogsMade);
    TfmMainWELM& window = Create("ADMIN");
    EXPECT_EQ(ran, (std::vector<QString>{"perpkg"}));
    EXPECT_NE(window.FirstChild(), nullptr) << "login and first child as usual";
    TFormPtr<TIDialogForm> about(window.IAboutDialog1->DialogClass()(nullptr));
    EXPECT_NE(dynamic_cast<TdlgWELMAboutDialog*>(about.get()), nullptr);
    EXPECT_TRUE(aiDlgReportClass);
    EXPECT_EQ(RegisteredNames().size(), 10u);
    EXPECT_EQ(aiPrintSupplyOrderBillTitleMode, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, NuvMainWindow, AllEngines(), EngineTestName);

} // namespace
