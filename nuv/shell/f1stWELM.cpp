/*
 * Adapts the first child window and decides who may change the working date. The rule is a free
 * function over a given environment and rights, and the window's method applies it to the global
 * ones.
 */
#include "f1stWELM.h"

#include "Environment.h"
#include "UISettings.h"

#include <QLabel>
#include <QToolButton>

bool HaveRightToChangeDate(const TIVardenEnvironmentContext& environment, const TAuthManager& rights)
{
    // With the parameter off everyone may change the date, and the right is not even looked up.
    if (!environment.GetBoolParam(cParamDateChangeNeedsRight))
        return true;
    return rights.HasObjectActionRight(nullptr, cRightCanChangeDate);
}

TfmFirstChildWELM::TfmFirstChildWELM(QWidget* parent) : TfmFirstChild(parent)
{
    setObjectName("fmFirstChildWELM");
    sbDischargedPatientList->hide();
    SetButtonImage(bbtOK, 67);
    SetButtonImage(bbtShowOnSecondaryMonitor, 31);
}

void TfmFirstChildWELM::FormCreate(QObject* Sender)
{
    // The base goes first, so the picture and colour set here are not overwritten by it.
    TfmFirstChild::FormCreate(Sender);
    imgPicture->setPixmap(TIUISettings::Get1stChildImage());
    QPalette palette = lblWelcome->palette();
    palette.setColor(QPalette::WindowText, TIUISettingsDF::GetNormalFontColor());
    lblWelcome->setPalette(palette);
}

void TfmFirstChildWELM::UpdateButtons()
{
    TfmFirstChild::UpdateButtons();
}

bool TfmFirstChildWELM::HaveRightToChandeDate() const
{
    return HaveRightToChangeDate(IGlobalEnvironment().GetContext(), AuthManager());
}
