/*
 * Runs the business objects against a database, once for each engine that AllEngines() gives.
 * Brokers make new objects or load stored ones by key or by a where clause; a test edits them
 * through field texts, then saves, cancels or deletes. The object's own state is then compared
 * with what Scalar reads straight from the tables, so an object that only believes it was saved is
 * caught. The window given to a broker becomes a holder of the object, and the tests give that
 * hold back with ReleaseBy. Names that belong to user codes are read only after SaveData and then
 * RefreshAfterSave.
 */
#include "Brokers.h"
#include "DataSets.h"
#include "DependencyMask.h"
#include "DomainFixture.h"
#include "IErrors.h"
#include "ValueText.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Checks the shape alone, day first and without seconds; it would also accept a month of 99.
const QRegularExpression cDisplayDate("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$");
// Year first and down to the second, so that sorting the text sorts by time.
const QRegularExpression cSortDate("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");

// Adds nothing to the fixture; it gives the suite its own name for TEST_P and the instantiation at
// the end.
class BusinessObjects : public TDomainTest {};

TEST_P(BusinessObjects, NewDefinitionIsInsertedWithKeyAndAudit)
{
    TbpParamDefinition broker(P());
    TboParamDefinition* d = broker.NewObject(Window());
    EXPECT_TRUE(d->IsNewObject());
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(d->GetFieldText("DEPEN007"), "");
    // A new object starts with status 1, and this preset value does not count as an edit:
    // IsModified is still false above.
    EXPECT_EQ(d->GetFieldText("STAT_007"), "1");
    // Until the insert the key is -1, while stored keys are above 0.
    EXPECT_EQ(d->Key(), -1);
    d->SetFieldText("CLASS007", "NUV.RECEPTI");
    d->SetFieldText("ATTR_007", "ST_KOPIJ");
    d->SetFieldText("DEPEN007", "1010");
    d->SetFieldText("DESC_007", QString::fromUtf8("Število kopij"));
    EXPECT_TRUE(d->IsModified());
    d->SaveData();
    EXPECT_FALSE(d->IsNewObject());
    // Tells that the last save was an insert, after IsNewObject has already turned false. A save
    // that updates leaves it false, as the next test shows.
    EXPECT_TRUE(d->GetUsedToBeNewObject());
    EXPECT_FALSE(d->IsModified());
    EXPECT_GT(d->Key(), 0);
    EXPECT_EQ(d->GetFieldText("SIFRA007"), QString::number(d->Key()));
    EXPECT_EQ(d->GetFieldText("USER_IPL"), "ADMIN");
    EXPECT_TRUE(cDisplayDate.match(d->GetFieldText("DATUMIPL")).hasMatch()) << d->GetFieldText("DATUMIPL").toStdString();

    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", d->Key()}}).toString(),
              QString::fromUtf8("Število kopij"));
    EXPECT_EQ(Scalar("select USER_IPL from osys.KA007PAR where SIFRA007 = :K", {{":K", d->Key()}}).toString(), "ADMIN");
    // The stored value goes through the dialect, which turns the engine's form of a time into a
    // QDateTime that can be compared.
    const QDateTime stored = P().Dialect().DateTimeFromDb(
        Scalar("select DATUMIPL from osys.KA007PAR where SIFRA007 = :K", {{":K", d->Key()}}));
    // The difference is taken without its sign, so the stored time may be up to two minutes before
    // or after this clock.
    EXPECT_LE(qAbs(stored.secsTo(QDateTime::currentDateTime())), 120);

    // The save alone fills in the user code; the full name for that code is checked after this
    // refresh, which must not mark the object as modified.
    d->RefreshAfterSave();
    EXPECT_EQ(d->GetFieldText("UPDATEDBYUSER"), "Ana Admin");
    EXPECT_EQ(d->GetCountDistinctSIFRA007(), 1);
    EXPECT_FALSE(d->IsModified());
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, UpdateWritesOnlyThatRowAndIsNotNew)
{
    // Both rows share class and mask, so an update with too wide a condition would also change the
    // second description.
    const qint64 a = AddDefinition("NUV.A", "X", "1111", "prej");
    const qint64 b = AddDefinition("NUV.A", "Y", "1111", "drugi");
    TbpParamDefinition broker(P());
    TplPerObject* d = broker.GetByCode(Window(), QString::number(a));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->IsNewObject());
    d->SetFieldText("DESC_007", "potem");
    d->SetFieldText("APP__007", "");  // "" is stored as null
    d->SaveData();
    EXPECT_FALSE(d->GetUsedToBeNewObject());
    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", a}}).toString(), "potem");
    EXPECT_TRUE(Scalar("select APP__007 from osys.KA007PAR where SIFRA007 = :K", {{":K", a}}).isNull());
    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", b}}).toString(), "drugi");
    EXPECT_EQ(Scalar("select count(*) from osys.KA007PAR").toInt(), 2);
    d->ReleaseBy(Window());
}

