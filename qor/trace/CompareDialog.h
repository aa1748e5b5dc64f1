#pragma once
// The comparison window: two environments side by side and the parameters
// whose applying value differs, filtered by boxes over the columns (the
// rules of the list filter boxes) and copied to the clipboard as text.
#include "ContextComparison.h"
#include "FilterConditions.h"
#include "TraceHost.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TContextFields;

class TdlgCompareContexts : public QDialog {
    Q_OBJECT
public:
    TdlgCompareContexts(TTraceHost& host, QWidget* parent);
    static QString Caption();

    // Fills environment A with the window's context (when set).
    void TakeWindowContext();
    void bbCompareClick();
    void bbCompareCopyClick();
    // A filter box finished (Enter or left): filters when its text changed.
    void FilterEditDone(QLineEdit* box);
    void sbCompareAndOrClick();
    const TComparisonModel& Model() const { return *FModel; }

    TContextFields* gbCompareA = nullptr;
    TContextFields* gbCompareB = nullptr;
    QPushButton* bbCompare = nullptr;
    QPushButton* bbCompareCopy = nullptr;
    QToolButton* sbCompareAndOr = nullptr;
    std::array<QLineEdit*, cComparisonFilterCount> edCompareFilters{};
    QTableView* dbgCompare = nullptr;
    QLabel* lblCompareStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int cClassWidth = 160;
    static constexpr int cAttributeWidth = 200;
    void ApplyFilter();
    void FitKeyColumns();
    TTraceHost& FHost;
    TComparisonModel* FModel = nullptr;
    TFilterEditRow FRow;
    bool FAnd = true;
    QString FContextA, FContextB;
};
