/*
 * Keeps the rows of one business class under fixed row numbers and shows them through two index
 * lists: FOrder holds the live rows in order, FVisible those that pass the filter. Loading calls
 * AppendRow for each row and then FinishLoading, which builds both lists; ordering sorts FOrder
 * and filters again, filtering leaves FOrder alone. Public indexes are positions in FVisible and
 * are turned into row numbers before cells, objects or cached keys are touched. Sort keys and
 * folded texts are cached per column by row number, so reordering does not disturb them. Where a
 * dataset exists, it is told before and after the shown rows change.
 */
#include "BoList.h"

#include "DataSets.h"
#include "IErrors.h"
#include "SlovenianCollation.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("BoList", text); }
} // namespace

// Keeps a reference to the class info, which must outlive the list. The column count is fixed here
// and sets the width of a row in the cell blocks.
TPlCustomBoList::TPlCustomBoList(const TBoClassInfo& info, TplDatabaseProvider* provider)
    : FInfo(info), FProvider(provider), FColumns(info.Layout->Count())
{
}

TPlCustomBoList::~TPlCustomBoList()
{
    // The dataset was built on this list, so it goes first, while rows and objects are still
    // there. Rows whose object was never asked for have a null slot and are skipped.
    FDataSet.reset();
    for (TplPerObject* o : FObjects)
        if (o)
            o->DetachList(this);
}

// Reserves capacity only; the cells are allocated block by block in AppendRow. For 1000 rows, 1000
// >> 8 is 3, plus one makes 4 blocks of 256 rows.
void TPlCustomBoList::ReserveRows(int rows)
{
    FBlocks.reserve((size_t(rows) >> cBlockShift) + 1);
    FObjects.reserve(size_t(rows));
    FLive.reserve(size_t(rows));
}

QString* TPlCustomBoList::AppendRow()
{
    const int row = int(FObjects.size());
    // True for rows 0, 256, 512 and so on, the first of each block. The new row is in neither
    // index list yet, so it stays unseen until FinishLoading or Add enters it.
    if ((row & (cBlockRows - 1)) == 0)
        FBlocks.push_back(std::make_unique<QString[]>(size_t(cBlockRows) * size_t(FColumns)));
    FObjects.push_back(nullptr);
    FLive.push_back(1);
    return RowCells(row);
}

void TPlCustomBoList::FinishLoading(const QString& orderText)
{
    FOrder.clear();
    for (int r = 0; r < int(FLive.size()); ++r)
        if (FLive[size_t(r)])
            FOrder.push_back(r);
    // Cached keys are sized by row number and may predate the rows just loaded, so they go before
    // Rebuild sorts and filters with them.
    InvalidateCaches();
    FOrderKeys = ParseOrder(orderText);
    FOrderText = orderText;
    Rebuild(true);
    FCursor = FVisible.empty() ? -1 : 0;
}

// Creates the row's object on first request and returns the same one afterwards. StoredText reads
// the cells while the slot is null and the object once it is set, so the slot must be filled
// before the cells are emptied.
TplPerObject* TPlCustomBoList::ObjectOfRow(int row)
{
    TplPerObject*& slot = FObjects[size_t(row)];
    if (!slot) {
        QString* cells = RowCells(row);
        TplPerObject* o = FInfo.Create(FProvider, cells);
        o->LoadRow(cells);
        o->AttachList(this);
        slot = o;
        // The object now holds the row's data; the cells are no longer read.
        for (int c = 0; c < FColumns; ++c)
            cells[c] = QString();
    }
    return slot;
}

TplPerObject* TPlCustomBoList::Get(int index)
{
    if (index < 0 || index >= Count())
        throw EIError(Tr("Indeks %1 je zunaj seznama (%2 vrstic).").arg(index).arg(Count()));
    return ObjectOfRow(FVisible[size_t(index)]);
}

TplPerObject* TPlCustomBoList::CurrObject()
{
    // A row being painted takes precedence over the cursor. An empty list or an index out of range
    // gives null here, whereas Get raises.
    const int i = FPaintRow >= 0 ? FPaintRow : FCursor;
    return i >= 0 && i < Count() ? Get(i) : nullptr;
}

