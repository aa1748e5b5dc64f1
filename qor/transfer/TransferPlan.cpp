#include "TransferPlan.h"

#include "DependencyMask.h"
#include "PlanIndex.h"
#include "Runs.h"

#include <QSet>
#include <algorithm>

namespace Qor::Transfer {
namespace {

// Without a temporary text for the literal: this runs for every value.
bool IsCode(const QString& text, char16_t code)
{
    // The size test comes first because front() must not be called on an empty text. The
    // comparison is exact: "U" matches u'U', "u" and "UN" do not.
    return text.size() == 1 && text.front() == QChar(code);
}

bool IsDefaultMask(const QString& mask)
{
    return mask == QLatin1StringView(TDependencyMask::cDefault);
}

// The texts a value holds for a position of its mask, with their column names.
struct TGoverned {
    // Selects the finding bits as well: a column's pair of bits starts at Finding::Column + 2 *
    // Column.
    int Column;  // into cGovernedColumns
    // Points into the value record, so the record must outlive the list.
    const QString* Text;
};
struct TGovernedList {
    // Two places because the organisation position governs both a type and a code; Count tells how
    // many are filled, and begin and end keep a range loop off the empty one.
    TGoverned Items[2];
    int Count;
    const TGoverned* begin() const { return Items; }
    const TGoverned* end() const { return Items + Count; }
};
// Takes any position without a case of its own as the application, so callers must keep position
// below TDependencyMask::cLength.
TGovernedList Governed(const TValueRecord& v, int position)
{
    switch (position) {
    case TDependencyMask::User: return {{{0, &v.User}, {}}, 1};
    case TDependencyMask::Organisation: return {{{1, &v.OrgType}, {2, &v.OrgCode}}, 2};
    case TDependencyMask::Workstation: return {{{3, &v.Workstation}, {}}, 1};
    default: return {{{4, &v.Application}, {}}, 1};
    }
}

// Whether `existing` holds in the environment that `other` names: every
// position it depends on, other depends on too, with the same codes.
bool Covers(const TValueRecord& existing, const TValueRecord& other)
{
    // Both masks must be valid before the call, since they are read by position. The relation goes
    // one way: a value set for user A alone covers one for user A at a workstation, but not the
    // reverse. A mask without any '1' covers every other value, because no position is compared.
    for (int i = 0; i < TDependencyMask::cLength; ++i) {
        if (existing.Mask.at(i) != '1')
            continue;
        if (other.Mask.at(i) != '1')
            return false;
        const TGovernedList a = Governed(existing, i);
        const TGovernedList b = Governed(other, i);
        for (int k = 0; k < a.Count; ++k)
            if (a.Items[k].Text->compare(*b.Items[k].Text, Qt::CaseInsensitive) != 0)
                return false;
    }
    return true;
}

void Flag(TPlanItem& item, TSeverity severity, int finding)
{
    // Severity only rises, so a warning found after an error leaves the item an error, while both
    // findings stay recorded.
    if (severity > item.Severity)
        item.Severity = severity;
    // Finding holds bit numbers, not masks: MaskLowered is 4 and sets the value 16. The last
    // number, SecondDefault, is 25, so all fit the 32 bits of Findings.
    item.Findings |= 1u << finding;
}

// The errors of a value's own fields against its definition and the target's codes.
void CheckValueFields(TPlanItem& item, const TValueRecord& v, const QString& definitionMask, const TTarget& target)
{
    // Leaves at once because the loop below indexes the mask by position; the other fields of such
    // a value are not checked.
    if (!TDependencyMask::IsValid(v.Mask)) {
        Flag(item, TSeverity::Error, Finding::BadValueMask);
        return;
    }
    // An invalid definition mask is already an error on the definition's own item, so it is not
    // held against each value too.
    if (TDependencyMask::IsValid(definitionMask) && !TDependencyMask::InAccordance(v.Mask, definitionMask))
        Flag(item, TSeverity::Error, Finding::MaskExceeds);
    // A '1' demands a text in every governed column, a '0' demands none. With Column at 7, a
    // missing organisation code (column 2) gives bit 11 and one that is not allowed gives bit 12.
    for (int i = 0; i < TDependencyMask::cLength; ++i)
        for (const TGoverned& g : Governed(v, i)) {
            if (v.Mask.at(i) == '1' && g.Text->isEmpty())
                Flag(item, TSeverity::Error, Finding::Column + 2 * g.Column);
            if (v.Mask.at(i) == '0' && !g.Text->isEmpty())
                Flag(item, TSeverity::Error, Finding::Column + 2 * g.Column + 1);
        }
    // An empty user is left to the mask check above, which knows whether one was required.
    if (!v.User.isEmpty() && !target.Users.contains(v.User))
        Flag(item, TSeverity::Error, Finding::UnknownUser);
    // The type decides where the code is looked up: U among the units, N among the nodes. An
    // unknown type gives one finding and no lookup, as there is no set to look in.
    if (!v.OrgType.isEmpty() && !IsCode(v.OrgType, u'U') && !IsCode(v.OrgType, u'N'))
        Flag(item, TSeverity::Error, Finding::BadOrgType);
    else if (IsCode(v.OrgType, u'U') && !v.OrgCode.isEmpty() && !target.Units.contains(v.OrgCode))
        Flag(item, TSeverity::Error, Finding::UnknownUnit);
    else if (IsCode(v.OrgType, u'N') && !v.OrgCode.isEmpty() && !target.Nodes.contains(v.OrgCode))
        Flag(item, TSeverity::Error, Finding::UnknownNode);
}

// Items as they are planned: errors, warnings and the rest, each in the order planned.
struct TItems {
    std::vector<TPlanItem> Flagged[2];  // errors, warnings
    std::vector<TPlanItem> Rest;
    std::vector<size_t> Hashes;  // the run's room for a definition's value hashes
    void Add(TPlanItem&& item)
    {
        switch (item.Severity) {
        case TSeverity::Error: Flagged[0].push_back(std::move(item)); break;
        case TSeverity::Warning: Flagged[1].push_back(std::move(item)); break;
        case TSeverity::None: Rest.push_back(std::move(item)); break;
        }
    }
    void Append(TItems&& other)
    {
        for (int k = 0; k < 2; ++k)
            Flagged[k].insert(Flagged[k].end(), other.Flagged[k].begin(), other.Flagged[k].end());
        Rest.insert(Rest.end(), other.Rest.begin(), other.Rest.end());
        other = {};
    }
};

// Below this many values a plan is made on one thread.
constexpr int cValuesPerRun = 50000;

class TPlanBuilder {
public:
    // Keeps references to all three arguments, so they must live until Build returns. The -1 in
    // FNamedBy means that no definition has named the row; definition indexes start at 0.
    TPlanBuilder(const TContent& file, const TTarget& target, const TPlanOptions& options)
        : FFile(file), FTarget(target), FOptions(options), FIndex(target), FNamedBy(target.Values.size(), -1)
    {
    }

