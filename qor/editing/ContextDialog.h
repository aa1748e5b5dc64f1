#pragma once
// The environment dialog "Vnos okolja": the user, working unit, workstation
// and application for which the value lists mark the value that applies.
#include "BaseForms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TICustomSifra;
class TIContext;

class TdlgContext : public TIDialogForm {
    Q_OBJECT
public:
    explicit TdlgContext(QWidget* parent = nullptr);
    ~TdlgContext() override;

    // The environment the dialog starts from (it frees it when OK replaces it).
    void SetContext(TIContext* context);
    TIContext* Context() const { return FContext; }

    // Checks the fields and makes the new environment; a failure leaves the
    // dialog open with the fields as typed.
    void bbOKClick();
    void bbCancelClick();

    QLineEdit* edUser = nullptr;
    TICustomSifra* siWorkingUnit = nullptr;
    QLabel* lWorkingUnit = nullptr;
    QLineEdit* edWorkstation = nullptr;
    QLineEdit* edApplication = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancel = nullptr;

private:
    TIContext* FContext = nullptr;
};

// The environment the user chose, or `context` itself when nothing changed.
// The caller owns the result (`context` is freed when a new one replaces it).
TIContext* ShowContextDialog(QWidget* parent, TIContext* context);
