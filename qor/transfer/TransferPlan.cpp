#include "TransferPlan.h"

#include "DependencyMask.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace Qor::Transfer {
namespace {

QString PairKey(const QString& cls, const QString& attribute)
{
    return cls + QChar(0x1f) + attribute;
}

// The texts a value holds for each position of its mask, with their column names.
struct TGoverned {
    const char* Column;
    QString Text;
};
std::vector<TGoverned> Governed(const TValueRecord& v, int position)
{
    switch (position) {
    case TDependencyMask::User: return {{"USERDEF1", v.User}};
    case TDependencyMask::Organisation: return {{"TIP__X31", v.OrgType}, {"SIFRAX31", v.OrgCode}};
    case TDependencyMask::Workstation: return {{"WKSID107", v.Workstation}};
    default: return {{"APP__007", v.Application}};
    }
}

// Whether `existing` holds in the environment that `other` names: every
// position it depends on, other depends on too, with the same codes.
bool Covers(const TValueRecord& existing, const TValueRecord& other)
{
    for (int i = 0; i < TDependencyMask::cLength; ++i) {
        if (existing.Mask.at(i) != '1')
            continue;
        if (other.Mask.at(i) != '1')
            return false;
        const auto a = Governed(existing, i);
        const auto b = Governed(other, i);
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k].Text.compare(b[k].Text, Qt::CaseInsensitive) != 0)
                return false;
    }
    return true;
}

void Flag(TPlanItem& item, TSeverity severity, const QString& message)
{
    if (severity > item.Severity)
        item.Severity = severity;
    item.Message = item.Message.isEmpty() ? message : item.Message + " " + message;
}

// The errors of a value's own fields against its definition and the target's codes.
void CheckValueFields(TPlanItem& item, const TValueRecord& v, const QString& definitionMask, const TTarget& target)
{
    if (!TDependencyMask::IsValid(v.Mask)) {
        Flag(item, TSeverity::Error, PlanTexts::cBadValueMask.arg(v.Mask));
        return;
    }
    if (TDependencyMask::IsValid(definitionMask) && !TDependencyMask::InAccordance(v.Mask, definitionMask))
        Flag(item, TSeverity::Error, PlanTexts::cMaskExceeds.arg(v.Mask, definitionMask));
    for (int i = 0; i < TDependencyMask::cLength; ++i)
        for (const TGoverned& g : Governed(v, i)) {
            if (v.Mask.at(i) == '1' && g.Text.isEmpty())
                Flag(item, TSeverity::Error, PlanTexts::cMissingColumn.arg(v.Mask, g.Column));
            if (v.Mask.at(i) == '0' && !g.Text.isEmpty())
                Flag(item, TSeverity::Error, PlanTexts::cExtraColumn.arg(v.Mask, g.Column, g.Text));
        }
    if (!v.User.isEmpty() && !target.Users.contains(v.User))
        Flag(item, TSeverity::Error, PlanTexts::cUnknownUser.arg(v.User));
    if (!v.OrgType.isEmpty() && v.OrgType != "U" && v.OrgType != "N")
        Flag(item, TSeverity::Error, PlanTexts::cBadOrgType.arg(v.OrgType));
    else if (v.OrgType == "U" && !v.OrgCode.isEmpty() && !target.Units.contains(v.OrgCode))
        Flag(item, TSeverity::Error, PlanTexts::cUnknownUnit.arg(v.OrgCode));
    else if (v.OrgType == "N" && !v.OrgCode.isEmpty() && !target.Nodes.contains(v.OrgCode))
        Flag(item, TSeverity::Error, PlanTexts::cUnknownNode.arg(v.OrgCode));
}

class TPlanBuilder {
public:
    TPlanBuilder(const TContent& file, const TTarget& target, const TPlanOptions& options)
        : FFile(file), FTarget(target), FOptions(options)
    {
        for (int i = 0; i < int(target.Definitions.size()); ++i) {
            const TDefinitionRecord& r = target.Definitions[size_t(i)].Record;
            FTargetDefinitions[PairKey(r.Class, r.Attribute)].push_back(i);
        }
        for (int i = 0; i < int(target.Values.size()); ++i) {
            const TStoredValue& v = target.Values[size_t(i)];
            FTargetValues[PairKey(v.Class, v.Attribute)].push_back(i);
        }
    }

