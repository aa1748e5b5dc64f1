/*
 * Presents either a list or one object as a Qt table model and tells the controls when its cursor
 * or data changes. Methods branch on FList: when it is null, FObject supplies a single row. Cell
 * texts and the list's cursor are read from the source on each call. The source wraps its changes
 * in the Begin and End methods, which do nothing while FDisabled is above zero, because
 * DisableControls has already opened one model reset that covers them.
 */
#include "DataSets.h"

#include "BoList.h"
#include "BusinessObjects.h"
#include "SlovenianCollation.h"

namespace {
// Plain counter: datasets live on the GUI thread.
quint64 gReadCount = 0;
} // namespace

TplDataSet::TplDataSet(TPlCustomBoList* list, QObject* parent) : QAbstractTableModel(parent), FList(list) {}
TplDataSet::TplDataSet(TplPerObject* object, QObject* parent) : QAbstractTableModel(parent), FObject(object) {}
TplDataSet::~TplDataSet() = default;

const TFieldLayout& TplDataSet::Layout() const
{
    return FList ? FList->Layout() : FObject->Layout();
}

int TplDataSet::rowCount(const QModelIndex& parent) const
{
    // A valid parent means Qt asks for the children of a cell, and a flat table has none.
    if (parent.isValid())
        return 0;
    return FList ? FList->Count() : 1;
}

int TplDataSet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Layout().Count();
}

quint64 TplDataSet::ReadCount()
{
    return gReadCount;
}

QVariant TplDataSet::data(const QModelIndex& index, int role) const
{
    // isValid() already rules out negative rows and columns, so only the upper bounds are checked
    // here.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Counted after the role and range checks, so rejected requests do not count, nor do reads
    // through Text() or Locate().
    ++gReadCount;
    return FList ? FList->CellText(index.row(), index.column()) : FObject->FieldText(index.column());
}

QVariant TplDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers, other roles and sections out of range go to Qt's default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return Layout().Name(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TplDataSet::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && FObject)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TplDataSet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!FObject || !index.isValid() || role != Qt::EditRole || index.row() != 0 || index.column() >= columnCount())
        return false;
    FObject->SetFieldText(index.column(), value.toString());
    return true;
}

int TplDataSet::FieldIndex(const QString& name) const
{
    return Layout().IndexOf(name);
}

QString TplDataSet::FieldName(int column) const
{
    return column >= 0 && column < Layout().Count() ? Layout().Name(column) : QString();
}

QString TplDataSet::Text(int row, const QString& field) const
{
    const int c = FieldIndex(field);
    if (c < 0 || row < 0 || row >= rowCount())
        return {};
    return FList ? FList->CellText(row, c) : FObject->FieldText(c);
}

TplPerObject* TplDataSet::ObjectAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return FList ? FList->Get(row) : FObject;
}

int TplDataSet::CurrentRow() const
{
    return FList ? FList->CurrentIndex() : 0;
}

void TplDataSet::SetCurrentRow(int row)
{
    if (!FList)
        return;
    // -1 is accepted as "no row". Other values out of range fall back to the first row: with 3
    // rows, 7 becomes 0; with none, it becomes -1.
    if (row < -1 || row >= rowCount())
        row = rowCount() > 0 ? 0 : -1;
    if (row == FList->CurrentIndex())
        return;
    // The cursor is stored before the signals go out, so a handler that asks for CurrentRow() gets
    // the new row.
    FList->SetCursorSilently(row);
    CursorMoved();
}

void TplDataSet::CursorMoved()
{
    // Nothing is queued while suspended; EnableControls() finds a move by comparing rows.
    if (FDisabled > 0)
        return;
    Q_EMIT CurrentChanged(CurrentRow());
    Q_EMIT DataChanged();
}

bool TplDataSet::Locate(const QString& field, const QString& value, TLocateOptions options)
{
    const int c = FieldIndex(field);
    if (c < 0)
        return false;
    // Both sides are folded, the wanted value just once before the loop.
    const QString wanted = options.CaseInsensitive ? Slovenian::Fold(value) : value;
    const int n = rowCount();
    for (int r = 0; r < n; ++r) {
        QString text = FList ? FList->CellText(r, c) : FObject->FieldText(c);
        if (options.CaseInsensitive)
            text = Slovenian::Fold(text);
        // With PartialKey, "Lj" finds "Ljubljana"; without it the whole text must match.
        if (options.PartialKey ? text.startsWith(wanted) : text == wanted) {
            if (FList && FList->CurrentIndex() == r) {
                return true;
            }
            SetCurrentRow(r);
            return true;
        }
    }
    return false;
}

void TplDataSet::DisableControls()
{
    // Only the step from 0 to 1 opens the reset; nested calls just raise the count.
    if (FDisabled++ == 0) {
        FRowAtDisable = CurrentRow();
        beginResetModel();
    }
}

void TplDataSet::EnableControls()
{
    // A surplus call is ignored, so the count cannot go negative.
    if (FDisabled == 0)
        return;
    if (--FDisabled == 0) {
        endResetModel();
        if (CurrentRow() != FRowAtDisable)
            Q_EMIT CurrentChanged(CurrentRow());
        Q_EMIT DataChanged();
    }
}

void TplDataSet::BeginReset()
{
    // FDisabled must be the same at the matching End call, or Qt sees half of a pair.
    if (FDisabled == 0)
        beginResetModel();
}

void TplDataSet::EndReset()
{
    if (FDisabled == 0) {
        endResetModel();
        Q_EMIT CurrentChanged(CurrentRow());
        Q_EMIT DataChanged();
    }
}

void TplDataSet::BeginInsert(int row)
{
    // Qt must hear of the row before the list changes; first and last are the same, as one row is
    // added.
    if (FDisabled == 0)
        beginInsertRows(QModelIndex(), row, row);
}

void TplDataSet::EndInsert()
{
    if (FDisabled == 0) {
        endInsertRows();
        Q_EMIT DataChanged();
    }
}

void TplDataSet::BeginRemove(int row)
{
    if (FDisabled == 0)
        beginRemoveRows(QModelIndex(), row, row);
}

void TplDataSet::EndRemove()
{
    if (FDisabled == 0) {
        endRemoveRows();
        // Sent even if the index is unchanged, since another object may now stand at it.
        Q_EMIT CurrentChanged(CurrentRow());
        Q_EMIT DataChanged();
    }
}

void TplDataSet::RowChanged(int row)
{
    if (FDisabled > 0 || row < 0 || row >= rowCount())
        return;
    // dataChanged is Qt's signal for the cells of this row; DataChanged is the dataset's own and
    // concerns the current row only.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    if (row == CurrentRow())
        Q_EMIT DataChanged();
}
