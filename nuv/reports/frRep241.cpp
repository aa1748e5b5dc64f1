/*
 * Sets up the diagnoses-by-gender report with a grouping choice and three filters in a panel of
 * their own. The constructor builds the panel and its fields, and filling copies their codes into
 * the report after the base has filled the common entries.
 */
#include "frRep241.h"

#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>

namespace {

// Makes a code field of at most two characters and adds it as a labelled row. The panel must
// already have a form layout, since the cast is unchecked; the panel is also the parent that
// deletes the field.
TICustomSifra* NewFilterField(QGroupBox* panel, const QString& name, const QString& label, const QString& catalogue,
                              const QString& dataField)
{
    auto* s = new TICustomSifra(panel);
    s->setObjectName(name);
    s->SetSifrant(catalogue);
    s->SetDataField(dataField);
    s->SetMaxLength(2);
    static_cast<QFormLayout*>(panel->layout())->addRow(label, s);
    return s;
}

} // namespace

TfrReportWithImageIndex241::TfrReportWithImageIndex241(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex241");
    cbGroupByUnitActor = AddCheck("cbGroupByUnitActor", QStringLiteral("Grupirano po enoti in izvajalcu"), true);
    paDiagnozeFilter = new QGroupBox(this);
    paDiagnozeFilter->setObjectName("paDiagnozeFilter");
    // Constructing the layout with the panel as parent installs it there, which the three calls
    // below depend on.
    new QFormLayout(paDiagnozeFilter);
    ssSSIF_ZDT = NewFilterField(paDiagnozeFilter, "ssSSIF_ZDT", QStringLiteral("Tip diagnoze"), "ZDT", "SSIF_ZDT");
    ssSSIF_ZVA = NewFilterField(paDiagnozeFilter, "ssSSIF_ZVA", QStringLiteral("Veljavnost diagnoze "), "ZVA", "SSIF_ZVA");
    ssSTFLG500 = NewFilterField(paDiagnozeFilter, "ssSTFLG500", QStringLiteral("Pomen diagnoze"), "ZSS", "STFLG500");
    AddRow({}, paDiagnozeFilter);
}

TReportClass TfrReportWithImageIndex241::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIDiagnoseByGender>();
}

void TfrReportWithImageIndex241::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* r = dynamic_cast<TIDiagnoseByGender*>(&report)) {
        r->bGroupByUnitActor = cbGroupByUnitActor->isChecked();
        r->sDiagnosisType = ssSSIF_ZDT->Code();
        r->sDiagnosisMeaning = ssSTFLG500->Code();
        r->sDiagnosisValidity = ssSSIF_ZVA->Code();
    }
}
