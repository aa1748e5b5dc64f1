/*
 * Describes the business classes as data (table, key, field layout, select text, audit kind) and
 * implements the one object type that loads, edits and writes their rows. An object keeps its
 * fields as texts twice, the current values and the last saved ones; the difference between them
 * is what counts as modified. Write() builds the SQL from the layout, stores row, history and
 * audit in one transaction, and brings the saved values up to date only after the commit. Changes
 * are then announced to the object's data set and to the lists that contain it. The holders decide
 * how long the object lives.
 */
#include "BusinessObjects.h"

#include "BoList.h"
#include "ChangeHistory.h"
#include "DataSets.h"
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Login.h"
#include "ValueText.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BusinessObjects", text); }

// These nulls still carry a type, so an empty field is bound as a null text or a null integer.
QVariant NullText() { return QVariant(QMetaType(QMetaType::QString)); }
QVariant NullInteger() { return QVariant(QMetaType(QMetaType::LongLong)); }

// ---- SQL texts --------------------------------------------------------------
// The where text of a list goes into the inner select, where only the table's
// own columns are visible; the list-only columns are added outside it.
// Duplicate counts: only the pairs that occur more than once come from the
// grouped subquery (a scan of the class/attribute index); every other
// definition is alone with its pair.

const char* const cSqlDefinitionHead =
    "select d.SIFRA007, d.CLASS007, d.ATTR_007, d.DEPEN007, d.DESC_007, d.DESCL007, d.STAT_007, d.APP__007,\n"
    "  d.USER_IPL, cast(d.DATUMIPL as varchar(19)) as DATUMIPL, u.USERDEF2 as UPDATEDBYUSER,\n"
    "  cast(d.DATUMIPL as varchar(19)) as DATUMIPL_SORT, coalesce(c.CNT, 1) as COUNTDISTINCTSIFRA007, d.VER__007\n"
    "from (select * from osys.KA007PAR where (\n";
// A pair that occurs three times gives each of its definitions the count 3; a pair that occurs
// once has no row in c, so coalesce makes it 1. The subquery does not look at STAT_007, so deleted
// definitions are counted too.
const char* const cSqlDefinitionTail =
    ") d\n"
    "left join osys.ISEC_USERS u on u.USERNAME = d.USER_IPL\n"
    "left join (select CLASS007, ATTR_007, count(*) as CNT from osys.KA007PAR\n"
    "  group by CLASS007, ATTR_007 having count(*) > 1) c\n"
    "  on c.CLASS007 = d.CLASS007 and c.ATTR_007 = d.ATTR_007";

// TIP__X31 decides where the name comes from: 'U' takes it from PR131SP0, 'N' from KR031ORG, and
// other values leave it null. The min() keeps the FORUSER subquery to one value even if several
// users share a USERDEF1.
const char* const cSqlValueHead =
    "select v.SIFRA107, v.SIFRA007, v.CLASS007, v.ATTR_007, v.DEPEN107, v.USERDEF1, v.TIP__X31, v.SIFRAX31,\n"
    "  v.WKSID107, v.APP__007, v.VAL1_107, v.CONT_107, v.STAT_107,\n"
    "  (select min(f.USERDEF2) from osys.ISEC_USERS f where f.USERDEF1 = v.USERDEF1) as FORUSER,\n"
    "  v.SIFRAX31 as KODASPWU,\n"
    "  case v.TIP__X31\n"
    "    when 'U' then (select w.NAME_131 from osys.PR131SP0 w where w.SIFRA131 = v.SIFRAX31)\n"
    "    when 'N' then (select o.NAME_031 from osys.KR031ORG o where o.SIFRA031 = v.SIFRAX31)\n"
    "  end as NAZIVSPWU,\n"
    "  a.USER_IPL as CA_USER_IPL, u.USERDEF2 as UPDATEDBYUSER,\n"
    "  cast(a.DATUMIPL as varchar(19)) as CA_DATUMIPL, cast(a.DATUMIPL as varchar(19)) as CA_DATUMIPL_SORT,\n"
    "  v.VER__107\n"
    "from (select * from osys.PR107PAR where (\n";
// Left joins, so that a value without an audit row or with an unknown user still appears in the
// list.
const char* const cSqlValueTail =
    ") v\n"
    "left join osys.PR107AUD a on a.SIFRA107 = v.SIFRA107\n"
    "left join osys.ISEC_USERS u on u.USERNAME = a.USER_IPL";

