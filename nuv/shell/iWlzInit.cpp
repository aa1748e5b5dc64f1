/*
 * Registers what is particular to this client with the in-house framework: dialog classes, report
 * frames, titles and names. The short Init uses the main window and the real steps; the long one
 * takes them as arguments, so others can be passed in.
 */
#include "iWlzInit.h"

#include "ClientMainForm.h"
#include "Environment.h"
#include "Localization.h"
#include "NuvStrings.h"
#include "Q77.h"
#include "UISettings.h"
#include "dWELMAbout.h"

// One shared object, created on first use. It has to be filled before Init runs, because Init
// reads its contents then.
TWlzReportParts& WlzReportParts()
{
    static TWlzReportParts parts;
    return parts;
}

TWlzInitSteps DefaultInitSteps()
{
    return {[] { ::InitBPLs(); }, [] { ::InitLocalizationLibraries(); }};
}

void Init()
{
    // Does nothing while there is no main window.
    if (fmMainNUV)
        Init(*fmMainNUV, DefaultInitSteps(), WlzReportParts());
}

void RegisterReportFrames(const std::vector<TReportFrameClass>& frames)
{
    TIReportRegistration::Register(frames);
}

void Init(TfmMainNUV& mainWindow, const TWlzInitSteps& steps, const TWlzReportParts& reports)
{
    try {
        // An empty step is skipped, as calling an empty std::function would throw.
        if (steps.InitBPLs)
            steps.InitBPLs();
    } catch (...) {
        // A package that cannot initialise must not keep the client from starting.
    }
    // Outside the try block: a failure here does reach the caller.
    if (steps.InitLocalizationLibraries)
        steps.InitLocalizationLibraries();
    mainWindow.SetAboutDialogClass([](QWidget* parent) -> TIDialogForm* { return new TdlgWELMAboutDialog(parent); });
    aiDlgReportClass = reports.ReportDialogClass;
    InitializeHCOthersValidationObjects([]() -> TQ77Context& { return TQ77::Context(); });
    RegisterReportFrames(reports.ReportFrames);
    aiPrintSupplyOrderBillTitleMode = NuvIdentity::cSupplyOrderBillTitleMode;
    TIUISettings::SetAppName(LoadResString(sAppName));
    TIUISettings::SetAppDesc(LoadResString(sAppDesc));
}
