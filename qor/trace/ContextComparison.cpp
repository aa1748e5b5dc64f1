/*
 * Finds the parameters whose applying value differs between two environments and offers them as
 * table rows and as tab-separated text. CompareContexts builds and sorts the rows once; a filter
 * then yields indices into that vector and leaves the rows as they are. TComparisonModel keeps the
 * rows, the filter text and the indices, and works the indices out again when either of the first
 * two changes. The filter, the table and the copied text take their cells from CellText, so a
 * search finds what the user sees.
 */
#include "ContextComparison.h"

#include "FilterConditions.h"
#include "SlovenianCollation.h"
#include "ValueText.h"

#include <algorithm>

namespace {
QString WholeText(TplDatabaseProvider& provider, const TApplyingValue& v)
{
    return v.Continues.isEmpty() ? v.FirstText : ValueText::Read(provider, v.Key, v.FirstText, v.Continues);
}

// The same text applies on both sides.
bool SameValue(TplDatabaseProvider& provider, const TApplyingValue& a, const TApplyingValue& b)
{
    // Also covers two sides without a value, as both then carry the key -1.
    if (a.Key == b.Key)
        return true;
    // From here at most one side is unset, and that is a difference even when the set side holds
    // an empty text.
    if (!a.IsSet() || !b.IsSet())
        return false;
    // Decided on the parts already loaded, without a read through the provider.
    if (a.FirstText != b.FirstText || a.Continues != b.Continues)
        return false;
    // Two different stored values may still hold the same text. Only equal first parts that both
    // continue need the full read, as with 2000 equal characters followed by A or B.
    return a.Continues.isEmpty() || WholeText(provider, a) == WholeText(provider, b);
}

QString CellText(const TComparisonRow& r, int column)
{
    switch (column) {
    case TComparisonModel::Class: return r.Class;
    case TComparisonModel::Attribute: return r.Attribute;
    // The key decides, not the text: a value that applies but is empty shows an empty cell, not
    // the placeholder.
    case TComparisonModel::ValueA: return r.KeyA < 0 ? NoValueText() : r.TextA;
    case TComparisonModel::MaskA: return r.MaskA;
    case TComparisonModel::ValueB: return r.KeyB < 0 ? NoValueText() : r.TextB;
    case TComparisonModel::MaskB: return r.MaskB;
    default: return {};
    }
}

} // namespace

QString NoValueText()
{
    return "<ni vrednosti>";
}

std::vector<TComparisonRow> CompareContexts(TIVardenParameters& service, TplDatabaseProvider& provider,
                                            const TIContext& a, const TIContext& b)
{
    std::vector<TComparisonRow> rows;
    // Winners follow the order of the contexts passed here, so index 0 is side A and index 1 side
    // B.
    for (const TParameterWinners& p : service.ApplyingValuesOfAll({&a, &b})) {
        const TApplyingValue& wa = p.Winners[0];
        const TApplyingValue& wb = p.Winners[1];
        if (SameValue(provider, wa, wb))
            continue;
        // The initialisers go by the field order of TComparisonRow. The two keys, texts and masks
        // have matching types, so a swap of A and B would still compile.
        rows.push_back({p.Class, p.Attribute, wa.Key, wb.Key, wa.IsSet() ? WholeText(provider, wa) : QString(),
                        wb.IsSet() ? WholeText(provider, wb) : QString(), wa.Mask, wb.Mask});
    }
    std::sort(rows.begin(), rows.end(), [](const TComparisonRow& x, const TComparisonRow& y) {
        if (const int c = Slovenian::Compare(x.Class, y.Class))
            return c < 0;
        return Slovenian::Compare(x.Attribute, y.Attribute) < 0;
    });
    return rows;
}

const std::array<const char*, cComparisonFilterCount>& ComparisonFilterFields()
{
    // The order must match cComparisonFilterColumns: field 3, VALUE_B, stands over model column 4
    // because MaskA lies between the two values.
    static const std::array<const char*, cComparisonFilterCount> fields = {"CLASS007", "ATTR_007", "VALUE_A",
                                                                           "VALUE_B"};
    return fields;
}