void TPlCustomBoList::SetCurrentIndex(int index)
{
    // With a dataset, the move is left to it and FCursor is not set here. Without one, an index
    // out of range goes to the first row, not the nearest: 12 in a list of 10 rows gives 0, and an
    // empty list gives -1.
    if (FDataSet) {
        FDataSet->SetCurrentRow(index);
        return;
    }
    FCursor = index >= 0 && index < Count() ? index : (Count() > 0 ? 0 : -1);
}

QStringList TPlCustomBoList::DistinctTexts(int column)
{
    QStringList texts;
    if (column < 0 || column >= FColumns)
        return texts;
    const TSortColumn& col = SortColumn(column);
    // Integer columns have no ranks, so their texts are compared as stored: "7" and "07" count as
    // two.
    if (col.Numeric) {
        QSet<QString> seen;
        for (int r : FOrder) {
            const QString text = StoredText(r, column);
            if (!seen.contains(text)) {
                seen.insert(text);
                texts.append(text);
            }
        }
        return texts;
    }
    // One flag per rank. SortColumn has just refreshed stale ranks, so each live row's rank lies
    // below the size of RankOfText, which may also hold texts that no row has any more.
    std::vector<char> seen(size_t(col.RankOfText.size()), 0);
    for (int r : FOrder) {
        char& met = seen[col.Ranks[size_t(r)]];
        if (!met) {
            met = 1;
            texts.append(StoredText(r, column));
        }
    }
    return texts;
}

void TPlCustomBoList::Add(TplPerObject* object)
{
    if (!object)
        return;
    // An object of another class is accepted as long as it belongs to the same table.
    if (&object->ClassInfo() != &FInfo && object->ClassInfo().Table != FInfo.Table)
        throw EIError(Tr("Objekt razreda %1 ne spada v ta seznam.").arg(object->ClassInfo().ClassName));
    for (const TplPerObject* o : FObjects)
        if (o == object)
            return;
    // The row number and the shown position differ once rows are filtered out or deleted: with 10
    // stored rows of which 4 are shown, the new row is number 10 at position 4. It goes last
    // whatever the order and filter say, until the next Rebuild.
    const int row = int(FObjects.size());
    const int shown = Count();
    if (FDataSet)
        FDataSet->BeginInsert(shown);
    AppendRow();
    FObjects[size_t(row)] = object;
    object->AttachList(this);
    FOrder.push_back(row);
    FVisible.push_back(row);
    // Runs after the object is in its slot, because the new row's cells are empty and the keys
    // must come from the object.
    RowKeysChanged(row);
    if (FDataSet)
        FDataSet->EndInsert();
}

void TPlCustomBoList::DeleteAt(int index)
{
    if (index < 0 || index >= Count())
        throw EIError(Tr("Indeks %1 je zunaj seznama (%2 vrstic).").arg(index).arg(Count()));
    // The row number is retired, not reused: removing the stored row would shift the numbers that
    // both index lists and the cached keys depend on.
    const int row = FVisible[size_t(index)];
    if (FDataSet)
        FDataSet->BeginRemove(index);
    FVisible.erase(FVisible.begin() + index);
    FOrder.erase(std::find(FOrder.begin(), FOrder.end(), row));
    FLive[size_t(row)] = 0;
    if (TplPerObject* o = FObjects[size_t(row)]) {
        // The slot is emptied before the object is told, so a change reported during the detach
        // finds no row in ObjectChanged.
        FObjects[size_t(row)] = nullptr;
        o->DetachList(this);
    }
    // Deleting the last of 5 rows with the cursor on it moves the cursor from 4 to 3; deleting the
    // only row leaves -1.
    if (FCursor >= Count())
        FCursor = Count() - 1;
    // The other rows' keys and ranks keep their order: nothing to recompute.
    if (FDataSet)
        FDataSet->EndRemove();
}

