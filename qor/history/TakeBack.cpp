/*
 * Plans a take-back by comparing a recorded entry with the row as stored now, words the question,
 * and carries the plan out through the business object. The TTakeBack constructor reads the row
 * and makes the plan, the caller shows it, and Carry then writes with a note naming the entry.
 * Definitions and values take their own paths in Carry, so their stored values or checks are dealt
 * with; other classes are simply saved.
 */
#include "TakeBack.h"

#include "Brokers.h"
#include "DependencyMask.h"
#include "HistoryRows.h"
#include "IErrors.h"
#include "ParameterWrites.h"

namespace Qor::History {

// Works on texts alone, without the database. A plan comes back either with an action or with a
// refusal, and a refused one carries no columns.
TTakeBackPlan PlanTakeBack(const ChangeHistory::TEntry& entry, const QHash<QString, QString>& current,
                           const QString& statusField)
{
    TTakeBackPlan plan;
    if (entry.Kind == TChangeKind::Insert) {
        // Status "0" marks a deleted row. A class without a status column finds no text here and
        // so gets the Delete action.
        if (current.value(statusField) == "0")
            plan.Refusal = TakeBackTexts::cAlreadyDeleted;
        else
            plan.Action = TTakeBackAction::Delete;
        return plan;
    }
    for (const ChangeHistory::TColumnChange& change : entry.Changes) {
        const auto it = current.constFind(change.Column);
        if (it == current.constEnd()) {
            // One unknown column refuses the whole entry; the columns gathered so far are dropped
            // so that no partial take-back is left in the plan.
            plan.Sets.clear();
            plan.ChangedSince.clear();
            plan.Refusal = TakeBackTexts::cUnknownColumn.arg(change.Column);
            return plan;
        }
        // For a change from A to B: if the row still holds B, only a write back to A is planned;
        // if it now holds C, the column is also reported as changed since; if it holds A already,
        // nothing is written for it.
        if (it.value() != change.New)
            plan.ChangedSince << change.Column;
        if (it.value() != change.Old)
            plan.Sets.push_back({change.Column, it.value(), change.Old});
    }
    if (plan.Sets.empty()) {
        plan.ChangedSince.clear();
        plan.Refusal = TakeBackTexts::cNothingToWrite;
    } else {
        plan.Action = TTakeBackAction::Write;
    }
    return plan;
}

namespace {
// A text as the question quotes it: its first line, shortened, or "(prazno)".
QString Quoted(const QString& text)
{
    return text.isEmpty() ? QString::fromUtf8("(prazno)") : QString::fromUtf8("»%1«").arg(ShortText(text));
}
} // namespace

// Expects a plan with an action; the caller shows the refusal of any other plan instead.
QString TakeBackQuestion(const ChangeHistory::TEntry& entry, const TTakeBackPlan& plan)
{
    // The kind as the object of the question.
    const char* const what = entry.Kind == TChangeKind::Insert   ? "vnos"
                             : entry.Kind == TChangeKind::Delete ? "brisanje"
                                                                 : "spremembo";
    QString question = QString::fromUtf8("Razveljavim %1 z dne %2 (%3)?")
                           .arg(QString::fromUtf8(what), entry.When.toString("dd.MM.yyyy HH:mm:ss"), entry.Who);
    if (plan.Action == TTakeBackAction::Delete)
        return question + QString::fromUtf8("\nZapis bo brisan.");
    // Each column with the text it holds now and the text written back.
    question += QString::fromUtf8("\n\nPrejšnja besedila dobijo stolpci:");
    // All three texts go into one arg call, so a "%1" inside a stored text is not taken for a
    // placeholder.
    for (const ChangeHistory::TColumnChange& set : plan.Sets)
        question += QString::fromUtf8("\n%1: %2 postane %3").arg(set.Column, Quoted(set.Old), Quoted(set.New));
    if (!plan.ChangedSince.isEmpty())
        question += QString::fromUtf8("\n\nPozneje spremenjeni stolpci bodo prepisani: %1.").arg(plan.ChangedSince.join(", "));
    return question;
}

// Keeps info by reference, so it must outlive this object; of the entry only the id is kept. A
// missing row ends in a refusal with FObject null, which Carry and the destructor both check.
TTakeBack::TTakeBack(TplDatabaseProvider& provider, const TBoClassInfo& info, const ChangeHistory::TEntry& entry)
    : FInfo(info), FEntryId(entry.Id)
{
    TplBroker broker(info, provider);
    FObject = broker.GetByCode(this, entry.Key);
    if (!FObject) {
        FPlan.Refusal = TakeBackTexts::cRowGone.arg(entry.Key);
        return;
    }
    QHash<QString, QString> current;
    for (const ChangeHistory::TColumnChange& change : entry.Changes) {
        // The whole text is recorded under a name of its own and read through its own accessor. A
        // column the object lacks is left out of the map, which makes PlanTakeBack refuse an
        // update or delete.
        if (change.Column == info.History.WholeText)
            current.insert(change.Column, FObject->WholeText());
        else if (FObject->FieldIndex(change.Column) >= 0)
            current.insert(change.Column, FObject->GetFieldText(change.Column));
    }
    // Added even if the entry did not touch it, because taking back an insert depends on the
    // status.
    if (!info.StatusField.isEmpty())
        current.insert(info.StatusField, FObject->GetFieldText(info.StatusField));
    FPlan = PlanTakeBack(entry, current, info.StatusField);
}

TTakeBack::~TTakeBack()
{
    if (FObject)
        FObject->ReleaseBy(this);
}

void TTakeBack::Carry()
{
    if (!FObject)
        return;
    // The note marks this write only: the object may serve a later edit.
    struct TNote {
        TplPerObject& Object;
        ~TNote() { Object.SetHistoryNote({}); }
    } note{*FObject};
    FObject->SetHistoryNote(TakeBackNote(FEntryId));
    const bool definition = FInfo.Table == TboParamDefinition::Info().Table;
    const bool value = FInfo.Table == TboParamValue::Info().Table;
    switch (FPlan.Action) {
    case TTakeBackAction::None:
        return;
    case TTakeBackAction::Delete:
        // A definition goes with its values, as the editors delete it.
        if (definition)
            ParameterWrites::DeleteDefinitionWithValues(
                *FObject, ParameterWrites::StoredValuesOf(FObject->Provider(), FObject->Key()));
        else
            FObject->DeleteObject();
        return;
    case TTakeBackAction::Write:
        // The texts are only set on the object here; the saves below write them, so
        // CarryDefinition and CarryValue already see the old texts.
        for (const ChangeHistory::TColumnChange& set : FPlan.Sets) {
            if (set.Column == FInfo.History.WholeText)
                FObject->SetWholeText(set.New);
            else
                FObject->SetFieldText(set.Column, set.New);
        }
        if (definition)
            CarryDefinition();
        else if (value)
            CarryValue();
        else
            FObject->SaveData();
        return;
    }
}

void TTakeBack::CarryDefinition()
{
    // The values follow the definition as a save of the editor would carry
    // them: its class and attribute, deleted with it.
    auto& definition = static_cast<TboParamDefinition&>(*FObject);
    const ParameterWrites::TStoredValues values =
        ParameterWrites::StoredValuesOf(definition.Provider(), definition.Key());
    std::set<qint64> remove;
    // Read after the old texts were set, so the stored values are measured against the mask being
    // restored, not the one in the database.
    const QString mask = definition.GetFieldText("DEPEN007");
    for (const ParameterWrites::TStoredValue& stored : values) {
        // If the take-back restores status "0", all stored values are marked for removal.
        // Otherwise one value outside the mask stops everything, and the throw comes before the
        // save, so nothing is written.
        if (definition.GetFieldText("STAT_007") == "0")
            remove.insert(stored.Key);
        else if (!TDependencyMask::InAccordance(stored.Mask, mask))
            throw EValidationError(ParameterTexts::cValuesAboveMask);
    }
    ParameterWrites::SaveDefinitionWithValues(definition, values, remove);
}

void TTakeBack::CarryValue()
{
    // A value going back to deleted is saved directly, without the checks for active values.
    if (FObject->GetFieldText("STAT_107") == "0") {
        FObject->SaveData();
        return;
    }
    // An active value again: the rules the value editor keeps hold for it too.
    const ParameterWrites::TValueCheck check = ParameterWrites::SaveValue(*FObject);
    if (check.Duplicate)
        throw EValidationError(ParameterWrites::DuplicateWarningText(check.Duplicate->SIFRA107, check.Duplicate->VAL1_107,
                                                                     check.Duplicate->CONT_107, check.Duplicate->SIFRA007,
                                                                     FObject->GetFieldText("SIFRA007")));
    if (!check.Refusal.isEmpty())
        throw EValidationError(check.Refusal);
}

} // namespace Qor::History