    // Errors first, then warnings, then the rest, each in the order planned.
    std::vector<TPlanItem> Build()
    {
        const int definitions = int(FFile.Definitions.size());
        QSet<TPairRef> filePairs;
        filePairs.reserve(qsizetype(definitions));
        std::vector<int> pairs(size_t(definitions), -1);
        std::vector<char> repeated(size_t(definitions), 0);
        std::vector<char> pairInFile(FTarget.Definitions.size() + FTarget.Values.size(), 0);
        bool anyRepeated = false;
        for (int d = 0; d < definitions; ++d) {
            const TDefinitionRecord& fd = FFile.Definitions[size_t(d)];
            repeated[size_t(d)] = filePairs.contains(TPairRef{&fd.Class, &fd.Attribute});
            anyRepeated = anyRepeated || repeated[size_t(d)];
            filePairs.insert(TPairRef{&fd.Class, &fd.Attribute});
            pairs[size_t(d)] = FIndex.Pair(fd.Class, fd.Attribute);
            if (pairs[size_t(d)] >= 0)
                pairInFile[size_t(pairs[size_t(d)])] = 1;
        }
        // Definitions of distinct pairs touch distinct target rows, so runs of
        // them are planned on threads at once; the runs' items are joined in
        // the file's order, as one thread would have made them.
        // A pair the file holds twice has its definitions share target rows: one run.
        const int runCount = anyRepeated ? 1 : FOptions.Runs > 0 ? FOptions.Runs : RunsFor(FFile.ValueCount(), cValuesPerRun);
        const std::vector<int> starts = RunStarts(definitions, runCount, [this](int d) {
            return qint64(FFile.Definitions[size_t(d)].Values.size()) + 1;
        });
        std::vector<TItems> runs(starts.size() - 1);
        OnThreads(starts, [&](int run, int from, int to) {
            for (int d = from; d < to; ++d)
                PlanDefinition(d, FFile.Definitions[size_t(d)], pairs[size_t(d)], repeated[size_t(d)], runs[size_t(run)]);
        });
        TItems items = std::move(runs[0]);
        for (size_t c = 1; c < runs.size(); ++c)
            items.Append(std::move(runs[c]));
        // Definitions of the file's scope that the file does not hold.
        for (int t = 0; t < int(FTarget.Definitions.size()) && !FFile.Header.ListedOnly; ++t) {
            const TDefinitionRecord& r = FTarget.Definitions[size_t(t)].Record;
            const int pair = FIndex.Pair(r.Class, r.Attribute);
            if (pairInFile[size_t(pair)] || !InScope(FFile.Header, r.Class, r.Attribute))
                continue;
            TPlanItem item;
            item.Kind = FOptions.Mirror ? TItemKind::Deleted : TItemKind::OnlyInTarget;
            item.TargetRow = t;
            items.Add(std::move(item));
            if (FOptions.Mirror)
                for (int tv : FIndex.Values(pair))
                    items.Add(TargetValueItem(tv, TItemKind::Deleted));
        }
        std::vector<TPlanItem> all;
        all.reserve(items.Flagged[0].size() + items.Flagged[1].size() + items.Rest.size());
        for (const std::vector<TPlanItem>* part : {&items.Flagged[0], &items.Flagged[1], &items.Rest})
            all.insert(all.end(), part->begin(), part->end());
        return all;
    }

private:
    static TPlanItem TargetValueItem(int row, TItemKind kind)
    {
        TPlanItem item;
        item.Kind = kind;
        item.IsValue = true;
        item.TargetRow = row;
        return item;
    }

