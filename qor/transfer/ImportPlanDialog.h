#pragma once
// The import's plan before anything is written: the items in a list in the
// manner of the comparison window (boxes over the columns, copy), errors and
// warnings first. "Uvozi" is offered only for a plan without errors that
// writes something; warnings are confirmed first.
#include "FilterConditions.h"
#include "PlanRows.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace Qor::Transfer {

class TdlgImportPlan : public QDialog {
    Q_OBJECT
public:
    // `plan` gives the plan for the mirror choice; it is asked again when the choice changes.
    TdlgImportPlan(const QString& fileName, std::function<TPlan(bool mirror)> plan, QWidget* parent);
    static QString Caption();

    const TPlan& Plan() const { return FModel->Plan(); }
    bool Mirror() const;
    const TPlanModel& Model() const { return *FModel; }

    void bbImportClick();
    void bbImportCopyClick();
    void cbImportMirrorClick();
    void sbImportAndOrClick();
    void FilterEditDone(QLineEdit* box);

    QCheckBox* cbImportMirror = nullptr;
    QToolButton* sbImportAndOr = nullptr;
    std::array<QLineEdit*, cPlanFilterCount> edImportFilters{};
    QTableView* dbgImportPlan = nullptr;
    QLabel* lblImportSummary = nullptr;
    QPushButton* bbImport = nullptr;
    QPushButton* bbImportCopy = nullptr;
    QPushButton* bbImportCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int cClassWidth = 150;
    static constexpr int cAttributeWidth = 180;
    void ShowPlan();
    void ApplyFilter();
    std::function<TPlan(bool)> FMakePlan;
    TPlanModel* FModel = nullptr;
    TFilterEditRow FRow;
    bool FAnd = true;
};

} // namespace Qor::Transfer
