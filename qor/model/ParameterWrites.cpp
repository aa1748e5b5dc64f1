/*
 * Writes definitions and values under a common order of steps: open a transaction, lock the
 * definition's row, read the stored state again, check it, and only then change rows. Writes that
 * cover all values of a definition compare them with what the caller saw, while the save of a
 * single value checks its definition and looks for a duplicate. Functions that change the caller's
 * own object record it in TplObjectStates before the transaction starts and restore it when an
 * exception comes through. Value objects read for a write belong to a list that is released at the
 * end of the scope.
 */
#include "ParameterWrites.h"

#include "BoList.h"
#include "Brokers.h"
#include "BusinessObjects.h"
#include "DatabaseProvider.h"
#include "DependencyMask.h"
#include "SqlDialect.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <map>

namespace ParameterWrites {

namespace {
// Only the fixed part of the search; DuplicateValueQuery appends a condition for each environment
// column, the exclusion of the edited row and the order.
const char* const cSqlDuplicateHead =
    "select * from osys.PR107PAR\n"
    "where STAT_107 = '1' and ATTR_007 = :ATTR_007 and CLASS007 = :CLASS007 and DEPEN107 = :DEPEN107";
const char* const cSqlStoredValues =
    "select SIFRA107, VER__107, DEPEN107 from osys.PR107PAR\n"
    "where SIFRA007 = :K and STAT_107 = '1'\n"
    "order by SIFRA107";
// The column order fixes the indexes SaveValue uses on the result: 0 class, 1 attribute, 2 mask, 3
// status.
const char* const cSqlDefinitionColumns =
    "select CLASS007, ATTR_007, DEPEN007, STAT_007 from osys.KA007PAR where SIFRA007 = :K";
const char* const cSqlActiveDefault =
    "select SIFRA107 from osys.PR107PAR\n"
    "where STAT_107 = '1' and CLASS007 = :C and ATTR_007 = :A and DEPEN107 = '0000'";
const char* const cWhereOwnValues = "SIFRA007 = :K";

// The definition's columns the values depend on, as stored; empty when the row is gone.
QStringList StoredDefinition(TplDatabaseProvider& p, qint64 key)
{
    QStringList columns;
    p.Execute(cSqlDefinitionColumns, {{":K", key}}, [&](const QSqlQuery& q) {
        columns = QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    });
    return columns;
}

// The definition's active values as objects read in the transaction under way, held by `owner`.
TPlBoList* ReadValues(TplDatabaseProvider& p, qint64 SIFRA007, TOwner owner)
{
    TListRequest request;
    request.Where = cWhereOwnValues;
    request.Binds = {{":K", SIFRA007}};
    request.Order = "SIFRA107";
    return TbpParamValue(p).SelectList(owner, request);
}

// Releases a list at the end of a scope.
struct TListHold {
    // The owner is the address of a local int that serves purely as an identity. That int must be
    // declared before the hold, so that it still exists when the destructor releases the list,
    // also while an exception unwinds.
    TPlBoList* List;
    TOwner Owner;
    ~TListHold() { List->ReleaseBy(Owner); }
};

[[noreturn]] void RaiseChangedRow(TplDatabaseProvider& p, const TBoClassInfo& info, qint64 key);

// The values read in the transaction by key, when they are exactly the ones
// seen (key and version); anything added, changed or deleted since raises.
std::map<qint64, TplPerObject*> CheckedAgainst(TplDatabaseProvider& p, TPlBoList& values, const TStoredValues& seen)
{
    // The map points to objects that the list owns, so it must not be used after the list is
    // released.
    std::map<qint64, TplPerObject*> stored;
    for (int i = 0; i < values.Count(); ++i)
        stored.emplace(values.Get(i)->Key(), values.Get(i));
    // This pass finds values that were deleted or changed: a seen key that is no longer stored, or
    // one with another version, raises.
    for (const TStoredValue& value : seen) {
        const auto it = stored.find(value.Key);
        if (it == stored.end() || it->second->GetFieldText("VER__107").toLongLong() != value.Version)
            RaiseChangedRow(p, TboParamValue::Info(), value.Key);
    }
    // This pass finds values that were added. With keys 1 and 2 seen and 1, 2 and 3 stored, the
    // first pass succeeds and key 3 raises here.
    for (const auto& [key, value] : stored)
        if (std::none_of(seen.begin(), seen.end(), [k = key](const TStoredValue& s) { return s.Key == k; }))
            value->RaiseStoredRowChanged();
    return stored;
}

[[noreturn]] void RaiseChangedRow(TplDatabaseProvider& p, const TBoClassInfo& info, qint64 key)
{
    // Reads the row again to let the object itself raise the error with its stored state. When the
    // row cannot be found there is no object to do so, and a plain EDatabaseError names the key
    // instead. The function must not return, so it relies on RaiseStoredRowChanged to throw; the
    // catch block releases the row before passing the error on.
    TplBroker broker(info, p);
    const int owner = 0;
    TplPerObject* row = broker.GetByCode(&owner, QString::number(key));
    if (!row)
        throw EDatabaseError(QStringLiteral("Zapisa %1 = %2 v bazi ni več.").arg(info.KeyField).arg(key));
    try {
        row->RaiseStoredRowChanged();
    } catch (...) {
        row->ReleaseBy(&owner);
        throw;
    }
}
} // namespace

TValueKey TValueKey::Of(const TplPerObject& value)
{
    TValueKey key;
    key.ATTR_007 = value.GetFieldText("ATTR_007");
    key.CLASS007 = value.GetFieldText("CLASS007");
    key.DEPEN107 = value.GetFieldText("DEPEN107");
    key.USERDEF1 = value.GetFieldText("USERDEF1");
    key.TIP__X31 = value.GetFieldText("TIP__X31");
    key.SIFRAX31 = value.GetFieldText("SIFRAX31");
    key.WKSID107 = value.GetFieldText("WKSID107");
    key.APP__007 = value.GetFieldText("APP__007");
    // A new value has no stored row to leave out of the duplicate search, and the empty text tells
    // the query so.
    key.SIFRA107 = value.IsNewObject() ? QString() : value.KeyText();
    return key;
}

// Each position of the mask decides whether its columns are compared or must be null. Mask "0100"
// binds TIP__X31 and SIFRAX31, which share position 1, and asks for null in USERDEF1, WKSID107 and
// APP__007. Column names come from the fixed table below and the values are bound, so no value
// becomes part of the SQL text.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> DuplicateValueQuery(const TValueKey& key)
{
    QString sql = QString::fromLatin1(cSqlDuplicateHead);
    std::vector<std::pair<QString, QVariant>> binds{
        {":ATTR_007", key.ATTR_007}, {":CLASS007", key.CLASS007}, {":DEPEN107", key.DEPEN107}};
    struct TColumn {
        int Position;
        const char* Name;
        const QString& Value;
    };
    const TColumn columns[] = {{0, "USERDEF1", key.USERDEF1},
                               {1, "TIP__X31", key.TIP__X31},
                               {1, "SIFRAX31", key.SIFRAX31},
                               {2, "WKSID107", key.WKSID107},
                               {3, "APP__007", key.APP__007}};
    for (const TColumn& column : columns) {
        const QString name = QString::fromLatin1(column.Name);
        // The size test comes first because at() needs a valid index; a mask that is too short
        // counts as "0" in the missing positions.
        if (column.Position < key.DEPEN107.size() && key.DEPEN107.at(column.Position) == u'1') {
            sql += QStringLiteral("\n  and %1 = :%1").arg(name);
            binds.emplace_back(":" + name, column.Value);
        } else {
            sql += QStringLiteral("\n  and %1 is null").arg(name);
        }
    }
    // Without this condition a stored value would find itself as its own duplicate when saved
    // again.
    if (!key.SIFRA107.isEmpty()) {
        sql += QStringLiteral("\n  and SIFRA107 <> :SIFRA107");
        binds.emplace_back(":SIFRA107", QVariant(key.SIFRA107.toLongLong()));
    }
    sql += QStringLiteral("\norder by SIFRA107");
    return {sql, binds};
}

QString DuplicateWarningText(const QString& SIFRA107, const QString& VAL1_107, const QString& CONT_107,
                             const QString& rowSIFRA007, const QString& editedSIFRA007)
{
    QStringList lines{QStringLiteral("Za ta tip odvisnosti že obstaja vpisana vrednost !!"),
                      QStringLiteral("  Sifra107 = %1").arg(SIFRA107),
                      QStringLiteral("  Vrednost = \"%1\"").arg(VAL1_107 + (CONT_107 == u"D" ? " ..." : ""))};
    // The search goes by class and attribute, not by SIFRA007, so it can find a row filed under
    // another definition. The extra lines point that out.
    if (rowSIFRA007 != editedSIFRA007)
        lines << QString() << QStringLiteral("  To je NEKONSISTENTNA VREDNOST !!  ( Sifra007 = %1 )").arg(rowSIFRA007);
    return lines.join("\r\n");
}

std::optional<TDuplicate> FindDuplicate(TplDatabaseProvider& p, const TValueKey& key)
{
    const auto [sql, binds] = DuplicateValueQuery(key);
    std::optional<TDuplicate> found;
    p.Execute(sql, binds, [&](const QSqlQuery& q) {
        // The callback runs for each row, and the test keeps the first one, which by the query's
        // order has the lowest SIFRA107.
        if (!found)
            found = TDuplicate{q.value("SIFRA107").toString(), q.value("VAL1_107").toString(),
                               q.value("CONT_107").toString(), q.value("SIFRA007").toString()};
    });
    return found;
}

TStoredValues StoredValuesOf(TplDatabaseProvider& p, qint64 SIFRA007)
{
    TStoredValues values;
    p.Execute(cSqlStoredValues, {{":K", SIFRA007}}, [&](const QSqlQuery& q) {
        values.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString()});
    });
    return values;
}

