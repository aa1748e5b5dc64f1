#pragma once
// Data sources for the data-aware controls.
//
// A dataset, as the controls see it, is an item model whose rows are records
// and whose columns are named fields, plus a cursor (the current row). Grids
// paint straight from the model; edits, memos, labels and combos show one
// field of the current row and write typed text back into it.
#include "DataSets.h"  // TplDataSet, TLocateOptions

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>

class IDataSetView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The rows the grids show. Never null while the view lives.
    virtual QAbstractItemModel* Model() const = 0;
    virtual int CurrentRow() const = 0;          // -1 when there are no rows
    virtual void SetCurrentRow(int row) = 0;     // out-of-range rows are ignored

    virtual int FieldCount() const;
    virtual int RecordCount() const;
    virtual QString FieldName(int field) const;  // "" for an unknown field
    virtual int FieldIndex(const QString& name) const;  // ignores case; -1 when absent
    // The text of a field; "" for null, an unknown field or row.
    virtual QString FieldText(int row, int field) const;
    QString FieldText(const QString& name) const { return FieldText(CurrentRow(), FieldIndex(name)); }
    // Writes the current row's field; false when there is no current row or
    // the dataset refuses (read-only).
    virtual bool SetFieldText(int field, const QString& text);
    bool IsEmpty() const { return RecordCount() == 0; }

    // Moves the cursor to the first row whose field matches; false (cursor
    // unchanged) when none does. PartialKey matches the beginning of the text.
    virtual bool Locate(const QString& fieldName, const QString& value, TLocateOptions options = {});

    // Bulk cursor moves without repainting every control on every step.
    virtual void DisableControls() { ++FDisableCount; }
    virtual void EnableControls();
    virtual bool ControlsDisabled() const { return FDisableCount > 0; }

Q_SIGNALS:
    void CurrentChanged(int row);
    // Field texts, the set of rows or the fields themselves changed.
    void DataChanged();

protected:
    // Descendants announce changes through these; they hold back while the
    // controls are disabled and announce once when enabled again.
    void NotifyCurrentChanged();
    void NotifyDataChanged();

private:
    int FDisableCount = 0;
    bool FPendingCurrent = false;
    bool FPendingData = false;
};

// A dataset over any item model whose horizontal header data (in the given
// role) are the field names. The view keeps the cursor itself; it starts on
// the first row as soon as there is one.
class TModelDataSet : public IDataSetView {
    Q_OBJECT
public:
    explicit TModelDataSet(QAbstractItemModel* model, QObject* parent = nullptr, int fieldNameRole = Qt::DisplayRole);
    QAbstractItemModel* Model() const override { return FModel; }
    int CurrentRow() const override { return FCurrent; }
    void SetCurrentRow(int row) override;
    QString FieldName(int field) const override;

private:
    void ClampCurrent();
    QPointer<QAbstractItemModel> FModel;
    int FFieldNameRole;
    int FCurrent = -1;
};

// The platform's own datasets (lists and business objects) as the controls
// see them; the dataset keeps the cursor and does the locating.
class TplDataSetView : public IDataSetView {
    Q_OBJECT
public:
    explicit TplDataSetView(TplDataSet* dataSet, QObject* parent = nullptr);
    TplDataSet* DataSet() const { return FDataSet; }
    QAbstractItemModel* Model() const override { return FDataSet; }
    int CurrentRow() const override { return FDataSet ? FDataSet->CurrentRow() : -1; }
    void SetCurrentRow(int row) override;
    QString FieldName(int field) const override { return FDataSet->FieldName(field); }
    int FieldIndex(const QString& name) const override { return FDataSet->FieldIndex(name); }
    bool Locate(const QString& fieldName, const QString& value, TLocateOptions options = {}) override;
    void DisableControls() override { FDataSet->DisableControls(); }
    void EnableControls() override { FDataSet->EnableControls(); }
    bool ControlsDisabled() const override { return FDataSet->ControlsDisabled(); }

private:
    QPointer<TplDataSet> FDataSet;
};

// What a form binds its data-aware controls to: a dataset that can be
// exchanged at run time (the value editor rebinds to each edited object).
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr) : QObject(parent) {}
    // Binds to a dataset owned elsewhere; nullptr unbinds.
    void SetDataSet(IDataSetView* dataSet);
    // Binds to a list's or an object's dataset through a view owned by this source.
    void SetDataSet(TplDataSet* dataSet);
    // Binds to a plain model through a TModelDataSet owned by this source.
    void SetModel(QAbstractItemModel* model, int fieldNameRole = Qt::DisplayRole);
    IDataSetView* DataSet() const { return FDataSet; }

Q_SIGNALS:
    // The cursor moved, the data changed, or the source was rebound.
    void DataChange();
    void CurrentChange(int row);
    void DataSetChanged();

private:
    QPointer<IDataSetView> FDataSet;
    void Adopt(IDataSetView* adapter, QObject* adapted);
    QPointer<IDataSetView> FOwnedAdapter;
    QMetaObject::Connection FCurrentConnection, FDataConnection, FDestroyedConnection;
};

// Ties a control to one field of a data source: the control's refresh runs
// whenever the current row, the data or the binding changes.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* parent = nullptr) : QObject(parent) {}
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FSource; }
    void SetDataField(const QString& name);
    const QString& DataField() const { return FField; }

    // True when bound to a dataset with a current row and the field exists.
    bool Active() const;
    QString FieldText() const;
    bool SetFieldText(const QString& text);

Q_SIGNALS:
    void Refresh();

private:
    QPointer<TDataSource> FSource;
    QString FField;
    QMetaObject::Connection FConnection, FRebindConnection;
};
