#pragma once
// The client's about box; its version history is the resource ":/VERINF".
#include "ClientAboutDialog.h"

class TdlgWELMAboutDialog : public TdlgNUVAboutDialog {
    Q_OBJECT
public:
    explicit TdlgWELMAboutDialog(QWidget* parent = nullptr);
};