// The hash column is selected as null: a user object never carries it.
const char* const cSqlUserHead =
    "select t.USER__ID, t.USERNAME, t.USERDEF1, t.USERDEF2, cast(null as varchar(1)) as USERPSWD, t.USERACCC,\n"
    "  t.USERENAB, t.USERADMI, cast(t.USERLACC as varchar(19)) as USERLACC\n"
    "from (select * from osys.ISEC_USERS where (\n";
const char* const cSqlWorkingUnitHead =
    "select t.SIFRA131, t.NAME_131, t.SIFRA031, t.STAT_131\n"
    "from (select * from osys.PR131SP0 where (\n";
const char* const cSqlSocHead =
    "select t.SIFRA101, t.NAME_101, t.TIP__101, t.STAT_101\n"
    "from (select * from osys.KR101SOC where (\n";
const char* const cSqlAdditionalHead =
    "select t.SIFRA008, t.OPOM_008, t.INTER008, t.NAME_008, t.STAT_008\n"
    "from (select * from osys.KA008DOD where (\n";
const char* const cSqlPlainTail = ") t";

// Write() replaces the audit row by a delete and an insert, which works whether or not the value
// had one. It also keeps one row per value, so the join in the value select does not repeat
// values.
const char* const cSqlDeleteAudit = "delete from osys.PR107AUD where SIFRA107 = :K";
const char* const cSqlInsertAudit = "insert into osys.PR107AUD (SIFRA107, USER_IPL, DATUMIPL) values (:K, :U, :W)";

// A column of the table itself. Generated keys pass persisted = false, since the database supplies
// them.
TFieldDef F(const char* name, TFieldKind kind = TFieldKind::Text, bool persisted = true, const char* sortBy = "")
{
    return TFieldDef{name, kind, persisted, sortBy};
}
// A field that only the select fills. The version columns are declared this way too: Write()
// raises them in SQL and does not bind them.
TFieldDef L(const char* name, TFieldKind kind = TFieldKind::Text, const char* sortBy = "")
{
    return TFieldDef{name, kind, false, sortBy};
}

// For classes whose type does not depend on the row, so the cells are ignored.
template <class T> TplPerObject* Make(TplDatabaseProvider* p, const QString*) { return new T(p); }

QString AuditUser()
{
    // The cut to 30 characters is made here, so the audit columns and the history receive the same
    // text.
    return ILoginInfo().UserString().left(30);
}

} // namespace

// ---- TFieldLayout -----------------------------------------------------------

TFieldLayout::TFieldLayout(std::vector<TFieldDef> fields) : FFields(std::move(fields))
{
    for (int i = 0; i < Count(); ++i)
        FIndex.insert(FFields[size_t(i)].Name.toUpper(), i);
    FSortIndex.resize(FFields.size());
    // Needs the finished name index, because a field may sort by a later one: DATUMIPL is field 9
    // and its DATUMIPL_SORT is field 11. A field without SortBy sorts by itself.
    for (int i = 0; i < Count(); ++i) {
        const QString& by = FFields[size_t(i)].SortBy;
        FSortIndex[size_t(i)] = by.isEmpty() ? i : IndexOf(by);
    }
}

int TFieldLayout::IndexOf(const QString& name) const
{
    // The exact name is tried first to spare the conversion. The index holds upper-case names, so
    // " class007 " is found on the second try. An unknown name gives -1, which callers must check
    // before indexing.
    auto it = FIndex.constFind(name);
    if (it == FIndex.constEnd())
        it = FIndex.constFind(name.trimmed().toUpper());
    return it == FIndex.constEnd() ? -1 : it.value();
}

QStringList TFieldLayout::Names() const
{
    QStringList names;
    for (const TFieldDef& f : FFields)
        names << f.Name;
    return names;
}

QString TBoClassInfo::SelectText(const QString& where, bool showDeleted) const
{
    QString text = SelectHead;
    // SelectHead ends inside an open parenthesis, so an empty where text needs a condition that is
    // true for each row.
    text += where.trimmed().isEmpty() ? QString("1=1") : where;
    // The newline ends a line comment at the end of the where text, which would otherwise swallow
    // the parenthesis. The parenthesis keeps an "or" together: "A = 1 or B = 2" becomes "(A = 1 or
    // B = 2) and STAT_007 = '1'", so the status test applies to both halves.
    text += "\n)";
    if (!showDeleted && !StatusField.isEmpty())
        text += " and " + StatusField + " = '1'";
    text += SelectTail;
    return text;
}

