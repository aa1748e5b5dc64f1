/*
 * Declares the entry frame for code 212, which adds a reason, a working-time choice and a payer
 * type to the common service point and performer entries.
 */
#pragma once
// Sick leaves with their days in the period.
#include "ReportFrameBases.h"

class TfrReportWithImageIndex212 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 212;
    explicit TfrReportWithImageIndex212(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    TICustomSifra* ssKeptReason;
    QComboBox* cbWorkingTimeType;
    TICustomSifra* ssPayerType;
};
