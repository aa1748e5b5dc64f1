#pragma once
// The client's first child window: the in-house one with the client's picture,
// without the discharged-patients button, and the working-date rule.
#include "FirstChildForm.h"

#include <functional>

class TIVardenEnvironmentContext;
class TAuthManager;

// Environment parameter 446 restricts changing the working date to the users
// holding the right "CanChangeDate".
inline constexpr int cParamDateChangeNeedsRight = 446;
inline const QString cRightCanChangeDate = QStringLiteral("CanChangeDate");

// The working-date rule over an environment and a rights check.
bool HaveRightToChangeDate(const TIVardenEnvironmentContext& environment, const TAuthManager& rights);

class TfmFirstChildWELM : public TfmFirstChild {
    Q_OBJECT
public:
    explicit TfmFirstChildWELM(QWidget* parent = nullptr);
    void FormCreate(QObject* Sender) override;
    void UpdateButtons() override;
    // The rule for the logged-in user and the global environment.
    bool HaveRightToChandeDate() const override;
};
