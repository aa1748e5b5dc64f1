/*
 * Gathers the entries for the report of examinations done. Two check boxes choose the grouping,
 * and each clears the other when it is set, so at most one reaches the report as true; both may be
 * off.
 */
#include "frRep235.h"

#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QLineEdit>

TfrReportWithImageIndex235::TfrReportWithImageIndex235(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex235");
    isZ31 = AddCodeField("isZ31", QStringLiteral("Preventiva/kurativa:"), QStringLiteral("Z31"));
    isZ31->SetDataField(QStringLiteral("PREV_231"));
    cbPoStarInt = AddCheck("cbPoStarInt", QStringLiteral("Po starostnih intervalih"));
    cbGrupCodeStat = AddCheck("cbGrupCodeStat", QStringLiteral("Grupiranje po kodi za statistiko"));
    // Toggled, not clicked: a change by code keeps the pair exclusive too.
    connect(cbPoStarInt, &QCheckBox::toggled, this, [this] { cbPoStarIntClick(cbPoStarInt); });
    connect(cbGrupCodeStat, &QCheckBox::toggled, this, [this] { cbGrupCodeStatClick(cbGrupCodeStat); });
}

// Clearing the other box runs its handler too, but that one finds its box unchecked and does
// nothing, so the two calls end there.
void TfrReportWithImageIndex235::cbPoStarIntClick(QObject* Sender)
{
    (void)Sender;
    if (cbPoStarInt->isChecked())
        cbGrupCodeStat->setChecked(false);
}

void TfrReportWithImageIndex235::cbGrupCodeStatClick(QObject* Sender)
{
    (void)Sender;
    if (cbGrupCodeStat->isChecked())
        cbPoStarInt->setChecked(false);
}

TReportClass TfrReportWithImageIndex235::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIOpravljeniPregledi>();
}

void TfrReportWithImageIndex235::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* r = dynamic_cast<TIOpravljeniPregledi*>(&report)) {
        // Takes the text as it stands in the edit field, where the other frames ask the field for
        // its code.
        r->sTreatmentContent = isZ31->CodeEdit()->text();
        r->bByAgeIntervals = cbPoStarInt->isChecked();
        r->bGroupByStatCode = cbGrupCodeStat->isChecked();
    }
}