// ---- text helpers -----------------------------------------------------------

QString BoText::DisplayDateTime(const QString& s)
{
    // Fixed positions of "yyyy-MM-dd HH:mm[:ss]": rearranged without parsing.
    if (s.size() < 16 || s.at(4) != '-' || s.at(7) != '-')
        return s.isEmpty() ? s : DisplayDateTime(QDateTime::fromString(s, Qt::ISODate));
    // The text starts uninitialized, so all 16 positions must be assigned below. "2024-03-05
    // 14:07:59" becomes "05.03.2024 14:07"; the seconds are dropped.
    QString r(16, Qt::Uninitialized);
    QChar* o = r.data();
    const QChar* i = s.constData();
    o[0] = i[8]; o[1] = i[9]; o[2] = '.'; o[3] = i[5]; o[4] = i[6]; o[5] = '.';
    o[6] = i[0]; o[7] = i[1]; o[8] = i[2]; o[9] = i[3]; o[10] = ' ';
    o[11] = i[11]; o[12] = i[12]; o[13] = ':'; o[14] = i[14]; o[15] = i[15];
    return r;
}

QString BoText::DisplayDateTime(const QDateTime& value)
{
    // Database text that cannot be parsed arrives here as an invalid time and is shown as empty.
    return value.isValid() ? value.toString("dd.MM.yyyy HH:mm") : QString();
}

// ---- class descriptions -----------------------------------------------------

const TBoClassInfo& TboParamDefinition::Info()
{
    // Built on the first call and kept until the program ends, as objects and brokers hold
    // references to it. The other Info() functions work the same way.
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboParamDefinition";
        i.Table = "osys.KA007PAR";
        i.KeyField = "SIFRA007";
        i.StatusField = "STAT_007";
        // The audit columns are in the row itself, so Write() fills USER_IPL and DATUMIPL before
        // it binds the fields.
        i.Audit = TAuditKind::InRow;
        i.VersionField = "VER__007";
        // The order must match the select list in cSqlDefinitionHead, because rows are read by
        // position. DATUMIPL needs a separate sort field: as displayed, "06.01.2023" would come
        // after "05.03.2024", while the year-first text sorts by time.
        i.Layout = std::make_shared<TFieldLayout>(std::vector<TFieldDef>{
            F("SIFRA007", TFieldKind::Integer, false), F("CLASS007"), F("ATTR_007"), F("DEPEN007"), F("DESC_007"),
            F("DESCL007"), F("STAT_007"), F("APP__007"), F("USER_IPL"),
            F("DATUMIPL", TFieldKind::DateTime, true, "DATUMIPL_SORT"), L("UPDATEDBYUSER"), L("DATUMIPL_SORT"),
            L(cCountField, TFieldKind::Integer), L("VER__007", TFieldKind::Integer)});
        i.SelectHead = cSqlDefinitionHead;
        i.SelectTail = cSqlDefinitionTail;
        i.Create = Make<TboParamDefinition>;
        i.History.Recorded = true;
        // Write() sets both of these itself, so a difference in them says nothing about what was
        // edited.
        i.History.Ignored = QStringList{"USER_IPL", "DATUMIPL"};
        return i;
    }();
    return info;
}

const TBoClassInfo& TboParamValue::Info()
{
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboParamValue";
        i.Table = "osys.PR107PAR";
        i.KeyField = "SIFRA107";
        i.StatusField = "STAT_107";
        // The audit data is in PR107AUD, not in the row. The CA_ fields of the layout are
        // therefore list-only, and Write() sets them in memory after the commit.
        i.Audit = TAuditKind::ValueTable;
        i.VersionField = "VER__107";
        i.Layout = std::make_shared<TFieldLayout>(std::vector<TFieldDef>{
            F("SIFRA107", TFieldKind::Integer, false), F("SIFRA007", TFieldKind::Integer), F("CLASS007"),
            F("ATTR_007"), F("DEPEN107"), F("USERDEF1"), F("TIP__X31"), F("SIFRAX31"), F("WKSID107"),
            F("APP__007"), F("VAL1_107"), F("CONT_107"), F("STAT_107"), L("FORUSER"), L("KODASPWU"),
            L("NAZIVSPWU"), L("CA_USER_IPL"), L("UPDATEDBYUSER"),
            L("CA_DATUMIPL", TFieldKind::DateTime, "CA_DATUMIPL_SORT"), L("CA_DATUMIPL_SORT"),
            L("VER__107", TFieldKind::Integer)});
        i.SelectHead = cSqlValueHead;
        i.SelectTail = cSqlValueTail;
        i.Create = Make<TboParamValue>;
        i.History.Recorded = true;
        i.History.WholeText = "VREDNOST";
        i.History.WholeTextParts = QStringList{"VAL1_107", "CONT_107"};
        return i;
    }();
    return info;
}

