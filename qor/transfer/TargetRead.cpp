/*
 * Reads the target's values, in parallel over ranges of their keys when there is enough to read.
 * TValueParts starts a thread with its own read-only connection for each range after the first,
 * and Join then appends their rows in range order. A part counts only if its connection saw the
 * expected fingerprint and read to the end; otherwise Join reads that range on the caller's
 * connection.
 */
#include "TargetRead.h"

#include "DatabaseProvider.h"
#include "PlanIndex.h"
#include "Runs.h"

#include <QSqlQuery>
#include <algorithm>

namespace Qor::Transfer::TargetRead {
namespace {

// The lower bound is exclusive and the upper inclusive, so neighbouring ranges can share a bound
// without sharing a row.
const char* const cSqlValuesFrom = "\n  and v.SIFRA107 > :FROM";
const char* const cSqlValuesTo = "\n  and v.SIFRA107 <= :TO";
constexpr qint64 cRowsPerPart = 100000;

// A read told to stop: not an error of the database.
struct TStopped {};

} // namespace

QString TSharedTexts::operator()(const QVariant& v, int column)
{
    if (v.isNull())
        return {};
    QString text = v.toString();
    if (text.isEmpty() || text.size() > 40)
        return text;
    // A column often holds the row before's text again (the values of one parameter).
    QString& last = FLast[size_t(column) % FLast.size()];
    // Tried first because it saves the hash lookup. Columns that fall on the same entry of FLast
    // do no harm, as the text itself is compared.
    if (SameText(last, text))
        return last;
    const auto it = FTexts.constFind(text);
    if (it != FTexts.constEnd())
        return last = *it;
    FTexts.insert(text);
    return last = text;
}

QString Text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void ReadValues(TplDatabaseProvider& p, const TKeyRange& range, TSharedTexts& shared,
                std::vector<TStoredValue>& out, const std::atomic<bool>* stop)
{
    QString sql = ValuesStatement();
    std::vector<std::pair<QString, QVariant>> binds;
    if (range.Lower) {
        sql += cSqlValuesFrom;
        binds.emplace_back(":FROM", range.From);
    }
    if (range.Upper) {
        sql += cSqlValuesTo;
        binds.emplace_back(":TO", range.To);
    }
    // A stop leaves the rows read so far in `out`, so a caller that passes `stop` must discard
    // them, as ReadPart does.
    try {
        p.Execute(sql, binds, [&](const QSqlQuery& q) {
            if (stop && stop->load(std::memory_order_relaxed))
                throw TStopped{};
            // Columns are taken by number, so this must keep to the column order of
            // ValuesStatement.
            TStoredValue& v = out.emplace_back();
            v.Key = q.value(0).toLongLong();
            v.Version = q.value(1).toLongLong();
            const QVariant definition = q.value(2);
            v.DefinitionKey = definition.isNull() ? -1 : definition.toLongLong();
            v.Class = shared(q.value(3), 3);
            v.Attribute = shared(q.value(4), 4);
            v.First = Text(q.value(11));
            v.Continues = shared(q.value(12), 12);
            v.Record.Mask = shared(q.value(5), 5);
            v.Record.User = shared(q.value(6), 6);
            v.Record.OrgType = shared(q.value(7), 7);
            v.Record.OrgCode = shared(q.value(8), 8);
            v.Record.Workstation = shared(q.value(9), 9);
            v.Record.Application = shared(q.value(10), 10);
            // Column 13 is appended only when column 12 is exactly "D"; First keeps the first part
            // alone.
            v.Record.Text = v.Continues.size() == 1 && v.Continues.front() == u'D' ? v.First + Text(q.value(13))
                                                                                   : v.First;
            // Needs the finished environment fields, so it comes after them.
            v.KeyHash = ValueKeyHash(v.Class, v.Attribute, v.Record);
        });
    } catch (const TStopped&) {
    }
}

TSnapshot::TSnapshot(TplDatabaseProvider& p) : FJoins(p.InTransaction()), FTransaction(p)
{
    const QString isolation = p.Dialect().SnapshotIsolation();
    // A transaction that was already open keeps the isolation it has.
    if (!FJoins && !isolation.isEmpty())
        p.Execute(isolation);
}

int PartsFor(int asked, const TFingerprint& fingerprint)
{
    return asked > 0 ? asked : RunsFor(fingerprint.Parts[3], cRowsPerPart);
}

struct TValueParts::TPart {
    TKeyRange Range;
    std::vector<TStoredValue> Values;
    std::vector<TStatementRecord> Log;
    bool Read = false;
    std::thread Thread;
};

TValueParts::TValueParts(const TConnectionAlias& alias, const TFingerprint& expected, int parts)
{
    parts = std::max(parts, 1);
    // Equal spans of keys up to the highest; the last range is open above,
    // the first below, so every row lies in one of them.
    const qint64 highest = std::max<qint64>(expected.Parts[5], 0);
    // Dividing before multiplying keeps large keys from overflowing. A highest key of 10 in four
    // parts gives the bounds 2, 5, 7 and 10.
    const auto bound = [&](int k) { return highest / parts * k + highest % parts * k / parts; };
    // No thread takes this range, and Join does not add it.
    FFirst = {0, bound(1), false, parts > 1};
    const size_t expectedRows = size_t(std::max<qint64>(expected.Parts[3], 0)) / size_t(parts) + 1024;
    for (int k = 1; k < parts; ++k) {
        FParts.push_back(std::make_unique<TPart>());
        TPart* at = FParts.back().get();
        at->Range = {bound(k), bound(k + 1), true, k + 1 < parts};
        try {
            // The thread keeps a plain pointer to its part, which stays valid while FParts grows
            // because the part is allocated on its own.
            at->Thread = std::thread([this, at, alias, expected, expectedRows] {
                ReadPart(*at, alias, expected, expectedRows);
            });
        } catch (...) {
            // No thread to be had: the first connection reads the range.
        }
    }
}

void TValueParts::ReadPart(TPart& part, const TConnectionAlias& alias, const TFingerprint& expected,
                           size_t expectedRows)
{
    try {
        TplDatabaseProvider own(alias, TOpenMode::ReadOnly);
        // Opened before the fingerprint is read, so that the check and the rows belong to one
        // transaction.
        TSnapshot snapshot(own);
        // Another state than the first connection's: the first reads the range itself.
        if (ReadFingerprint(own) == expected) {
            // The pool has no lock, so each thread has its own.
            TSharedTexts shared;
            part.Values.reserve(expectedRows);
            ReadValues(own, part.Range, shared, part.Values, &FStop);
            part.Read = !FStop.load();
        }
        snapshot.Commit();
        part.Log.assign(own.Monitor().Records().begin(), own.Monitor().Records().end());
    } catch (...) {
        // Not opened, or the read failed: the first connection reads the range.
        part.Read = false;
    }
    // Drops a partial read, since Join will read the whole range again.
    if (!part.Read)
        part.Values = {};
}

TValueParts::~TValueParts()
{
    Stop();
}

void TValueParts::Stop()
{
    // Set before joining, so that running reads end at their next row. Calling this again, or
    // after Join, finds nothing left to join.
    FStop = true;
    for (const auto& part : FParts)
        if (part->Thread.joinable())
            part->Thread.join();
}

void TValueParts::Join(TplDatabaseProvider& p, std::vector<TStoredValue>& values)
{
    TSharedTexts shared;
    for (const auto& part : FParts) {
        // The part's fields may be read only after its thread has ended.
        if (part->Thread.joinable())
            part->Thread.join();
        for (const TStatementRecord& record : part->Log)
            p.Record(record);
        if (!part->Read) {
            ++FReadOnFirst;
            ReadValues(p, part->Range, shared, values);
            continue;
        }
        values.insert(values.end(), std::make_move_iterator(part->Values.begin()),
                      std::make_move_iterator(part->Values.end()));
        // Frees this part's memory before the next one is appended.
        part->Values = {};
    }
}

} // namespace Qor::Transfer::TargetRead