    std::vector<TPlanItem> Build()
    {
        QSet<QString> filePairs;
        for (int d = 0; d < int(FFile.Definitions.size()); ++d) {
            const TDefinitionRecord& fd = FFile.Definitions[size_t(d)];
            const QString pair = PairKey(fd.Class, fd.Attribute);
            const bool repeated = filePairs.contains(pair);
            filePairs.insert(pair);
            PlanDefinition(d, fd, pair, repeated);
        }
        // Definitions of the file's scope that the file does not hold.
        for (int t = 0; t < int(FTarget.Definitions.size()) && !FFile.Header.ListedOnly; ++t) {
            const TDefinitionRecord& r = FTarget.Definitions[size_t(t)].Record;
            const QString pair = PairKey(r.Class, r.Attribute);
            if (filePairs.contains(pair) || !InScope(FFile.Header, r.Class, r.Attribute))
                continue;
            TPlanItem item = DefinitionItem(r, FOptions.Mirror ? TItemKind::Deleted : TItemKind::OnlyInTarget);
            item.TargetRow = t;
            item.OldMask = r.Mask;
            item.OldText = r.Description;
            item.NewMask.clear();
            item.NewText.clear();
            FItems.push_back(item);
            if (FOptions.Mirror)
                for (int tv : FTargetValues.value(pair))
                    FItems.push_back(TargetValueItem(r, tv, TItemKind::Deleted));
        }
        return std::move(FItems);
    }

private:
    TPlanItem DefinitionItem(const TDefinitionRecord& r, TItemKind kind)
    {
        TPlanItem item;
        item.Kind = kind;
        item.Class = r.Class;
        item.Attribute = r.Attribute;
        item.NewMask = r.Mask;
        item.NewText = r.Description;
        return item;
    }

    TPlanItem TargetValueItem(const TDefinitionRecord& definition, int row, TItemKind kind)
    {
        const TValueRecord& v = FTarget.Values[size_t(row)].Record;
        TPlanItem item;
        item.Kind = kind;
        item.IsValue = true;
        item.Class = definition.Class;
        item.Attribute = definition.Attribute;
        item.Environment = v.EnvironmentText();
        item.OldMask = v.Mask;
        item.OldText = v.Text;
        item.TargetRow = row;
        return item;
    }

    void PlanDefinition(int d, const TDefinitionRecord& fd, const QString& pair, bool repeated)
    {
        TPlanItem item = DefinitionItem(fd, TItemKind::New);
        item.FileDefinition = d;
        const std::vector<int> targets = FTargetDefinitions.value(pair);
        if (fd.Class.isEmpty() || fd.Attribute.isEmpty())
            Flag(item, TSeverity::Error, PlanTexts::cEmptyKey);
        if (!TDependencyMask::IsValid(fd.Mask))
            Flag(item, TSeverity::Error, PlanTexts::cBadDefinitionMask.arg(fd.Mask));
        if (repeated)
            Flag(item, TSeverity::Error, PlanTexts::cDuplicateDefinition);
        if (targets.size() > 1)
            Flag(item, TSeverity::Error, PlanTexts::cDuplicateTargetDefinition.arg(targets.size()));
        if (targets.size() == 1) {
            const TDefinitionRecord& old = FTarget.Definitions[size_t(targets.front())].Record;
            item.TargetRow = targets.front();
            item.OldMask = old.Mask;
            item.OldText = old.Description;
            item.Kind = old.SameFields(fd) ? TItemKind::Unchanged : TItemKind::Changed;
            if (TDependencyMask::IsValid(fd.Mask) && TDependencyMask::Compare(fd.Mask, old.Mask) < 0)
                Flag(item, TSeverity::Warning, PlanTexts::cMaskLowered.arg(old.Mask, fd.Mask));
        }
        FItems.push_back(item);
        PlanValues(d, fd, pair);
    }

