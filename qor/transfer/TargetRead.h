#pragma once
// How the target's rows are read. A large table of values is read in key
// ranges at once, each range on a connection and a thread of its own, so a
// million values take about the time one core needs for a part of them.
// Every connection reads in a snapshot of its own and checks that it saw
// what the first connection saw (the fingerprint); a range whose connection
// could not be opened or saw another state is read on the first connection,
// in its snapshot. What is read is therefore always one state of the tables.
#include "DatabaseProvider.h"
#include "TransferStore.h"

#include <QSet>
#include <array>
#include <atomic>
#include <memory>
#include <thread>

struct TStatementRecord;

namespace Qor::Transfer::TargetRead {

// Shares the short texts that repeat down the tables (classes, attributes,
// masks, codes), so a million rows hold each once instead of a copy a row:
// less to allocate, to look through and to free.
class TSharedTexts {
public:
    QString operator()(const QVariant& v, int column);

private:
    QSet<QString> FTexts;
    std::array<QString, 16> FLast;
};

QString Text(const QVariant& v);

// Values whose key lies in (From, To]; a side without its flag is open.
struct TKeyRange {
    qint64 From = 0, To = 0;
    bool Lower = false, Upper = false;
};

// Appends the active values of the range in the order the engine gives them.
// A set `stop` ends the read early (the rows read so far stay).
void ReadValues(TplDatabaseProvider& p, const TKeyRange& range, TSharedTexts& shared,
                std::vector<TStoredValue>& out, const std::atomic<bool>* stop = nullptr);

// The transaction in which every read sees one snapshot; inside a
// transaction already under way, a part of that one. Ends with Commit, or is
// rolled back when an error leaves it.
class TSnapshot {
public:
    explicit TSnapshot(TplDatabaseProvider& p);
    bool Joins() const { return FJoins; }
    void Commit() { FTransaction.Commit(); }

private:
    const bool FJoins;
    TplTransaction FTransaction;
};

// How many ranges to read a table of values in: `asked` when above 0, else
// one for each core up to four, and one for each 100,000 rows at least.
int PartsFor(int asked, const TFingerprint& fingerprint);

// The ranges after the first, each read on a thread and connection of its
// own from the moment this is made.
class TValueParts {
public:
    TValueParts(const TConnectionAlias& alias, const TFingerprint& expected, int parts);
    // Without Join (the first connection's read failed) the threads are told
    // to stop and waited for.
    ~TValueParts();
    TValueParts(const TValueParts&) = delete;
    TValueParts& operator=(const TValueParts&) = delete;

    // The first range, for the first connection.
    TKeyRange First() const { return FFirst; }
    // Appends every range's values in key order; a range that its own thread
    // could not read is read on `p`. Its statements go into p's monitor.
    void Join(TplDatabaseProvider& p, std::vector<TStoredValue>& values);
    // How many ranges had to be read on the first connection (for tests).
    int ReadOnFirst() const { return FReadOnFirst; }

private:
    struct TPart;
    void ReadPart(TPart& part, const TConnectionAlias& alias, const TFingerprint& expected, size_t expectedRows);
    void Stop();
    TKeyRange FFirst;
    std::vector<std::unique_ptr<TPart>> FParts;
    std::atomic<bool> FStop{false};
    int FReadOnFirst = 0;
};

} // namespace Qor::Transfer::TargetRead
