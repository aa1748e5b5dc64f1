#pragma once
// Process-wide settings of the healthcare client's in-house windows and the
// package initialisation.
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TIDialogForm;

// Creates a dialog of a class that a program installs.
using TDialogClass = std::function<TIDialogForm*(QWidget* parent)>;

// The statistics report dialog; none until a program installs one.
extern TDialogClass aiDlgReportClass;
// Whether a second instance of the program may run (true unless the program says otherwise).
extern bool aiDefaultParamMultipleInstance;
// How printed supply-order bills are titled (the report package reads it).
extern int aiPrintSupplyOrderBillTitleMode;
// Whether the main window has its own task-bar button (the application object's setting).
extern bool aiMainFormOnTaskBar;

// The in-house packages register their initialisation here; InitBPLs runs
// them in order of registration. A failing one stops the rest and its
// exception reaches the caller.
using TPackageInit = std::function<void()>;
void RegisterPackageInit(const QString& package, TPackageInit init);
void InitBPLs();
// The registered packages in order (tests and the support information).
std::vector<QString> RegisteredPackages();
// Forgets every registration (tests).
void ClearPackageInits();
