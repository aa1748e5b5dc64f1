// The change history: which columns a write records, the JSON text, and the
// rows the write path leaves (each kind, long texts, rolled-back writes,
// unchanged saves, secret columns), on both engines.
#include "Brokers.h"
#include "ChangeHistory.h"
#include "DomainFixture.h"
#include "IErrors.h"

#include <QHash>
#include <gtest/gtest.h>
#include <functional>

// Printed where gtest and the messages find it: in the type's namespace.
namespace ChangeHistory {
// A text is cut to 40 characters but its full length follows in the brackets. Two texts of 100000
// characters that differ at the end therefore print alike in a failed check, and the lengths still
// show whether one of them was cut short.
static std::ostream& operator<<(std::ostream& os, const TColumnChange& c)
{
    return os << c.Column.toStdString() << ": \"" << c.Old.left(40).toStdString() << "\" -> \""
              << c.New.left(40).toStdString() << "\"" << " (" << c.Old.size() << ", " << c.New.size() << ")";
}
// gtest looks for PrintTo by argument type when it prints the elements of a TChanges, so a failed
// EXPECT_EQ shows columns and texts instead of raw bytes. Nothing calls it by name here, hence the
// maybe_unused.
[[maybe_unused]] static void PrintTo(const TColumnChange& c, std::ostream* os) { *os << c; }
} // namespace ChangeHistory

