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
    // The change wrote back the texts an older change had replaced.
    bool TakeBack = false;
};

inline constexpr int cShortTextWidth = 60;

// The rows of history entries (as read: newest first), the columns of each
// entry in their recorded order. An update that writes back, column for
// column, the texts an older change replaced is listed as a take-back.
std::vector<TGridRow> GridRows(const std::vector<ChangeHistory::TEntry>& entries);
// The first line of a text, at most `width` characters, with "…" when cut.
QString ShortText(const QString& text, int width = cShortTextWidth);
// "vnos", "sprememba", "brisanje"; "razveljavitev" for a take-back.
QString KindText(TChangeKind kind, bool takeBack = false);
// Does `later` write back the texts `earlier` replaced?
bool TakesBack(const ChangeHistory::TEntry& later, const ChangeHistory::TEntry& earlier);

} // namespace Qor::History
