/*
 * Serves the grid rows to the table view as a flat, read-only table. SetRows replaces the whole
 * content at once, and the view then fetches texts and tool tips through data.
 */
#include "HistoryModel.h"

namespace Qor::History {

namespace {
// Counted in QString characters: a text of 500 still gets a tool tip, one of 501 gets none.
constexpr int cToolTipWidth = 500;
}

void THistoryModel::SetRows(std::vector<TGridRow> rows)
{
    // The swap must stay between the two reset calls, or the view would keep indexes into the old
    // rows.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

int THistoryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children; Qt expects 0 here for a table.
    return parent.isValid() ? 0 : int(FRows.size());
}

int THistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRows.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const TGridRow& r = FRows[size_t(index.row())];
    const bool shown = role == Qt::DisplayRole;
    switch (index.column()) {
    case When: return r.When;
    case Who: return r.Who;
    case Kind: return KindText(r.Kind, r.TakeBack);
    case Column: return r.Column;
    // The tool tip gives a text whole, unless it would cover the screen.
    case Old: return shown ? ShortText(r.Old) : r.Old.size() <= cToolTipWidth ? QVariant(r.Old) : QVariant();
    case New: return shown ? ShortText(r.New) : r.New.size() <= cToolTipWidth ? QVariant(r.New) : QVariant();
    default: return {};
    }
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must follow TColumn, whose values index this array.
    static const char* const captions[Count] = {"Čas", "Uporabnik", "Vrsta", "Stolpec", "Staro besedilo",
                                                "Novo besedilo"};
    return section >= 0 && section < Count ? QString::fromUtf8(captions[section]) : QVariant();
}

} // namespace Qor::History