void LockDefinition(TplDatabaseProvider& p, qint64 SIFRA007)
{
    p.Execute(p.Dialect().LockRows("osys.KA007PAR", "SIFRA007", "SIFRA007 = :K"), {{":K", SIFRA007}});
}

void SaveDefinitionWithValues(TboParamDefinition& definition, const TStoredValues& seen, const std::set<qint64>& remove)
{
    TplDatabaseProvider& p = definition.Provider();
    TplObjectStates states;
    states.Keep(&definition);
    try {
        TplTransaction transaction(p);
        // A new definition has no stored row to lock and no stored values, so `seen` and `remove`
        // are not looked at.
        if (!definition.IsNewObject()) {
            const qint64 key = definition.Key();
            LockDefinition(p, key);
            // Checked after the lock, so that the row cannot change between this test and the
            // save.
            definition.CheckStoredVersion();
            const int owner = 0;
            TListHold hold{ReadValues(p, key, &owner), &owner};
            const std::map<qint64, TplPerObject*> stored = CheckedAgainst(p, *hold.List, seen);
            const QString classText = definition.GetFieldText("CLASS007");
            const QString attribute = definition.GetFieldText("ATTR_007");
            for (const auto& [valueKey, value] : stored) {
                // The comparison with `seen` has already covered all values, including those to be
                // removed, so nothing is deleted on the strength of an outdated list.
                if (remove.count(valueKey)) {
                    value->DeleteObject();
                    continue;
                }
                value->SetFieldText("CLASS007", classText);
                value->SetFieldText("ATTR_007", attribute);
                // A value whose columns stay as they are is not written.
                if (value->IsModified())
                    value->SaveData();
            }
        }
        if (definition.IsModified() || definition.IsNewObject())
            definition.SaveData();
        transaction.Commit();
    } catch (...) {
        // The transaction was declared inside the try block, so it has already ended when the
        // object gets its earlier state back.
        states.Restore();
        throw;
    }
}