    void PlanDefinition(int d, const TDefinitionRecord& fd, int pair, bool repeated, TItems& out)
    {
        TPlanItem item;
        item.Kind = TItemKind::New;
        item.FileDefinition = d;
        const std::span<const int> targets = FIndex.Definitions(pair);
        if (fd.Class.isEmpty() || fd.Attribute.isEmpty())
            Flag(item, TSeverity::Error, Finding::EmptyKey);
        if (!TDependencyMask::IsValid(fd.Mask))
            Flag(item, TSeverity::Error, Finding::BadDefinitionMask);
        if (repeated)
            Flag(item, TSeverity::Error, Finding::DuplicateDefinition);
        if (targets.size() > 1) {
            Flag(item, TSeverity::Error, Finding::DuplicateTargetDefinition);
            item.Count = int(targets.size());
        }
        if (targets.size() == 1) {
            const TDefinitionRecord& old = FTarget.Definitions[size_t(targets.front())].Record;
            item.TargetRow = targets.front();
            item.Kind = old.SameFields(fd) ? TItemKind::Unchanged : TItemKind::Changed;
            if (TDependencyMask::IsValid(fd.Mask) && TDependencyMask::Compare(fd.Mask, old.Mask) < 0)
                Flag(item, TSeverity::Warning, Finding::MaskLowered);
        }
        out.Add(std::move(item));
        PlanValues(d, fd, pair, out);
    }