// A logical delete sets the status to 0 and keeps the row, so the count stays 1 and the
// description is still there.
TEST_P(BusinessObjects, DeleteIsLogicalAndCancelDropsEdits)
{
    const qint64 a = AddDefinition("NUV.A", "X", "1111", "opis");
    TbpParamDefinition broker(P());
    TplPerObject* d = broker.GetByCode(Window(), QString::number(a));
    ASSERT_NE(d, nullptr);
    d->SetFieldText("DESC_007", "spremenjen");
    EXPECT_TRUE(d->IsModified());
    // Goes back to the values as loaded, not to empty fields, and clears the modified flag.
    d->CancelData();
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(d->GetFieldText("DESC_007"), "opis");

    // Writes to the database at once; no SaveData follows.
    d->DeleteObject();
    EXPECT_EQ(d->GetFieldText("STAT_007"), "0");
    EXPECT_EQ(Scalar("select STAT_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", a}}).toString(), "0");
    EXPECT_EQ(Scalar("select DESC_007 from osys.KA007PAR where SIFRA007 = :K", {{":K", a}}).toString(), "opis");
    EXPECT_EQ(Scalar("select count(*) from osys.KA007PAR").toInt(), 1);
    EXPECT_FALSE(d->IsModified());
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, FailedSaveLeavesObjectAndRowAsTheyWere)
{
    TbpSOC broker(P());
    // Inserted by plain SQL, so that the object below meets a key it knows nothing about.
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('G1', 'Skupina', 'G')");
    TplPerObject* s = broker.NewObject(Window());
    s->SetFieldText("SIFRA101", "G1");  // the key exists: the insert fails
    s->SetFieldText("NAME_101", "Druga");
    EXPECT_THROW(s->SaveData(), EDatabaseError);
    // The flags change only on success. Still new and still modified, the object can be corrected
    // and saved again without typing the rest anew.
    EXPECT_TRUE(s->IsNewObject());
    EXPECT_TRUE(s->IsModified());
    EXPECT_EQ(s->GetFieldText("NAME_101"), "Druga");
    EXPECT_EQ(Scalar("select NAME_101 from osys.KR101SOC where SIFRA101 = 'G1'").toString(), "Skupina");

    TbpParamValue values(P());
    TboParamValue* v = values.NewObject(Window());
    v->SetFieldText("SIFRA007", "ni število");
    // A text that is no number in SIFRA007 raises a validation error, unlike the duplicate key
    // above, which comes back as a database error. No row is written.
    EXPECT_THROW(v->SaveData(), EValidationError);
    EXPECT_TRUE(v->IsNewObject());
    EXPECT_EQ(Scalar("select count(*) from osys.PR107PAR").toInt(), 0);
    // The connection is usable and no transaction is left open.
    EXPECT_FALSE(P().InTransaction());
    s->ReleaseBy(Window());
    v->ReleaseBy(Window());
}

