/*
 * Declares the entry frame for code 227, whose one field of its own supplies the treatment content
 * to the report being filled.
 */
#pragma once
// Home care by kind of patient.
#include "ReportFrameBases.h"

class TfrReportWithImageIndex227 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 227;
    explicit TfrReportWithImageIndex227(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    TICustomSifra* siSSIF_Z31;
};