QString ComparisonFilterText(const std::array<QString, cComparisonFilterCount>& boxes, bool andChecked)
{
    QStringList parts;
    for (int i = 0; i < cComparisonFilterCount; ++i)
        parts << LikeCondition(ComparisonFilterFields()[size_t(i)], boxes[size_t(i)]);
    return JoinFilterParts(parts, andChecked);
}

std::vector<int> FilterComparison(const std::vector<TComparisonRow>& rows, const QString& filterText)
{
    // Translates a field name to its index in any letter case; -1 stands for a name that is not a
    // filter field.
    const TFilterExpression filter = TFilterExpression::Parse(filterText, [](const QString& name) {
        const auto& fields = ComparisonFilterFields();
        for (int i = 0; i < cComparisonFilterCount; ++i)
            if (name.compare(QLatin1String(fields[size_t(i)]), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    std::vector<int> shown;
    for (int r = 0; r < int(rows.size()); ++r) {
        const TComparisonRow& row = rows[size_t(r)];
        // Goes from filter field to model column to shown text, so typing "<ni" finds the rows
        // with no value on that side.
        auto text = [&](int field) { return CellText(row, cComparisonFilterColumns[size_t(field)]); };
        if (filter.IsEmpty() || filter.Matches(text, [&](int field) { return Slovenian::Fold(text(field)); }))
            shown.push_back(r);
    }
    return shown;
}

QString ComparisonText(const std::vector<TComparisonRow>& rows, const std::vector<int>& shown,
                       const QString& contextA, const QString& contextB)
{
    QStringList lines;
    lines << QString("Okolje A: %1").arg(contextA) << QString("Okolje B: %1").arg(contextB);
    QStringList head;
    for (int c = 0; c < TComparisonModel::Count; ++c)
        head << TComparisonModel::Caption(c);
    lines << head.join('\t');
    for (int r : shown) {
        QStringList cells;
        // A tab or line break inside a value would shift the cells or split the row when pasted.
        // CellText returns a copy, so the row itself stays unchanged.
        for (int c = 0; c < TComparisonModel::Count; ++c)
            cells << CellText(rows[size_t(r)], c).replace('\t', ' ').replace('\n', ' ');
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

// ---- TComparisonModel --------------------------------------------------------

void TComparisonModel::SetRows(std::vector<TComparisonRow> rows)
{
    beginResetModel();
    FRows = std::move(rows);
    // The filter set earlier stays in force for the new rows; the old indices could point past
    // their end.
    FShown = FilterComparison(FRows, FFilterText);
    endResetModel();
}

void TComparisonModel::SetFilterText(const QString& filterText)
{
    // Runs before the reset begins because it throws on text it cannot read; the model then keeps
    // its former filter and rows.
    std::vector<int> shown = FilterComparison(FRows, filterText);
    beginResetModel();
    FFilterText = filterText;
    FShown = std::move(shown);
    endResetModel();
}

int TComparisonModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FShown.size());
}

int TComparisonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant TComparisonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FShown.size()))
        return {};
    // Two steps: with FShown = {0, 2}, view row 1 is FRows[2].
    const TComparisonRow& r = FRows[size_t(FShown[size_t(index.row())])];
    // The cell stays on one line, while the tooltip below keeps the line breaks.
    if (role == Qt::DisplayRole)
        return CellText(r, index.column()).replace('\n', ' ');
    if (role == Qt::ToolTipRole)
        return CellText(r, index.column());
    return {};
}

QVariant TComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return Caption(section);
}

QString TComparisonModel::Caption(int column)
{
    // Listed in the order of TColumn, which indexes this array.
    static const char* const captions[Count] = {"Razred", "Atribut", "Vrednost A", "Odv. A", "Vrednost B", "Odv. B"};
    return column >= 0 && column < Count ? QString::fromUtf8(captions[column]) : QString();
}