// Objects written inside an outer transaction that fails: the database rolls
// back, and the kept states put every object back as it was before, edits kept.
TEST_P(BusinessObjects, KeptStatesUndoWritesOfARolledBackTransaction)
{
    TbpParamDefinition definitions(P());
    TbpParamValue values(P());
    TboParamDefinition* d = definitions.NewObject(Window());
    d->SetFieldText("CLASS007", "NUV.RECEPTI");
    d->SetFieldText("ATTR_007", "ST_KOPIJ");
    d->SetFieldText("DEPEN007", "1000");
    d->SaveData();
    // The definition must be saved first, because the new value takes its key.
    TboParamValue* v = values.NewObject(Window(), *d);
    v->SetParamValue("1");
    v->SaveData();
    // Sets up the different cases for the transaction: v is stored as 1 with an unsaved 2, fresh
    // was never stored, and d is stored with an unsaved new name. The loop therefore makes two
    // updates and one insert.
    v->SetParamValue("2");
    TboParamValue* fresh = values.NewObject(Window(), *d);
    fresh->SetParamValue("3");
    d->SetFieldText("ATTR_007", "ST_KOPIJ_NOVO");

    TplObjectStates states;
    try {
        // Declared inside the try block so that leaving it by the exception ends the transaction
        // before the catch block runs. The objects are then restored after the database has rolled
        // back.
        TplTransaction transaction(P());
        for (TplPerObject* object : std::initializer_list<TplPerObject*>{v, fresh, d}) {
            // Must come before SaveData, which clears the modified and new flags and gives a new
            // object its key; a state kept later would hold the saved condition.
            states.Keep(object);
            states.Keep(object);  // kept once: the first state counts
            object->SaveData();
        }
        // Thrown after all three saves went through, so each object believes it is stored when the
        // rollback comes.
        throw EDatabaseError("the connection broke before the commit");
    } catch (const EDatabaseError&) {
        states.Restore();
    }
    EXPECT_FALSE(P().InTransaction());
    EXPECT_EQ(Scalar("select ATTR_007 from osys.KA007PAR").toString(), "ST_KOPIJ");
    // Only the row of v from before the transaction is left; the insert of fresh is gone.
    EXPECT_EQ(Scalar("select count(*) from osys.PR107PAR").toInt(), 1);
    EXPECT_EQ(Scalar("select VAL1_107 from osys.PR107PAR").toString(), "1");
    // Every object still holds its edits and knows it is unsaved.
    EXPECT_TRUE(d->IsModified());
    EXPECT_EQ(d->GetFieldText("ATTR_007"), "ST_KOPIJ_NOVO");
    EXPECT_TRUE(v->IsModified());
    EXPECT_EQ(v->GetParamValue(), "2");
    // Fresh must be new again and without a key, since its row was rolled back. Otherwise the next
    // save would try to update a row that does not exist.
    EXPECT_TRUE(fresh->IsNewObject());
    EXPECT_FALSE(fresh->GetUsedToBeNewObject());
    EXPECT_EQ(fresh->KeyText(), "");
    // Saving again after the failure writes everything.
    fresh->SaveData();
    v->SaveData();
    d->SaveData();
    // One row of v, updated, and one of fresh, inserted anew, make two.
    EXPECT_EQ(Scalar("select count(*) from osys.PR107PAR").toInt(), 2);
    EXPECT_EQ(Scalar("select ATTR_007 from osys.KA007PAR").toString(), "ST_KOPIJ_NOVO");
    for (TplPerObject* object : std::initializer_list<TplPerObject*>{v, fresh, d})
        object->ReleaseBy(Window());
}

