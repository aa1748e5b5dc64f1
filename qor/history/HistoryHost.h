#pragma once
// What the change history window needs of the window it serves.
#include <QString>

class TplDatabaseProvider;

namespace Qor::History {

// Whose history a window shows: the definition or the value under the lists' cursors.
enum class TSubject { Definition, Value };

struct TTarget {
    qint64 Key = -1;  // -1: nothing is under the cursor
    QString Caption;
};

class THistoryHost {
public:
    virtual ~THistoryHost() = default;
    // The connection the window works on; nullptr when there is none.
    virtual TplDatabaseProvider* HistoryProvider() = 0;
    // The definition or value under the cursor of its list.
    virtual TTarget HistoryCurrent(TSubject subject) const = 0;
    // A change of the row was taken back: the lists are read again with the
    // cursor on the row, and the parameter service is reloaded.
    virtual void HistoryTakenBack(TSubject subject, qint64 key) = 0;
};

} // namespace Qor::History
