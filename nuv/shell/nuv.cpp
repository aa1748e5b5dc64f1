// nuv: the healthcare client.
#include "ClientGlobals.h"
#include "ErrorDisplay.h"
#include "NuvStart.h"
#include "ReportFramesInhouse.h"
#include "ReportFramesWELM.h"
#include "dRepWELM.h"
#include "iWlzInit.h"

#include <QApplication>

// The report dialog class, the report frames and the package init are put in place before NuvMain,
// because the main window's creation inside it picks them up.
int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    UseDpiUnawareWindows();
    WlzReportParts().ReportDialogClass = CreateDlgReportWELM;
    WlzReportParts().ReportFrames = ReportFrameClassesWELM();
    RegisterPackageInit(QStringLiteral("uireppkg"), RegisterInhouseReportFrames);
    TNuvStartHooks hooks;
    // argc is captured by reference: QApplication keeps a reference to it, and main's own variable
    // outlives the application object.
    hooks.CreateApplication = [&argc, argv]() -> std::unique_ptr<QApplication> {
        return std::make_unique<TIApplication>(argc, argv);
    };
    return NuvMain(args, hooks);
}
