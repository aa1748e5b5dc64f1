#pragma once
// The client's main window: the in-house main window with the client's
// identity, login dialog, first child window and menu changes.
#include "ClientMainForm.h"

class TfmMainWELM : public TfmMainNUV {
    Q_OBJECT
public:
    explicit TfmMainWELM(QWidget* parent = nullptr);

    // Creates the main window (fmMainNUV, the application's main window, held
    // until FreeMainWindow) and then starts crash reporting from the default ini file.
    static void CreateMainWindow();
    static void FreeMainWindow();

    void FormCreate(QObject* Sender) override;

    QAction* miMedDela;
    QAction* miWorkDoneSummaryCalc1;

    // The two lines SetApplicationIdentity writes to the log.
    static QString ProgramLogLine(const QString& program);
    static QString ApplicationTypeLogLine(const QString& applicationType);

protected:
    void SetApplicationIdentity() override;
    void CheckForSecureObject() override;
    TChildWindowClass GetFirstChildClass() override;
    void AfterNuvInit() override;

    void miMedDelaClick();
    void miNewJUXAWindowClick() override;
};
