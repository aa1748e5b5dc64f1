#pragma once
// Patients by patient group; the group is preset from system parameter 358.
#include "ReportFrameBases.h"

class TfrReportWithImageIndex082 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 82;
    explicit TfrReportWithImageIndex082(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    QComboBox* cbOrder82;
    QComboBox* cbTip82;
    TICustomSifra* siSkupinaPacientov82;
};
