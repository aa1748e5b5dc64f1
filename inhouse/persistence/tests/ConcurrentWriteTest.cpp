// Two administrators on two connections of one database write the same row:
// the first write wins, the second is refused with who, when and the newer
// texts, keeps its edits and changes nothing; taking the newer row as its
// base, the second write then lands. Nothing is overwritten unseen.
#include "Brokers.h"
#include "DomainFixture.h"
#include "IErrors.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Delete sets the status of a row to 0 and leaves the row in the table; both kinds of write raise
// its version.
enum class TOp { Edit, Delete };

// The current login belongs to the whole process and not to a connection. Both administrators
// share it, so a test has to switch it right before the write of the other one.
void LogIn(const char* user, const char* code)
{
    TLoginRecord login;
    login.UserName = user;
    login.ShortCode = code;
    login.LoggedIn = true;
    Login::SetCurrent(login);
}

// Adds a second connection to the fixture's database. P() is the first administrator and FOther
// the second, each with brokers and objects of its own, so neither sees the other's edits before
// they are stored.
class ConcurrentWrites : public TDomainTest {
protected:
    void SetUp() override
    {
        TDomainTest::SetUp();
        // A skip in the base SetUp ends just that function, so without this check the test would
        // go on to connect to an engine that is not there.
        if (IsSkipped())
            return;
        FOther = Db().Connect();
    }
    void TearDown() override
    {
        // The second connection is closed before the base class takes down the database it points
        // to.
        FOther.reset();
        TDomainTest::TearDown();
    }

    // Everything stored of a row: its columns, a value's rest and audit.
    QString Snapshot(bool value, qint64 key)
    {
        // Two snapshots are equal just when no column of the row changed, including the author and
        // time in the audit. That is how the tests show that a refused write left nothing behind.
        QStringList cells;
        const auto read = [&](const QString& sql) {
            P().Execute(sql, {{":K", key}}, [&](const QSqlQuery& q) {
                // The number of columns comes from the result, so a column added to the table
                // later is compared without a change here. A query without rows adds no cells.
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
            });
        };
        if (!value) {
            read("select * from osys.KA007PAR where SIFRA007 = :K");
        } else {
            read("select * from osys.PR107PAR where SIFRA107 = :K");
            read("select REST_107 from osys.PR107TXT where SIFRA107 = :K");
            read("select USER_IPL, DATUMIPL from osys.PR107AUD where SIFRA107 = :K");
        }
        return cells.join('|');
    }

    // The edited text: a definition's short description, a value's whole text.
    static QString TextOf(TplPerObject& object)
    {
        // A value's text may be split over two tables, so it is read through GetParamValue and not
        // from a single field.
        if (auto* value = dynamic_cast<TboParamValue*>(&object))
            return value->GetParamValue();
        return object.GetFieldText("DESC_007");
    }
    static void Apply(TplPerObject& object, TOp op, const QString& text)
    {
        // DeleteObject writes by itself and needs no SaveData after it. The text is not used for a
        // delete, so those cases pass an empty one.
        if (op == TOp::Delete) {
            object.DeleteObject();
            return;
        }
        if (auto* value = dynamic_cast<TboParamValue*>(&object))
            value->SetParamValue(text);
        else
            object.SetFieldText("DESC_007", text);
        object.SaveData();
    }

    std::unique_ptr<TplDatabaseProvider> FOther;
};

struct TCase {
    const char* name;
    bool value;  // a value row, else a definition
    TOp first, second;
    QString firstText, secondText;  // the texts the edits write
};

const QString cHead(2000, QChar('x'));  // fills VAL1_107: a longer text continues in PR107TXT

