#pragma once
// Basic services: the client's report classes per variant.
#include "ReportFramesInhouse.h"

class TfrReportWithImageIndex007i : public TfrReportWithImageIndex007 {
    Q_OBJECT
public:
    explicit TfrReportWithImageIndex007i(QWidget* parent = nullptr);
    TReportClass GetReportClass(int variant) const override;
};
