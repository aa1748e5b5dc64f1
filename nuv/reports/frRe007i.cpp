#include "frRe007i.h"

#include "RepFrameRules.h"

#include <QCheckBox>

TfrReportWithImageIndex007i::TfrReportWithImageIndex007i(QWidget* parent) : TfrReportWithImageIndex007(parent)
{
    setObjectName("frReportWithImageIndex007i");
    // The print options come before the service options when tabbing.
    setTabOrder(cbSamoSkupaj, cbPoIzvajalcih);
}

TReportClass TfrReportWithImageIndex007i::GetReportClass(int variant) const
{
    return RepFrames::ReportClass007i(variant);
}
