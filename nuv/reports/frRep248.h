#pragma once
// Patients by kind of measure, in the chosen order.
#include "ReportFrameBases.h"

class TfrReportWithImageIndex248 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 248;
    explicit TfrReportWithImageIndex248(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    QComboBox* cbOrder;
};