// Each case goes through the same steps: both read, the first writes, the second is refused, takes
// the newer row as its base and writes again. The expected results are worked out from the two
// operations, so a new case needs just a line in the table.
TEST_P(ConcurrentWrites, SecondWriterIsRefusedAndReappliesOverTheNewerRow)
{
    // The first eight cases are the pairs of edit and delete for a definition and for a value. The
    // last two have texts longer than VAL1_107, where an edit may touch the rest without touching
    // the column.
    const TCase cases[] = {
        {"DefinitionEditEdit", false, TOp::Edit, TOp::Edit, "prvi opis", "drugi opis"},
        {"DefinitionEditDelete", false, TOp::Edit, TOp::Delete, "prvi opis", ""},
        {"DefinitionDeleteEdit", false, TOp::Delete, TOp::Edit, "", "drugi opis"},
        {"DefinitionDeleteDelete", false, TOp::Delete, TOp::Delete, "", ""},
        {"ValueEditEdit", true, TOp::Edit, TOp::Edit, "prva", "druga"},
        {"ValueEditDelete", true, TOp::Edit, TOp::Delete, "prva", ""},
        {"ValueDeleteEdit", true, TOp::Delete, TOp::Edit, "", "druga"},
        {"ValueDeleteDelete", true, TOp::Delete, TOp::Delete, "", ""},
        {"LongValueTexts", true, TOp::Edit, TOp::Edit, QString(2600, 'a') + "prva", QString(3100, 'b') + "druga"},
        // The second edited only the rest beyond VAL1_107, the first shortened the text:
        // the re-applied text keeps its own first part and rest.
        {"LongValueTextEditedInItsRest", true, TOp::Edit, TOp::Edit, "kratka prva", cHead + "drugi ostanek"},
    };
    // The form is day, month, year and time to the minute, such as 01.02.2026 10:00. Only the form
    // is checked, since the time is that of the run.
    const QRegularExpression displayDate("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$");
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn("ADMIN", "ADM");
        // The counter gives each case an attribute of its own, ATR_1, ATR_2 and so on, so the rows
        // of earlier cases can't act as duplicates.
        const qint64 definition = AddDefinition("NUV.SOCASNO", QString("ATR_%1").arg(++n), "1111", "izvorni opis");
        qint64 key = definition;
        if (c.value) {
            TbpParamValue values(P());
            TbpParamDefinition definitions(P());
            TplPerObject* d = definitions.GetByCode(Window(), QString::number(definition));
            TboParamValue* v = values.NewObject(Window(), *d);
            // Longer than VAL1_107, so each value case starts with a rest in PR107TXT, and an edit
            // to a short text has to deal with the old rest.
            v->SetParamValue(cHead + "izvorna");
            v->SaveData();
            key = v->Key();
            v->ReleaseBy(Window());
            d->ReleaseBy(Window());
        }
        // Both read the row before either writes.
        TbpParamDefinition firstDefinitions(P()), secondDefinitions(*FOther);
        TbpParamValue firstValues(P()), secondValues(*FOther);
        // Both branches of the conditional need one common type, hence the cast to the base class.
        TplBroker& firstBroker = c.value ? static_cast<TplBroker&>(firstValues) : firstDefinitions;
        TplBroker& secondBroker = c.value ? static_cast<TplBroker&>(secondValues) : secondDefinitions;
        TplPerObject* first = firstBroker.GetByCode(Window(), QString::number(key));
        TplPerObject* second = secondBroker.GetByCode(Window(), QString::number(key));
        ASSERT_TRUE(first && second);
        // Both hold the same version as their base. The write of the first raises it in the
        // database, and the second is then recognised as stale.
        const QString version = first->GetFieldText(c.value ? "VER__107" : "VER__007");
        EXPECT_EQ(version, second->GetFieldText(c.value ? "VER__107" : "VER__007"));

        LogIn("JNOVAK", "JNO");
        Apply(*first, c.first, c.firstText);
        // The state the refused write has to leave untouched, taken before the second one tries.
        const QString afterFirst = Snapshot(c.value, key);

        LogIn("MKOS", "MKO");
        // A copy outlives the catch block, so the checks below and TakeNewerBase can use it. It
        // stays empty if the write passed or failed in another way, and the ASSERT then ends the
        // test.
        std::optional<EConcurrentChange> refused;
        try {
            Apply(*second, c.second, c.secondText);
        } catch (const EDatabaseError& error) {
            // Old catch sites of database errors still see it.
            if (auto* change = dynamic_cast<const EConcurrentChange*>(&error))
                refused = *change;
        }
        ASSERT_TRUE(refused.has_value());
        // Covers the audit of a value too: the refused writer must not appear as the last author.
        EXPECT_EQ(Snapshot(c.value, key), afterFirst);
        EXPECT_FALSE(P().InTransaction());
        EXPECT_FALSE(FOther->InTransaction());
        const EConcurrentChange::TRow& row = refused->Row();
        EXPECT_EQ(row.Key, QString::number(key));
        EXPECT_EQ(row.ChangedBy, "JNOVAK");
        EXPECT_EQ(row.ChangedByName, "Janez Novak");
        EXPECT_TRUE(displayDate.match(row.ChangedAt).hasMatch()) << row.ChangedAt.toStdString();
        EXPECT_EQ(row.Deleted, c.first == TOp::Delete);
        EXPECT_TRUE(refused->Message().contains("JNOVAK - Janez Novak (" + row.ChangedAt + ")"))
            << refused->Message().toStdString();
        const QString field = c.value ? QString(TboParamValue::cWholeTextField) : QString("DESC_007");
        // A delete changes the status and not the text. After DefinitionDeleteEdit's first write
        // the newer text is therefore still "izvorni opis", and a value still has its 2000
        // characters and "izvorna".
        const QString newerText = c.first == TOp::Edit ? c.firstText : c.value ? cHead + "izvorna" : "izvorni opis";
        EXPECT_EQ(refused->Text(field), newerText);
        EXPECT_EQ(refused->Text(c.value ? "STAT_107" : "STAT_007"), c.first == TOp::Delete ? "0" : "1");
        // The refused object kept its edits and its base.
        EXPECT_EQ(second->GetFieldText(c.value ? "VER__107" : "VER__007"), version);
        // Matters most for a refused delete: the object must not show itself as deleted when the
        // row was not.
        EXPECT_EQ(second->GetFieldText(c.value ? "STAT_107" : "STAT_007"), "1");
        if (c.second == TOp::Edit) {
            EXPECT_TRUE(second->IsModified());
            EXPECT_EQ(TextOf(*second), c.secondText);
        }

        // Re-applied over the newer row: the second write lands on it.
        second->TakeNewerBase(*refused);
        EXPECT_EQ(second->GetFieldText(c.value ? "STAT_107" : "STAT_007"), c.first == TOp::Delete ? "0" : "1");
        if (c.value && c.second == TOp::Edit) {
            EXPECT_EQ(TextOf(*second), c.secondText);
            // The text is split at 2000 characters. In LongValueTexts the second text has 3105, so
            // 1105 go to the rest and CONT_107 is "D"; "druga" fits whole and leaves CONT_107
            // empty. In the last case the first 2000 characters equal the old base, yet they must
            // replace the first writer's short text.
            EXPECT_EQ(second->GetFieldText("VAL1_107"), c.secondText.left(2000));
            EXPECT_EQ(second->GetFieldText("CONT_107"), c.secondText.size() > 2000 ? "D" : "");
        }
        Apply(*second, c.second, c.secondText);
        // The first part and the rest are joined, so a leftover rest behind a shortened text would
        // show as extra characters.
        const QString stored = c.value ? Scalar("select VAL1_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key}}).toString() +
                                             Scalar("select REST_107 from osys.PR107TXT where SIFRA107 = :K", {{":K", key}}).toString()
                                       : Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", key}}).toString();
        // When the second one deletes, the first one's text stays in the row.
        EXPECT_EQ(stored, c.second == TOp::Edit ? c.secondText : newerText);
        // A deleted row stays deleted: re-applying an edit does not bring it back.
        EXPECT_EQ(Scalar(c.value ? "select STAT_107 from osys.PR107PAR where SIFRA107 = :K"
                                 : "select STAT_007 from osys.KA007PAR where SIFRA007 = :K",
                         {{":K", key}}).toString(),
                  c.first == TOp::Delete || c.second == TOp::Delete ? "0" : "1");
        // Each accepted write counted once.
        EXPECT_EQ(Scalar(c.value ? "select VER__107 from osys.PR107PAR where SIFRA107 = :K"
                                 : "select VER__007 from osys.KA007PAR where SIFRA007 = :K",
                         {{":K", key}}).toLongLong(),
                  version.toLongLong() + 2);
        first->ReleaseBy(Window());
        second->ReleaseBy(Window());
    }
}