void DeleteDefinitionWithValues(TplPerObject& definition, const TStoredValues& seen)
{
    TplDatabaseProvider& p = definition.Provider();
    TplObjectStates states;
    states.Keep(&definition);
    try {
        TplTransaction transaction(p);
        LockDefinition(p, definition.Key());
        const int owner = 0;
        TListHold hold{ReadValues(p, definition.Key(), &owner), &owner};
        // The check runs to its end before the loop starts, so a mismatch raises before the first
        // value is deleted.
        for (const auto& [key, value] : CheckedAgainst(p, *hold.List, seen))
            value->DeleteObject();
        definition.DeleteObject();
        transaction.Commit();
    } catch (...) {
        states.Restore();
        throw;
    }
}

int DeleteValuesButDefault(TplPerObject& definition, const TStoredValues& seen)
{
    TplDatabaseProvider& p = definition.Provider();
    TplTransaction transaction(p);
    LockDefinition(p, definition.Key());
    definition.CheckStoredVersion();
    const int owner = 0;
    TListHold hold{ReadValues(p, definition.Key(), &owner), &owner};
    int deleted = 0;
    for (const auto& [key, value] : CheckedAgainst(p, *hold.List, seen)) {
        // The default is still part of the comparison with `seen`, but is neither deleted nor
        // counted. Masks 0000, 1000 and 0100 give a result of 2.
        if (value->GetFieldText("DEPEN107") == TDependencyMask::cDefault)
            continue;
        value->DeleteObject();
        ++deleted;
    }
    transaction.Commit();
    return deleted;
}