// A wrong field name raises on reading as well as on writing, so a misspelt name does not pass as
// an empty value.
TEST_P(BusinessObjects, UnknownFieldRaises)
{
    TbpParamDefinition broker(P());
    TplPerObject* d = broker.NewObject(Window());
    EXPECT_THROW(d->GetFieldText("NO_SUCH"), EIError);
    EXPECT_THROW(d->SetFieldText("NO_SUCH", "x"), EIError);
    EXPECT_EQ(d->GetFieldText("class007"), "");  // names ignore case
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, NewValueOfADefinitionAndItsAudit)
{
    const qint64 def = AddDefinition("NUV.RECEPTI", "ST_KOPIJ");
    TbpParamDefinition definitions(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(def));
    TbpParamValue values(P());
    TboParamValue* v = values.NewObject(Window(), *d);
    EXPECT_EQ(v->GetFieldText("SIFRA007"), QString::number(def));
    EXPECT_EQ(v->GetFieldText("CLASS007"), "NUV.RECEPTI");
    EXPECT_EQ(v->GetFieldText("ATTR_007"), "ST_KOPIJ");
    // The mask is preset with one character for each of its four positions, the same form as the
    // 1000 set below.
    EXPECT_EQ(v->GetFieldText("DEPEN107").size(), 4);
    // Fields copied from the definition and the preset mask are the starting state, not edits.
    EXPECT_FALSE(v->IsModified());
    v->SetFieldText("DEPEN107", "1000");
    v->SetFieldText("USERDEF1", "JNO");
    v->SetParamValue("3");
    v->SaveData();
    EXPECT_TRUE(v->GetUsedToBeNewObject());
    EXPECT_GT(v->Key(), 0);
    // The audit fields are filled by the save itself, before any refresh.
    EXPECT_EQ(v->GetFieldText("CA_USER_IPL"), "ADMIN");
    EXPECT_TRUE(cDisplayDate.match(v->GetFieldText("CA_DATUMIPL")).hasMatch());
    EXPECT_TRUE(cSortDate.match(v->GetFieldText("CA_DATUMIPL_SORT")).hasMatch());
    // Both fields must show the same moment. In the sort form characters 8 and 9 are the day, 5
    // and 6 the month, 0 to 3 the year and 11 to 15 the hour and minute; put together with dots
    // they give the display form, and the seconds are dropped.
    EXPECT_EQ(v->GetFieldText("CA_DATUMIPL"), v->GetFieldText("CA_DATUMIPL_SORT").mid(8, 2) + "." +
                                                  v->GetFieldText("CA_DATUMIPL_SORT").mid(5, 2) + "." +
                                                  v->GetFieldText("CA_DATUMIPL_SORT").left(4) + " " +
                                                  v->GetFieldText("CA_DATUMIPL_SORT").mid(11, 5));
    EXPECT_EQ(Scalar("select USER_IPL from osys.PR107AUD where SIFRA107 = :K", {{":K", v->Key()}}).toString(), "ADMIN");
    v->RefreshAfterSave();
    // The full name for the JNO put into USERDEF1, here read after the refresh.
    EXPECT_EQ(v->GetFieldText("FORUSER"), "Janez Novak");
    EXPECT_EQ(v->GetFieldText("UPDATEDBYUSER"), "Ana Admin");
    EXPECT_EQ(v->GetParamValue(), "3");

    // A second save updates the one audit row.
    v->SetParamValue("4");
    v->SaveData();
    EXPECT_FALSE(v->GetUsedToBeNewObject());
    EXPECT_EQ(Scalar("select count(*) from osys.PR107AUD where SIFRA107 = :K", {{":K", v->Key()}}).toInt(), 1);
    // Deleting is audited too.
    Login::SetCurrent([] { TLoginRecord r; r.UserName = "MKOS"; r.LoggedIn = true; return r; }());
    v->DeleteObject();
    EXPECT_EQ(Scalar("select STAT_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", v->Key()}}).toString(), "0");
    EXPECT_EQ(Scalar("select USER_IPL from osys.PR107AUD where SIFRA107 = :K", {{":K", v->Key()}}).toString(), "MKOS");
    EXPECT_EQ(v->GetFieldText("CA_USER_IPL"), "MKOS");
    v->ReleaseBy(Window());
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, LongValueTextsTravelWhole)
{
    // One character outside the basic plane, which a QString holds as two UTF-16 units.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The lengths lie around the width of the VAL1_107 column. In the surrogate case the width
    // less one is filled with a, so the pair takes the last unit that fits and the first that does
    // not; a plain cut at the width would split the character.
    struct TCase {
        const char* name;
        QString text;
    } cases[] = {
        {"Empty", ""},
        {"Short", QString::fromUtf8("Čas je 'zlato'")},
        {"ExactlyTheColumn", QString(Schema::cVal1Width, 'x')},
        {"OneOver", QString(Schema::cVal1Width, 'y') + "z"},
        {"SurrogateOnTheBoundary", QString(Schema::cVal1Width - 1, 'a') + smile + "b"},
        {"HundredThousand", QString(100000, QChar(0x017E))},
    };
    const qint64 def = AddDefinition("NUV.A", "DOLG");
    TbpParamValue values(P());
    TbpParamDefinition definitions(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(def));
    for (const TCase& c : cases) {
        TboParamValue* v = values.NewObject(Window(), *d);
        v->SetParamValue(c.text);
        // The object gives the whole text back before it is saved, also when it is longer than the
        // column.
        EXPECT_EQ(v->GetParamValue(), c.text) << c.name;
        v->SaveData();
        const QString key = v->KeyText();
        v->ReleaseBy(Window());
        // Read back through a fresh object.
        auto* back = static_cast<TboParamValue*>(values.GetByCode(Window(), key));
        ASSERT_NE(back, nullptr) << c.name;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not a text of 100000
        // characters.
        EXPECT_TRUE(back->GetParamValue() == c.text) << c.name << " " << back->GetParamValue().size();
        // The column itself holds no more than its width; the rest of a long text is kept outside
        // it.
        EXPECT_LE(back->GetFieldText("VAL1_107").size(), Schema::cVal1Width) << c.name;
        // Replacing with a short text drops the rest.
        back->SetParamValue("kratko");
        EXPECT_TRUE(back->IsModified());
        back->SaveData();
        back->ReleaseBy(Window());
        auto* again = static_cast<TboParamValue*>(values.GetByCode(Window(), key));
        EXPECT_EQ(again->GetParamValue(), "kratko") << c.name;
        // No continuation may stay behind, or the old tail would be joined to the new short text.
        EXPECT_EQ(again->GetFieldText("CONT_107"), "") << c.name;
        again->ReleaseBy(Window());
    }
    // Each case ended with a short text, so rows left here would be tails of the long ones that
    // were not removed.
    EXPECT_EQ(Scalar("select count(*) from osys.PR107TXT").toInt(), 0);
    d->ReleaseBy(Window());
}