void TPlCustomBoList::ObjectChanged(TplPerObject* object)
{
    const auto it = std::find(FObjects.begin(), FObjects.end(), object);
    if (it == FObjects.end())
        return;
    const int row = int(it - FObjects.begin());
    // The row's keys are refreshed but nothing is sorted or filtered again, so an edited row keeps
    // its place and stays shown until the next OrderBy or SetFilterText.
    RowKeysChanged(row);
    if (!FDataSet)
        return;
    const auto shown = std::find(FVisible.begin(), FVisible.end(), row);
    if (shown != FVisible.end())
        FDataSet->RowChanged(int(shown - FVisible.begin()));
}

void TPlCustomBoList::InvalidateCaches()
{
    FFolded.clear();
    FSortKeys.clear();
}

void TPlCustomBoList::RowKeysChanged(int row)
{
    const size_t rows = FObjects.size();
    // Only columns whose cache has been built are updated; the others read the current texts when
    // first needed. The resize makes room for a row that was just added.
    for (int c = 0; c < int(FFolded.size()); ++c)
        if (auto& folded = FFolded[size_t(c)]) {
            folded->resize(rows);
            (*folded)[size_t(row)] = Slovenian::Fold(StoredText(row, c));
        }
    for (int c = 0; c < int(FSortKeys.size()); ++c)
        if (auto& col = FSortKeys[size_t(c)])
            SetSortKey(*col, row, c);
}

const std::vector<QString>& TPlCustomBoList::FoldedColumn(int column)
{
    if (FFolded.size() != size_t(FColumns))
        FFolded.resize(size_t(FColumns));
    auto& slot = FFolded[size_t(column)];
    if (!slot) {
        // Indexed by row number, with empty texts for deleted rows. The vector is held by pointer,
        // so a reference to it stays good while other columns are built.
        slot = std::make_unique<std::vector<QString>>(FObjects.size());
        for (int r : FOrder)
            (*slot)[size_t(r)] = Slovenian::Fold(StoredText(r, column));
    }
    return *slot;
}

// Turns "A, -B" into the pairs (A, false) and (B, true), with column indexes in place of names.
// Empty parts are skipped, so an empty text gives no keys.
std::vector<std::pair<int, bool>> TPlCustomBoList::ParseOrder(const QString& orderText) const
{
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : orderText.split(',')) {
        QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        bool descending = false;
        if (name.startsWith('-')) {
            descending = true;
            name = name.mid(1).trimmed();
        }
        const int c = Layout().IndexOf(name);
        if (c < 0)
            throw EIError(Tr("Po polju \"%1\" seznama ni mogoče urediti: polja ni.").arg(name));
        // The layout decides which column sorts for the named field, so the index stored here may
        // differ from the one found.
        keys.emplace_back(Layout().SortIndex(c), descending);
    }
    return keys;
}

void TPlCustomBoList::Sort(std::vector<int>& rows, const std::vector<std::pair<int, bool>>& orderKeys)
{
    // Rows equal in every key keep the order of their keys, whatever order
    // the engine returned them in.
    std::vector<std::pair<int, bool>> keys = orderKeys;
    const int keyField = Layout().IndexOf(FInfo.KeyField);
    if (keyField >= 0 && std::none_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == keyField; }))
        keys.emplace_back(keyField, false);
    // Without an order or a key field, rows go by row number, which is the order they were loaded
    // or added in.
    if (keys.empty()) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    struct TKey {
        const TSortColumn* Column;
        bool Descending;
    };
    // Fetching the columns up front builds or refreshes each key cache once, before comparing
    // starts. The pointers hold because each cache is allocated on its own.
    std::vector<TKey> columns;
    for (const auto& [c, descending] : keys)
        columns.push_back({&SortColumn(c), descending});
    // A total order (the row number last), so the unstable sort is deterministic.
    std::sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const TKey& key : columns) {
            const TSortColumn& col = *key.Column;
            int cmp;
            if (col.Numeric) {
                const bool na = col.Null[size_t(a)], nb = col.Null[size_t(b)];
                // Empty (null) before any number.
                cmp = na != nb ? (na ? -1 : 1)
                               : (col.Numbers[size_t(a)] < col.Numbers[size_t(b)]
                                      ? -1
                                      : (col.Numbers[size_t(b)] < col.Numbers[size_t(a)] ? 1 : 0));
            } else {
                const quint32 ra = col.Ranks[size_t(a)], rb = col.Ranks[size_t(b)];
                cmp = ra < rb ? -1 : (rb < ra ? 1 : 0);
            }
            // Descending turns the whole comparison round, nulls included: 5, null, 3 sorts as
            // null, 3, 5 ascending and as 5, 3, null descending. The row number that breaks ties
            // is not turned.
            if (cmp != 0)
                return key.Descending ? cmp > 0 : cmp < 0;
        }
        return a < b;
    });
}

