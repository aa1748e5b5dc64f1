#pragma once
// Visits and patients, with age intervals from the additional-elements catalogue.
#include "ReportFrameClasses.h"
#include "ReportFramesInhouse.h"

#include <memory>

class QLabel;
class QPlainTextEdit;

class TfrReportWithImageIndex092i : public TfrReportWithImageIndex092 {
    Q_OBJECT
public:
    // Loads the interval memo; raises when a catalogue bound is no integer.
    explicit TfrReportWithImageIndex092i(QWidget* parent = nullptr);

    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;
    void SetVisibleComponents(const QString& text, const QString& title, int selectedIndex, int stateIndex) override;

    void cbStIntervaliClick(QObject* Sender);
    void cbUnitClick(QObject* Sender) override;
    void cbActorClick(QObject* Sender) override;
    void cbShortPrintClick(QObject* Sender) override;

    QCheckBox* cbStIntervali;
    QLabel* lblStIntervali;
    QPlainTextEdit* meStIntervali;
    // The upper age bounds (with the memo lines they came from); the frame
    // owns them, a report only refers to them.
    std::shared_ptr<TAgeIntervalBounds> slInterval;

private:
    void ShowIntervalMemo();
};
