#pragma once
// The client's init unit: Init registers the client's classes with the
// in-house framework; the main window's AfterNuvInit calls it.
//
// Order: InitBPLs (a failure is swallowed: start-up goes on), the in-house
// localisation, the about dialog class, the report dialog class, the context
// getter of the validation objects, the report frames, the supply-order bill
// title mode, the application's name and description.
#include "ClientGlobals.h"
#include "ReportRegistration.h"

#include <functional>
#include <vector>

class TfmMainNUV;

// What the statistics part of the client contributes: its report dialog class
// and its report frames (in registration order). Empty until that part fills it in.
struct TWlzReportParts {
    TDialogClass ReportDialogClass;
    std::vector<TReportFrameClass> ReportFrames;
};
TWlzReportParts& WlzReportParts();

// The in-house steps Init runs; the program uses the real ones.
struct TWlzInitSteps {
    std::function<void()> InitBPLs;
    std::function<void()> InitLocalizationLibraries;
};
TWlzInitSteps DefaultInitSteps();

// Init for the main window fmMainNUV, with the real steps and the report parts.
void Init();
void Init(TfmMainNUV& mainWindow, const TWlzInitSteps& steps, const TWlzReportParts& reports);
// One registration of all frames.
void RegisterReportFrames(const std::vector<TReportFrameClass>& frames);
