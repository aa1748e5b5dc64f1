#pragma once
// Lists of business objects with a cursor, an order text and a filter text.
//
// A list keeps its rows compactly (one text per cell in blocks of rows) and
// creates a business object for a row only when someone asks for it (Get,
// CurrObject, ObjectAt): a million rows cost a million cells, not a million
// objects. Once created, the object is the row's data. Ordering and filtering
// work on an index of row numbers; the cells themselves never move.
#include "BusinessObjects.h"
#include "FilterText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class TplDataSet;

class TPlCustomBoList {
public:
    TPlCustomBoList(const TBoClassInfo& info, TplDatabaseProvider* provider);
    virtual ~TPlCustomBoList();
    TPlCustomBoList(const TPlCustomBoList&) = delete;
    TPlCustomBoList& operator=(const TPlCustomBoList&) = delete;

    const TBoClassInfo& ClassInfo() const { return FInfo; }
    const TFieldLayout& Layout() const { return *FInfo.Layout; }
    int FieldIndex(const QString& name) const { return Layout().IndexOf(name); }

    // Loading (brokers): rows in layout order, then the order text.
    void ReserveRows(int rows);
    QString* AppendRow();  // FieldCount cells to fill
    void FinishLoading(const QString& orderText);

    // The rows shown (after the filter), in order.
    int Count() const { return int(FVisible.size()); }
    TplPerObject* Get(int index);
    // While a grid paints a row (TPaintingRow), that row's object; else the one under the cursor.
    TplPerObject* CurrObject();
    int CurrentIndex() const { return FCursor; }
    void SetCurrentIndex(int index);
    void First() { SetCurrentIndex(Count() > 0 ? 0 : -1); }
    // A cell's text without creating the row's object (grids paint with this).
    QString CellText(int index, int column) const { return StoredText(FVisible[size_t(index)], column); }
    // Every live row in order, whether the filter shows it or not.
    int UnfilteredCount() const { return int(FOrder.size()); }
    QString UnfilteredCellText(int index, int column) const { return StoredText(FOrder[size_t(index)], column); }
    // Each distinct text of a column over every live row, in the order the
    // rows first show it (the column's sort ranks find the repeats).
    QStringList DistinctTexts(int column);
    // The object of a shown row, created on first use.
    TplPerObject* ObjectAt(int index) { return Get(index); }

    // Takes a freshly saved object and shows it as the last row; the list holds it from now on.
    void Add(TplPerObject* object);
    // The object leaves the list (not the table).
    void DeleteAt(int index);

    // Order text: field names separated by ",", blanks after commas allowed,
    // "-" before a name for descending. Numbers sort as numbers, texts in
    // Slovenian order. Keeps the filter. Raises EIError for an unknown field
    // and then leaves the list as it was.
    void OrderBy(const QString& orderText);
    const QString& OrderText() const { return FOrderText; }

    // Only rows satisfying the condition are shown; "" shows all. Raises
    // EFilterError for text it cannot read and then leaves the list as it was.
    void SetFilterText(const QString& filterText);
    const QString& FilterText() const { return FFilterText; }

    // The grid's dataset; the list owns it.
    TplDataSet* GetDataSet();

    void AddHolder(TOwner owner) { FHolders.Add(owner); }
    // The owner's hold ends; with no holder left the list (and its hold on
    // its objects) is freed.
    void ReleaseBy(TOwner owner);
    bool IsHeldBy(TOwner owner) const;
    int HolderCount() const { return FHolders.Count(); }

    // While alive, CurrObject() is the object of the row being painted. Cheap:
    // creating the object of a visible row is the only cost.
    class TPaintingRow {
    public:
        TPaintingRow(TPlCustomBoList& list, int index) : FList(list), FPrevious(list.FPaintRow) { list.FPaintRow = index; }
        ~TPaintingRow() { FList.FPaintRow = FPrevious; }
        TPaintingRow(const TPaintingRow&) = delete;
        TPaintingRow& operator=(const TPaintingRow&) = delete;

    private:
        TPlCustomBoList& FList;
        int FPrevious;
    };

private:
    friend class TplPerObject;
    friend class TplDataSet;
    QString StoredText(int row, int column) const
    {
        const TplPerObject* o = FObjects[size_t(row)];
        return o ? o->FieldText(column) : RowCells(row)[column];
    }
    // A row's cells lie together in a block of rows; blocks never move, so
    // reading a long list grows no array by copying it.
    static constexpr int cBlockShift = 8;
    static constexpr int cBlockRows = 1 << cBlockShift;
    QString* RowCells(int row) const
    {
        return FBlocks[size_t(row) >> cBlockShift].get() + size_t(row & (cBlockRows - 1)) * size_t(FColumns);
    }
    TplPerObject* ObjectOfRow(int row);
    void ObjectChanged(TplPerObject* object);
    // A column's sort keys, per stored row: numbers, or for texts their
    // ranks: the place of the text's collation key among the keys of the
    // column's distinct texts (equal texts share a rank). Sorting compares
    // integers; collation keys are made once per distinct text.
    struct TSortColumn {
        bool Numeric = false;
        std::vector<qint64> Numbers;
        std::vector<char> Null;
        std::vector<quint32> Ranks;
        QHash<QString, quint32> RankOfText;
        bool Stale = false;  // a row took a text not ranked yet: ranked again when next needed
    };
    const std::vector<QString>& FoldedColumn(int column);
    const TSortColumn& SortColumn(int column);
    void RankColumn(TSortColumn& col, int column);
    void SetSortKey(TSortColumn& col, int row, int column);
    void Sort(std::vector<int>& rows, const std::vector<std::pair<int, bool>>& keys);
    std::vector<std::pair<int, bool>> ParseOrder(const QString& orderText) const;
    // Re-sorts (when asked) and re-filters.
    void Rebuild(bool sort);
    void InvalidateCaches();
    // The keys of one stored row again, after it changed or was added.
    void RowKeysChanged(int row);
    void SetCursorSilently(int index) { FCursor = index; }

    const TBoClassInfo& FInfo;
    TplDatabaseProvider* FProvider;
    int FColumns;
    std::vector<std::unique_ptr<QString[]>> FBlocks;
    std::vector<TplPerObject*> FObjects;
    std::vector<char> FLive;
    std::vector<int> FOrder;    // live rows in order
    std::vector<int> FVisible;  // the rows of FOrder that pass the filter
    int FCursor = -1;
    int FPaintRow = -1;
    QString FOrderText;
    QString FFilterText;
    std::vector<std::pair<int, bool>> FOrderKeys;
    TFilterExpression FFilter;
    // Per column, built on first use and kept up to date row by row.
    std::vector<std::unique_ptr<std::vector<QString>>> FFolded;
    std::vector<std::unique_ptr<TSortColumn>> FSortKeys;
    THolders FHolders;
    std::unique_ptr<TplDataSet> FDataSet;
};

// The list class the brokers return.
class TPlBoList : public TPlCustomBoList {
public:
    using TPlCustomBoList::TPlCustomBoList;
};