const TBoClassInfo& TboCUser::Info()
{
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboCUser";
        i.Table = "osys.ISEC_USERS";
        i.KeyField = "USER__ID";
        // Write() refuses this class before any SQL. It has no status field either, so
        // SelectText() adds no status test and DeleteObject() throws.
        i.ReadOnly = true;
        i.Layout = std::make_shared<TFieldLayout>(std::vector<TFieldDef>{
            F("USER__ID", TFieldKind::Integer, false), F("USERNAME"), F("USERDEF1"), F("USERDEF2"), L("USERPSWD"),
            F("USERACCC"), F("USERENAB"), F("USERADMI"), F("USERLACC", TFieldKind::DateTime)});
        i.SelectHead = cSqlUserHead;
        i.SelectTail = cSqlPlainTail;
        i.Create = Make<TboCUser>;
        return i;
    }();
    return info;
}

const TBoClassInfo& TboWorkingUnit::Info()
{
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboWorkingUnit";
        i.Table = "osys.PR131SP0";
        i.KeyField = "SIFRA131";
        // The key is a text that the caller supplies. Write() demands it on insert, and Key()
        // answers -1 for such objects, so use KeyText() for them.
        i.KeyGenerated = false;
        i.StatusField = "STAT_131";
        i.Layout = std::make_shared<TFieldLayout>(
            std::vector<TFieldDef>{F("SIFRA131"), F("NAME_131"), F("SIFRA031"), F("STAT_131")});
        i.SelectHead = cSqlWorkingUnitHead;
        i.SelectTail = cSqlPlainTail;
        i.Create = Make<TboWorkingUnit>;
        return i;
    }();
    return info;
}

const TBoClassInfo& TboSoc::Info()
{
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboSoc";
        i.Table = "osys.KR101SOC";
        i.KeyField = "SIFRA101";
        i.KeyGenerated = false;
        i.StatusField = "STAT_101";
        i.Layout = std::make_shared<TFieldLayout>(
            std::vector<TFieldDef>{F("SIFRA101"), F("NAME_101"), F("TIP__101"), F("STAT_101")});
        i.SelectHead = cSqlSocHead;
        i.SelectTail = cSqlPlainTail;
        // The row decides the class: groups are TboPatientGroup.
        i.Create = [](TplDatabaseProvider* p, const QString* cells) -> TplPerObject* {
            // Cell 2 is TIP__101, the third field of the layout above; moving that field means
            // changing this index. Without cells, as for a new object, the result is a plain
            // TboSoc.
            if (cells && cells[2] == cKindGroup)
                return new TboPatientGroup(p);
            return new TboSoc(p);
        };
        return i;
    }();
    return info;
}

const TBoClassInfo& TboCAdditionalElement::Info()
{
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboCAdditionalElement";
        i.Table = "osys.KA008DOD";
        i.KeyField = "SIFRA008";
        i.StatusField = "STAT_008";
        i.Layout = std::make_shared<TFieldLayout>(std::vector<TFieldDef>{
            F("SIFRA008", TFieldKind::Integer, false), F("OPOM_008"), F("INTER008", TFieldKind::Integer),
            F("NAME_008"), F("STAT_008")});
        i.SelectHead = cSqlAdditionalHead;
        i.SelectTail = cSqlPlainTail;
        i.Create = Make<TboCAdditionalElement>;
        return i;
    }();
    return info;
}

// ---- TplPerObject -----------------------------------------------------------

