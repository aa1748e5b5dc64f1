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
};

inline constexpr int cShortTextWidth = 60;

// The rows of history entries (as read: newest first), the columns of each
// entry in their recorded order.
std::vector<TGridRow> GridRows(const std::vector<ChangeHistory::TEntry>& entries);
// The first line of a text, at most `width` characters, with "…" when cut.
QString ShortText(const QString& text, int width = cShortTextWidth);
// "vnos", "sprememba", "brisanje".
QString KindText(TChangeKind kind);

} // namespace Qor::History
