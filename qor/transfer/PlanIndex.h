#pragma once
// The target as the plan looks it up: its definitions and values grouped by
// class and attribute, and its values by parameter and whole environment.
// Keys point into the target's and the file's records instead of joining
// their texts, so a million values cost no key texts and one lookup each.
#include "TransferStore.h"

#include <QHash>
#include <cstring>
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

// A value's parameter (the index's number of its pair) and environment (the
// duplicate search's key), compared field by field. The key keeps its hash:
// the table's probes compare that before they read the records' texts.
struct TValueRef {
    TValueRef(int pair, const TValueRecord* value);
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
    // how many values the target holds of the key of such a first row.
    int FirstValue(int pair, const TValueRecord& v) const;
    int SameCount(int first) const { return FSameCount[size_t(first)]; }
    // The first row of the key a target value belongs to.
    int FirstOf(int row) const { return FFirstOf[size_t(row)]; }

private:
    struct TGroups {
        std::vector<int> Start;  // per pair, into Rows; one more than the pairs
        std::vector<int> Rows;
        void Fill(const std::vector<int>& pairOfRow, int pairs);
        std::span<const int> Of(int pair) const;
    };
    QHash<TPairRef, int> FPairs;  // numbers plus one
    TGroups FDefinitions, FValues;
    QHash<TValueRef, int> FFirstValue;  // rows plus one
    std::vector<int> FSameCount;
    std::vector<int> FFirstOf;
};

} // namespace Qor::Transfer