// The other way out of a refusal: the second gives up its edits and goes on from the row as the
// first left it.
TEST_P(ConcurrentWrites, DroppingTheEditsShowsTheNewerRow)
{
    const qint64 definition = AddDefinition("NUV.SOCASNO", "ZAVRZI");
    TbpParamValue values(P());
    TbpParamDefinition definitions(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(definition));
    TboParamValue* created = values.NewObject(Window(), *d);
    created->SetParamValue("izvorna");
    created->SaveData();
    const QString key = created->KeyText();
    TbpParamValue otherValues(*FOther);
    auto* first = static_cast<TboParamValue*>(values.GetByCode(Window(), key));
    auto* second = static_cast<TboParamValue*>(otherValues.GetByCode(Window(), key));
    // The first also changes a column the second never touched, so the checks see that the whole
    // row is taken over and not just the text in conflict.
    first->SetFieldText("WKSID107", "AMB-001");
    first->SetParamValue("prva");
    first->SaveData();
    second->SetParamValue("druga");
    try {
        second->SaveData();
        // Ends the test here, since the steps below need a refusal to work with.
        FAIL() << "the stale write landed";
    } catch (const EConcurrentChange& change) {
        second->TakeNewerRow(change);
    }
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(second->GetParamValue(), "prva");
    EXPECT_EQ(second->GetFieldText("WKSID107"), "AMB-001");
    // With the version of the newer row as its base, the next save is accepted without another
    // refusal.
    EXPECT_EQ(second->GetFieldText("VER__107"), first->GetFieldText("VER__107"));
    // From the newer row a new edit lands.
    second->SetParamValue("tretja");
    second->SaveData();
    EXPECT_EQ(Scalar("select VAL1_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key.toLongLong()}}).toString(),
              "tretja");
    // The list needs its type spelled out because the pointers in it are of different classes.
    for (TplPerObject* o : std::initializer_list<TplPerObject*>{d, created, first, second})
        o->ReleaseBy(Window());
}

TEST_P(ConcurrentWrites, ARowTakesOnlyItsOwnNewerRow)
{
    const qint64 a = AddDefinition("NUV.SOCASNO", "A", "1111", "a");
    const qint64 b = AddDefinition("NUV.SOCASNO", "B", "1111", "b");
    TbpParamDefinition definitions(P()), otherDefinitions(*FOther);
    TplPerObject* stale = otherDefinitions.GetByCode(Window(), QString::number(a));
    TplPerObject* fresh = definitions.GetByCode(Window(), QString::number(a));
    TplPerObject* unrelated = definitions.GetByCode(Window(), QString::number(b));
    fresh->SetFieldText("DESC_007", "nov");
    fresh->SaveData();
    stale->SetFieldText("DESC_007", "star");
    try {
        // Refused because the save of fresh has raised the version since stale was read. The error
        // carries the newer row of definition a.
        stale->SaveData();
        FAIL() << "the stale write landed";
    } catch (const EConcurrentChange& change) {
        EXPECT_TRUE(stale->IsRowOf(change));
        EXPECT_FALSE(unrelated->IsRowOf(change));
        // Taking a base from another row would put its columns and version under the wrong key, so
        // the object refuses with an error and, as the next check shows, stays as it was.
        EXPECT_THROW(unrelated->TakeNewerBase(change), EIError);
        EXPECT_EQ(unrelated->GetFieldText("DESC_007"), "b");
    }
    for (TplPerObject* o : {stale, fresh, unrelated})
        o->ReleaseBy(Window());
}

// A row gone from the table is no conflict: the old error stays.
TEST_P(ConcurrentWrites, ARowThatIsGoneIsNoConflict)
{
    const qint64 a = AddDefinition("NUV.SOCASNO", "IZGINE");
    TbpParamDefinition definitions(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(a));
    // Removes the row itself, unlike DeleteObject, which keeps it with status 0. There is then no
    // newer row to show or to take as a base.
    FOther->Execute("delete from osys.KA007PAR where SIFRA007 = :K", {{":K", a}});
    d->SetFieldText("DESC_007", "x");
    try {
        d->SaveData();
        FAIL() << "an update of no row passed";
    } catch (const EConcurrentChange&) {
        // This handler has to stand before the one for EDatabaseError, from which
        // EConcurrentChange derives; the other way round a wrongly reported conflict would pass as
        // the expected error.
        FAIL() << "a missing row reported as changed";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.Message().contains("ni več"));
    }
    // The failed save leaves the edit in the object, as a refused one does.
    EXPECT_TRUE(d->IsModified());
    d->ReleaseBy(Window());
}

