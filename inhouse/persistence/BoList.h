#pragma once
// Lists of business objects with a cursor, an order text and a filter text.
//
// A list keeps its rows compactly (one text per cell in a flat vector) and
// creates a business object for a row only when someone asks for it (Get,
// CurrObject, ObjectAt): a million rows cost a million cells, not a million
// objects. Once created, the object is the row's data. Ordering and filtering
// work on an index of row numbers; the cells themselves never move.
#include "BusinessObjects.h"
#include "FilterText.h"

#include <QString>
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
        return o ? o->FieldText(column) : FCells[size_t(row) * size_t(FColumns) + size_t(column)];
    }
    TplPerObject* ObjectOfRow(int row);
    void ObjectChanged(TplPerObject* object);
    struct TSortColumn {
        bool Numeric = false;
        std::vector<qint64> Numbers;
        std::vector<char> Null;
        std::vector<std::string> Texts;
    };
    const std::vector<QString>& FoldedColumn(int column);
    const TSortColumn& SortColumn(int column);
    void Sort(std::vector<int>& rows, const std::vector<std::pair<int, bool>>& keys);
    std::vector<std::pair<int, bool>> ParseOrder(const QString& orderText) const;
    // Re-sorts (when asked) and re-filters.
    void Rebuild(bool sort);
    void InvalidateCaches();
    void SetCursorSilently(int index) { FCursor = index; }

    const TBoClassInfo& FInfo;
    TplDatabaseProvider* FProvider;
    int FColumns;
    std::vector<QString> FCells;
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
    // Per column, built on demand and dropped when a row changes.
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
