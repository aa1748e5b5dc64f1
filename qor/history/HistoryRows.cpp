#include "HistoryRows.h"

#include <algorithm>

namespace Qor::History {

bool TakesBack(const ChangeHistory::TEntry& later, const ChangeHistory::TEntry& earlier)
{
    if (later.Kind != TChangeKind::Update || later.Changes.empty() || earlier.Changes.empty())
        return false;
    for (const ChangeHistory::TColumnChange& c : later.Changes) {
        const auto same = std::find_if(earlier.Changes.begin(), earlier.Changes.end(),
                                       [&c](const ChangeHistory::TColumnChange& e) { return e.Column == c.Column; });
        if (same == earlier.Changes.end() || same->Old != c.New || same->Old == same->New)
            return false;
    }
    return true;
}

std::vector<TGridRow> GridRows(const std::vector<ChangeHistory::TEntry>& entries)
{
    std::vector<TGridRow> rows;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ChangeHistory::TEntry& e = entries[i];
        const QString when = e.When.isValid() ? e.When.toString("dd.MM.yyyy HH:mm:ss") : QString();
        // Entries come newest first: the changes it may take back follow it.
        const bool takeBack = std::any_of(entries.begin() + std::ptrdiff_t(i) + 1, entries.end(),
                                          [&e](const ChangeHistory::TEntry& older) { return TakesBack(e, older); });
        // Where the change came from (an import and its file) stands beside who made it.
        const QString who = e.Note.isEmpty() ? e.Who : e.Who + " (" + e.Note + ")";
        for (const ChangeHistory::TColumnChange& c : e.Changes)
            rows.push_back({e.Id, when, who, e.Kind, c.Column, c.Old, c.New, takeBack});
    }
    return rows;
}

QString ShortText(const QString& text, int width)
{
    qsizetype end = text.indexOf('\n');
    const bool multiline = end >= 0;
    if (!multiline)
        end = text.size();
    if (end > 0 && text.at(end - 1) == '\r')
        --end;
    if (end <= width && !multiline)
        return text;
    qsizetype cut = std::min<qsizetype>(end, width);
    // Never between the halves of a surrogate pair.
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QString::fromUtf8("…");
}

QString KindText(TChangeKind kind, bool takeBack)
{
    if (takeBack)
        return "razveljavitev";
    switch (kind) {
    case TChangeKind::Insert: return "vnos";
    case TChangeKind::Delete: return "brisanje";
    case TChangeKind::Update: break;
    }
    return "sprememba";
}

} // namespace Qor::History
