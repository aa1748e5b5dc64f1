#pragma once
// The target as the plan looks it up: its definitions and values grouped by
// class and attribute, and its values by parameter and whole environment.
// Keys point into the target's and the file's records instead of joining
// their texts, so a million values cost no key texts and one lookup each.
#include "TransferStore.h"

#include <QHash>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace Qor::Transfer {

// Whether two texts are the same: texts read from one table share their
// data, and the rest are compared as plain code units.
inline bool SameText(const QString& a, const QString& b)
{
    return a.size() == b.size() &&
           (a.isEmpty() || a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// A class and attribute, compared field by field.
struct TPairRef {
    const QString* Class;
    const QString* Attribute;
    bool operator==(const TPairRef& o) const { return SameText(*Class, *o.Class) && SameText(*Attribute, *o.Attribute); }
};
size_t qHash(const TPairRef& key, size_t seed);

// The hash of a value's class, attribute and environment: the same for the
// same texts wherever they were read (the file, the target).
size_t ValueKeyHash(const QString& cls, const QString& attribute, const TValueRecord& v);
// A stored value's, worked out when it was read or here.
inline size_t ValueKeyHash(const TStoredValue& v)
{
    return v.KeyHash != 0 ? v.KeyHash : ValueKeyHash(v.Class, v.Attribute, v.Record);
}

// A value's parameter (the index's number of its pair) and environment (the
// duplicate search's key), compared field by field. The key keeps its hash
// (ValueKeyHash): probes compare that before they read the records' texts.
struct TValueRef {
    int Pair;
    const TValueRecord* Value;
    size_t Hash;
    bool operator==(const TValueRef& o) const;
};
inline size_t qHash(const TValueRef& key, size_t seed)
{
    return key.Hash ^ seed;
}

bool SameEnvironment(const TValueRecord& a, const TValueRecord& b);

class TPlanIndex {
public:
    explicit TPlanIndex(const TTarget& target);

    // The pair's number, -1 for a pair the target does not hold.
    int Pair(const QString& cls, const QString& attribute) const;
    // The target's definitions and values of a pair, in the target's order.
    std::span<const int> Definitions(int pair) const;
    std::span<const int> Values(int pair) const;
    // The first target value of a parameter and environment (-1 none), and
    // how many values the target holds of the key of such a first row;
    // `hash` is the value's ValueKeyHash.
    int FirstValue(int pair, const TValueRecord& v, size_t hash) const;
    int SameCount(int first) const { return FRows[size_t(first)].SameCount; }
    // The first row of the key a target value belongs to.
    int FirstOf(int row) const { return FRows[size_t(row)].FirstOf; }
    // Asks the processor for the slot of a key's hash before FirstValue needs it.
    void Prefetch(size_t hash) const { __builtin_prefetch(&FSlots[hash & (FSlots.size() - 1)]); }

private:
    struct TGroups {
        std::vector<int> Start;  // per pair, into Rows; one more than the pairs
        std::vector<int> Rows;
        void Fill(size_t rows, const std::function<int(size_t)>& pairOf, int pairs);
        std::span<const int> Of(int pair) const;
    };
    // The first row of each value key, by open addressing: a slot keeps a
    // part of the key's hash beside the row, so a probe reads the target's
    // texts only for a likely match.
    struct TSlot {
        quint32 Tag = 0;
        int Row = -1;
    };
    static quint32 TagOf(size_t hash) { return quint32(quint64(hash) >> 32); }
    const TTarget& FTarget;
    QHash<TPairRef, int> FPairs;  // numbers plus one
    TGroups FDefinitions, FValues;
    // What the plan asks of a target row, side by side: one read of memory.
    struct TRowInfo {
        int Pair = -1;
        int FirstOf = -1;    // the first row of its key
        int SameCount = 0;   // on a first row: the rows of its key
    };
    std::vector<TRowInfo> FRows;
    std::vector<TSlot> FSlots;  // a power of two, at most half full
};

} // namespace Qor::Transfer
