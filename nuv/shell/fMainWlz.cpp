/*
 * Turns the in-house main window into this client's by overriding its hooks for identity, login
 * dialog, first child window and initialisation. The constructor adjusts the menus, and two static
 * methods create and free the one window the program holds. AfterNuvInit leads on to Init in
 * iWlzInit.cpp.
 */
#include "fMainWlz.h"

#include "CommandLine.h"
#include "CrashReport.h"
#include "Environment.h"
#include "ErrorDisplay.h"
#include "MedicinaDela.h"
#include "NuvStrings.h"
#include "Q77.h"
#include "dLognK77.h"
#include "f1stWELM.h"
#include "iWlzInit.h"

#include <QCoreApplication>
#include <QMenu>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfmMainWELM", text); }

// The single owner of the main window. As a function-local static it is created on first use and
// lives until the program ends, so FreeMainWindow has to empty it in time.
TFormPtr<TfmMainNUV>& MainWindow()
{
    static TFormPtr<TfmMainNUV> window;
    return window;
}
} // namespace

TfmMainWELM::TfmMainWELM(QWidget* parent) : TfmMainNUV(parent)
{
    setObjectName("fmMainWELM");
    miWorkDoneByDay->setText(Tr("Podatki po dnevih"));
    miWorkDoneSummaryEdit->setText(Tr("Obdobni podatki"));
    // The two in-house items are hidden, not deleted, so base code that refers to them still finds
    // them.
    miWorkDoneSummaryCalc->setVisible(false);
    miWorkDoneReport->setVisible(false);
    miWorkDoneSummaryCalc1 = new QAction(Tr("Kadri in ure - prenos obdobnih podatkov"), this);
    miWorkDoneSummaryCalc1->setObjectName("miWorkDoneSummaryCalc1");
    InsertMenuItem(miWorkDoneMain, miWorkDoneSummaryCalc1, 3);
    // The new item only triggers the in-house action, so the work behind it stays in one place.
    connect(miWorkDoneSummaryCalc1, &QAction::triggered, acWorkDoneSummaryCalc, &QAction::trigger);

    miMedDela = new QAction(Tr("Kontrole - medicina dela"), this);
    miMedDela->setObjectName("miMedDela");
    InsertMenuItem(miTools, miMedDela, 3);
    connect(miMedDela, &QAction::triggered, this, [this] { RunGuarded([this] { miMedDelaClick(); }); });
}

void TfmMainWELM::CreateMainWindow()
{
    // The old window, if there is one, is released only when the new one has been created and is
    // assigned.
    MainWindow() = ICreateForm<TfmMainWELM>();
    TIEurekaLog::Initialize(TIEurekaLog::GetDefaultIniFilename());
}

void TfmMainWELM::FreeMainWindow()
{
    MainWindow().reset();
}

void TfmMainWELM::FormCreate(QObject* Sender)
{
    TfmMainNUV::FormCreate(Sender);
}

QString TfmMainWELM::ProgramLogLine(const QString& program)
{
    return QStringLiteral("ISystemParameters.aIProgram=%1").arg(program);
}

QString TfmMainWELM::ApplicationTypeLogLine(const QString& applicationType)
{
    return QStringLiteral("aiPodporaInfo.ApplicationType=%1").arg(applicationType);
}

void TfmMainWELM::SetApplicationIdentity()
{
    ISystemParameters().SetProgram(NuvIdentity::cProgramCode);
    TLogHelper& log = TQ77::Context().Log();
    // The value is read back from the system parameters, so the log shows what was really stored.
    log.Info(ProgramLogLine(ISystemParameters().GetProgram()));
    aiApplicationType = NuvIdentity::cApplicationType;
    aiPodporaInfo.ApplicationType = NuvIdentity::cApplicationTypeText;
    log.Info(ApplicationTypeLogLine(aiPodporaInfo.ApplicationType));
    TQ77::Context().AssignLogLevel();
    LogLoadedModules();
}

void TfmMainWELM::CheckForSecureObject()
{
    // The base must run first, since SecureObject() is dereferenced right after it.
    TfmMainNUV::CheckForSecureObject();
    SecureObject()->LoginDialogClass = [](QWidget* parent) -> TFormLogon* { return new TdlgLoginK77(parent); };
}

TChildWindowClass TfmMainWELM::GetFirstChildClass()
{
    return [](QWidget* parent) -> TIForm* { return new TfmFirstChildWELM(parent); };
}

void TfmMainWELM::AfterNuvInit()
{
    TfmMainNUV::AfterNuvInit();
    Init();
}

void TfmMainWELM::miMedDelaClick()
{
    // Without a login the dialog is not opened.
    if (!RequireLogin())
        return;
    TdMedicinaDelaLirovo::ShowDialog(this);
}

void TfmMainWELM::miNewJUXAWindowClick()
{
    // No JUXA windows in this client.
}
