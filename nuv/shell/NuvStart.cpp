/*
 * Takes the client from its command line to its exit code. NuvMain ends early when the command
 * line has been handled, another instance runs or the login fails; otherwise it shows the main
 * window and returns the message loop's result. The hooks let a caller supply the application
 * object and the loop.
 */
#include "NuvStart.h"

#include "ClientGlobals.h"
#include "CommandLine.h"
#include "DataModule.h"
#include "NuvStrings.h"
#include "SingleInstance.h"
#include "UiGlobals.h"
#include "fMainWlz.h"

#include <QApplication>

void UseDpiUnawareWindows()
{
    // Qt reads these variables when the application object is created, so later changes would have
    // no effect.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

int NuvMain(const QStringList& arguments, const TNuvStartHooks& hooks)
{
    const TProgramInfo program{NuvIdentity::cExecutable, NuvIdentity::cTitle, NuvIdentity::cVersion,
                               {QStringLiteral("-MAINFORMONTASKBAROFF   glavno okno brez gumba v opravilni vrstici")},
                               {}};
    if (TICommandLineUtils::ParseCommandLineParameters(program, arguments))
        return TICommandLineUtils::ExitCode();

    // Declared before the data module, so it is destroyed after it.
    std::unique_ptr<QApplication> app = hooks.CreateApplication ? hooks.CreateApplication() : nullptr;
    QApplication::setApplicationName(NuvIdentity::cTitle);
    QApplication::setApplicationDisplayName(NuvIdentity::cTitle);
    QApplication::setApplicationVersion(NuvIdentity::cVersion);
    QApplication::setOrganizationName(NuvIdentity::cCompanyName);

    aiDefaultParamMultipleInstance = false;
    if (PreventMultipleInstances(NuvIdentity::cExecutable))
        return 0;

    aiMainFormOnTaskBar = !IsParam(NuvIdentity::cTaskBarSwitch);

    TdmDatabase database;  // dmDatabase
    TfmMainWELM::CreateMainWindow();
    CDefTableOwner = NuvIdentity::cDefTableOwner;

    // Without a successful login (Escape or Cancel on "Prijava") the client
    // shows nothing and ends.
    if (fmMainNUV && !fmMainNUV->LoggedIn()) {
        TfmMainWELM::FreeMainWindow();
        return 0;
    }

    int result = 0;
    if (fmMainNUV) {
        BringToFrontOnActivation(fmMainNUV);
        fmMainNUV->show();
        result = hooks.MessageLoop ? hooks.MessageLoop() : QApplication::exec();
    }
    // The window is held in a static, so without this call it would outlive the data module and
    // the application object.
    TfmMainWELM::FreeMainWindow();
    return result;
}