    void PlanValues(int d, const TDefinitionRecord& fd, const QString& pair)
    {
        // The target's values of the parameter by environment.
        QHash<QString, std::vector<int>> byEnvironment;
        const std::vector<int> targetRows = FTargetValues.value(pair);
        for (int t : targetRows)
            byEnvironment[FTarget.Values[size_t(t)].Record.EnvironmentKey()].push_back(t);
        QSet<QString> fileEnvironments;
        const std::vector<int> targetDefinitions = FTargetDefinitions.value(pair);
        const bool maskChanges = targetDefinitions.size() != 1 ||
                                 FTarget.Definitions[size_t(targetDefinitions.front())].Record.Mask != fd.Mask;
        bool fileDefault = false;
        for (const TValueRecord& v : fd.Values)
            fileDefault = fileDefault || v.Mask == TDependencyMask::cDefault;

        for (int i = 0; i < int(fd.Values.size()); ++i) {
            const TValueRecord& v = fd.Values[size_t(i)];
            TPlanItem item;
            item.IsValue = true;
            item.Class = fd.Class;
            item.Attribute = fd.Attribute;
            item.Environment = v.EnvironmentText();
            item.NewMask = v.Mask;
            item.NewText = v.Text;
            item.FileDefinition = d;
            item.FileValue = i;
            CheckValueFields(item, v, fd.Mask, FTarget);
            const QString key = v.EnvironmentKey();
            if (fileEnvironments.contains(key))
                Flag(item, TSeverity::Error,
                     v.Mask == TDependencyMask::cDefault ? PlanTexts::cSecondDefault : PlanTexts::cDuplicateValue);
            fileEnvironments.insert(key);
            const std::vector<int> same = byEnvironment.value(key);
            if (same.size() > 1)
                Flag(item, TSeverity::Error, PlanTexts::cDuplicateInTarget.arg(same.size()));
            if (same.empty()) {
                item.Kind = TItemKind::New;
                if (item.Severity != TSeverity::Error && TDependencyMask::IsValid(v.Mask)) {
                    // Which value applies in the new value's environment changes when another held there.
                    const bool shadows = std::any_of(targetRows.begin(), targetRows.end(), [&](int t) {
                        const TValueRecord& other = FTarget.Values[size_t(t)].Record;
                        return TDependencyMask::IsValid(other.Mask) && Covers(other, v);
                    });
                    if (shadows)
                        Flag(item, TSeverity::Warning, PlanTexts::cChangesApplying.arg(item.Environment));
                }
            } else {
                const TValueRecord& old = FTarget.Values[size_t(same.front())].Record;
                item.TargetRow = same.front();
                item.OldMask = old.Mask;
                item.OldText = old.Text;
                item.Kind = old == v ? TItemKind::Unchanged : TItemKind::Changed;
            }
            FItems.push_back(item);
        }

        // The target's values the file does not name.
        for (int t : targetRows) {
            const TValueRecord& old = FTarget.Values[size_t(t)].Record;
            if (fileEnvironments.contains(old.EnvironmentKey()))
                continue;
            TPlanItem item = TargetValueItem(fd, t, FOptions.Mirror ? TItemKind::Deleted : TItemKind::OnlyInTarget);
            if (!FOptions.Mirror) {
                // A value kept above the definition's mask is this import's doing only when it changes the mask.
                if (maskChanges && TDependencyMask::IsValid(fd.Mask) && TDependencyMask::IsValid(old.Mask) &&
                    !TDependencyMask::InAccordance(old.Mask, fd.Mask))
                    Flag(item, TSeverity::Error, PlanTexts::cTargetMaskExceeds.arg(old.Mask, fd.Mask));
                if (fileDefault && old.Mask == TDependencyMask::cDefault)
                    Flag(item, TSeverity::Error, PlanTexts::cSecondDefault);
            } else if (TDependencyMask::IsValid(old.Mask)) {
                const bool replaced = std::any_of(fd.Values.begin(), fd.Values.end(), [&](const TValueRecord& v) {
                    return TDependencyMask::IsValid(v.Mask) && Covers(v, old);
                });
                if (replaced)
                    Flag(item, TSeverity::Warning, PlanTexts::cChangesApplying.arg(item.Environment));
            }
            FItems.push_back(item);
        }
    }

