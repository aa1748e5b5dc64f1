#pragma once
// The plan as the window lists it: the cells of an item, the filter boxes'
// condition over them (the list filter rules: "%", "_", case ignored, and/or)
// and the text that "Kopiraj" copies. Plain functions over the plan's items.
#include "TransferPlan.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

namespace Qor::Transfer {

enum TPlanColumn { pcSeverity, pcKind, pcRecord, pcClass, pcAttribute, pcEnvironment, pcMask, pcText, pcMessage, pcCount };

QString PlanColumnCaption(int column);
QString PlanCell(const TPlan& plan, const TPlanItem& item, int column);

// The boxes over the list: kind, class, attribute, environment, message.
inline constexpr int cPlanFilterCount = 5;
inline constexpr std::array<int, cPlanFilterCount> cPlanFilterColumns = {pcKind, pcClass, pcAttribute, pcEnvironment,
                                                                        pcMessage};
QString PlanFilterText(const std::array<QString, cPlanFilterCount>& boxes, bool andChecked);
// The items a filter text lets through (EFilterError for a text it cannot read).
std::vector<int> FilterPlan(const TPlan& plan, const QString& filterText);
// A title line and one line per shown item, TABs between the columns.
QString PlanText(const TPlan& plan, const std::vector<int>& shown);

class TPlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The plan's file and target outlive the model's use of it (PlanCell reads them).
    void SetPlan(TPlan plan);
    void SetFilterText(const QString& filterText);
    const TPlan& Plan() const { return FPlan; }
    const std::vector<TPlanItem>& Items() const { return FPlan.Items; }
    const std::vector<int>& Shown() const { return FShown; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TPlan FPlan;
    std::vector<int> FShown;
    QString FFilterText;
};

} // namespace Qor::Transfer