TplPerObject::TplPerObject(const TBoClassInfo& info, TplDatabaseProvider* provider)
    : FInfo(info), FProvider(provider), FValues(size_t(info.Layout->Count())), FSaved(FValues.size())
{
    // A new row is active until deleted.
    if (!info.StatusField.isEmpty()) {
        // Set in both copies, so that a fresh object is not modified. StatusField must name a
        // field of the layout, as the index is used unchecked.
        const int s = info.Layout->IndexOf(info.StatusField);
        FValues[size_t(s)] = FSaved[size_t(s)] = "1";
    }
}

TplPerObject::~TplPerObject()
{
    // Lists drop their hold before an object can die, so none is left here.
}

TplDatabaseProvider& TplPerObject::Provider() const
{
    if (!FProvider)
        throw EDatabaseError(Tr("Objekt ni povezan z bazo."));
    return *FProvider;
}

QString TplPerObject::GetFieldText(const QString& name) const
{
    // Unknown names throw instead of giving an empty text, so a misspelled field cannot pass for
    // an empty one.
    const int i = FieldIndex(name);
    if (i < 0)
        throw EIError(Tr("Polja \"%1\" v objektu %2 ni.").arg(name, FInfo.ClassName));
    return FValues[size_t(i)];
}

void TplPerObject::SetFieldText(const QString& name, const QString& text)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EIError(Tr("Polja \"%1\" v objektu %2 ni.").arg(name, FInfo.ClassName));
    SetFieldText(i, text);
}

// The index must come from the layout; it is not checked. Setting the same text again announces
// nothing.
void TplPerObject::SetFieldText(int index, const QString& text)
{
    if (FValues[size_t(index)] == text)
        return;
    FValues[size_t(index)] = text;
    Changed();
}

// Writes both copies and announces nothing: meant for values that are to count as stored, such as
// the defaults of a new object.
void TplPerObject::SetLoadedField(int index, const QString& text)
{
    FValues[size_t(index)] = text;
    FSaved[size_t(index)] = text;
}

QString TplPerObject::KeyText() const
{
    // This is the current value, which is empty for a new object until its generated key is known.
    // Updates look for the row by the saved key instead.
    return FValues[size_t(FieldIndex(FInfo.KeyField))];
}

qint64 TplPerObject::Key() const
{
    // -1 stands for having no numeric key: the object is new, its class uses text keys, or the
    // text is not a number.
    if (FNew || !FInfo.KeyGenerated)
        return -1;
    bool ok = false;
    const qint64 k = KeyText().toLongLong(&ok);
    return ok ? k : -1;
}

bool TplPerObject::IsModified() const
{
    // Texts are compared, so typing a value and then restoring the old one leaves the object
    // unmodified. ExtraModified() lets a derived class report changes outside the fields.
    return FValues != FSaved || ExtraModified();
}

void TplPerObject::CancelData()
{
    // Must be taken before the copy, since afterwards both sides are equal.
    const bool changed = FValues != FSaved;
    FValues = FSaved;
    ExtraCancel();
    if (changed)
        Changed();
}

TplPerObject::TState TplPerObject::GetState() const
{
    TState state;
    state.Values = FValues;
    state.Saved = FSaved;
    // The new flags belong to the state, so restoring it can also turn an object that has since
    // been inserted back into a new one.
    state.New = FNew;
    state.UsedToBeNew = FUsedToBeNew;
    ExtraGetState(state);
    return state;
}

void TplPerObject::RestoreState(const TState& state)
{
    FValues = state.Values;
    FSaved = state.Saved;
    FNew = state.New;
    FUsedToBeNew = state.UsedToBeNew;
    ExtraRestoreState(state);
    Changed();
}

void TplObjectStates::Keep(TplPerObject* object)
{
    // The first state kept for an object wins; keeping it again after a write must not replace the
    // state from before that write.
    for (const auto& kept : FStates)
        if (kept.first == object)
            return;
    FStates.emplace_back(object, object->GetState());
}

void TplObjectStates::Restore()
{
    // Goes backwards through the order of keeping. The pointers are plain, so each kept object
    // must still exist here.
    for (auto it = FStates.rbegin(); it != FStates.rend(); ++it)
        it->first->RestoreState(it->second);
}