    const TContent& FFile;
    const TTarget& FTarget;
    const TPlanOptions& FOptions;
    QHash<QString, std::vector<int>> FTargetDefinitions;
    QHash<QString, std::vector<int>> FTargetValues;
    std::vector<TPlanItem> FItems;
};

} // namespace

TPlan BuildPlan(const TReadResult& file, const TTarget& target, const TPlanOptions& options)
{
    TPlan plan;
    plan.Fingerprint = target.Fingerprint;
    if (!file.Ok()) {
        TPlanItem item;
        item.Kind = TItemKind::Refused;
        item.Severity = TSeverity::Error;
        item.Message = file.ErrorLine > 0 ? QStringLiteral("%1 (vrstica %2)").arg(file.Error).arg(file.ErrorLine)
                                          : file.Error;
        plan.Items.push_back(item);
        plan.Errors = 1;
        return plan;
    }
    plan.Items = TPlanBuilder(file.Content, target, options).Build();
    std::stable_sort(plan.Items.begin(), plan.Items.end(),
                     [](const TPlanItem& a, const TPlanItem& b) { return a.Severity > b.Severity; });
    for (const TPlanItem& item : plan.Items) {
        plan.Errors += item.Severity == TSeverity::Error;
        plan.Warnings += item.Severity == TSeverity::Warning;
        plan.Writes += item.Kind == TItemKind::New || item.Kind == TItemKind::Changed || item.Kind == TItemKind::Deleted;
    }
    return plan;
}

QString KindText(TItemKind kind)
{
    switch (kind) {
    case TItemKind::New: return QStringLiteral("nova");
    case TItemKind::Changed: return QStringLiteral("spremenjena");
    case TItemKind::Unchanged: return QStringLiteral("enaka");
    case TItemKind::OnlyInTarget: return QStringLiteral("samo v cilju");
    case TItemKind::Deleted: return QStringLiteral("brisana");
    case TItemKind::Refused: break;
    }
    return QStringLiteral("zavrnjena");
}

QString SeverityText(TSeverity severity)
{
    switch (severity) {
    case TSeverity::Error: return QStringLiteral("NAPAKA");
    case TSeverity::Warning: return QStringLiteral("opozorilo");
    case TSeverity::None: break;
    }
    return {};
}

QString PlanLine(const TPlanItem& item)
{
    const auto arrow = [](const QString& a, const QString& b) {
        return a == b || b.isEmpty() ? a : a.isEmpty() ? b : a + " -> " + b;
    };
    QStringList columns{SeverityText(item.Severity), KindText(item.Kind),
                        item.IsValue ? QStringLiteral("vrednost") : QStringLiteral("definicija"),
                        item.Class, item.Attribute, item.Environment,
                        arrow(item.OldMask, item.NewMask), arrow(Escape(item.OldText), Escape(item.NewText)),
                        item.Message};
    return columns.join('\t');
}

QString PlanSummary(const TPlan& plan)
{
    int counts[6] = {};
    for (const TPlanItem& item : plan.Items)
        ++counts[int(item.Kind)];
    return QStringLiteral("Načrt uvoza: %1 novih, %2 spremenjenih, %3 enakih, %4 samo v cilju, %5 brisanih; "
                          "%6 napak, %7 opozoril.")
        .arg(counts[int(TItemKind::New)])
        .arg(counts[int(TItemKind::Changed)])
        .arg(counts[int(TItemKind::Unchanged)])
        .arg(counts[int(TItemKind::OnlyInTarget)])
        .arg(counts[int(TItemKind::Deleted)])
        .arg(plan.Errors)
        .arg(plan.Warnings);
}

} // namespace Qor::Transfer
