#include "TransferPlan.h"

namespace Qor::Transfer {

// The texts an item showed when it held copies of them: a definition's from
// the file (old ones from its target row), one only in the target from there;
// a value's the same, its class and attribute from its definition's.
TItemTexts ItemTexts(const TPlan& plan, const TPlanItem& item)
{
    TItemTexts t;
    const bool fromFile = item.FileDefinition >= 0 && plan.File;
    const bool inTarget = item.TargetRow >= 0 && plan.Target;
    if (!item.IsValue) {
        const TDefinitionRecord* old = inTarget ? &plan.Target->Definitions[size_t(item.TargetRow)].Record : nullptr;
        const TDefinitionRecord* now = fromFile ? &plan.File->Definitions[size_t(item.FileDefinition)] : nullptr;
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
    const TValueRecord* old = inTarget ? &plan.Target->Values[size_t(item.TargetRow)].Record : nullptr;
    if (fromFile && item.FileValue >= 0) {
        const TDefinitionRecord& d = plan.File->Definitions[size_t(item.FileDefinition)];
        const TValueRecord& v = d.Values[size_t(item.FileValue)];
        t.Class = d.Class;
        t.Attribute = d.Attribute;
        t.Environment = v.EnvironmentText();
        t.NewMask = v.Mask;
        t.NewText = v.Text;
    } else if (old) {
        const TStoredValue& stored = plan.Target->Values[size_t(item.TargetRow)];
        t.Class = stored.Class;
        t.Attribute = stored.Attribute;
        t.Environment = old->EnvironmentText();
    }
    if (old) {
        t.OldMask = old->Mask;
        t.OldText = old->Text;
    }
    return t;
}

QString ItemEnvironment(const TPlan& plan, const TPlanItem& item)
{
    if (!item.IsValue)
        return {};
    if (item.FileDefinition >= 0 && item.FileValue >= 0 && plan.File)
        return plan.File->Definitions[size_t(item.FileDefinition)].Values[size_t(item.FileValue)].EnvironmentText();
    if (item.TargetRow >= 0 && plan.Target)
        return plan.Target->Values[size_t(item.TargetRow)].Record.EnvironmentText();
    return {};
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
    const auto arrow = [](const QString& a, const QString& b) {
        return a == b || b.isEmpty() ? a : a.isEmpty() ? b : a + " -> " + b;
    };
    const TItemTexts t = ItemTexts(plan, item);
    QStringList columns{SeverityText(item.Severity), KindText(item.Kind),
                        item.IsValue ? QStringLiteral("vrednost") : QStringLiteral("definicija"),
                        t.Class, t.Attribute, t.Environment,
                        arrow(t.OldMask, t.NewMask), arrow(Escape(t.OldText), Escape(t.NewText)),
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