// Returns keys that are ready to compare: built on first use, or ranked again if a row has since
// taken an unknown text. Callers go through here, not to FSortKeys, so that they never sort by
// stale ranks.
const TPlCustomBoList::TSortColumn& TPlCustomBoList::SortColumn(int column)
{
    if (FSortKeys.size() != size_t(FColumns))
        FSortKeys.resize(size_t(FColumns));
    auto& slot = FSortKeys[size_t(column)];
    if (!slot) {
        slot = std::make_unique<TSortColumn>();
        TSortColumn& col = *slot;
        col.Numeric = Layout().At(column).Kind == TFieldKind::Integer;
        if (col.Numeric) {
            col.Numbers.resize(FObjects.size());
            col.Null.resize(FObjects.size());
            for (int r : FOrder)
                SetSortKey(col, r, column);
        } else {
            RankColumn(col, column);
        }
    } else if (slot->Stale) {
        RankColumn(*slot, column);
    }
    return *slot;
}

void TPlCustomBoList::RankColumn(TSortColumn& col, int column)
{
    // Each distinct text once: its collation key, then its place among them.
    col.RankOfText.clear();
    // Texts first get ids in order of appearance, and RankOfText holds these ids until the ranks
    // are known.
    std::vector<quint32> idOfRow(FObjects.size(), 0);
    std::vector<QString> texts;
    for (int r : FOrder) {
        const QString text = StoredText(r, column);
        auto it = col.RankOfText.constFind(text);
        if (it == col.RankOfText.constEnd()) {
            it = col.RankOfText.insert(text, quint32(texts.size()));
            texts.push_back(text);
        }
        idOfRow[size_t(r)] = *it;
    }
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        keys[i] = Slovenian::SortKey(texts[i]);
    std::vector<quint32> ids(texts.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = quint32(i);
    // Different texts never have equal keys, so every text gets a rank of its own.
    std::sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    // Turns the sorted ids round into a rank for each id. Rows "b", "a", "b" have ids 0, 1, 0;
    // sorted by key the ids are 1, 0, so id 0 gets rank 1 and id 1 rank 0, and the rows end up
    // with 1, 0, 1.
    std::vector<quint32> rankOfId(ids.size());
    for (size_t place = 0; place < ids.size(); ++place)
        rankOfId[ids[place]] = quint32(place);
    // From here on the map gives ranks, which lets SetSortKey place a changed row by lookup if its
    // new text is already known.
    for (auto it = col.RankOfText.begin(); it != col.RankOfText.end(); ++it)
        it.value() = rankOfId[it.value()];
    col.Ranks.assign(FObjects.size(), 0);
    for (int r : FOrder)
        col.Ranks[size_t(r)] = rankOfId[idOfRow[size_t(r)]];
    col.Stale = false;
}

// The key of one stored row; a text the column has not ranked unsettles its ranks.
void TPlCustomBoList::SetSortKey(TSortColumn& col, int row, int column)
{
    const size_t r = size_t(row);
    const QString text = StoredText(row, column);
    if (col.Numeric) {
        if (col.Numbers.size() <= r) {
            col.Numbers.resize(FObjects.size());
            col.Null.resize(FObjects.size());
        }
        // Text that is not a whole number, the empty text included, counts as null. The conversion
        // then yields 0, and the flag keeps it apart from a real 0.
        bool ok = false;
        col.Numbers[r] = text.toLongLong(&ok);
        col.Null[r] = !ok;
        return;
    }
    if (col.Ranks.size() <= r)
        col.Ranks.resize(FObjects.size());
    const auto it = col.RankOfText.constFind(text);
    if (it != col.RankOfText.constEnd())
        col.Ranks[r] = *it;
    else
        col.Stale = true;
}

void TPlCustomBoList::Rebuild(bool sort)
{
    // Filtering walks FOrder in sequence, so FVisible inherits its order and a change of filter
    // needs no sort.
    if (sort)
        Sort(FOrder, FOrderKeys);
    const TFilterExpression& filter = FFilter;
    FVisible.clear();
    if (filter.IsEmpty()) {
        FVisible = FOrder;
        return;
    }
    // Folded columns only for the like tests.
    std::vector<const std::vector<QString>*> folded(size_t(FColumns), nullptr);
    for (const auto& ands : filter.Terms())
        for (const auto& t : ands)
            if (t.Op == TFilterExpression::TOp::Like)
                folded[size_t(t.Column)] = &FoldedColumn(t.Column);
    // Both functions read this variable by reference, so they are built once and the loop only
    // moves it on. The folding one may be called only for columns of like tests, since the other
    // pointers are null.
    int row = 0;
    const std::function<QString(int)> text = [&](int c) { return StoredText(row, c); };
    const std::function<QString(int)> fold = [&](int c) { return (*folded[size_t(c)])[size_t(row)]; };
    FVisible.reserve(FOrder.size());
    for (int r : FOrder) {
        row = r;
        if (filter.Matches(text, fold))
            FVisible.push_back(r);
    }
}

void TPlCustomBoList::OrderBy(const QString& orderText)
{
    const auto keys = ParseOrder(orderText);  // raises before anything changes
    // Remembers the cursor's row by number, because its position changes with the sort. Afterwards
    // the cursor follows that row, or goes to the first one if there was none.
    const int currentRow = FCursor >= 0 && FCursor < Count() ? FVisible[size_t(FCursor)] : -1;
    if (FDataSet)
        FDataSet->BeginReset();
    FOrderKeys = keys;
    FOrderText = orderText;
    Rebuild(true);
    const auto it = std::find(FVisible.begin(), FVisible.end(), currentRow);
    FCursor = it != FVisible.end() ? int(it - FVisible.begin()) : (FVisible.empty() ? -1 : 0);
    if (FDataSet)
        FDataSet->EndReset();
}

void TPlCustomBoList::SetFilterText(const QString& filterText)
{
    // Parsed into a local first, so text that cannot be read raises before the dataset or the
    // current filter is touched.
    TFilterExpression filter =
        TFilterExpression::Parse(filterText, [this](const QString& name) { return Layout().IndexOf(name); });
    const int currentRow = FCursor >= 0 && FCursor < Count() ? FVisible[size_t(FCursor)] : -1;
    if (FDataSet)
        FDataSet->BeginReset();
    FFilter = std::move(filter);
    FFilterText = filterText;
    Rebuild(false);
    // The cursor stays on its row if the new filter still shows it. Otherwise it goes to the first
    // shown row, or to -1 when nothing passes.
    const auto it = std::find(FVisible.begin(), FVisible.end(), currentRow);
    FCursor = it != FVisible.end() ? int(it - FVisible.begin()) : (FVisible.empty() ? -1 : 0);
    if (FDataSet)
        FDataSet->EndReset();
}

TplDataSet* TPlCustomBoList::GetDataSet()
{
    if (!FDataSet)
        FDataSet = std::make_unique<TplDataSet>(this);
    return FDataSet.get();
}

void TPlCustomBoList::ReleaseBy(TOwner owner)
{
    // When the last hold ends the list deletes itself, so it must have been created with new, and
    // the caller must not use it after this call unless it has another hold.
    if (FHolders.Release(owner))
        delete this;
}

bool TPlCustomBoList::IsHeldBy(TOwner owner) const
{
    return FHolders.Has(owner);
}
