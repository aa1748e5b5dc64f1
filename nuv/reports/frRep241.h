/*
 * Declares the entry frame for code 241: a grouping check box and a panel with three diagnosis
 * filters, whose codes are copied into the report when it is filled.
 */
#pragma once
// Diagnoses by gender, filtered by type, validity and meaning of the diagnosis.
#include "ReportFrameBases.h"

// A forward declaration is enough, as the header only holds a pointer.
class QGroupBox;

class TfrReportWithImageIndex241 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 241;
    explicit TfrReportWithImageIndex241(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    QCheckBox* cbGroupByUnitActor;
    QGroupBox* paDiagnozeFilter;
    TICustomSifra* ssSSIF_ZDT;
    TICustomSifra* ssSSIF_ZVA;
    TICustomSifra* ssSTFLG500;
};