// Covers each pairing of short and long, because a long text reaches beyond the one column and a
// delete could disturb either part.
TEST_P(BusinessObjects, DeleteWritesTheStatusAloneNotAPendingText)
{
    // A delete of a value with an unsaved edit leaves its stored text as it was.
    const QString longA = QString(Schema::cVal1Width + 50, 'a');
    const QString longB = QString(Schema::cVal1Width + 70, 'b');
    struct TCase {
        const char* name;
        QString stored;
        QString pending;
    } cases[] = {
        {"ShortOverShort", "shranjeno", "neshranjeno"},
        {"LongOverShort", "shranjeno", longB},
        {"ShortOverLong", longA, "kratko"},
        {"LongOverLong", longA, longB},
    };
    const qint64 def = AddDefinition("NUV.A", "BRIS");
    TbpParamValue values(P());
    TbpParamDefinition definitions(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(def));
    for (const TCase& c : cases) {
        TboParamValue* v = values.NewObject(Window(), *d);
        v->SetParamValue(c.stored);
        v->SaveData();
        const QString key = v->KeyText();
        v->SetParamValue(c.pending);
        v->DeleteObject();
        EXPECT_EQ(Scalar("select STAT_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", v->Key()}}).toString(), "0")
            << c.name;
        // The edit is still pending in the object.
        EXPECT_TRUE(v->IsModified()) << c.name;
        EXPECT_TRUE(v->GetParamValue() == c.pending) << c.name;
        v->ReleaseBy(Window());
        // Loading by key also finds a value whose status is 0, which lets the stored text be
        // checked after the delete.
        auto* back = static_cast<TboParamValue*>(values.GetByCode(Window(), key));
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_TRUE(back->GetParamValue() == c.stored) << c.name << " " << back->GetParamValue().size();
        back->ReleaseBy(Window());
    }
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, CancelRestoresTheValueText)
{
    const qint64 def = AddDefinition("NUV.A", "X");
    const qint64 key = AddValue(def, "NUV.A", "X", {.Text = "prvotno"});
    TbpParamValue values(P());
    // The broker returns the base type; the cast is needed to reach the value text, which is not
    // an ordinary field.
    auto* v = static_cast<TboParamValue*>(values.GetByCode(Window(), QString::number(key)));
    v->SetParamValue("novo");
    EXPECT_TRUE(v->IsModified());
    // Cancel must cover the value text as well as the plain fields.
    v->CancelData();
    EXPECT_FALSE(v->IsModified());
    EXPECT_EQ(v->GetParamValue(), "prvotno");
    v->ReleaseBy(Window());
}

TEST_P(BusinessObjects, SnapshotOfTheDependencyColumnsTellsAChange)
{
    const qint64 def = AddDefinition("NUV.A", "X");
    const qint64 key =
        AddValue(def, "NUV.A", "X", {.Mask = "1101", .User = "JNO", .Tip = "U", .X31 = "101", .App = "NUV", .Text = "t"});
    TbpParamValue values(P());
    TplPerObject* v = values.GetByCode(Window(), QString::number(key));
    // The snapshot takes its own copy of the dependency columns, so later edits of the object can
    // be measured against it.
    const TCurrValueParameters snapshot = TCurrValueParameters::FromValue(*v);
    EXPECT_EQ(snapshot, (TCurrValueParameters{"1101", "JNO", "U", "101", "", "NUV"}));
    EXPECT_FALSE(snapshot.DiffersFrom(*v));
    v->SetFieldText("VAL1_107", "drugo besedilo");  // not a dependency column
    EXPECT_FALSE(snapshot.DiffersFrom(*v));
    // Not saved, yet the difference is seen: the comparison reads the object's current edits, not
    // the database. That is also why CancelData below makes the two equal again.
    v->SetFieldText("WKSID107", "POSTAJA1");
    EXPECT_TRUE(snapshot.DiffersFrom(*v));
    v->CancelData();
    EXPECT_FALSE(snapshot.DiffersFrom(*v));
    // A snapshot never filled equals one of empty texts, so unset and empty count as the same.
    EXPECT_EQ(TCurrValueParameters{}, (TCurrValueParameters{"", "", "", "", "", ""}));
    v->ReleaseBy(Window());
}

