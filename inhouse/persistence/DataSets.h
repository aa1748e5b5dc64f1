#pragma once
// The dataset that grids and data-aware controls show: a table model over a
// list (its shown rows, in order) or over one object (one row). Columns are
// addressed by field name; Qt::DisplayRole is the text as the list shows it
// (dates "DD.MM.YYYY HH:NN"). The cursor is the list's cursor.
//
// Painting a row: a grid that needs the row's business object while painting
// calls ObjectAt(row) (or holds a TPlCustomBoList::TPaintingRow so that the
// list's CurrObject() is that row's object); both create at most the object of
// that row and run no query.
#include <QAbstractTableModel>
#include <QString>

class TPlCustomBoList;
class TplPerObject;
class TFieldLayout;

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;  // the field begins with the value
};

class TplDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TplDataSet(TPlCustomBoList* list, QObject* parent = nullptr);
    explicit TplDataSet(TplPerObject* object, QObject* parent = nullptr);
    ~TplDataSet() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only an object's dataset is editable: it writes the object's edit buffer.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    const TFieldLayout& Layout() const;
    int FieldIndex(const QString& name) const;  // -1 when there is none
    QString FieldName(int column) const;
    QString Text(int row, const QString& field) const;
    // Cell texts handed out by data() in this process; benchmarks compare it per paint.
    static quint64 ReadCount();

    TPlCustomBoList* List() const { return FList; }
    TplPerObject* Object() const { return FObject; }
    // The business object of a row (see above).
    TplPerObject* ObjectAt(int row) const;
    TplPerObject* CurrObject() const { return CurrentRow() < 0 ? nullptr : ObjectAt(CurrentRow()); }

    int CurrentRow() const;
    void SetCurrentRow(int row);
    void First() { SetCurrentRow(rowCount() > 0 ? 0 : -1); }
    bool IsEmpty() const { return rowCount() == 0; }
    // Moves the cursor to the first row whose field equals the value (or,
    // with the options, begins with it / ignores case); false when none does.
    bool Locate(const QString& field, const QString& value, TLocateOptions options = {});

    // Suspends the controls' updating; calls nest. Resuming gives one model
    // reset and one notification of the cursor and the data.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisabled > 0; }

Q_SIGNALS:
    void CurrentChanged(int row);
    // The current row or the data changed (the data sources' data-change event).
    void DataChanged();

private:
    friend class TPlCustomBoList;
    friend class TplPerObject;
    void BeginReset();
    void EndReset();
    void BeginInsert(int row);
    void EndInsert();
    void BeginRemove(int row);
    void EndRemove();
    void RowChanged(int row);
    void CursorMoved();

    TPlCustomBoList* FList = nullptr;
    TplPerObject* FObject = nullptr;
    int FDisabled = 0;
    int FRowAtDisable = -1;
};
