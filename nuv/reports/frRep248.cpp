/*
 * Offers three orders for the report of patients by kind of measure and passes the chosen one on,
 * after the base has filled the common entries.
 */
#include "frRep248.h"

#include "ReportClasses.h"

#include <QComboBox>

TfrReportWithImageIndex248::TfrReportWithImageIndex248(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex248");
    cbOrder = AddCombo("cbOrder", QStringLiteral("Urejenost:"),
                       {QStringLiteral("Po ukrepu"), QStringLiteral("Po pacientu"), QStringLiteral("Po realizaciji")}, 0);
}

TReportClass TfrReportWithImageIndex248::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIPacientiPoVrstahUkrepov>();
}

void TfrReportWithImageIndex248::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* r = dynamic_cast<TIPacientiPoVrstahUkrepov*>(&report)) {
        r->iOrder = cbOrder->currentIndex();
        // Reads the caption by the index just stored, so number and text describe the same order.
        r->sOrderCaption = cbOrder->itemText(r->iOrder);
    }
}
