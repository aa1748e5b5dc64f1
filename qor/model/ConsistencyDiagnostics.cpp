/*
 * Counts the problems found by the five checks and turns the counts into the banner text and the
 * places of the filter panels. The tables tie a counter, through a member pointer, to its query or
 * its text, so a new check needs a line in them and a term in Sum. Duplicate users are counted and
 * named in the banner but have no panel. Text widths come from a function passed in, so the layout
 * needs no widget.
 */
#include "ConsistencyDiagnostics.h"

#include "CheckQueries.h"
#include "DatabaseProvider.h"

namespace {
const QString cCountIndent = "  ";

using TAddCheck = void (*)(TplQuery&);

// The lambdas give the builders one common signature, as one of them returns nothing and the
// others a text.
struct TCountedCheck {
    qint32 TConsistencyCounters::*Counter;
    TAddCheck Add;
};

// The order is the run's: checks 1 to 5.
const TCountedCheck cCountedChecks[] = {
    {&TConsistencyCounters::FMultipleDefinitions,
     [](TplQuery& q) { Add_SQL_PodvojeneDefinicijeParametrov(cCountIndent, &q); }},
    {&TConsistencyCounters::FMultipleValues,
     [](TplQuery& q) { Add_SQL_PodvojeneVrednostiParametrov(cCountIndent, &q); }},
    {&TConsistencyCounters::FMultipleUsers,
     [](TplQuery& q) { Add_SQL_PodvojeneKratkeOznakeUporabnikov(cCountIndent, &q); }},
    {&TConsistencyCounters::FDeletedDefinitions,
     [](TplQuery& q) { Add_SQL_BrisaneDefinicijeParametrov(cCountIndent, &q); }},
    {&TConsistencyCounters::FNonconsistentValues,
     [](TplQuery& q) { Add_SQL_NekonsistentneVrednostiParametrov(cCountIndent, &q); }},
};

struct TSummaryPart {
    qint32 TConsistencyCounters::*Counter;
    const char* Text;
};

// The order of the banner text.
const TSummaryPart cSummaryParts[] = {
    {&TConsistencyCounters::FMultipleDefinitions, cSummaryMultipleDefinitions},
    {&TConsistencyCounters::FMultipleValues, cSummaryMultipleValues},
    {&TConsistencyCounters::FMultipleUsers, cSummaryMultipleUsers},
    {&TConsistencyCounters::FDeletedDefinitions, cSummaryDeletedDefinitions},
    {&TConsistencyCounters::FNonconsistentValues, cSummaryNonconsistentValues},
};

// The filter panels, in TCriticalFilter order.
const TSummaryPart cFilterParts[cCriticalFilterCount] = {
    {&TConsistencyCounters::FMultipleDefinitions, cSummaryMultipleDefinitions},
    {&TConsistencyCounters::FMultipleValues, cSummaryMultipleValues},
    {&TConsistencyCounters::FDeletedDefinitions, cSummaryDeletedDefinitions},
    {&TConsistencyCounters::FNonconsistentValues, cSummaryNonconsistentValues},
};

constexpr int cPanelGap = 4;
constexpr int cPanelExtra = 41;
constexpr int cBoxExtra = 25;
} // namespace

qint64 TConsistencyCounters::Sum() const
{
    // Widening the first term makes the whole sum 64-bit, so five large counts cannot overflow.
    return qint64(FMultipleDefinitions) + FMultipleValues + FMultipleUsers + FDeletedDefinitions +
           FNonconsistentValues;
}

void CountConsistencyProblems(TplDatabaseProvider& provider, TConsistencyCounters& counters)
{
    // Cleared first: if a check throws, the ones before it keep their new counts and the rest stay
    // 0.
    counters = {};
    // One query object for all five; it is closed and freed also when a count fails.
    const std::unique_ptr<TplQuery> query = provider.CreateQuery();
    for (const TCountedCheck& check : cCountedChecks) {
        // The query object is reused, so the previous check's lines must go first.
        query->SQL().clear();
        // The outer count is the number of rows the check returns: a definition stored three times
        // is one problem, not three.
        query->SQL() << "select count(*) as C" << "from" << "(";
        check.Add(*query);
        query->SQL() << ")";
        query->Open();
        counters.*check.Counter = qint32(query->FieldAsInteger("C"));
        query->Close();
    }
}

QString DiagnosticsDatabaseHeading(const QString& databaseName)
{
    return QStringLiteral("Na bazi \"") + databaseName + QStringLiteral("\" je: ");
}

QString DiagnosticsSummaryText(const QString& databaseName, const TConsistencyCounters& counters)
{
    QString text = DiagnosticsDatabaseHeading(databaseName);
    for (const TSummaryPart& part : cSummaryParts) {
        const qint32 count = counters.*part.Counter;
        // Checks without findings are left out; with no findings the text is just the heading.
        if (count > 0)
            text += ' ' + QString::number(count) + QString::fromUtf8(part.Text);
    }
    return text;
}

TRgb CriticalFilterColor(TCriticalFilter filter)
{
    switch (filter) {
    case cfPodvojeneDefinicije: return {255, 34, 38};
    case cfPodvojeneVrednosti: return {157, 0, 255};
    case cfBrisaneDefinicije: return {204, 255, 0};
    case cfNekonsistentneVrednosti: return {57, 255, 20};
    }
    return {0, 0, 0};
}

// With a caption 100 wide and left at 10, Width is 141, BoxWidth 125 and left moves to 155.
TCriticalFilterPlace PlaceCriticalFilterPanel(int& left, qint32 count, const QString& summary,
                                              const std::function<int(const QString&)>& captionWidth)
{
    TCriticalFilterPlace place;
    // The text's first character is dropped because the space is added here.
    place.Caption = QString::number(count) + ' ' + summary.mid(1);
    const int w = captionWidth(place.Caption);
    place.Visible = count > 0;
    place.Left = left;
    place.Width = w + cPanelExtra;
    place.BoxWidth = w + cBoxExtra;
    // A hidden panel takes no room, so the next one gets the same left edge.
    if (place.Visible)
        left += place.Width + cPanelGap;
    return place;
}

std::array<TCriticalFilterPlace, cCriticalFilterCount> PlaceCriticalFilterPanels(
    int labelRight, const TConsistencyCounters& counters, const std::function<int(const QString&)>& captionWidth)
{
    std::array<TCriticalFilterPlace, cCriticalFilterCount> places;
    // Carried through the loop, so the panels must be placed in table order.
    int left = labelRight + cPanelGap;
    for (int i = 0; i < cCriticalFilterCount; ++i)
        places[size_t(i)] = PlaceCriticalFilterPanel(left, counters.*cFilterParts[i].Counter,
                                                     QString::fromUtf8(cFilterParts[i].Text), captionWidth);
    return places;
}
