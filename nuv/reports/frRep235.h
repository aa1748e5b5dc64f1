#pragma once
// Examinations done; grouping by age intervals and by statistics code exclude each other.
#include "ReportFrameBases.h"

class TfrReportWithImageIndex235 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 235;
    explicit TfrReportWithImageIndex235(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;
    void cbPoStarIntClick(QObject* Sender);
    void cbGrupCodeStatClick(QObject* Sender);

    TICustomSifra* isZ31;
    QCheckBox* cbPoStarInt;
    QCheckBox* cbGrupCodeStat;
};
