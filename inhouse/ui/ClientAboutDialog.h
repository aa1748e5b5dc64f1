#pragma once
// The about box of the healthcare client: the common about box with the
// client's name, description and application type among the technical facts.
#include "AboutDialog.h"

class TdlgNUVAboutDialog : public TdlgAboutCool {
    Q_OBJECT
public:
    explicit TdlgNUVAboutDialog(QWidget* parent = nullptr);

protected:
    std::vector<std::pair<QString, QString>> TechnicalInfo() const override;
};
