#pragma once
// The change history: every write of a recorded class (THistoryInfo) leaves
// one row in osys.QOR_HISTORY, in the write's own transaction, with who, when,
// which row, and the old and new texts of the columns it changed as one JSON
// text. A write that changes nothing but ignored columns leaves none. Columns
// that hold secrets are never recorded, whatever a class description says.
#include "BusinessObjects.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TplDatabaseProvider;

namespace ChangeHistory {

struct TColumnChange {
    QString Column;
    QString Old;
    QString New;
    bool operator==(const TColumnChange&) const = default;
};

struct TEntry {
    qint64 Id = 0;
    QString Table;
    QString Key;
    TChangeKind Kind = TChangeKind::Update;
    QString Who;
    QDateTime When;
    std::vector<TColumnChange> Changes;
    QString Note;  // where the change came from (TplPerObject::HistoryNote), "" for an edit
};

// True for a column name that may hold a password or its hash.
bool IsSecretColumn(const QString& column);

// The recorded columns that a write changes, in layout order: an insert
// gives every column it fills, a delete the status column, an update every
// column whose text differs. The key, list-only, ignored, secret and
// whole-text part columns are left out. `saved` is the row as read,
// `written` what the write stores (cells in layout order).
std::vector<TColumnChange> ChangedColumns(const TBoClassInfo& info, TChangeKind kind,
                                          const std::vector<QString>& saved, const std::vector<QString>& written);

// The changes as one text and back; FromJson gives nothing for a broken text.
QString ToJson(const std::vector<TColumnChange>& changes);
std::vector<TColumnChange> FromJson(const QString& text);

// The one-letter code a kind is stored as, and back (Update for an unknown one).
QString KindCode(TChangeKind kind);
TChangeKind KindOfCode(const QString& code);

// Records the write of `object` that is under way: called by the write path
// inside its transaction, after the row's statement and before the object's
// own rest (a value's long text) is stored. Does nothing for a class that is
// not recorded or a write that changes nothing worth recording.
void Record(TplDatabaseProvider& provider, TplPerObject& object, TChangeKind kind, const QString& who,
            const QDateTime& when);

// The history of one row, newest first.
std::vector<TEntry> Read(TplDatabaseProvider& provider, const QString& table, const QString& key);

} // namespace ChangeHistory
