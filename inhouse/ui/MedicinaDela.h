#pragma once
// The occupational-medicine checks dialog: the checks due in a period.
#include "BaseForms.h"
#include "MessageDlg.h"

class QDateEdit;
class QTableWidget;

class TdMedicinaDelaLirovo : public TIDialogForm {
    Q_OBJECT
public:
    explicit TdMedicinaDelaLirovo(QWidget* parent = nullptr);
    // Creates the dialog, shows it modally and frees it.
    static void ShowDialog(QWidget* parent = nullptr);

    QDateEdit* deFrom;
    QDateEdit* deTo;
    QTableWidget* sgChecks;
};
