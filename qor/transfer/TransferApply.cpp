/*
 * Writes an import plan to the database through the business objects. ApplyPlan turns away a plan
 * with errors, opens a transaction, checks that the target is still as the plan saw it, and lets
 * TApplier write the items before it commits. TApplier makes three passes over the plan, because
 * new values need the keys of new definitions and a definition goes only after its values. Rows
 * that exist are first rebuilt as objects from the target as read, so their writes carry the
 * planned row version.
 */
#include "TransferApply.h"

#include "BusinessObjects.h"
#include "DatabaseProvider.h"
#include "IErrors.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <memory>

namespace Qor::Transfer {
namespace {

// The left join keeps the change even when its user is not in the users table; only the name is
// then null.
const char* const cSqlNewestChange =
    "select h.USER_IPL, cast(h.DATUMIPL as varchar(19)), u.USERDEF2, h.TABLEHIS, h.KEY__HIS\n"
    "from osys.QOR_HISTORY h left join osys.ISEC_USERS u on u.USERNAME = h.USER_IPL\n"
    "where h.SIFRAHIS = (select max(SIFRAHIS) from osys.QOR_HISTORY)";

using TCells = std::vector<QString>;

void Put(TCells& cells, const TplPerObject& object, const char* field, const QString& text)
{
    // The field must be one the object has: its index goes into the vector unchecked.
    cells[size_t(object.FieldIndex(field))] = text;
}

// The target's stored row as the plan read it, as an object's saved state:
// the write checks the row version the plan saw.
std::unique_ptr<TboParamDefinition> LoadDefinition(TplDatabaseProvider& p, const TStoredDefinition& d)
{
    auto object = std::make_unique<TboParamDefinition>(&p);
    // One cell for each of the object's fields; those not filled below stay null.
    TCells cells(size_t(object->FieldCount()));
    Put(cells, *object, "SIFRA007", QString::number(d.Key));
    Put(cells, *object, "CLASS007", d.Record.Class);
    Put(cells, *object, "ATTR_007", d.Record.Attribute);
    Put(cells, *object, "DEPEN007", d.Record.Mask);
    Put(cells, *object, "APP__007", d.Record.Application);
    Put(cells, *object, "DESC_007", d.Record.Description);
    Put(cells, *object, "DESCL007", d.Record.LongDescription);
    Put(cells, *object, "STAT_007", "1");
    Put(cells, *object, "VER__007", QString::number(d.Version));
    object->LoadRow(cells.data());
    return object;
}

std::unique_ptr<TboParamValue> LoadValue(TplDatabaseProvider& p, const TStoredValue& v)
{
    auto object = std::make_unique<TboParamValue>(&p);
    TCells cells(size_t(object->FieldCount()));
    Put(cells, *object, "SIFRA107", QString::number(v.Key));
    // A negative key means the value has no definition key. It becomes a null text, so that "-1"
    // is never taken for a key.
    Put(cells, *object, "SIFRA007", v.DefinitionKey < 0 ? QString() : QString::number(v.DefinitionKey));
    Put(cells, *object, "CLASS007", v.Class);
    Put(cells, *object, "ATTR_007", v.Attribute);
    Put(cells, *object, "DEPEN107", v.Record.Mask);
    Put(cells, *object, "USERDEF1", v.Record.User);
    Put(cells, *object, "TIP__X31", v.Record.OrgType);
    Put(cells, *object, "SIFRAX31", v.Record.OrgCode);
    Put(cells, *object, "WKSID107", v.Record.Workstation);
    Put(cells, *object, "APP__007", v.Record.Application);
    Put(cells, *object, "VAL1_107", v.First);
    Put(cells, *object, "CONT_107", v.Continues);
    Put(cells, *object, "STAT_107", "1");
    Put(cells, *object, "VER__107", QString::number(v.Version));
    object->LoadRow(cells.data());
    return object;
}

// Serves new and changed definitions alike. It leaves key and row version alone, so an object
// loaded from the target keeps those it was loaded with.
void SetDefinitionFields(TplPerObject& object, const TDefinitionRecord& r)
{
    object.SetFieldText("CLASS007", r.Class);
    object.SetFieldText("ATTR_007", r.Attribute);
    object.SetFieldText("DEPEN007", r.Mask);
    object.SetFieldText("APP__007", r.Application);
    object.SetFieldText("DESC_007", r.Description);
    object.SetFieldText("DESCL007", r.LongDescription);
}

// The plan was made on a target that someone has written since: who did it last.
[[noreturn]] void RaiseChangedMeanwhile(TplDatabaseProvider& p)
{
    // These names hold if the history query returns no row; otherwise the callback replaces them
    // with the newest change's own.
    EConcurrentChange::TRow row;
    row.Table = "osys.KA007PAR";
    row.KeyField = "SIFRA007";
    p.Execute(cSqlNewestChange, {}, [&](const QSqlQuery& q) {
        row.ChangedBy = q.value(0).toString();
        row.ChangedAt = BoText::DisplayDateTime(q.value(1).toString());
        row.ChangedByName = q.value(2).toString();
        row.Table = q.value(3).toString();
        // The key field follows from the table's name: a name ending in "PR107PAR" means a value,
        // any other a definition.
        row.KeyField = row.Table.endsWith("PR107PAR") ? "SIFRA107" : "SIFRA007";
        row.Key = q.value(4).toString();
    });
    throw EConcurrentChange(ApplyTexts::cChangedMeanwhile.arg(BoText::ChangedBy(row)), row);
}

class TApplier {
public:
    TApplier(TplDatabaseProvider& p, const TContent& file, const TTarget& target, const QString& note)
        : FP(p), FFile(file), FTarget(target), FNote(note)
    {
    }

