#pragma once
// The history of a row as the grid shows it: one grid row per changed column,
// newest change first, long texts shortened (the text pane shows them whole).
#include "ChangeHistory.h"

#include <QString>
#include <vector>

namespace Qor::History {

struct TGridRow {
    qint64 EntryId = 0;
    QString When;  // "dd.MM.yyyy HH:mm:ss"
    QString Who;
    TChangeKind Kind = TChangeKind::Update;
    QString Column;
    QString Old;  // whole texts
    QString New;
    // The change was recorded as the take-back of an older one.
    bool TakeBack = false;
};

inline constexpr int cShortTextWidth = 60;

// The rows of history entries (as read: newest first), the columns of each
// entry in their recorded order. A change recorded with a take-back's note is
// listed as a take-back; one that only happens to write old texts back is not.
std::vector<TGridRow> GridRows(const std::vector<ChangeHistory::TEntry>& entries);
// The first line of a text, at most `width` characters, with "…" when cut.
QString ShortText(const QString& text, int width = cShortTextWidth);
// "vnos", "sprememba", "brisanje"; "razveljavitev" for a take-back.
QString KindText(TChangeKind kind, bool takeBack = false);
// The note a take-back of entry `id` is recorded with, and whether a note is one.
QString TakeBackNote(qint64 id);
bool IsTakeBackNote(const QString& note);

} // namespace Qor::History