// Works on the texts of the list alone, without a query, so it gives the versions as they were
// when the list was read. A later comparison can therefore notice changes made since. Sorting by
// key gives the order StoredValuesOf uses, however the list is arranged.
TStoredValues ListedValuesOf(const TPlBoList& values, qint64 SIFRA007)
{
    TStoredValues listed;
    const int definition = values.FieldIndex("SIFRA007"), key = values.FieldIndex("SIFRA107"),
              version = values.FieldIndex("VER__107"), mask = values.FieldIndex("DEPEN107"),
              status = values.FieldIndex("STAT_107");
    for (int row = 0; row < values.UnfilteredCount(); ++row)
        if (values.UnfilteredCellText(row, definition).toLongLong() == SIFRA007 &&
            values.UnfilteredCellText(row, status) == "1")
            listed.push_back({values.UnfilteredCellText(row, key).toLongLong(),
                              values.UnfilteredCellText(row, version).toLongLong(), values.UnfilteredCellText(row, mask)});
    std::sort(listed.begin(), listed.end(), [](const TStoredValue& a, const TStoredValue& b) { return a.Key < b.Key; });
    return listed;
}

// A broken rule or a duplicate comes back in the result, and the value then keeps its edits; an
// exception restores the value's earlier state and is passed on. The duplicate search runs only
// when no rule is broken, so the result never holds both.
TValueCheck SaveValue(TplPerObject& value, const TplPerObject* opened)
{
    TplDatabaseProvider& p = value.Provider();
    TValueCheck check;
    TplObjectStates states;
    states.Keep(&value);
    try {
        TplTransaction transaction(p);
        const qint64 definitionKey =
            opened ? opened->Key() : value.GetFieldText("SIFRA007").toLongLong();
        LockDefinition(p, definitionKey);
        const QStringList stored = StoredDefinition(p, definitionKey);
        if (opened) {
            // The saved texts are compared, not the current ones, so unsaved edits in the opened
            // definition do not count as a change. If the row is gone, `stored` is empty and
            // differs from these four texts, which also protects the use of stored[2] below.
            const QStringList seen{opened->SavedFieldText(opened->FieldIndex("CLASS007")),
                                   opened->SavedFieldText(opened->FieldIndex("ATTR_007")),
                                   opened->SavedFieldText(opened->FieldIndex("DEPEN007")),
                                   opened->SavedFieldText(opened->FieldIndex("STAT_007"))};
            if (stored != seen)
                RaiseChangedRow(p, TboParamDefinition::Info(), definitionKey);
            if (!TDependencyMask::InAccordance(value.GetFieldText("DEPEN107"), stored[2]))
                check.Refusal = ParameterTexts::cInvalidChoice;
        } else if (stored.isEmpty() || stored[3] != "1" || stored[0] != value.GetFieldText("CLASS007") ||
                   stored[1] != value.GetFieldText("ATTR_007")) {
            check.Refusal = ParameterTexts::cNoActiveDefinition;
        } else if (!TDependencyMask::InAccordance(value.GetFieldText("DEPEN107"), stored[2])) {
            check.Refusal = ParameterTexts::cInvalidChoice;
        }
        if (check.Refusal.isEmpty())
            check.Duplicate = FindDuplicate(p, TValueKey::Of(value));
        if (check.Passed())
            value.SaveData();
        // Also reached when a check failed; nothing was written then, and the commit merely ends
        // the transaction.
        transaction.Commit();
    } catch (...) {
        states.Restore();
        throw;
    }
    return check;
}

bool ActiveDefaultExists(TplDatabaseProvider& p, const QString& CLASS007, const QString& ATTR_007,
                         const QString& exceptKey)
{
    bool found = false;
    p.Execute(cSqlActiveDefault, {{":C", CLASS007}, {":A", ATTR_007}}, [&](const QSqlQuery& q) {
        // The value being edited does not count against itself: if the only default has key 12, an
        // `exceptKey` of "12" gives false and an empty one gives true.
        if (q.value(0).toString() != exceptKey)
            found = true;
    });
    return found;
}

} // namespace ParameterWrites