// Two administrators create the same definition and the same value: both
// rows are stored, neither overwrites the other, and the second connection
// sees the first's committed row when it saves (the duplicate search and the
// duplicate counts read it).
TEST_P(ConcurrentWrites, NewAndNewBothLandAndTheFirstIsSeenBeforeTheSecondSaves)
{
    TbpParamDefinition definitions(P()), otherDefinitions(*FOther);
    TbpParamValue values(P()), otherValues(*FOther);
    TboParamDefinition* first = definitions.NewObject(Window());
    TboParamDefinition* second = otherDefinitions.NewObject(Window());
    // Class, attribute and mask are the same on purpose; nothing but the description tells the two
    // rows apart later.
    for (TboParamDefinition* d : {first, second}) {
        d->SetFieldText("CLASS007", "NUV.SOCASNO");
        d->SetFieldText("ATTR_007", "DVOJNIK");
        d->SetFieldText("DEPEN007", "1111");
    }
    first->SetFieldText("DESC_007", "prvi");
    second->SetFieldText("DESC_007", "drugi");
    first->SaveData();
    // Reads over the second connection, so a row is counted only if the first one's write was
    // committed and is visible to others.
    const auto countOnSecond = [&](const QString& sql) {
        int count = 0;
        FOther->Execute(sql, {}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        return count;
    };
    EXPECT_EQ(countOnSecond("select count(*) from osys.KA007PAR where ATTR_007 = 'DVOJNIK'"), 1);
    second->SaveData();
    // Two rows with keys of their own: a new object has no version to be stale against, so the
    // second save is an insert and not a conflict.
    EXPECT_NE(first->Key(), second->Key());
    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", first->Key()}}).toString(), "prvi");
    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", second->Key()}}).toString(), "drugi");
    TPlBoList* listed = otherDefinitions.SelectList(Window(), "ATTR_007 = 'DVOJNIK'", "SIFRA007");
    ASSERT_EQ(listed->Count(), 2);
    // The count on a listed row includes its duplicates: both definitions have the same class,
    // attribute and mask, so it is 2.
    EXPECT_EQ(static_cast<TboParamDefinition*>(listed->Get(1))->GetCountDistinctSIFRA007(), 2);
    listed->ReleaseBy(Window());

    TboParamValue* firstValue = values.NewObject(Window(), *first);
    // Made by the second connection's broker but from the first definition, so both values belong
    // to the same parent and really are duplicates.
    TboParamValue* secondValue = otherValues.NewObject(Window(), *first);
    for (TboParamValue* v : {firstValue, secondValue}) {
        v->SetFieldText("DEPEN107", "0010");
        v->SetFieldText("WKSID107", "AMB-001");
    }
    firstValue->SetParamValue("prva");
    secondValue->SetParamValue("druga");
    firstValue->SaveData();
    EXPECT_EQ(countOnSecond("select count(*) from osys.PR107PAR where WKSID107 = 'AMB-001' and STAT_107 = '1'"), 1);
    secondValue->SaveData();
    EXPECT_EQ(Scalar("select VAL1_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", firstValue->Key()}}).toString(),
              "prva");
    EXPECT_EQ(Scalar("select VAL1_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", secondValue->Key()}}).toString(),
              "druga");
    for (TplPerObject* o : std::initializer_list<TplPerObject*>{first, second, firstValue, secondValue})
        o->ReleaseBy(Window());
}

