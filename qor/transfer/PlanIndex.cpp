/*
 * Numbers the class and attribute pairs of a target and builds tables from which a plan finds rows
 * by pair or by whole environment. The constructor does all the work in one pass over the
 * definitions and one over the values, then groups the rows by pair; the lookups after it only
 * read. The hash keys hold pointers into the target's records, so the target must outlive the
 * index and its vectors must not change meanwhile.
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

// The hash covers the same fields that operator== compares, so equal keys hash alike. It is taken
// with seed 0 because the table mixes its own seed in later, through qHash.
TValueRef::TValueRef(int pair, const TValueRecord* value)
    : Pair(pair), Value(value),
      Hash(qHashMulti(0, pair, value->Mask, value->User, value->OrgType, value->OrgCode, value->Workstation,
                      value->Application))
{
}

bool TValueRef::operator==(const TValueRef& o) const
{
    return Hash == o.Hash && Pair == o.Pair && SameEnvironment(*Value, *o.Value);
}

void TPlanIndex::TGroups::Fill(const std::vector<int>& pairOfRow, int pairs)
{
    // Counting sort by pair keeps the target's order within a pair.
    Start.assign(size_t(pairs) + 1, 0);
    // Counts go one place to the right so that the running sum turns them into start positions.
    // For pairs {1, 0, 1} the counts are {0, 1, 2}, the sums {0, 1, 3} and Rows becomes {1, 0, 2}:
    // pair 0 has row 1, pair 1 has rows 0 and 2.
    for (int pair : pairOfRow)
        ++Start[size_t(pair) + 1];
    for (size_t i = 1; i < Start.size(); ++i)
        Start[i] += Start[i - 1];
    Rows.resize(pairOfRow.size());
    std::vector<int> next(Start.begin(), Start.end() - 1);
    for (int row = 0; row < int(pairOfRow.size()); ++row)
        Rows[size_t(next[size_t(pairOfRow[size_t(row)])]++)] = row;
}

std::span<const int> TPlanIndex::TGroups::Of(int pair) const
{
    if (pair < 0)
        return {};
    return std::span<const int>(Rows).subspan(size_t(Start[size_t(pair)]),
                                              size_t(Start[size_t(pair) + 1] - Start[size_t(pair)]));
}

TPlanIndex::TPlanIndex(const TTarget& target)
{
    const size_t definitions = target.Definitions.size(), values = target.Values.size();
    FPairs.reserve(qsizetype(definitions));
    // The hashes hold a number plus one: a new key's slot starts at 0, one lookup each.
    const auto pairOf = [this](const QString& cls, const QString& attribute) {
        // The size already includes the key just inserted, so the first pair stores 1 and gets
        // number 0.
        int& slot = FPairs[TPairRef{&cls, &attribute}];
        if (slot == 0)
            slot = int(FPairs.size());
        return slot - 1;
    };
    std::vector<int> pairOfDefinition(definitions), pairOfValue(values);
    for (size_t i = 0; i < definitions; ++i)
        pairOfDefinition[i] = pairOf(target.Definitions[i].Record.Class, target.Definitions[i].Record.Attribute);
    FFirstValue.reserve(qsizetype(values));
    FSameCount.assign(values, 0);
    FFirstOf.resize(values);
    for (size_t i = 0; i < values; ++i) {
        const TStoredValue& v = target.Values[i];
        // The values of a parameter mostly come one after another.
        const TStoredValue* previous = i > 0 ? &target.Values[i - 1] : nullptr;
        pairOfValue[i] = previous && SameText(v.Class, previous->Class) && SameText(v.Attribute, previous->Attribute)
                             ? pairOfValue[i - 1]
                             : pairOf(v.Class, v.Attribute);
        // Only the first row of a key carries the count. If rows 4 and 9 are equal, both get
        // FFirstOf 4, FSameCount[4] is 2 and FSameCount[9] stays 0.
        int& slot = FFirstValue[TValueRef{pairOfValue[i], &v.Record}];
        if (slot == 0)
            slot = int(i) + 1;
        FFirstOf[i] = slot - 1;
        ++FSameCount[size_t(slot - 1)];
    }
    // Grouping waits until the values are numbered too, since a pair found only among the values
    // still needs an (empty) range of definitions.
    FDefinitions.Fill(pairOfDefinition, int(FPairs.size()));
    FValues.Fill(pairOfValue, int(FPairs.size()));
}

int TPlanIndex::Pair(const QString& cls, const QString& attribute) const
{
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

int TPlanIndex::FirstValue(int pair, const TValueRecord& v) const
{
    return pair < 0 ? -1 : FFirstValue.value(TValueRef{pair, &v}) - 1;
}

} // namespace Qor::Transfer