    // Definitions first (a new one gets the key its values need), then
    // values, then the definitions that go, after their values.
    void Run(const TPlan& plan)
    {
        // Definitions of other kinds match none of the passes and cause no write; WriteValue makes
        // the same choice for values.
        for (const TPlanItem& item : plan.Items)
            if (!item.IsValue && (item.Kind == TItemKind::New || item.Kind == TItemKind::Changed))
                WriteDefinition(item);
        for (const TPlanItem& item : plan.Items)
            if (item.IsValue)
                WriteValue(item);
        // The loaded object is a temporary that lives to the end of the full statement, so it is
        // still there while Delete works on it.
        for (const TPlanItem& item : plan.Items)
            if (!item.IsValue && item.Kind == TItemKind::Deleted)
                Delete(*LoadDefinition(FP, FTarget.Definitions[size_t(item.TargetRow)]));
    }

    TApplyResult Result;

private:
    void Save(TplPerObject& object, bool inserting)
    {
        // The note has to be set before the save, which is when the change is recorded. The count
        // rises only after the save has returned, so a write that throws is not counted.
        object.SetHistoryNote(FNote);
        object.SaveData();
        ++(inserting ? Result.Inserted : Result.Updated);
    }
    void Delete(TplPerObject& object)
    {
        object.SetHistoryNote(FNote);
        object.DeleteObject();
        ++Result.Deleted;
    }

    // Knows only the definitions inserted in this run, by their number in the file. For a changed
    // or unchanged one it gives -1, and the caller turns to ExistingDefinitionKey.
    qint64 DefinitionKey(int fileDefinition)
    {
        const auto it = FNewKeys.constFind(fileDefinition);
        return it == FNewKeys.constEnd() ? -1 : it.value();
    }

    void WriteDefinition(const TPlanItem& item)
    {
        const TDefinitionRecord& r = FFile.Definitions[size_t(item.FileDefinition)];
        if (item.Kind == TItemKind::New) {
            TboParamDefinition object(&FP);
            SetDefinitionFields(object, r);
            Save(object, true);
            // The key is read after the save, for the values of this definition that the next pass
            // inserts.
            FNewKeys.insert(item.FileDefinition, object.Key());
            return;
        }
        // The target's row is loaded first and the file's fields are laid over it, so the object
        // knows both the stored state and the new one.
        const std::unique_ptr<TboParamDefinition> object =
            LoadDefinition(FP, FTarget.Definitions[size_t(item.TargetRow)]);
        SetDefinitionFields(*object, r);
        Save(*object, false);
    }

