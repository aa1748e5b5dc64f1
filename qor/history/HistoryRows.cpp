/*
 * Turns history entries into grid rows and texts, and both writes and recognises the note that
 * marks a take-back. GridRows uses that note to flag rows, and KindText lets the flag override the
 * recorded kind.
 */
#include "HistoryRows.h"

#include <algorithm>

namespace Qor::History {

namespace {
const QString cTakeBackNote = QString::fromUtf8("razveljavitev spremembe %1");
}

QString TakeBackNote(qint64 id)
{
    return cTakeBackNote.arg(id);
}

bool IsTakeBackNote(const QString& note)
{
    // The prefix is cut from the same template that writes the note, so the two cannot drift
    // apart. For entry 42 the rest is "42" and parses; the prefix with nothing or with words after
    // it is no take-back note.
    static const QString prefix = cTakeBackNote.left(cTakeBackNote.indexOf('%'));
    if (!note.startsWith(prefix))
        return false;
    bool number = false;
    note.mid(prefix.size()).toLongLong(&number);
    return number;
}

std::vector<TGridRow> GridRows(const std::vector<ChangeHistory::TEntry>& entries)
{
    std::vector<TGridRow> rows;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ChangeHistory::TEntry& e = entries[i];
        const QString when = e.When.isValid() ? e.When.toString("dd.MM.yyyy HH:mm:ss") : QString();
        const bool takeBack = IsTakeBackNote(e.Note);
        // Where the change came from (an import and its file, the change taken back) stands beside who made it.
        const QString who = e.Note.isEmpty() ? e.Who : e.Who + " (" + e.Note + ")";
        // An entry without column changes gives no row.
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
    // Drops the carriage return of a Windows line end: "ab\r\ncd" has its line feed at 3, end
    // becomes 2, and the result is "ab…".
    if (end > 0 && text.at(end - 1) == '\r')
        --end;
    if (end <= width && !multiline)
        return text;
    // The width excludes the ellipsis: at width 60, a single line of 61 gives 60 characters plus
    // "…". A text with more lines gets the mark even if its first line is short.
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
