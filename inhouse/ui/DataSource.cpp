/*
 * Carries cursor moves and data changes from an item model or a TplDataSet to the controls, and
 * typed text back to the current row. TModelDataSet and TplDataSetView turn the signals of what
 * they wrap into CurrentChanged and DataChanged; TDataSource passes these on from the dataset it
 * is bound to, and TFieldDataLink turns them into Refresh. Refresh carries no text: the receiver
 * asks for it again through link, source and dataset.
 */
#include "DataSource.h"

#include <utility>

int IDataSetView::FieldCount() const
{
    return Model()->columnCount();
}

int IDataSetView::RecordCount() const
{
    return Model()->rowCount();
}

QString IDataSetView::FieldName(int field) const
{
    if (field < 0 || field >= FieldCount())
        return {};
    return Model()->headerData(field, Qt::Horizontal, Qt::DisplayRole).toString();
}

int IDataSetView::FieldIndex(const QString& name) const
{
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IDataSetView::FieldText(int row, int field) const
{
    const QModelIndex index = Model()->index(row, field);
    return index.isValid() ? index.data(Qt::EditRole).toString() : QString();
}

bool IDataSetView::SetFieldText(int field, const QString& text)
{
    const QModelIndex index = Model()->index(CurrentRow(), field);
    return index.isValid() && Model()->setData(index, text, Qt::EditRole);
}

// Scans from row 0 wherever the cursor is, so repeating a call finds the same row again. With rows
// "Ana" and "Anton", the value "ant" and both options set, the cursor goes to row 1.
bool IDataSetView::Locate(const QString& fieldName, const QString& value, TLocateOptions options)
{
    const int field = FieldIndex(fieldName);
    if (field < 0)
        return false;
    const Qt::CaseSensitivity cs = options.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.PartialKey;
    const int rows = RecordCount();
    for (int row = 0; row < rows; ++row) {
        const QString text = FieldText(row, field);
        if (partial ? text.startsWith(value, cs) : text.compare(value, cs) == 0) {
            SetCurrentRow(row);
            return true;
        }
    }
    return false;
}

// Calls nest: after two DisableControls the first call here takes the count from 2 to 1 and stays
// silent, the second reaches 0 and announces. A call without a matching disable is ignored, so the
// count can't go negative.
void IDataSetView::EnableControls()
{
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    // Both flags are cleared before a signal goes out, so changes that a slot holds back in its
    // own disable and enable pair are recorded anew. DataChanged goes first, letting receivers
    // take in new rows before they hear of the cursor.
    const bool data = std::exchange(FPendingData, false);
    const bool current = std::exchange(FPendingCurrent, false);
    if (data)
        Q_EMIT DataChanged();
    if (current)
        Q_EMIT CurrentChanged(CurrentRow());
}

void IDataSetView::NotifyCurrentChanged()
{
    if (ControlsDisabled())
        FPendingCurrent = true;
    else
        Q_EMIT CurrentChanged(CurrentRow());
}

void IDataSetView::NotifyDataChanged()
{
    if (ControlsDisabled())
        FPendingData = true;
    else
        Q_EMIT DataChanged();
}

// ---------------------------------------------------------------------------

TModelDataSet::TModelDataSet(QAbstractItemModel* model, QObject* parent, int fieldNameRole)
    : IDataSetView(parent), FModel(model), FFieldNameRole(fieldNameRole)
{
    Q_ASSERT(model);
    FCurrent = model->rowCount() > 0 ? 0 : -1;
    auto changed = [this] { NotifyDataChanged(); };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        FCurrent = FModel->rowCount() > 0 ? 0 : -1;
        NotifyDataChanged();
        NotifyCurrentChanged();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { ClampCurrent(); NotifyDataChanged(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, changed);
    connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (parent.isValid())
            return;
        // A cursor of -1 means there were no rows, so it goes to the first one. Otherwise, with
        // the cursor on 3, inserting rows 1 to 2 moves it to 5.
        if (FCurrent < 0) {
            FCurrent = 0;
            NotifyCurrentChanged();
        } else if (first <= FCurrent) {
            // The cursor stays on its record.
            FCurrent += last - first + 1;
            NotifyCurrentChanged();
        }
        NotifyDataChanged();
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        if (parent.isValid())
            return;
        const int old = FCurrent;
        // Removing rows 2 to 3 takes a cursor on 5 to 3. A cursor on 3 goes to 2, and if no row is
        // left there ClampCurrent brings it to the new last row, or to -1.
        if (FCurrent > last)
            FCurrent -= last - first + 1;
        else if (FCurrent >= first)
            FCurrent = first;  // the record after the removed ones, or the new last
        ClampCurrent();
        // A cursor on row 2 stays at 2 when just that row is removed, yet another record may now
        // be there, so an equal number is announced as well.
        if (FCurrent != old || old >= first)
            NotifyCurrentChanged();
        NotifyDataChanged();
    });
}

void TModelDataSet::ClampCurrent()
{
    const int rows = FModel->rowCount();
    if (rows == 0)
        FCurrent = -1;
    else if (FCurrent >= rows)
        FCurrent = rows - 1;
    else if (FCurrent < 0)
        FCurrent = 0;
}

void TModelDataSet::SetCurrentRow(int row)
{
    // Setting the row already held is silent, which keeps a grid and the cursor that follow each
    // other from answering back and forth.
    if (row < 0 || row >= FModel->rowCount() || row == FCurrent)
        return;
    FCurrent = row;
    NotifyCurrentChanged();
}

