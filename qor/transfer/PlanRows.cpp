/*
 * Presents a plan as a filtered table. PlanCell makes the text of one cell on demand, and the
 * filter, the copied text and the model all draw on it, so they agree on what a cell says.
 * PlanFilterText turns the boxes into a filter text, FilterPlan turns that into a list of item
 * numbers, and TPlanModel maps its rows to items through this list. The model stores no cell
 * texts, so the file and target behind the plan must stay alive while it is used.
 */
#include "PlanRows.h"

#include "FilterConditions.h"
#include "FilterText.h"
#include "SlovenianCollation.h"

#include <QBrush>
#include <QColor>
#include <numeric>

namespace Qor::Transfer {
namespace {

// The names the filter text gives the boxes' columns.
constexpr const char* cFilterFields[cPlanFilterCount] = {"VRSTA", "RAZRED", "ATRIBUT", "OKOLJE", "SPOROCILO"};

// Follows the rule of the arrow in PlanLine; the two must change together for the list and the
// lines to agree.
QString Arrow(const QString& from, const QString& to)
{
    return from == to || to.isEmpty() ? from : from.isEmpty() ? to : from + " -> " + to;
}

} // namespace

QString PlanColumnCaption(int column)
{
    // The order is that of TPlanColumn. The texts are read as UTF-8 because of letters such as the
    // "č" in "Sporočilo".
    static const char* const captions[pcCount] = {"Resnost", "Sprememba", "Zapis", "Razred", "Atribut",
                                                  "Okolje", "Odvisnost", "Besedilo", "Sporočilo"};
    return column >= 0 && column < pcCount ? QString::fromUtf8(captions[column]) : QString();
}

QString PlanCell(const TPlan& plan, const TPlanItem& item, int column)
{
    switch (column) {
    case pcSeverity: return SeverityText(item.Severity);
    case pcKind: return KindText(item.Kind);
    case pcRecord: return item.IsValue ? QStringLiteral("vrednost") : QStringLiteral("definicija");
    // Passing false skips building the environment text, which the class, attribute, mask and text
    // cells do not use.
    case pcClass: return ItemTexts(plan, item, false).Class;
    case pcAttribute: return ItemTexts(plan, item, false).Attribute;
    case pcEnvironment: return ItemEnvironment(plan, item);
    case pcMask: {
        const TItemTexts t = ItemTexts(plan, item, false);
        return Arrow(t.OldMask, t.NewMask);
    }
    case pcText: {
        const TItemTexts t = ItemTexts(plan, item, false);
        return Arrow(Escape(t.OldText), Escape(t.NewText));
    }
    case pcMessage: return ItemMessage(plan, item);
    default: return {};
    }
}

QString PlanFilterText(const std::array<QString, cPlanFilterCount>& boxes, bool andChecked)
{
    QStringList parts;
    // The box number is the field number everywhere: it picks the name here, the box's text, and
    // the column in cPlanFilterColumns.
    for (int i = 0; i < cPlanFilterCount; ++i)
        parts << LikeCondition(QString::fromLatin1(cFilterFields[i]), boxes[size_t(i)]);
    return JoinFilterParts(parts, andChecked);
}

std::vector<int> FilterPlan(const TPlan& plan, const QString& filterText)
{
    const TFilterExpression filter = TFilterExpression::Parse(filterText, [](const QString& name) {
        for (int i = 0; i < cPlanFilterCount; ++i)
            if (name.compare(QLatin1String(cFilterFields[i]), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    });
    const std::vector<TPlanItem>& items = plan.Items;
    std::vector<int> shown;
    // Without a condition every item is shown in plan order, and no cell text is built.
    if (filter.IsEmpty()) {
        shown.resize(items.size());
        std::iota(shown.begin(), shown.end(), 0);
        return shown;
    }
    for (int r = 0; r < int(items.size()); ++r) {
        // Leads from field to column: field 3, "OKOLJE", reads pcEnvironment. The texts are made
        // only when the filter asks, plain through this function or folded through the second one.
        const auto text = [&](int field) { return PlanCell(plan, items[size_t(r)], cPlanFilterColumns[size_t(field)]); };
        if (filter.Matches(text, [&](int field) { return Slovenian::Fold(text(field)); }))
            shown.push_back(r);
    }
    return shown;
}

QString PlanText(const TPlan& plan, const std::vector<int>& shown)
{
    QStringList lines;
    QStringList title;
    for (int c = 0; c < pcCount; ++c)
        title << PlanColumnCaption(c);
    lines << title.join('\t');
    // The cells go out in full length, unlike those of the model, which are cut. With nothing
    // shown the title line still comes out.
    for (int r : shown) {
        QStringList cells;
        for (int c = 0; c < pcCount; ++c)
            cells << PlanCell(plan, plan.Items[size_t(r)], c);
        lines << cells.join('\t');
    }
    return lines.join("\r\n") + "\r\n";
}

void TPlanModel::SetPlan(TPlan plan)
{
    // The filter stays in force for the new plan. FShown is rebuilt from the new FPlan before the
    // reset ends, since the old numbers could point past the new items.
    beginResetModel();
    FPlan = std::move(plan);
    FShown = FilterPlan(FPlan, FFilterText);
    endResetModel();
}

void TPlanModel::SetFilterText(const QString& filterText)
{
    // A text that cannot be read raises before the list changes.
    std::vector<int> shown = FilterPlan(FPlan, filterText);
    beginResetModel();
    FFilterText = filterText;
    FShown = std::move(shown);
    endResetModel();
}

int TPlanModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(FShown.size());
}

int TPlanModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : pcCount;
}

QVariant TPlanModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FShown.size()))
        return {};
    // The view's row is a position in FShown, not in the plan: with FShown {2, 5}, row 1 shows
    // item 5.
    const TPlanItem& item = FPlan.Items[size_t(FShown[size_t(index.row())])];
    if (role == Qt::DisplayRole)
        return PlanCell(FPlan, item, index.column()).left(500);
    if (role == Qt::ToolTipRole)
        return PlanCell(FPlan, item, index.column()).left(4000);
    if (role == Qt::BackgroundRole && item.Severity != TSeverity::None)
        return QBrush(item.Severity == TSeverity::Error ? QColor(255, 200, 200) : QColor(255, 240, 170));
    return {};
}

QVariant TPlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return PlanColumnCaption(section);
    return {};
}

} // namespace Qor::Transfer