    void WriteValue(const TPlanItem& item)
    {
        // A deleted value is found by its TargetRow alone, so this case comes before anything that
        // reads the file's numbers.
        if (item.Kind == TItemKind::Deleted) {
            Delete(*LoadValue(FP, FTarget.Values[size_t(item.TargetRow)]));
            return;
        }
        if (item.Kind == TItemKind::Changed) {
            const std::unique_ptr<TboParamValue> object = LoadValue(FP, FTarget.Values[size_t(item.TargetRow)]);
            // Only the text is set. The mask and the environment columns stay as loaded from the
            // target.
            object->SetParamValue(FFile.Definitions[size_t(item.FileDefinition)].Values[size_t(item.FileValue)].Text);
            Save(*object, false);
            return;
        }
        if (item.Kind != TItemKind::New)
            return;
        const TDefinitionRecord& d = FFile.Definitions[size_t(item.FileDefinition)];
        const TValueRecord& v = d.Values[size_t(item.FileValue)];
        // A definition written a moment ago is tried first, then one the target already had. If
        // neither has a key, the value is stored with an empty SIFRA007 and keeps its class and
        // attribute.
        qint64 definitionKey = DefinitionKey(item.FileDefinition);
        if (definitionKey < 0)
            definitionKey = ExistingDefinitionKey(d);
        TboParamValue object(&FP);
        object.SetFieldText("SIFRA007", definitionKey < 0 ? QString() : QString::number(definitionKey));
        object.SetFieldText("CLASS007", d.Class);
        object.SetFieldText("ATTR_007", d.Attribute);
        object.SetFieldText("DEPEN107", v.Mask);
        object.SetFieldText("USERDEF1", v.User);
        object.SetFieldText("TIP__X31", v.OrgType);
        object.SetFieldText("SIFRAX31", v.OrgCode);
        object.SetFieldText("WKSID107", v.Workstation);
        object.SetFieldText("APP__007", v.Application);
        object.SetParamValue(v.Text);
        Save(object, true);
    }

    // The target's definition of a pair the plan matched (one, or the plan has an error).
    qint64 ExistingDefinitionKey(const TDefinitionRecord& d)
    {
        // The table is built on the first call and kept for the run. The separator keeps pairs
        // apart that would join to the same text: "AB" with "C" and "A" with "BC". For a pair that
        // occurs twice the last key stays. Definitions are deleted only in the last pass, so the
        // keys still hold while values are written.
        if (FExistingKeys.isEmpty())
            for (const TStoredDefinition& s : FTarget.Definitions)
                FExistingKeys.insert(s.Record.Class + QChar(0x1f) + s.Record.Attribute, s.Key);
        return FExistingKeys.value(d.Class + QChar(0x1f) + d.Attribute, -1);
    }

    TplDatabaseProvider& FP;
    const TContent& FFile;
    const TTarget& FTarget;
    const QString FNote;
    QHash<int, qint64> FNewKeys;
    QHash<QString, qint64> FExistingKeys;
};

} // namespace

QString ImportNote(const QString& filePath)
{
    // For "import/params.txt" the note reads "uvoz iz params.txt".
    return ApplyTexts::cNote.arg(QFileInfo(filePath).fileName());
}

TApplyResult ApplyPlan(TplDatabaseProvider& provider, const TContent& file, const TTarget& target, const TPlan& plan,
                       const QString& note)
{
    if (plan.HasErrors())
        throw EValidationError(ApplyTexts::cPlanHasErrors);
    // Every write lies between here and Commit, and an exception on the way skips the commit. The
    // check that follows compares two things: the database now with the plan, and the plan with
    // the target passed in. The second matters because the plan's row numbers are used on that
    // target and would pick other rows in a different one.
    TplTransaction transaction(provider);
    // Read inside the transaction: a write since the plan was made refuses
    // the whole import, also one to a row the plan does not touch.
    if (!(ReadFingerprint(provider) == plan.Fingerprint) || !(plan.Fingerprint == target.Fingerprint))
        RaiseChangedMeanwhile(provider);
    TApplier applier(provider, file, target, note);
    applier.Run(plan);
    transaction.Commit();
    // Reached only after the commit, so the counts returned are those of rows really written.
    return applier.Result;
}

} // namespace Qor::Transfer