// Expects FieldCount() cells in layout order, with dates already in display form. Pending edits
// are overwritten, and the object counts as stored and unmodified afterwards.
void TplPerObject::LoadRow(const QString* cells)
{
    for (int i = 0; i < FieldCount(); ++i)
        FValues[size_t(i)] = cells[i];
    FSaved = FValues;
    FNew = false;
    ExtraLoaded();
    Changed();
}

void TplPerObject::Changed()
{
    // The data set exists only once GetDataSet() was called; it shows this one object, hence row
    // 0.
    if (FDataSet)
        FDataSet->RowChanged(0);
    // Runs over FLists itself, so a list must not attach or detach this object from within
    // ObjectChanged().
    for (TPlCustomBoList* list : FLists)
        list->ObjectChanged(this);
}

void TplPerObject::SaveData()
{
    // An insert is always carried out, even with untouched defaults; an update can end in Write()
    // without any SQL.
    Write(FNew ? TWrite::Insert : TWrite::Update);
}

void TplPerObject::DeleteObject()
{
    // Deleting means setting the status to "0" while the row stays, so a class without a status
    // field cannot delete.
    if (FInfo.StatusField.isEmpty())
        throw EIError(Tr("Zapisov objekta %1 ni mogoče brisati.").arg(FInfo.ClassName));
    const int s = FieldIndex(FInfo.StatusField);
    if (FNew) {
        // Never stored: nothing to write.
        SetFieldText(s, "0");
        // Keeps the status itself from counting as a pending change.
        FSaved[size_t(s)] = "0";
        return;
    }
    Write(TWrite::Delete);
}

// Adds one value under ":" and the field name, the placeholder that Write() puts into the SQL.
// Conversion errors are thrown here, inside the transaction of Write() and before the statement
// runs.
void TplPerObject::BindField(std::vector<std::pair<QString, QVariant>>& binds, int index) const
{
    const TFieldDef& f = Layout().At(index);
    const QString& text = FValues[size_t(index)];
    QVariant v;
    switch (f.Kind) {
    case TFieldKind::Text:
        v = text.isEmpty() ? NullText() : QVariant(text);
        break;
    case TFieldKind::Integer: {
        bool ok = false;
        // " 12 " is stored as 12, an empty text as null, and "12a" or a lone blank is refused.
        const qint64 n = text.trimmed().toLongLong(&ok);
        if (!text.isEmpty() && !ok)
            throw EValidationError(Tr("Polje %1 mora biti celo število.").arg(f.Name));
        v = text.isEmpty() ? NullInteger() : QVariant(n);
        break;
    }
    case TFieldKind::DateTime: {
        // The display text ends at the minute, so the audit time is taken from FWriteTime, which
        // still has its seconds.
        const bool audit = FInfo.Audit == TAuditKind::InRow && f.Name == "DATUMIPL";
        const QDateTime when = audit ? FWriteTime : QDateTime::fromString(text, "dd.MM.yyyy HH:mm");
        v = Provider().Dialect().DateTimeToDb(when);
        break;
    }
    }
    binds.emplace_back(":" + f.Name, v);
}

