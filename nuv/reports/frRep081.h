#pragma once
// Patients by chart, with the age intervals of the chosen unit.
#include "ReportFrameBases.h"

#include <memory>

class QPlainTextEdit;

class TfrReportWithImageIndex081 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 81;
    explicit TfrReportWithImageIndex081(QWidget* parent = nullptr);
    ~TfrReportWithImageIndex081() override;

    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;
    void spEnotaExit(QObject* Sender);

    QComboBox* cbStatus81;
    QPlainTextEdit* meIntervali;
    QStringList slInterval;
    QStringList slKolicnik;
    QStringList slSelInterval;
    // The interval objects, held by the frame: resetting ends the hold once.
    std::shared_ptr<TPlBoList> FboAgeInterval;
    QString spEnotaOld;

private:
    void LoadAgeIntervals();
};
