#pragma once
// The client's login dialog: the in-house login with the client's name and
// description on the key picture.
#include "FormLogon.h"

class TdlgLoginK77 : public TFormLogon {
    Q_OBJECT
public:
    explicit TdlgLoginK77(QWidget* parent = nullptr);
    void FormCreate(QObject* Sender) override;

    QLabel* laAppTitle;
    QLabel* laAppDesc;
};