void TplPerObject::Write(TWrite kind)
{
    if (FInfo.ReadOnly)
        throw EIError(Tr("Zapisov objekta %1 program ne spreminja.").arg(FInfo.ClassName));
    // An update that changes no column is no write: no version, no audit, no history.
    if (kind == TWrite::Update && !IsModified())
        return;
    TplDatabaseProvider& p = Provider();
    const TFieldLayout& layout = Layout();
    const int keyIndex = layout.IndexOf(FInfo.KeyField);
    // Taken before the audit fields, the status and the key are changed below, so that the catch
    // block can undo them all.
    const std::vector<QString> before = FValues;
    FWriteTime = QDateTime::currentDateTime();
    // Drops the milliseconds, so the time that is bound equals the one written into the texts,
    // which end at the second.
    FWriteTime.setTime(QTime(FWriteTime.time().hour(), FWriteTime.time().minute(), FWriteTime.time().second()));
    const QString who = AuditUser();
    // Must precede the binding, since BindField() reads USER_IPL from the values.
    if (FInfo.Audit == TAuditKind::InRow) {
        FValues[size_t(layout.IndexOf("USER_IPL"))] = who;
        FValues[size_t(layout.IndexOf("DATUMIPL"))] = BoText::DisplayDateTime(FWriteTime);
        FValues[size_t(layout.IndexOf("DATUMIPL_SORT"))] = FWriteTime.toString("yyyy-MM-dd HH:mm:ss");
    }
    if (kind == TWrite::Delete)
        FValues[size_t(layout.IndexOf(FInfo.StatusField))] = "0";

    qint64 key = -1;
    try {
        // The row, its history, the extra writes of AfterWrite() and the audit row share this
        // transaction, which is committed only after the last of them.
        TplTransaction t(p);
        std::vector<std::pair<QString, QVariant>> binds;
        if (kind == TWrite::Insert) {
            QStringList cols, params;
            if (!FInfo.KeyGenerated) {
                // No one else supplies this key, so an insert without it is refused before any SQL
                // runs.
                if (FValues[size_t(keyIndex)].isEmpty())
                    throw EValidationError(Tr("Polje %1 ne sme biti prazno.").arg(FInfo.KeyField));
                cols << FInfo.KeyField;
                params << ":" + FInfo.KeyField;
                BindField(binds, keyIndex);
            }
            // The key is skipped because it was added above or is generated by the database.
            for (int i = 0; i < layout.Count(); ++i)
                if (layout.At(i).Persisted && i != keyIndex) {
                    cols << layout.Name(i);
                    params << ":" + layout.Name(i);
                    BindField(binds, i);
                }
            const QString sql = "insert into " + FInfo.Table + " (" + cols.join(", ") + ")\nvalues (" +
                                params.join(", ") + ")";
            if (FInfo.KeyGenerated) {
                key = p.InsertReturningKey(sql + " returning " + FInfo.KeyField, binds);
                // Stored at once, so that the history and AfterWrite() already see the object with
                // its key.
                FValues[size_t(keyIndex)] = QString::number(key);
            } else {
                p.Execute(sql, binds);
            }
        } else {
            QStringList sets;
            for (int i = 0; i < layout.Count(); ++i)
                if (layout.At(i).Persisted && i != keyIndex) {
                    // A delete sets the status and, where the class has them, the two audit
                    // columns. An edited DESC_007 is thus not stored along with it.
                    if (kind == TWrite::Delete && layout.Name(i) != FInfo.StatusField && layout.Name(i) != "USER_IPL" &&
                        layout.Name(i) != "DATUMIPL")
                        continue;
                    sets << layout.Name(i) + " = :" + layout.Name(i);
                    BindField(binds, i);
                }
            // The database does the counting, from the value in the row and not from the text in
            // memory.
            if (!FInfo.VersionField.isEmpty())
                sets << FInfo.VersionField + " = " + FInfo.VersionField + " + 1";
            // The row is looked up under the key it was stored with. The key column is not among
            // the assignments, so an update never changes it.
            const QString savedKey = FSaved[size_t(keyIndex)];
            const int rows = p.Execute("update " + FInfo.Table + " set " + sets.join(", ") + "\nwhere " +
                                           WriteCondition(binds), binds);
            if (rows == 0)
                RaiseRowNotWritten(p, savedKey);
            key = FInfo.KeyGenerated ? savedKey.toLongLong() : -1;
        }
        // Must come before FSaved is updated below: at this point the object still has both the
        // old and the new values.
        ChangeHistory::Record(p, *this, kind, who, FWriteTime);
        // A delete writes the status alone: a pending text edit stays unsaved.
        if (kind != TWrite::Delete)
            AfterWrite(p, key, kind == TWrite::Insert);
        // A generated key is needed here, as the audit row is found by number; for a text key the
        // variable stays -1.
        if (FInfo.Audit == TAuditKind::ValueTable) {
            p.Execute(cSqlDeleteAudit, {{":K", key}});
            p.Execute(cSqlInsertAudit, {{":K", key}, {":U", who.isEmpty() ? NullText() : QVariant(who)},
                                        {":W", p.Dialect().DateTimeToDb(FWriteTime)}});
        }
        t.Commit();
    } catch (...) {
        // A failed write leaves the object as it was.
        FValues = before;
        // Within this method FSaved and FNew change only after the commit, so the values are all
        // that has to be put back.
        throw;
    }
    if (!FInfo.VersionField.isEmpty()) {
        // The column's default on insert, one more than the checked one on update.
        const int v = layout.IndexOf(FInfo.VersionField);
        // A saved version of 4 becomes 5, matching the + 1 in the SQL, without reading the row
        // again.
        FValues[size_t(v)] = kind == TWrite::Insert ? QStringLiteral("0") : QString::number(FSaved[size_t(v)].toLongLong() + 1);
    }
    if (FInfo.Audit == TAuditKind::ValueTable) {
        FValues[size_t(layout.IndexOf("CA_USER_IPL"))] = who;
        FValues[size_t(layout.IndexOf("CA_DATUMIPL"))] = BoText::DisplayDateTime(FWriteTime);
        FValues[size_t(layout.IndexOf("CA_DATUMIPL_SORT"))] = FWriteTime.toString("yyyy-MM-dd HH:mm:ss");
    }
    // List-only fields are taken over as well, so the new version and audit texts do not count as
    // edits. An unsaved DESC_007 still differs from its saved text, and the object stays modified.
    if (kind == TWrite::Delete) {
        // Only the status and the audit columns were written; other edits stay pending.
        for (int i = 0; i < layout.Count(); ++i)
            if (!layout.At(i).Persisted || i == keyIndex || layout.Name(i) == FInfo.StatusField ||
                layout.Name(i) == "USER_IPL" || layout.Name(i) == "DATUMIPL" || layout.Name(i) == "DATUMIPL_SORT")
                FSaved[size_t(i)] = FValues[size_t(i)];
    } else {
        // Read before FNew is cleared. It is true after an insert and false again after the next
        // stored update.
        FUsedToBeNew = FNew;
        FNew = false;
        FSaved = FValues;
        ExtraSaved();
    }
    // Comes last, so that lists and the data set see the final values and flags.
    Changed();
}