TEST_P(BusinessObjects, ObjectLivesWhileAnyoneHoldsIt)
{
    const qint64 def = AddDefinition("NUV.A", "X");
    AddValue(def, "NUV.A", "X", {.Text = "v"});
    TbpParamValue values(P());
    // The window holds the list and the list holds its objects; the window has no hold of its own
    // on the value yet.
    TPlBoList* list = values.SelectList(Window(), "SIFRA007 = " + QString::number(def), "SIFRA107", true, false);
    ASSERT_EQ(list->Count(), 1);
    TplPerObject* v = list->Get(0);
    EXPECT_TRUE(v->IsHeldBy(list));
    // Must come before the list is released, since until now the list is what keeps the value
    // alive.
    v->AddHolder(Window());
    list->ReleaseBy(Window());  // the list goes; the window still holds the value
    EXPECT_EQ(v->HolderCount(), 1);
    EXPECT_EQ(static_cast<TboParamValue*>(v)->GetParamValue(), "v");
    v->ReleaseBy(Window());
    // Releasing by someone who does not hold it changes nothing.
    TplPerObject* n = values.NewObject(Window());
    // The broker made the object but is not one of its holders, so the count stays at the window's
    // 1.
    n->ReleaseBy(&values);
    EXPECT_EQ(n->HolderCount(), 1);
    n->ReleaseBy(Window());
}

TEST_P(BusinessObjects, OneRowDataSetFollowsTheObject)
{
    TbpParamDefinition broker(P());
    TplPerObject* d = broker.NewObject(Window());
    TplDataSet* ds = d->GetDataSet();
    // Watches the dataset during the whole test and aborts as soon as the model breaks a rule of
    // QAbstractItemModel.
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(ds->FieldName(ds->FieldIndex("ATTR_007")), "ATTR_007");
    // Connected before the edit, so that exactly one signal is counted for one changed field.
    QSignalSpy changed(ds, &QAbstractItemModel::dataChanged);
    d->SetFieldText("ATTR_007", "NOV");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ds->data(ds->index(0, ds->FieldIndex("ATTR_007"))).toString(), "NOV");
    // A data-aware control writes through the dataset into the edit buffer.
    EXPECT_TRUE(ds->setData(ds->index(0, ds->FieldIndex("DESC_007")), "opis"));
    EXPECT_EQ(d->GetFieldText("DESC_007"), "opis");
    EXPECT_TRUE(d->IsModified());
    d->CancelData();
    // The dataset shows the cancelled state too: the field is back to its empty start, without a
    // new dataset.
    EXPECT_EQ(ds->data(ds->index(0, ds->FieldIndex("ATTR_007"))).toString(), "");
    d->ReleaseBy(Window());
}

TEST_P(BusinessObjects, UsersNeverCarryThePasswordHashAndAreReadOnly)
{
    TbpCUser broker(P());
    TPlBoList* users = broker.SelectList(Window(), "1=1", "USERNAME", true, false);
    ASSERT_EQ(users->Count(), 5);
    // The column keeps its place in the layout, so field positions hold, while its value is empty
    // for each user.
    EXPECT_EQ(users->Layout().Name(4), "USERPSWD");
    for (int i = 0; i < users->Count(); ++i)
        EXPECT_EQ(users->Get(i)->GetFieldText("USERPSWD"), "");
    EXPECT_EQ(users->Get(0)->GetFieldText("USERNAME"), "ADMIN");
    // Saving raises even though nothing was edited, so the refusal does not depend on a change.
    EXPECT_THROW(users->Get(0)->SaveData(), EIError);
    users->ReleaseBy(Window());
}

// Repeats the whole suite for each engine, with EngineTestName supplying the suffix that tells in
// a report which engine failed.
INSTANTIATE_TEST_SUITE_P(Engines, BusinessObjects, AllEngines(), EngineTestName);

} // namespace
