/*
 * Puts a plan and its items into words for output. An item holds mostly row numbers, so ItemTexts
 * and ItemEnvironment follow them into the plan's file or target, and ItemMessage turns the item's
 * finding bits into sentences. PlanLine joins these into one TAB-separated line, and PlanSummary
 * counts the items by kind. The plan's File and Target must still be alive and unchanged when
 * these run, because the texts are read from them at each call.
 */
#include "TransferPlan.h"

#include "DependencyMask.h"

namespace Qor::Transfer {

// The texts an item showed when it held copies of them: a definition's from
// the file (old ones from its target row), one only in the target from there;
// a value's the same, its class and attribute from its definition's.
TItemTexts ItemTexts(const TPlan& plan, const TPlanItem& item, bool environment)
{
    TItemTexts t;
    // A negative number means the item has no row on that side. The content pointer is tested as
    // well, so a plan without a file or a target gives empty texts.
    const bool fromFile = item.FileDefinition >= 0 && plan.File;
    const bool inTarget = item.TargetRow >= 0 && plan.Target;
    if (!item.IsValue) {
        const TDefinitionRecord* old = inTarget ? &plan.Target->Definitions[size_t(item.TargetRow)].Record : nullptr;
        const TDefinitionRecord* now = fromFile ? &plan.File->Definitions[size_t(item.FileDefinition)] : nullptr;
        // With rows on both sides the file's names are shown, and the target's only when the file
        // has no such definition.
        const TDefinitionRecord* named = now ? now : old;
        if (named) {
            t.Class = named->Class;
            t.Attribute = named->Attribute;
        }
        if (old) {
            t.OldMask = old->Mask;
            t.OldText = old->Description;
        }
        if (now) {
            t.NewMask = now->Mask;
            t.NewText = now->Description;
        }
        return t;
    }
    // TargetRow counts in Values for a value and in Definitions for a definition, so IsValue has
    // to be settled before it is used.
    const TValueRecord* old = inTarget ? &plan.Target->Values[size_t(item.TargetRow)].Record : nullptr;
    // A value of the file is reached through its definition, so both numbers are needed. An item
    // with a file definition but no file value takes the target branch.
    if (fromFile && item.FileValue >= 0) {
        const TDefinitionRecord& d = plan.File->Definitions[size_t(item.FileDefinition)];
        const TValueRecord& v = d.Values[size_t(item.FileValue)];
        t.Class = d.Class;
        t.Attribute = d.Attribute;
        if (environment)
            t.Environment = v.EnvironmentText();
        t.NewMask = v.Mask;
        t.NewText = v.Text;
    } else if (old) {
        const TStoredValue& stored = plan.Target->Values[size_t(item.TargetRow)];
        t.Class = stored.Class;
        t.Attribute = stored.Attribute;
        if (environment)
            t.Environment = old->EnvironmentText();
    }
    // This stands outside the branches above: a changed value gets its new texts there and its old
    // ones here, while a value only in the target keeps its new texts empty.
    if (old) {
        t.OldMask = old->Mask;
        t.OldText = old->Text;
    }
    return t;
}

QString ItemEnvironment(const TPlan& plan, const TPlanItem& item)
{
    // A definition has no environment. For a value the order of choice is that of ItemTexts, file
    // first, so the two agree on the same item.
    if (!item.IsValue)
        return {};
    if (item.FileDefinition >= 0 && item.FileValue >= 0 && plan.File)
        return plan.File->Definitions[size_t(item.FileDefinition)].Values[size_t(item.FileValue)].EnvironmentText();
    if (item.TargetRow >= 0 && plan.Target)
        return plan.Target->Values[size_t(item.TargetRow)].Record.EnvironmentText();
    return {};
}

QString ItemMessage(const TPlan& plan, const TPlanItem& item)
{
    // A refusal belongs to the plan as a whole and is answered before the pointers are tested, so
    // it shows even when the plan has no file or target.
    if (item.Kind == TItemKind::Refused)
        return plan.Refusal;
    if (item.Findings == 0 || !plan.File || !plan.Target)
        return {};
    namespace T = PlanTexts;
    // An item that is only in the target has no file definition of its own; WeighedAgainst then
    // names the one whose mask the message quotes.
    const int definition = item.FileDefinition >= 0 ? item.FileDefinition : item.WeighedAgainst;
    const TDefinitionRecord* fd = definition >= 0 ? &plan.File->Definitions[size_t(definition)] : nullptr;
    const QString fileMask = fd ? fd->Mask : QString();
    // The item's own value: the file's, else the target's.
    const TValueRecord* v = nullptr;
    if (item.IsValue && fd && item.FileValue >= 0)
        v = &fd->Values[size_t(item.FileValue)];
    else if (item.IsValue && item.TargetRow >= 0)
        v = &plan.Target->Values[size_t(item.TargetRow)].Record;
    // Stands in when the item is a definition or has no value row, so the column texts below
    // always have a record to point to.
    const TValueRecord none;
    const TValueRecord& value = v ? *v : none;
    const QString oldDefinitionMask =
        !item.IsValue && item.TargetRow >= 0 ? plan.Target->Definitions[size_t(item.TargetRow)].Record.Mask : QString();
    // The position here is the column number that also picks the name from cGovernedColumns, so
    // the two orders must agree.
    const QString* columnTexts[5] = {&value.User, &value.OrgType, &value.OrgCode, &value.Workstation,
                                     &value.Application};
    QStringList parts;
    // Finding values are bit numbers, not masks. The sentences come out in the order of the bits,
    // lowest first.
    for (int f = 0; f < 32; ++f) {
        if (!(item.Findings & (1u << f)))
            continue;
        // Ten bits hold two findings for each of five columns: even offsets for a missing text,
        // odd ones for an extra text. Offset 5 gives column 5 / 2 = 2 with remainder 1, an extra
        // OrgCode.
        if (f >= Finding::Column && f < Finding::Column + 10) {
            const int column = (f - Finding::Column) / 2;
            // Passing the texts to one arg call replaces them in a single pass, so a "%2" inside a
            // mask is not taken for a placeholder.
            parts << ((f - Finding::Column) % 2 == 0
                          ? T::cMissingColumn.arg(value.Mask, cGovernedColumns[column])
                          : T::cExtraColumn.arg(value.Mask, cGovernedColumns[column], *columnTexts[column]));
            continue;
        }
        switch (f) {
        case Finding::EmptyKey: parts << T::cEmptyKey; break;
        case Finding::BadDefinitionMask: parts << T::cBadDefinitionMask.arg(fileMask); break;
        case Finding::DuplicateDefinition: parts << T::cDuplicateDefinition; break;
        case Finding::DuplicateTargetDefinition: parts << T::cDuplicateTargetDefinition.arg(item.Count); break;
        case Finding::MaskLowered: parts << T::cMaskLowered.arg(oldDefinitionMask, fileMask); break;
        case Finding::BadValueMask: parts << T::cBadValueMask.arg(value.Mask); break;
        case Finding::MaskExceeds: parts << T::cMaskExceeds.arg(value.Mask, fileMask); break;
        case Finding::UnknownUser: parts << T::cUnknownUser.arg(value.User); break;
        case Finding::BadOrgType: parts << T::cBadOrgType.arg(value.OrgType); break;
        case Finding::UnknownUnit: parts << T::cUnknownUnit.arg(value.OrgCode); break;
        case Finding::UnknownNode: parts << T::cUnknownNode.arg(value.OrgCode); break;
        case Finding::Repeated:
            // A repeated value with the default mask gets the sentence of the SecondDefault
            // finding instead of the general one for duplicates.
            parts << (value.Mask == QLatin1StringView(TDependencyMask::cDefault) ? T::cSecondDefault : T::cDuplicateValue);
            break;
        case Finding::DuplicateInTarget: parts << T::cDuplicateInTarget.arg(item.Count); break;
        case Finding::ChangesApplying: parts << T::cChangesApplying.arg(value.EnvironmentText()); break;
        case Finding::TargetMaskExceeds: parts << T::cTargetMaskExceeds.arg(value.Mask, fileMask); break;
        case Finding::SecondDefault: parts << T::cSecondDefault; break;
        default: break;
        }
    }
    return parts.join(' ');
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

QString PlanLine(const TPlan& plan, const TPlanItem& item)
{
    // Shows a change only where there are two different texts: "A" and "B" give "A -> B", while
    // equal texts, or one side alone, give a single text.
    const auto arrow = [](const QString& a, const QString& b) {
        return a == b || b.isEmpty() ? a : a.isEmpty() ? b : a + " -> " + b;
    };
    const TItemTexts t = ItemTexts(plan, item);
    // The nine columns stand in the order of TPlanColumn in PlanRows.h, so a line here and a row
    // copied from the list match; a new column belongs in both.
    QStringList columns{SeverityText(item.Severity), KindText(item.Kind),
                        item.IsValue ? QStringLiteral("vrednost") : QStringLiteral("definicija"),
                        t.Class, t.Attribute, t.Environment,
                        arrow(t.OldMask, t.NewMask), arrow(Escape(t.OldText), Escape(t.NewText)),
                        ItemMessage(plan, item)};
    return columns.join('\t');
}

QString PlanSummary(const TPlan& plan)
{
    // One counter for each TItemKind, indexed by its number, so a further kind needs a longer
    // array. Refused items are counted but not printed; errors and warnings come from the plan's
    // own totals.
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