// The version comes with every read and follows every write of the object.
TEST_P(ConcurrentWrites, VersionIsReadWithTheRowAndFollowsTheWrites)
{
    TbpParamDefinition definitions(P());
    TboParamDefinition* d = definitions.NewObject(Window());
    d->SetFieldText("CLASS007", "NUV.SOCASNO");
    d->SetFieldText("ATTR_007", "RAZLICICA");
    d->SaveData();
    // A new row starts at version 0, and the object knows it without reading the row again.
    EXPECT_EQ(d->GetFieldText("VER__007"), "0");
    d->SetFieldText("DESC_007", "1");
    d->SaveData();
    EXPECT_EQ(d->GetFieldText("VER__007"), "1");
    // Reads the row again; the version must agree with what the object had counted by itself.
    d->RefreshAfterSave();
    EXPECT_EQ(d->GetFieldText("VER__007"), "1");
    d->SetFieldText("DESC_007", "2");
    d->SaveData();  // no re-read in between: the object knows its own write
    d->DeleteObject();
    // Insert 0, first edit 1, second edit 2, delete 3: a delete counts as a write like the others.
    EXPECT_EQ(d->GetFieldText("VER__007"), "3");
    EXPECT_FALSE(d->IsModified());
    // A deleted row is normally left out of lists, so this has to be set before SelectList for the
    // stored version to be compared.
    definitions.SetShowDeleted(true);
    TPlBoList* listed = definitions.SelectList(Window(), "ATTR_007 = 'RAZLICICA'", "SIFRA007");
    ASSERT_EQ(listed->Count(), 1);
    EXPECT_EQ(listed->Get(0)->GetFieldText("VER__007"), "3");
    listed->ReleaseBy(Window());
    d->ReleaseBy(Window());
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentWrites, AllEngines(), EngineTestName);
} // namespace