QString TModelDataSet::FieldName(int field) const
{
    if (field < 0 || field >= FieldCount())
        return {};
    return FModel->headerData(field, Qt::Horizontal, FFieldNameRole).toString();
}

// ---------------------------------------------------------------------------

TplDataSetView::TplDataSetView(TplDataSet* dataSet, QObject* parent) : IDataSetView(parent), FDataSet(dataSet)
{
    Q_ASSERT(dataSet);
    // The dataset already holds its notifications back while controls are disabled.
    connect(dataSet, &TplDataSet::CurrentChanged, this, &IDataSetView::CurrentChanged);
    connect(dataSet, &TplDataSet::DataChanged, this, &IDataSetView::DataChanged);
}

void TplDataSetView::SetCurrentRow(int row)
{
    if (FDataSet && row >= 0 && row < FDataSet->rowCount() && row != FDataSet->CurrentRow())
        FDataSet->SetCurrentRow(row);
}

bool TplDataSetView::Locate(const QString& fieldName, const QString& value, TLocateOptions options)
{
    return FDataSet && FDataSet->Locate(fieldName, value, options);
}

// ---------------------------------------------------------------------------

void TDataSource::SetDataSet(IDataSetView* dataSet)
{
    if (dataSet == FDataSet)
        return;
    disconnect(FCurrentConnection);
    disconnect(FDataConnection);
    disconnect(FDestroyedConnection);
    // Deleted later, not at once, since a rebind may be running in a slot called by this very
    // adapter's signal.
    if (FOwnedAdapter && FOwnedAdapter != dataSet)
        FOwnedAdapter->deleteLater();
    FDataSet = dataSet;
    if (dataSet) {
        // A cursor move raises DataChange as well, because the field links listen to that signal
        // and not to CurrentChange.
        FCurrentConnection = connect(dataSet, &IDataSetView::CurrentChanged, this, [this](int row) {
            Q_EMIT CurrentChange(row);
            Q_EMIT DataChange();
        });
        FDataConnection = connect(dataSet, &IDataSetView::DataChanged, this, &TDataSource::DataChange);
        // By the time destroyed is emitted FDataSet is already null, so receivers that ask for the
        // dataset get nullptr.
        FDestroyedConnection = connect(dataSet, &QObject::destroyed, this, [this] {
            Q_EMIT DataSetChanged();
            Q_EMIT DataChange();
        });
    }
    Q_EMIT DataSetChanged();
    Q_EMIT DataChange();
}

void TDataSource::SetModel(QAbstractItemModel* model, int fieldNameRole)
{
    if (!model) {
        // The cast picks the overload; a bare nullptr would fit both SetDataSet functions.
        SetDataSet(static_cast<IDataSetView*>(nullptr));
        return;
    }
    Adopt(new TModelDataSet(model, this, fieldNameRole), model);
}

void TDataSource::SetDataSet(TplDataSet* dataSet)
{
    if (!dataSet) {
        SetDataSet(static_cast<IDataSetView*>(nullptr));
        return;
    }
    auto* current = qobject_cast<TplDataSetView*>(FDataSet.data());
    if (current && current->DataSet() == dataSet)
        return;
    Adopt(new TplDataSetView(dataSet, this), dataSet);
}

void TDataSource::Adopt(IDataSetView* adapter, QObject* adapted)
{
    // The adapter goes with what it adapts; a source bound to it is unbound.
    QPointer<IDataSetView> guard(adapter);
    connect(adapted, &QObject::destroyed, this, [this, guard] {
        // The connection outlasts a rebind, so the adapter may be long gone when its model or
        // dataset is destroyed.
        if (!guard)
            return;
        if (FDataSet == guard)
            SetDataSet(static_cast<IDataSetView*>(nullptr));  // deletes the owned adapter
        else
            delete guard.data();
    });
    SetDataSet(adapter);
    // Set only after SetDataSet, which still needs the old value to delete the previous adapter.
    FOwnedAdapter = adapter;
}

// ---------------------------------------------------------------------------

void TFieldDataLink::SetDataSource(TDataSource* source)
{
    if (source == FSource)
        return;
    disconnect(FConnection);
    disconnect(FRebindConnection);
    FSource = source;
    if (source) {
        FConnection = connect(source, &TDataSource::DataChange, this, &TFieldDataLink::Refresh);
        // FSource is null by then, so Active gives false and FieldText an empty string.
        FRebindConnection = connect(source, &QObject::destroyed, this, &TFieldDataLink::Refresh);
    }
    Q_EMIT Refresh();
}

void TFieldDataLink::SetDataField(const QString& name)
{
    FField = name;
    Q_EMIT Refresh();
}

bool TFieldDataLink::Active() const
{
    IDataSetView* ds = FSource ? FSource->DataSet() : nullptr;
    return ds && ds->CurrentRow() >= 0 && ds->FieldIndex(FField) >= 0;
}

QString TFieldDataLink::FieldText() const
{
    return Active() ? FSource->DataSet()->FieldText(FField) : QString();
}

// Writes to the row that is current at the time of the call. A model that reports the write
// through dataChanged brings it back as Refresh.
bool TFieldDataLink::SetFieldText(const QString& text)
{
    if (!Active())
        return false;
    IDataSetView* ds = FSource->DataSet();
    return ds->SetFieldText(ds->FieldIndex(FField), text);
}
