// nuv: the healthcare client.
#include "ErrorDisplay.h"
#include "NuvStart.h"
#include "dRepWELM.h"
#include "iWlzInit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    UseDpiUnawareWindows();
    WlzReportParts().ReportDialogClass = CreateDlgReportWELM;
    TNuvStartHooks hooks;
    hooks.CreateApplication = [&argc, argv]() -> std::unique_ptr<QApplication> {
        return std::make_unique<TIApplication>(argc, argv);
    };
    return NuvMain(args, hooks);
}
