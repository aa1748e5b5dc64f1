/*
 * Collects the absence reason, working time and payer type for the list of sick leaves. The common
 * entries are filled by the base first, then the three own ones.
 */
#include "frRep212.h"

#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QComboBox>

TfrReportWithImageIndex212::TfrReportWithImageIndex212(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex212");
    ssKeptReason = AddCodeField("ssKeptReason", QStringLiteral("Razlog zadržanosti"), QStringLiteral("GB1"));
    ssKeptReason->SetCharCase(TEditCharCase::UpperCase);
    cbWorkingTimeType = AddCombo("cbWorkingTimeType", QStringLiteral("Vrsta delovnega časa:"),
                                 {QStringLiteral("Vse"), QStringLiteral("Samo polni delovni čas"),
                                  QStringLiteral("Samo skrajšani delovni čas")});
    ssPayerType = AddCodeField("ssPayerType", QStringLiteral("Tip plačnika"), QStringLiteral("P20"));
    ssPayerType->SetCharCase(TEditCharCase::UpperCase);
}

TReportClass TfrReportWithImageIndex212::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TISeznamStalezStDniVObdobju>();
}

void TfrReportWithImageIndex212::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    // A report of another class keeps just the common entries filled above.
    if (auto* r = dynamic_cast<TISeznamStalezStDniVObdobju*>(&report)) {
        r->sPayerType = ssPayerType->Code();
        r->sAbsenceReason = ssKeptReason->Code();
        // The position in the combo is the value passed on: 0 for all, 1 for full working time, 2
        // for shortened, so reordering the texts changes the meaning.
        r->iWorkingTimeType = cbWorkingTimeType->currentIndex();
    }
}
