/*
 * Explains a ranking: each ranked value becomes a row with its state and a sentence on why it
 * applies, is shadowed or does not apply. TraceParamValues asks the service for the ranking,
 * TraceRows turns it into rows in the same order, and TTraceModel shows them. The order carries
 * meaning: the applying value, if there is one, is the first row, and both TraceRows and
 * TraceStatusText look for it only there.
 */
#include "PrecedenceTrace.h"

#include "BusinessObjects.h"
#include "DependencyMask.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

namespace {
// The reason a value that holds in the context loses to the winner.
QString ShadowReason(const TRankedValue& winner, const TRankedValue& value)
{
    const QString code = winner.Value->KeyText();
    // The criteria are tried from the strongest down and the first that separates the two values
    // is named, so each later message implies a tie on the earlier ones.
    if (TDependencyMask::Compare(winner.Mask, value.Mask) != 0)
        return QString("Prednost ima vrednost %1 z višjo odvisnostjo %2.").arg(code, winner.Mask);
    if (winner.OrganisationDistance != value.OrganisationDistance)
        return QString("Prednost ima vrednost %1 z bližjim organizacijskim vozliščem.").arg(code);
    return QString("Prednost ima starejša vrednost %1 z enako odvisnostjo.").arg(code);
}

QString MissReason(const TRankedValue& value)
{
    // Tested first, so a malformed mask gets its own reason instead of a list of positions.
    if (!value.MaskValid)
        return "Neveljavna odvisnost.";
    QStringList missed;
    // Collects every missed position, not just the first, so the user sees all that would have to
    // change for the value to hold.
    for (int p = 0; p < TDependencyMask::cLength; ++p)
        if (value.Positions[size_t(p)] == TPositionMatch::Missed)
            missed << TDependencyMask::Caption(TDependencyMask::TPosition(p));
    return "Se ne ujema: " + missed.join(", ") + ".";
}
} // namespace

std::vector<TTraceRow> TraceRows(const std::vector<TRankedValue>& ranked)
{
    std::vector<TTraceRow> rows;
    rows.reserve(ranked.size());
    // Relies on the ranking placing applying values before the others. ShadowReason dereferences
    // this pointer, so an applying value may only follow a front that applies too.
    const TRankedValue* winner = (!ranked.empty() && ranked.front().Applies) ? &ranked.front() : nullptr;
    for (const TRankedValue& r : ranked) {
        TTraceRow row;
        row.Sifra107 = r.Value->Key();
        bool numeric = false;
        // A missing or non-numeric code becomes -1, which the table shows as an empty cell; a real
        // 0 stays 0.
        const qint64 definition = r.Value->GetFieldText("SIFRA007").toLongLong(&numeric);
        row.Sifra007 = numeric ? definition : -1;
        row.Mask = r.Mask;
        row.Text = r.Value->GetParamValue();
        row.Positions = r.Positions;
        row.OrganisationDistance = r.OrganisationDistance;
        // Compares addresses, so exactly one element is the winner even if another has equal
        // contents. The loop must therefore go by reference; a copy would never match.
        if (&r == winner) {
            row.State = TTraceState::Applies;
            row.Reason = "Najvišja odvisnost med vrednostmi, ki veljajo.";
        } else if (r.Applies) {
            row.State = TTraceState::Shadowed;
            row.Reason = ShadowReason(*winner, r);
        } else {
            row.State = TTraceState::NotApplying;
            row.Reason = MissReason(r);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString TraceStatusText(const std::vector<TTraceRow>& rows, qint64 missing)
{
    const bool any = !rows.empty() && rows.front().State == TTraceState::Applies;
    QString text = QString("Vrednosti: %1. %2")
                       .arg(rows.size())
                       .arg(any ? QString("Velja vrednost %1.").arg(rows.front().Sifra107)
                                : QString("V tem okolju ne velja nobena vrednost."));
    // The default -1 adds nothing; any key from 0 up adds the sentence.
    if (missing >= 0)
        text += QString(" Vrednosti %1 ni v seznamu vrednosti.").arg(missing);
    return text;
}

std::vector<TTraceRow> TraceParamValues(TIVardenParameters& service, const QString& cls, const QString& attribute,
                                        const TIContext& context)
{
    // The scope asks for all values, since those that lost need a row and a reason as well.
    return TraceRows(service.RankParamValues(cls, attribute, context, TRankScope::All));
}

QString TraceStateText(TTraceState state)
{
    switch (state) {
    case TTraceState::Applies: return "velja";
    case TTraceState::Shadowed: return "zasenčena";
    case TTraceState::NotApplying: return "ne velja";
    }
    return {};
}

QString PositionMatchText(TPositionMatch match, int distance)
{
    switch (match) {
    case TPositionMatch::Free: return "ni odvisna";
    case TPositionMatch::Matched:
        // Distance 0 gives plain "ujema"; distance 2 gives "ujema (vozlišče, raven 2)".
        return distance > 0 ? QString("ujema (vozlišče, raven %1)").arg(distance) : QString("ujema");
    case TPositionMatch::Missed: return "ne ujema";
    }
    return {};
}

// ---- TTraceModel ----------------------------------------------------------------

void TTraceModel::SetRows(std::vector<TTraceRow> rows)
{
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

int TTraceModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, meaning a cell, has no children.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TTraceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QVariant TTraceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FRows.size()))
        return {};
    const TTraceRow& r = FRows[size_t(index.row())];
    // Only the state cell is coloured: green when it applies, brown when shadowed, grey otherwise.
    if (role == Qt::ForegroundRole && index.column() == State)
        return QBrush(r.State == TTraceState::Applies ? QColor(0, 128, 0)
                                                      : (r.State == TTraceState::Shadowed ? QColor(160, 96, 0)
                                                                                          : QColor(Qt::gray)));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    // The rank is the row's place in the vector, counted from 1, so the rows must stay in ranking
    // order.
    case Order: return index.row() + 1;
    case Sifra007: return r.Sifra007 < 0 ? QString() : QString::number(r.Sifra007);
    case Sifra107: return QString::number(r.Sifra107);
    case Mask: return r.Mask;
    // replace() changes the string in place, hence the copy; the tooltip keeps the line breaks.
    case Value: return role == Qt::DisplayRole ? QString(r.Text).replace('\n', ' ') : r.Text;
    case User:
    case Organisation:
    case Workstation:
    case Application: {
        // Works only while the four columns from User to Application stay adjacent and in the
        // order of the mask positions: Organisation, one after User, gives 1. The distance is
        // passed for that position alone, so the others never show a level.
        const int p = index.column() - User;
        return PositionMatchText(r.Positions[size_t(p)], p == TDependencyMask::Organisation ? r.OrganisationDistance : 0);
    }
    case State: return TraceStateText(r.State);
    case Reason: return r.Reason;
    default: return {};
    }
}

QVariant TTraceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[Count] = {"Vrstni red", "Šifra 007", "Šifra 107", "Odv. 107", "Vrednost", "Uporabnik",
                                                "Organizacija", "Postaja", "Aplikacija", "Stanje", "Razlog"};
    return section >= 0 && section < Count ? QString::fromUtf8(captions[section]) : QVariant();
}
