/*
 * Adds a treatment content code to the common entries of the home care report.
 */
#include "frRep227.h"

#include "ReportFrameClasses.h"
#include "Sifranti.h"

TfrReportWithImageIndex227::TfrReportWithImageIndex227(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex227");
    siSSIF_Z31 = AddCodeField("siSSIF_Z31", QStringLiteral("Vsebina obravnave"), QStringLiteral("Z31"));
}

TReportClass TfrReportWithImageIndex227::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIHomeCareForKindOfPatient>();
}

void TfrReportWithImageIndex227::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    // The cast asks for the treatment content type, not the class named in GetReportClass, so
    // whatever report derives from it receives the code.
    if (auto* r = dynamic_cast<TITreatmentContentReport*>(&report))
        r->sTreatmentContent = siSSIF_Z31->Code();
}
