#pragma once
// The history grid's model: when, who, kind, column, old and new text
// (shortened; the tool tip and the text pane give them whole).
#include "HistoryRows.h"

#include <QAbstractTableModel>

namespace Qor::History {

class THistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { When, Who, Kind, Column, Old, New, Count };
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<TGridRow> rows);
    const std::vector<TGridRow>& Rows() const { return FRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TGridRow> FRows;
};

} // namespace Qor::History