    void PlanValues(int d, const TDefinitionRecord& fd, int pair, TItems& out)
    {
        const std::span<const int> targetRows = FIndex.Values(pair);
        const std::span<const int> targetDefinitions = FIndex.Definitions(pair);
        const bool maskChanges = targetDefinitions.size() != 1 ||
                                 FTarget.Definitions[size_t(targetDefinitions.front())].Record.Mask != fd.Mask;
        bool fileDefault = false;
        for (const TValueRecord& v : fd.Values)
            fileDefault = fileDefault || IsDefaultMask(v.Mask);
        // The file's values the target does not hold, by environment, for the repeats among them.
        QSet<TValueRef> newEnvironments;

        // The hashes first, and their slots asked for: the lookups then find
        // them in the cache instead of each waiting on memory.
        std::vector<size_t>& hashes = out.Hashes;
        hashes.resize(fd.Values.size());
        for (size_t i = 0; i < fd.Values.size(); ++i) {
            hashes[i] = ValueKeyHash(fd.Class, fd.Attribute, fd.Values[i]);
            FIndex.Prefetch(hashes[i]);
        }
        for (int i = 0; i < int(fd.Values.size()); ++i) {
            const TValueRecord& v = fd.Values[size_t(i)];
            TPlanItem item;
            item.IsValue = true;
            item.FileDefinition = d;
            item.FileValue = i;
            CheckValueFields(item, v, fd.Mask, FTarget);
            const size_t hash = hashes[size_t(i)];
            const int first = FIndex.FirstValue(pair, v, hash);
            // A row of the target is named by this definition once a value of its environment came.
            bool repeated;
            if (first >= 0) {
                repeated = FNamedBy[size_t(first)] == d;
                FNamedBy[size_t(first)] = d;
            } else {
                const TValueRef key{pair, &v, hash};
                repeated = newEnvironments.contains(key);
                newEnvironments.insert(key);
            }
            if (repeated)
                Flag(item, TSeverity::Error, Finding::Repeated);
            const int same = first < 0 ? 0 : FIndex.SameCount(first);
            if (same > 1) {
                Flag(item, TSeverity::Error, Finding::DuplicateInTarget);
                item.Count = same;
            }
            if (first < 0) {
                item.Kind = TItemKind::New;
                if (item.Severity != TSeverity::Error && TDependencyMask::IsValid(v.Mask)) {
                    // Which value applies in the new value's environment changes when another held there.
                    const bool shadows = std::any_of(targetRows.begin(), targetRows.end(), [&](int t) {
                        const TValueRecord& other = FTarget.Values[size_t(t)].Record;
                        return TDependencyMask::IsValid(other.Mask) && Covers(other, v);
                    });
                    if (shadows)
                        Flag(item, TSeverity::Warning, Finding::ChangesApplying);
                }
            } else {
                item.TargetRow = first;
                // The environment is the one looked up: only the text can differ.
                item.Kind = SameText(FTarget.Values[size_t(first)].Record.Text, v.Text) ? TItemKind::Unchanged
                                                                                         : TItemKind::Changed;
            }
            out.Add(std::move(item));
        }

        // The target's values the file does not name.
        for (int t : targetRows) {
            if (FNamedBy[size_t(FIndex.FirstOf(t))] == d)
                continue;
            const TValueRecord& old = FTarget.Values[size_t(t)].Record;
            TPlanItem item = TargetValueItem(t, FOptions.Mirror ? TItemKind::Deleted : TItemKind::OnlyInTarget);
            item.WeighedAgainst = d;
            if (!FOptions.Mirror) {
                // A value kept above the definition's mask is this import's doing only when it changes the mask.
                if (maskChanges && TDependencyMask::IsValid(fd.Mask) && TDependencyMask::IsValid(old.Mask) &&
                    !TDependencyMask::InAccordance(old.Mask, fd.Mask))
                    Flag(item, TSeverity::Error, Finding::TargetMaskExceeds);
                if (fileDefault && IsDefaultMask(old.Mask))
                    Flag(item, TSeverity::Error, Finding::SecondDefault);
            } else if (TDependencyMask::IsValid(old.Mask)) {
                const bool replaced = std::any_of(fd.Values.begin(), fd.Values.end(), [&](const TValueRecord& v) {
                    return TDependencyMask::IsValid(v.Mask) && Covers(v, old);
                });
                if (replaced)
                    Flag(item, TSeverity::Warning, Finding::ChangesApplying);
            }
            out.Add(std::move(item));
        }
    }

    const TContent& FFile;
    const TTarget& FTarget;
    const TPlanOptions& FOptions;
    TPlanIndex FIndex;
    // Per first target row of a key: the file definition whose values named it last.
    std::vector<int> FNamedBy;
};

} // namespace

// The plan keeps the addresses of file.Content and target, so neither argument may be a temporary
// if the plan is used afterwards.
TPlan BuildPlan(const TReadResult& file, const TTarget& target, const TPlanOptions& options)
{
    TPlan plan;
    plan.Fingerprint = target.Fingerprint;
    // A refused plan leaves File and Target null; its single error makes HasErrors true.
    if (!file.Ok()) {
        TPlanItem item;
        item.Kind = TItemKind::Refused;
        item.Severity = TSeverity::Error;
        plan.Refusal = file.ErrorLine > 0 ? QStringLiteral("%1 (vrstica %2)").arg(file.Error).arg(file.ErrorLine)
                                          : file.Error;
        plan.Items.push_back(item);
        plan.Errors = 1;
        return plan;
    }
    plan.File = &file.Content;
    plan.Target = &target;
    plan.Items = TPlanBuilder(file.Content, target, options).Build();
    for (const TPlanItem& item : plan.Items) {
        plan.Errors += item.Severity == TSeverity::Error;
        plan.Warnings += item.Severity == TSeverity::Warning;
        // Counts by kind alone, so a new value with an error is included.
        plan.Writes += item.Kind == TItemKind::New || item.Kind == TItemKind::Changed || item.Kind == TItemKind::Deleted;
    }
    return plan;
}

} // namespace Qor::Transfer
