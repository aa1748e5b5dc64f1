/*
 * Prepares the report of patients by group, with the group preset from a system parameter. Filling
 * the report passes the group code and the order, both as an index and as the text shown to the
 * user.
 */
#include "frRep082.h"

#include "Environment.h"
#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QComboBox>

TfrReportWithImageIndex082::TfrReportWithImageIndex082(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex082");
    cbOrder82 = AddCombo("cbOrder82", QStringLiteral("Urejenost:"),
                         {QStringLiteral("Po abecedi"), QStringLiteral("Po matičnem indeksu")});
    cbTip82 = AddCombo("cbTip82", QStringLiteral("Tip izpisa:"), {QStringLiteral("Zbirni")});
    siSkupinaPacientov82 = AddCodeField("siSkupinaPacientov82", QStringLiteral("Grupa pacientov"), QStringLiteral("Z1A"));
    // The output type offers a single choice, so the combo is shown but cannot be changed.
    cbTip82->setEnabled(false);
    const QString group = IGlobalEnvironment().GetContext().GetStringParam(358);
    siSkupinaPacientov82->SetCode(group);
    // With no preset group the field is locked, and the report then gets the code of the empty
    // field.
    if (group.isEmpty())
        siSkupinaPacientov82->setEnabled(false);
}

TReportClass TfrReportWithImageIndex082::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIPoGrupahPacientov>();
}

void TfrReportWithImageIndex082::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* r = dynamic_cast<TIPoGrupahPacientov*>(&report)) {
        r->sPatientGroup = siSkupinaPacientov82->Code();
        r->iOrder = cbOrder82->currentIndex();
        r->sOrderCaption = cbOrder82->currentText();
    }
}
