/*
 * Groups the target's rows by class and attribute, and finds the first value of a parameter and
 * environment through an open-addressed table. The constructor numbers the pairs, gives each value
 * its pair and key slot, and groups the rows last, when the number of pairs is final. Callers take
 * a number from Pair and hand it to Definitions, Values and FirstValue, where -1 finds nothing.
 * The index keeps a reference and pointers into the target, which must outlive it and stay
 * unchanged.
 */
#include "PlanIndex.h"

namespace Qor::Transfer {

size_t qHash(const TPairRef& key, size_t seed)
{
    return qHashMulti(seed, *key.Class, *key.Attribute);
}

bool SameEnvironment(const TValueRecord& a, const TValueRecord& b)
{
    return SameText(a.Mask, b.Mask) && SameText(a.User, b.User) && SameText(a.OrgType, b.OrgType) &&
           SameText(a.OrgCode, b.OrgCode) && SameText(a.Workstation, b.Workstation) &&
           SameText(a.Application, b.Application);
}

size_t ValueKeyHash(const QString& cls, const QString& attribute, const TValueRecord& v)
{
    // The seed is fixed at 0 because hashes worked out in different places are compared with one
    // another.
    return qHashMulti(0, cls, attribute, v.Mask, v.User, v.OrgType, v.OrgCode, v.Workstation, v.Application);
}

bool TValueRef::operator==(const TValueRef& o) const
{
    // Pair stands for the class and attribute, so both keys must take their numbers from the same
    // index.
    return Hash == o.Hash && Pair == o.Pair && SameEnvironment(*Value, *o.Value);
}

void TPlanIndex::TGroups::Fill(size_t rows, const std::function<int(size_t)>& pairOf, int pairs)
{
    // Counting sort by pair keeps the target's order within a pair.
    Start.assign(size_t(pairs) + 1, 0);
    // Counts go one place up, so that summing turns them into starts: rows of pairs 1, 0, 1 give
    // {0, 1, 2}, then {0, 1, 3}, and Rows becomes {1, 0, 2}.
    for (size_t row = 0; row < rows; ++row)
        ++Start[size_t(pairOf(row)) + 1];
    for (size_t i = 1; i < Start.size(); ++i)
        Start[i] += Start[i - 1];
    Rows.resize(rows);
    // The copy moves on as rows are placed; Start itself must stay as it is for Of.
    std::vector<int> next(Start.begin(), Start.end() - 1);
    for (size_t row = 0; row < rows; ++row)
        Rows[size_t(next[size_t(pairOf(row))]++)] = int(row);
}

std::span<const int> TPlanIndex::TGroups::Of(int pair) const
{
    if (pair < 0)
        return {};
    return std::span<const int>(Rows).subspan(size_t(Start[size_t(pair)]),
                                              size_t(Start[size_t(pair) + 1] - Start[size_t(pair)]));
}

TPlanIndex::TPlanIndex(const TTarget& target) : FTarget(target)
{
    const size_t definitions = target.Definitions.size(), values = target.Values.size();
    FPairs.reserve(qsizetype(definitions));
    // The hashes hold a number plus one: a new key's slot starts at 0, one lookup each.
    const auto pairOf = [this](const QString& cls, const QString& attribute) {
        int& slot = FPairs[TPairRef{&cls, &attribute}];
        // The size already counts the new key, so the first pair stores 1 and gets the number 0.
        if (slot == 0)
            slot = int(FPairs.size());
        return slot - 1;
    };
    std::vector<int> pairOfDefinition(definitions);
    for (size_t i = 0; i < definitions; ++i)
        pairOfDefinition[i] = pairOf(target.Definitions[i].Record.Class, target.Definitions[i].Record.Attribute);
    // A value names its definition's key: that definition's pair, when its
    // texts are the value's, saves hashing the texts of every value.
    QHash<qint64, int> definitionOfKey;
    definitionOfKey.reserve(qsizetype(definitions));
    // Of definitions with the same key the last one stays; pairOfStored compares the texts before
    // it relies on it.
    for (size_t i = 0; i < definitions; ++i)
        definitionOfKey.insert(target.Definitions[i].Key, int(i));
    const auto pairOfStored = [&](const TStoredValue& v) {
        const int d = definitionOfKey.value(v.DefinitionKey, -1);
        if (d >= 0) {
            const TDefinitionRecord& r = target.Definitions[size_t(d)].Record;
            if (SameText(r.Class, v.Class) && SameText(r.Attribute, v.Attribute))
                return pairOfDefinition[size_t(d)];
        }
        return pairOf(v.Class, v.Attribute);
    };
    // A power of two lets a mask replace the division, and 1000 values get 2048 slots. The free
    // half ends each probe, and even an empty target has slots to look at.
    size_t capacity = 16;
    while (capacity < 2 * values)
        capacity *= 2;
    FSlots.assign(capacity, TSlot{});
    const size_t mask = capacity - 1;
    FRows.resize(values);
    for (size_t i = 0; i < values; ++i) {
        const TStoredValue& v = target.Values[i];
        // The values of a parameter mostly come one after another.
        const TStoredValue* previous = i > 0 ? &target.Values[i - 1] : nullptr;
        const int pair = previous && SameText(v.Class, previous->Class) && SameText(v.Attribute, previous->Attribute)
                             ? FRows[i - 1].Pair
                             : pairOfStored(v);
        FRows[i].Pair = pair;
        const size_t hash = ValueKeyHash(v);
        const quint32 tag = TagOf(hash);
        int first = int(i);
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            TSlot& slot = FSlots[at];
            if (slot.Row < 0) {
                slot = {tag, int(i)};
                break;
            }
            // The tag is the hash's upper half, while the slot's position comes from the lower
            // bits, so keys that collide here usually still differ in their tags.
            if (slot.Tag == tag && FRows[size_t(slot.Row)].Pair == pair &&
                SameEnvironment(target.Values[size_t(slot.Row)].Record, v.Record)) {
                first = slot.Row;
                break;
            }
        }
        // If rows 3 and 7 share a key, both get FirstOf 3; SameCount is 2 on row 3 and stays 0 on
        // row 7.
        FRows[i].FirstOf = first;
        ++FRows[size_t(first)].SameCount;
    }
    FDefinitions.Fill(definitions, [&](size_t row) { return pairOfDefinition[row]; }, int(FPairs.size()));
    FValues.Fill(values, [&](size_t row) { return FRows[row].Pair; }, int(FPairs.size()));
}

int TPlanIndex::Pair(const QString& cls, const QString& attribute) const
{
    // An absent key gives the default 0, hence -1.
    return FPairs.value(TPairRef{&cls, &attribute}) - 1;
}

std::span<const int> TPlanIndex::Definitions(int pair) const
{
    return FDefinitions.Of(pair);
}

std::span<const int> TPlanIndex::Values(int pair) const
{
    return FValues.Of(pair);
}

int TPlanIndex::FirstValue(int pair, const TValueRecord& v, size_t hash) const
{
    if (pair < 0)
        return -1;
    const size_t mask = FSlots.size() - 1;
    const quint32 tag = TagOf(hash);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const TSlot& slot = FSlots[at];
        // Slots are never emptied again, so a free one proves that the key was not stored further
        // on.
        if (slot.Row < 0)
            return -1;
        if (slot.Tag == tag && FRows[size_t(slot.Row)].Pair == pair &&
            SameEnvironment(FTarget.Values[size_t(slot.Row)].Record, v))
            return slot.Row;
    }
}

} // namespace Qor::Transfer