// Returns the row as display texts in layout order, in the form LoadRow() expects. An empty vector
// means that no row has this key; deleted rows are found too.
std::vector<QString> TplPerObject::ReadStoredRow(TplDatabaseProvider& p, const QString& keyText) const
{
    const int n = FieldCount();
    std::vector<QString> row;
    const QVariant key = FInfo.KeyGenerated ? QVariant(keyText.toLongLong()) : QVariant(keyText);
    p.Execute(FInfo.SelectText(FInfo.KeyField + " = :KEY_", true), {{":KEY_", key}}, [&](const QSqlQuery& q) {
        row.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            row[size_t(i)] = v.isNull() ? QString()
                             : Layout().At(i).Kind == TFieldKind::DateTime ? BoText::DisplayDateTime(v.toString())
                                                                            : v.toString();
        }
    });
    return row;
}

// Fetches what Write() does not work out itself, such as UPDATEDBYUSER or the count of equal
// definitions. Edits still pending are lost, because LoadRow() replaces all fields. A new object
// has no row to read and is left alone.
void TplPerObject::RefreshAfterSave()
{
    if (FNew)
        return;
    const QString keyText = FSaved[size_t(FieldIndex(FInfo.KeyField))];
    std::vector<QString> row = ReadStoredRow(Provider(), keyText);
    if (row.empty())
        throw EDatabaseError(Tr("Zapisa %1 = %2 v bazi ni več.").arg(FInfo.KeyField, keyText));
    LoadRow(row.data());
}

TplDataSet* TplPerObject::GetDataSet()
{
    // Created on first use and owned by the object, so the pointer is valid only as long as the
    // object lives.
    if (!FDataSet)
        FDataSet = std::make_unique<TplDataSet>(this);
    return FDataSet.get();
}

void TplPerObject::AddHolder(TOwner owner)
{
    FHolders.Add(owner);
}

// May delete the object, so it must have been created with new, and the caller must not touch it
// afterwards unless it has another hold.
void TplPerObject::ReleaseBy(TOwner owner)
{
    if (FHolders.Release(owner))
        delete this;
}

bool TplPerObject::IsHeldBy(TOwner owner) const
{
    return FHolders.Has(owner);
}

void TplPerObject::AttachList(TPlCustomBoList* list)
{
    // The list is entered twice: in FLists to be told of changes, and as a holder to keep the
    // object alive.
    FLists.push_back(list);
    AddHolder(list);
}

void TplPerObject::DetachList(TPlCustomBoList* list)
{
    // The entry in FLists goes first, because ReleaseBy() may delete this object; nothing may
    // follow that call.
    const auto it = std::find(FLists.begin(), FLists.end(), list);
    if (it != FLists.end())
        FLists.erase(it);
    ReleaseBy(list);
}