namespace {

using ChangeHistory::TColumnChange;
using TChanges = std::vector<TColumnChange>;

// A row of a class in layout order from the texts named.
std::vector<QString> Row(const TBoClassInfo& info, const QHash<QString, QString>& texts)
{
    // Cells not named in the texts stay empty strings, so a case lists just the columns it is
    // about and the rest compare as equal.
    std::vector<QString> row(size_t(info.Layout->Count()));
    // Each key must be a column of the layout, because its index is used as it comes. The order of
    // the hash does not matter, since each text goes to its own cell.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        row[size_t(info.Layout->IndexOf(it.key()))] = it.value();
    return row;
}

// A class of a test table with a password hash beside an ordinary column.
const TBoClassInfo& SecretInfo()
{
    // Built once on the first call and kept for the whole run. The cases below and the row of
    // SecretColumnsNeverReachTheHistory take the description by reference, so it has to outlive
    // them.
    static const TBoClassInfo info = [] {
        TBoClassInfo i;
        i.ClassName = "TboTestSecret";
        i.Table = "osys.QOR_TEST_SECRET";
        i.KeyField = "SIFRA_TS";
        i.StatusField = "STAT__TS";
        // USERPSWD is nullable text just like NAME__TS and differs from it by name alone. A
        // history that holds NAME__TS but not USERPSWD therefore shows the name rule at work and
        // not a difference in column kind.
        i.Layout = std::make_shared<TFieldLayout>(std::vector<TFieldDef>{
            {"SIFRA_TS", TFieldKind::Integer, false, ""}, {"NAME__TS", TFieldKind::Text, true, ""},
            {"USERPSWD", TFieldKind::Text, true, ""}, {"STAT__TS", TFieldKind::Text, true, ""}});
        // With recording on, a missing USERPSWD can't be explained by a class that keeps no
        // history.
        i.History.Recorded = true;
        return i;
    }();
    return info;
}

// Runs ChangedColumns on bare rows, without a database. The result is compared as a vector, so the
// order of the columns counts as well as their texts.
TEST(ChangeHistoryRules, ChangedColumnsOfEachKind)
{
    const TBoClassInfo& def = TboParamDefinition::Info();
    const TBoClassInfo& val = TboParamValue::Info();
    // The saved texts are the row as last read, the written ones the row about to be stored. In
    // UpdateGivesOnlyTheDifferingColumns CLASS007 is equal and drops out, DESC_007 goes from
    // "prej" to "potem", APP__007 is kept although its new text is empty, and
    // COUNTDISTINCTSIFRA007 drops out although it went from 1 to 2, because it is a count for
    // lists and not a stored edit.
    struct TCase {
        const char* name;
        const TBoClassInfo& info;
        TChangeKind kind;
        QHash<QString, QString> saved, written;
        TChanges expected;
    } cases[] = {
        {"InsertGivesTheFilledColumnsButKeyAuditAndListOnly", def, TChangeKind::Insert, {},
         {{"SIFRA007", "5"}, {"CLASS007", "NUV.A"}, {"ATTR_007", "X"}, {"STAT_007", "1"}, {"USER_IPL", "ADMIN"},
          {"DATUMIPL", "01.02.2026 10:00"}, {"UPDATEDBYUSER", "Ana"}},
         {{"CLASS007", "", "NUV.A"}, {"ATTR_007", "", "X"}, {"STAT_007", "", "1"}}},
        {"InsertOverAStaleSavedRowStillStartsFromNothing", def, TChangeKind::Insert, {{"DESC_007", "staro"}},
         {{"DESC_007", "novo"}}, {{"DESC_007", "", "novo"}}},
        {"UpdateGivesOnlyTheDifferingColumns", def, TChangeKind::Update,
         {{"CLASS007", "NUV.A"}, {"DESC_007", "prej"}, {"APP__007", "NUV"}, {"COUNTDISTINCTSIFRA007", "1"}},
         {{"CLASS007", "NUV.A"}, {"DESC_007", "potem"}, {"APP__007", ""}, {"COUNTDISTINCTSIFRA007", "2"}},
         {{"DESC_007", "prej", "potem"}, {"APP__007", "NUV", ""}}},
        {"UpdateOfTheAuditColumnsAloneIsNoChange", def, TChangeKind::Update,
         {{"DESC_007", "opis"}, {"USER_IPL", "MKOS"}, {"DATUMIPL", "01.01.2026 08:00"}},
         {{"DESC_007", "opis"}, {"USER_IPL", "ADMIN"}, {"DATUMIPL", "02.01.2026 09:00"}}, {}},
        {"DeleteGivesTheStatusNotAPendingEdit", def, TChangeKind::Delete,
         {{"STAT_007", "1"}, {"DESC_007", "shranjeno"}}, {{"STAT_007", "0"}, {"DESC_007", "neshranjeno"}},
         {{"STAT_007", "1", "0"}}},
        {"DeleteOfADeletedRowIsNoChange", def, TChangeKind::Delete, {{"STAT_007", "0"}}, {{"STAT_007", "0"}}, {}},
        {"ValueTextPartsAreLeftToTheWholeText", val, TChangeKind::Update,
         {{"VAL1_107", "a"}, {"CONT_107", ""}, {"WKSID107", "P1"}, {"CA_USER_IPL", "X"}},
         {{"VAL1_107", "b"}, {"CONT_107", "D"}, {"WKSID107", "P2"}, {"CA_USER_IPL", "Y"}},
         {{"WKSID107", "P1", "P2"}}},
        {"SecretColumnsAreNeverRecorded", SecretInfo(), TChangeKind::Update,
         {{"NAME__TS", "a"}, {"USERPSWD", "$argon2id$1"}}, {{"NAME__TS", "b"}, {"USERPSWD", "$argon2id$2"}},
         {{"NAME__TS", "a", "b"}}},
    };
    // Row builds both sides from the same layout, so the same position means the same column in
    // the saved and the written row. The case name is printed because the loop goes on after a
    // mismatch.
    for (const TCase& c : cases)
        EXPECT_EQ(ChangeHistory::ChangedColumns(c.info, c.kind, Row(c.info, c.saved), Row(c.info, c.written)),
                  c.expected)
            << c.name;
}

// The rule goes by the column name alone, without a class or a layout, so a new column falls under
// it by how it is called.
TEST(ChangeHistoryRules, SecretColumnNames)
{
    // The lower case "password" shows that case does not matter. USERNAME and USERDEF1 begin like
    // USERPSWD and are still ordinary, so a rule that matched the common beginning would lose
    // harmless columns from the history.
    const std::pair<const char*, bool> cases[] = {
        {"USERPSWD", true}, {"password", true}, {"PWD_HASH", true}, {"GESLO", true}, {"API_SECRET", true},
        {"USERNAME", false}, {"DESC_007", false}, {"SIFRA007", false}, {"VAL1_107", false}, {"USERDEF1", false},
    };
    for (const auto& [name, secret] : cases)
        EXPECT_EQ(ChangeHistory::IsSecretColumn(name), secret) << name;
    // No column of the recorded classes looks like a secret: none is lost.
    for (const TBoClassInfo* info : {&TboParamDefinition::Info(), &TboParamValue::Info()})
        for (const QString& name : info->Layout->Names())
            EXPECT_FALSE(ChangeHistory::IsSecretColumn(name)) << name.toStdString();
}

// Checks the way there and back, not the exact JSON: the format may change as long as FromJson
// still gives what ToJson was handed, in the same order.
TEST(ChangeHistoryRules, JsonTextRoundTrips)
{
    // Four bytes of UTF-8 form one character that does not fit into 16 bits, so QString keeps it
    // as two code units. Two of them in a row would show a writer that splits or swaps the halves.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The texts are those that JSON has to escape or that break naive length handling. In
    // HundredThousand the old text has 100000 characters but 200000 bytes in UTF-8, and a short
    // second change follows it, so a cut at a byte count would lose the end of the list.
    const struct {
        const char* name;
        TChanges changes;
    } cases[] = {
        {"Nothing", {}},
        {"EmptyTexts", {{"DESC_007", "", ""}}},
        {"QuotesAndBackslashes", {{"DESC_007", "\"a\" \\ 'b'", "{\"x\": [1]}"}}},
        {"LinesAndTabs", {{"VREDNOST", "a\nb\r\nc\td", "\n"}}},
        {"SlovenianAndSurrogates", {{"DESC_007", QString::fromUtf8("Čas žge šivanko"), smile + smile}}},
        {"ControlCharacters", {{"DESC_007", QString(QChar(1)) + QChar(31), QString(QChar(0x2028))}}},
        {"HundredThousand", {{"VREDNOST", QString(100000, QChar(0x017E)), QString(100001, 'x')}, {"A", "1", "2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeHistory::FromJson(ChangeHistory::ToJson(c.changes)), c.changes) << c.name;
    // A stored text that is not JSON gives an empty list and no exception, so one unreadable row
    // does not stop the reading of a history.
    EXPECT_TRUE(ChangeHistory::FromJson("ni json").empty());
    // An entry needs three parts: column, old and new text. This one has two and is left out
    // instead of being filled up with an empty new text.
    EXPECT_TRUE(ChangeHistory::FromJson("[[\"A\", \"1\"]]").empty());
    // KindOfCode has to undo KindCode for each kind, since the kind of a stored row is known from
    // its code alone.
    for (TChangeKind kind : {TChangeKind::Insert, TChangeKind::Update, TChangeKind::Delete})
        EXPECT_EQ(ChangeHistory::KindOfCode(ChangeHistory::KindCode(kind)), kind);
}

// Runs the real write path on each engine and then reads what it left in osys.QOR_HISTORY. The
// helpers read rows back as fresh objects and make chosen statements fail through triggers, so the
// production code needs no hooks for the tests.
class ChangeHistoryRecords : public TDomainTest {
protected:
    std::vector<ChangeHistory::TEntry> History(const QString& table, const QString& key)
    {
        // The newest entry comes first, so the tests take front() or index 0 for the write just
        // made.
        return ChangeHistory::Read(P(), table, key);
    }
    // Counts the whole table and not one row's history, so a record written under a wrong table or
    // key is noticed too. Rows made with AddDefinition and AddValue leave no record, which is why
    // RolledBackWritesLeaveNoRow can expect 0.
    int HistoryRows() { return Scalar("select count(*) from osys.QOR_HISTORY").toInt(); }

    TboParamValue* StoredValue(const QString& key)
    {
        // The broker ends with this function while the object lives on, held by Window(). The
        // caller has to give it up with ReleaseBy(Window()).
        TbpParamValue values(P());
        return static_cast<TboParamValue*>(values.GetByCode(Window(), key));
    }
    TplPerObject* StoredDefinition(qint64 key)
    {
        TbpParamDefinition definitions(P());
        return definitions.GetByCode(Window(), QString::number(key));
    }

    // Makes one statement of the write path fail in the database, as a broken
    // connection or a constraint would.
    void BreakInserts(const char* table)
    {
        // In SQLite the trigger belongs to the attached database osys, so the prefix stands at the
        // trigger's name and the table is named without one. raise(abort) undoes the failing
        // statement but leaves the transaction open, so the rollback is left to the write path.
        if (GetParam() == TDbEngine::SQLite) {
            P().Execute(QString("create trigger osys.TR_PREIZKUS before insert on %1\n"
                                "begin select raise(abort, 'preizkus napake'); end").arg(table));
        } else {
            // PostgreSQL triggers call a function. Mend drops the triggers but keeps this
            // function, hence "or replace" for the next case. The body is a quoted string, so the
            // quotes inside it are doubled.
            P().Execute("create or replace function osys.PREIZKUS_NAPAKE() returns trigger language plpgsql as\n"
                        "'begin raise exception ''preizkus napake''; end'");
            P().Execute(QString("create trigger TR_PREIZKUS before insert on osys.%1 for each row\n"
                                "execute function osys.PREIZKUS_NAPAKE()").arg(table));
        }
    }
    // Called after each case, also after one that broke nothing, so each drop needs "if exists".
    void Mend()
    {
        if (GetParam() == TDbEngine::SQLite) {
            P().Execute("drop trigger if exists osys.TR_PREIZKUS");
            return;
        }
        // A PostgreSQL trigger name belongs to its table, so the drop has to name the table. These
        // three are the tables the cases break; a case that breaks another one must add it here,
        // or its trigger stays on for the cases after it.
        for (const char* table : {"PR107AUD", "PR107PAR", "PR107TXT"})
            P().Execute(QString("drop trigger if exists TR_PREIZKUS on osys.%1").arg(table));
    }
    // Fails updates of the one value row with this key. Inserts and other rows still work, so a
    // definition can be saved before its value fails in the same transaction.
    void BreakValueUpdates(qint64 key)
    {
        if (GetParam() == TDbEngine::SQLite) {
            P().Execute(QString("create trigger osys.TR_PREIZKUS before update on PR107PAR\n"
                                "when new.SIFRA107 = %1 begin select raise(abort, 'preizkus napake'); end").arg(key));
        } else {
            P().Execute("create or replace function osys.PREIZKUS_NAPAKE() returns trigger language plpgsql as\n"
                        "'begin raise exception ''preizkus napake''; end'");
            P().Execute(QString("create trigger TR_PREIZKUS before update on osys.PR107PAR for each row\n"
                                "when (new.SIFRA107 = %1) execute function osys.PREIZKUS_NAPAKE()").arg(key));
        }
    }
};

// Each kind of write of a definition and of a value leaves one row with
// the columns it changed, who and when.
TEST_P(ChangeHistoryRecords, EachKindOfWriteIsRecordedWithItsColumns)
{
    // These rows are the starting point of the cases below, which run in order on them: the update
    // of the value expects "a" and "P1", and both deletes expect a status that is still 1.
    const qint64 def = AddDefinition("NUV.A", "Y", "1111", "prej");
    const QString defKey = QString::number(def);
    TValue stored;
    stored.Mask = "0010";
    stored.Station = "P1";
    stored.Text = "a";
    const QString valKey = QString::number(AddValue(def, "NUV.A", "Y", stored));
    const QString definitions = TboParamDefinition::Info().Table, values = TboParamValue::Info().Table;

    // Each write returns the table and key under which its record is looked up, because the new
    // rows get their keys during the case. The lambdas capture by reference, so they must run
    // while the locals of this test exist, as they do in the loop below.
    struct TCase {
        const char* name;
        std::function<std::pair<QString, QString>()> write;  // table and key of the written row
        TChangeKind kind;
        TChanges changes;
    } cases[] = {
        {"NewDefinition",
         [&] {
             TbpParamDefinition broker(P());
             TplPerObject* d = broker.NewObject(Window());
             d->SetFieldText("CLASS007", "NUV.B");
             d->SetFieldText("ATTR_007", "X");
             d->SetFieldText("DEPEN007", "1000");
             d->SetFieldText("DESC_007", QString::fromUtf8("Število"));
             d->SaveData();
             // The key is read after the save and before the release: once Window() lets go, the
             // object must not be used any more.
             const QString key = d->KeyText();
             d->ReleaseBy(Window());
             return std::pair(definitions, key);
         },
         TChangeKind::Insert,
         {{"CLASS007", "", "NUV.B"}, {"ATTR_007", "", "X"}, {"DEPEN007", "", "1000"},
          {"DESC_007", "", QString::fromUtf8("Število")}, {"STAT_007", "", "1"}}},
        {"DefinitionUpdate",
         [&] {
             TplPerObject* d = StoredDefinition(def);
             d->SetFieldText("DESC_007", "potem");
             d->SetFieldText("APP__007", "NUV");
             d->SaveData();
             d->ReleaseBy(Window());
             return std::pair(definitions, defKey);
         },
         TChangeKind::Update, {{"DESC_007", "prej", "potem"}, {"APP__007", "", "NUV"}}},
        {"NewValue",
         [&] {
             TplPerObject* d = StoredDefinition(def);
             TbpParamValue broker(P());
             // The new value takes SIFRA007, CLASS007 and ATTR_007 from the definition. The case
             // never sets them, yet they are among the expected changes, as is the status 1.
             TboParamValue* v = broker.NewObject(Window(), *d);
             v->SetFieldText("DEPEN107", "1000");
             v->SetFieldText("USERDEF1", "JNO");
             v->SetParamValue("3");
             v->SaveData();
             const QString key = v->KeyText();
             v->ReleaseBy(Window());
             d->ReleaseBy(Window());
             return std::pair(values, key);
         },
         TChangeKind::Insert,
         {{"SIFRA007", "", defKey}, {"CLASS007", "", "NUV.A"}, {"ATTR_007", "", "Y"}, {"DEPEN107", "", "1000"},
          {"USERDEF1", "", "JNO"}, {"STAT_107", "", "1"}, {"VREDNOST", "", "3"}}},
        {"ValueUpdate",
         [&] {
             TboParamValue* v = StoredValue(valKey);
             v->SetFieldText("WKSID107", "P2");
             // The edit is recorded as VREDNOST, the whole text, after the ordinary columns.
             // VAL1_107, where the start of the text is stored, does not appear on its own.
             v->SetParamValue("b");
             v->SaveData();
             v->ReleaseBy(Window());
             return std::pair(values, valKey);
         },
         TChangeKind::Update, {{"WKSID107", "P1", "P2"}, {"VREDNOST", "a", "b"}}},
        {"ValueDeleteWithAPendingText",
         [&] {
             TboParamValue* v = StoredValue(valKey);
             // The text is set but never saved. The delete writes just the status, so the record
             // must not claim a text that did not reach the row.
             v->SetParamValue("neshranjeno");
             v->DeleteObject();
             v->ReleaseBy(Window());
             return std::pair(values, valKey);
         },
         TChangeKind::Delete, {{"STAT_107", "1", "0"}}},
        {"DefinitionDelete",
         [&] {
             TplPerObject* d = StoredDefinition(def);
             d->DeleteObject();
             d->ReleaseBy(Window());
             return std::pair(definitions, defKey);
         },
         TChangeKind::Delete, {{"STAT_007", "1", "0"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as before + 1, so a write that left two records, for example one for the row
        // and one for its text, fails as well as one that left none.
        const int before = HistoryRows();
        // Recorded times are whole seconds. A write at 10:00:05.700 is stored as 10:00:05.000,
        // which would lie before a start taken at 10:00:05.600; one second less gives 10:00:04.600
        // and the check holds.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        const auto [table, key] = c.write();
        EXPECT_EQ(HistoryRows(), before + 1);
        const auto entries = History(table, key);
        // Has to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(entries.empty());
        const ChangeHistory::TEntry& newest = entries.front();
        EXPECT_EQ(newest.Kind, c.kind);
        EXPECT_EQ(newest.Changes, c.changes);
        EXPECT_EQ(newest.Who, "ADMIN");
        EXPECT_GE(newest.When, start);
        EXPECT_LE(newest.When, QDateTime::currentDateTime());
        // Pins the whole seconds that the allowance at the start relies on.
        EXPECT_EQ(newest.When.time().msec(), 0);
    }
}

// The whole value text is one column, whatever its length, and it is read back whole.
TEST_P(ChangeHistoryRecords, LongValueTextsAreRecordedWhole)
{
    // Fills VAL1_107 to its last character, so one more character already goes to PR107TXT.
    const QString atLimit(Schema::cVal1Width, 'a');
    // The pairs cross the column's width in both directions. In the first one VAL1_107 is the same
    // before and after and just the last character differs, "b" against "c", so a comparison of
    // the column alone would see no change.
    const struct {
        const char* name;
        QString first, second;
    } cases[] = {
        {"OverTheColumnDifferingOnlyInTheRest", atLimit + "b", atLimit + "c"},
        {"HundredThousandToOverTheColumn", QString(100001, QChar(0x017E)), atLimit + "konec"},
        {"ShortToHundredThousand", "kratko", QString(100000, 'x') + "\n" + QString::fromUtf8("Čas")},
        {"HundredThousandToShort", QString(100000, 'y'), "kratko"},
    };
    const qint64 def = AddDefinition("NUV.A", "DOLG");
    TplPerObject* d = StoredDefinition(def);
    TbpParamValue broker(P());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case creates its own value, so the history counts start at zero for its key: one
        // entry after the insert, two after the update, three after the edit back.
        TboParamValue* v = broker.NewObject(Window(), *d);
        v->SetParamValue(c.first);
        v->SaveData();
        const QString key = v->KeyText();
        v->ReleaseBy(Window());
        // A fresh object that never read its text: the old text is read from the database.
        TboParamValue* back = StoredValue(key);
        back->SetParamValue(c.second);
        back->SaveData();
        back->ReleaseBy(Window());

        const auto entries = History(TboParamValue::Info().Table, key);
        // One insert and one update, newest first. A long text is stored in two tables but still
        // makes a single record for each save.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Kind, TChangeKind::Update);
        ASSERT_EQ(entries[0].Changes.size(), 1u);
        EXPECT_EQ(entries[0].Changes[0].Column, "VREDNOST");
        // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both texts of up to
        // 100001 characters. The streamed change shows their beginnings and lengths instead.
        EXPECT_TRUE(entries[0].Changes[0].Old == c.first) << entries[0].Changes[0];
        EXPECT_TRUE(entries[0].Changes[0].New == c.second) << entries[0].Changes[0];
        EXPECT_EQ(entries[1].Kind, TChangeKind::Insert);
        // The whole text stands last in the list of changes, after the ordinary columns.
        EXPECT_TRUE(entries[1].Changes.back().New == c.first) << entries[1].Changes.back();
        for (const TColumnChange& change : entries[1].Changes)
            EXPECT_TRUE(change.Column != "VAL1_107" && change.Column != "CONT_107") << change;

        // An object that read its text before the edit (as the editor does)
        // records that text as the old one without reading it again.
        TboParamValue* edited = StoredValue(key);
        // This call reads the stored text into the object. It has to come before the monitor's
        // count below, or its select would be counted as one made by the save.
        ASSERT_TRUE(edited->GetParamValue() == c.second);
        edited->SetParamValue(c.first);
        const quint64 before = P().Monitor().TotalCount();
        edited->SaveData();
        int textReads = 0;
        const auto& records = P().Monitor().Records();
        // Starts at the first statement of the save, counted back from the end of the list,
        // because the total count and the number of kept records may differ. With 500 records kept
        // and a total that went from 1200 to 1207, i starts at 493.
        for (size_t i = records.size() - size_t(P().Monitor().TotalCount() - before); i < records.size(); ++i)
            if (records[i].Sql.contains("PR107TXT") && records[i].Sql.trimmed().startsWith("select", Qt::CaseInsensitive))
                ++textReads;
        EXPECT_EQ(textReads, 0);
        edited->ReleaseBy(Window());
        const auto again = History(TboParamValue::Info().Table, key);
        ASSERT_EQ(again.size(), 3u);
        ASSERT_EQ(again[0].Changes.size(), 1u);
        // The same two texts with their sides swapped: what was the new text of the last record is
        // the old one now.
        EXPECT_TRUE(again[0].Changes[0].Old == c.second) << again[0].Changes[0];
        EXPECT_TRUE(again[0].Changes[0].New == c.first) << again[0].Changes[0];
    }
    d->ReleaseBy(Window());
}

// A write that is rolled back leaves no history row, however it failed.
TEST_P(ChangeHistoryRecords, RolledBackWritesLeaveNoRow)
{
    const qint64 def = AddDefinition("NUV.A", "Y", "1111", "prej");
    TValue stored;
    stored.Text = "a";
    const qint64 val = AddValue(def, "NUV.A", "Y", stored);
    // breakIt prepares the database before the objects are read, and write makes the attempt and
    // checks how it fails. What must hold afterwards is the same for each case and stands in the
    // loop.
    struct TCase {
        const char* name;
        std::function<void()> breakIt;
        std::function<void(TplPerObject& definition, TboParamValue& value)> write;
    } cases[] = {
        {"OuterTransactionLeftWithoutCommit", [] {},
         [&](TplPerObject& d, TboParamValue& v) {
             // Never committed, so its destructor rolls back at the end of the lambda, after both
             // saves succeeded.
             TplTransaction outer(P());
             d.SaveData();
             v.SaveData();
             // One record for the definition and one for the value. Without this check the zero
             // after the rollback would also pass if nothing had been recorded at all.
             EXPECT_EQ(HistoryRows(), 2) << "recorded inside the transaction";
         }},
        {"AuditWriteAfterTheRecordFails", [&] { BreakInserts("PR107AUD"); },
         [&](TplPerObject&, TboParamValue& v) { EXPECT_THROW(v.SaveData(), EDatabaseError); }},
        {"ValueOfADefinitionSaveFails", [&] { BreakValueUpdates(val); },
         [&](TplPerObject& d, TboParamValue& v) {
             // The definition's save succeeds inside this transaction, so its record already
             // exists when the value fails. It has to go together with the definition's row.
             TplTransaction transaction(P());
             d.SaveData();
             EXPECT_THROW(v.SaveData(), EDatabaseError);
         }},
        {"LongTextRestFails", [&] { BreakInserts("PR107TXT"); },
         [&](TplPerObject&, TboParamValue& v) {
             // Ten characters more than VAL1_107 holds, so the save has to insert a rest into
             // PR107TXT, where the trigger stops it.
             v.SetParamValue(QString(Schema::cVal1Width + 10, 'z'));
             EXPECT_THROW(v.SaveData(), EDatabaseError);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // Read anew in each case: the objects of the case before still carry edits that were never
        // stored.
        TplPerObject* d = StoredDefinition(def);
        TboParamValue* v = StoredValue(QString::number(val));
        d->SetFieldText("DESC_007", "potem");
        v->SetParamValue("b");
        // An error that escaped here would skip the releases and Mend, and the trigger would stay
        // for the next case. It is noted as a failure and the cleanup goes on.
        try {
            c.write(*d, *v);
        } catch (const EDatabaseError&) {
            ADD_FAILURE() << "the outer transaction failed";
        }
        d->ReleaseBy(Window());
        v->ReleaseBy(Window());
        // A transaction left open would make the two checks below read its uncommitted state.
        EXPECT_FALSE(P().InTransaction());
        EXPECT_EQ(HistoryRows(), 0);
        EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", def}}).toString(), "prej");
        Mend();
    }
}

// A save that changes nothing but who and when leaves no row; a definition
// saved with its values records only what changed.
TEST_P(ChangeHistoryRecords, UnchangedSavesLeaveNoRow)
{
    // The value with the long text gets another mask and station than the short one, so the
    // definition has two distinct values. The long text is then written through an object, which
    // splits it over the two tables.
    const qint64 def = AddDefinition("NUV.A", "Y", "1111", "opis");
    const QString longText = QString(Schema::cVal1Width + 500, 'q');
    TValue shortValue, longValue;
    shortValue.Text = "kratko";
    longValue.Mask = "0010";
    longValue.Station = "P1";
    const QString shortKey = QString::number(AddValue(def, "NUV.A", "Y", shortValue));
    const QString longKey = QString::number(AddValue(def, "NUV.A", "Y", longValue));
    {
        TboParamValue* v = StoredValue(longKey);
        v->SetParamValue(longText);
        v->SaveData();
        v->ReleaseBy(Window());
    }
    // Taken after the setup, since saving the long text leaves a record of its own. No case may
    // add a row, so one count serves for the whole loop.
    const int before = HistoryRows();
    struct TCase {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"DefinitionSavedAsRead", [&] { TplPerObject* d = StoredDefinition(def); d->SaveData(); d->ReleaseBy(Window()); }},
        {"DefinitionFieldSetToItsOwnText",
         [&] {
             TplPerObject* d = StoredDefinition(def);
             // Edited and set back before the save. The field was touched, but the text equals the
             // saved one, so the record has to depend on comparing texts and not on whether a
             // setter ran.
             d->SetFieldText("DESC_007", "drugo");
             d->SetFieldText("DESC_007", "opis");
             d->SaveData();
             d->ReleaseBy(Window());
         }},
        {"ShortValueSavedAsRead",
         [&] { TboParamValue* v = StoredValue(shortKey); v->SaveData(); v->ReleaseBy(Window()); }},
        {"LongValueReadAndSaved",
         [&] {
             TboParamValue* v = StoredValue(longKey);
             // Reading first makes the object know its old text. The next case sets the same text
             // without reading it, so there the old one must be fetched for the comparison; both
             // ways have to find no change.
             EXPECT_EQ(v->GetParamValue().size(), longText.size());
             v->SaveData();
             v->ReleaseBy(Window());
         }},
        {"LongValueGivenItsOwnTextUnread",
         [&] {
             TboParamValue* v = StoredValue(longKey);
             v->SetParamValue(longText);
             v->SaveData();
             v->ReleaseBy(Window());
         }},
    };
    for (const TCase& c : cases) {
        c.save();
        EXPECT_EQ(HistoryRows(), before) << c.name;
    }
}

// Rows of a class over a table of its own: its hash column is never recorded.
TEST_P(ChangeHistoryRecords, SecretColumnsNeverReachTheHistory)
{
    // The class is not part of the schema, so its table is made here, with the key column in the
    // dialect of the engine under test.
    P().Execute("create table osys.QOR_TEST_SECRET (SIFRA_TS " + P().Dialect().KeyColumn() +
                ", NAME__TS varchar(30), USERPSWD varchar(255), STAT__TS varchar(1))");
    // Lives on the stack and not with a broker, so there is no ReleaseBy at the end.
    TplPerObject row(SecretInfo(), &P());
    row.SetFieldText("NAME__TS", "Ana");
    row.SetFieldText("USERPSWD", "$argon2id$prvi");
    row.SaveData();
    row.SetFieldText("USERPSWD", "$argon2id$drugi");
    row.SaveData();  // the hash alone changed: nothing worth a record
    row.SetFieldText("NAME__TS", "Ana Admin");
    row.SetFieldText("USERPSWD", "$argon2id$tretji");
    row.SaveData();
    row.DeleteObject();

    const auto entries = History("osys.QOR_TEST_SECRET", row.KeyText());
    // Five steps on the row but three records: the insert, the change of the name and the delete.
    // The save that changed just the hash left none.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Changes, (TChanges{{"STAT__TS", "1", "0"}}));
    EXPECT_EQ(entries[1].Changes, (TChanges{{"NAME__TS", "Ana", "Ana Admin"}}));
    // The status 1 is recorded although the test never sets it: the insert fills it in, and the
    // record shows what was stored.
    EXPECT_EQ(entries[2].Changes, (TChanges{{"NAME__TS", "", "Ana"}, {"STAT__TS", "", "1"}}));
    // Looks at the stored JSON of each row and not at the parsed entries, so a hash is found even
    // where FromJson would drop the part that holds it.
    P().Execute("select CHNG_HIS from osys.QOR_HISTORY", {}, [](const QSqlQuery& q) {
        EXPECT_FALSE(q.value(0).toString().contains("argon2id")) << q.value(0).toString().toStdString();
        EXPECT_FALSE(q.value(0).toString().contains("USERPSWD"));
    });
}

// Newest first, each with its own author; other rows' histories stay apart.
TEST_P(ChangeHistoryRecords, HistoryOfARowIsReadNewestFirst)
{
    // Both definitions start with "0" and are then edited in turns, so records of one that ended
    // up with the other would change the count of four or the texts.
    const qint64 a = AddDefinition("NUV.A", "X", "1111", "0");
    const qint64 b = AddDefinition("NUV.A", "Y", "1111", "0");
    const char* users[] = {"ADMIN", "MKOS", "ZCUK", "MKOS"};
    for (int i = 0; i < 4; ++i) {
        TLoginRecord login;
        login.UserName = users[i];
        login.LoggedIn = true;
        // The author is taken from the current login at the time of the save, so it is set before
        // each round of edits.
        Login::SetCurrent(login);
        for (qint64 key : {a, b}) {
            TplPerObject* d = StoredDefinition(key);
            d->SetFieldText("DESC_007", QString::number(i + 1));
            d->SaveData();
            d->ReleaseBy(Window());
        }
    }
    const auto entries = History(TboParamDefinition::Info().Table, QString::number(a));
    ASSERT_EQ(entries.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Newest first means the first edit, i = 0, is at index 3. It went from "0" to "1" by
        // ADMIN, and the last one, at index 0, from "3" to "4" by MKOS.
        const ChangeHistory::TEntry& e = entries[size_t(3 - i)];
        EXPECT_EQ(e.Who, users[i]) << i;
        EXPECT_EQ(e.Changes, (TChanges{{"DESC_007", QString::number(i), QString::number(i + 1)}})) << i;
        if (i > 0) {
            // The order is checked by Id, because times are kept in whole seconds and the four
            // saves may well share one.
            EXPECT_GT(entries[size_t(3 - i)].Id, entries[size_t(4 - i)].Id);
        }
    }
    // The same key number under the values' table finds nothing: a history belongs to table and
    // key together.
    EXPECT_EQ(History(TboParamValue::Info().Table, QString::number(a)).size(), 0u);
}

// Repeats each TEST_P above for the engines listed. The ChangeHistoryRules tests need no database
// and run once.
INSTANTIATE_TEST_SUITE_P(Engines, ChangeHistoryRecords, AllEngines(), EngineTestName);

} // namespace
