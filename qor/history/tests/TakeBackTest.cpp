// Taking a change back: the plan from the row's current texts, the question
// asked before it, and the plan carried out on stored rows (both engines),
// itself recorded as a new change.
#include "HistoryFixture.h"
#include "HistoryRows.h"
#include "TakeBack.h"

#include "IErrors.h"
#include "ParameterWrites.h"

#include <gtest/gtest.h>
#include <functional>

// Printed where gtest and the messages find it: in the type's namespace.
namespace ChangeHistory {
// Texts are cut at 40 characters because the tests on stored rows compare texts of over 100000.
static std::ostream& operator<<(std::ostream& os, const TColumnChange& c)
{
    return os << c.Column.toStdString() << ": \"" << c.Old.left(40).toStdString() << "\" -> \""
              << c.New.left(40).toStdString() << "\"";
}
// Makes gtest print the elements of a compared TChanges as readable lines through the operator
// above.
[[maybe_unused]] static void PrintTo(const TColumnChange& c, std::ostream* os) { *os << c; }
} // namespace ChangeHistory

namespace {

using namespace Qor::History;
using ChangeHistory::TColumnChange;
using ChangeHistory::TEntry;
using TChanges = std::vector<TColumnChange>;

// The fixed time and the default user appear literally in the expected questions below, so a
// change here must be made there too.
TEntry Entry(TChangeKind kind, TChanges changes, const char* who = "MKOS")
{
    TEntry e;
    e.Id = 1;
    e.Kind = kind;
    e.Who = who;
    e.When = QDateTime::fromString("2026-03-04T10:11:12", Qt::ISODate);
    e.Changes = std::move(changes);
    return e;
}

// PlanTakeBack gets everything as arguments, so no database is needed. For an update or delete it
// compares the current text with both texts of the entry: different from Old means the column must
// be written, different from New means it was changed since. With "prej" to "potem" recorded and
// "pozneje" current, both hold, so the column is written and also named in ChangedSince.
TEST(TakeBackPlan, FromTheCurrentTexts)
{
    // Shared by five cases. The empty old text of APP__007 checks that emptying a column counts as
    // restoring it.
    const TChanges update{{"DESC_007", "prej", "potem"}, {"APP__007", "", "NUV"}};
    struct TCase {
        const char* name;
        TEntry entry;
        // Current text by column name. A column missing here is not the same as an empty one: it
        // refuses the whole plan, even when the other columns could be written.
        QHash<QString, QString> current;
        TTakeBackAction action;
        // Column, current text, text to write. The middle one is what the row holds now, which may
        // differ from the entry's new text.
        TChanges sets;
        // A column already back at its old text is listed here although it has no write: "prej" is
        // current, but the entry left "potem".
        QStringList changedSince;
        QString refusal;
    } cases[] = {
        {"InsertIsDeleted", Entry(TChangeKind::Insert, {{"STAT_007", "", "1"}}), {{"STAT_007", "1"}},
         TTakeBackAction::Delete, {}, {}, ""},
        {"InsertOfADeletedRowIsRefused", Entry(TChangeKind::Insert, {{"STAT_007", "", "1"}}), {{"STAT_007", "0"}},
         TTakeBackAction::None, {}, {}, TakeBackTexts::cAlreadyDeleted},
        {"UpdateGetsItsOldTexts", Entry(TChangeKind::Update, update), {{"DESC_007", "potem"}, {"APP__007", "NUV"}},
         TTakeBackAction::Write, {{"DESC_007", "potem", "prej"}, {"APP__007", "NUV", ""}}, {}, ""},
        {"ColumnChangedAgainSinceIsNamed", Entry(TChangeKind::Update, update),
         {{"DESC_007", "pozneje"}, {"APP__007", "NUV"}}, TTakeBackAction::Write,
         {{"DESC_007", "pozneje", "prej"}, {"APP__007", "NUV", ""}}, {"DESC_007"}, ""},
        {"ColumnBackToItsOldTextIsLeftAlone", Entry(TChangeKind::Update, update),
         {{"DESC_007", "prej"}, {"APP__007", "NUV"}}, TTakeBackAction::Write, {{"APP__007", "NUV", ""}}, {"DESC_007"},
         ""},
        {"EveryColumnHasItsOldTextAlready", Entry(TChangeKind::Update, update), {{"DESC_007", "prej"}, {"APP__007", ""}},
         TTakeBackAction::None, {}, {}, TakeBackTexts::cNothingToWrite},
        {"UnknownColumnIsRefused", Entry(TChangeKind::Update, update), {{"DESC_007", "potem"}}, TTakeBackAction::None,
         {}, {}, TakeBackTexts::cUnknownColumn.arg("APP__007")},
        {"DeleteBecomesActive", Entry(TChangeKind::Delete, {{"STAT_107", "1", "0"}}), {{"STAT_107", "0"}},
         TTakeBackAction::Write, {{"STAT_107", "0", "1"}}, {}, ""},
        {"DeleteOfARowActiveAgainIsRefused", Entry(TChangeKind::Delete, {{"STAT_107", "1", "0"}}), {{"STAT_107", "1"}},
         TTakeBackAction::None, {}, {}, TakeBackTexts::cNothingToWrite},
        {"WholeTextIsAColumnLikeAnother", Entry(TChangeKind::Update, {{"VREDNOST", "a\nb", "c"}}), {{"VREDNOST", "c"}},
         TTakeBackAction::Write, {{"VREDNOST", "c", "a\nb"}}, {}, ""},
    };
    for (const TCase& c : cases) {
        // Value rows use STAT_107 and definitions STAT_007. The name is taken from the first
        // change, so a case needs at least one change. Update cases get STAT_007 without having it
        // among their current texts, as their plan does not depend on the status.
        const QString status = c.entry.Changes.front().Column.startsWith("STAT") ? c.entry.Changes.front().Column
                                                                                  : QString("STAT_007");
        const TTakeBackPlan plan = PlanTakeBack(c.entry, c.current, status);
        EXPECT_EQ(plan.Action, c.action) << c.name;
        EXPECT_EQ(plan.Sets, c.sets) << c.name;
        EXPECT_EQ(plan.ChangedSince, c.changedSince) << c.name;
        EXPECT_EQ(plan.Refusal, c.refusal) << c.name;
    }
}

// The entry gives the kind, time and user; the columns and texts come from the plan. That is why
// the entries here have no changes. An empty text is shown as (prazno) without quotation marks.
TEST(TakeBackPlan, QuestionShowsTheTextsWrittenAndOverwritten)
{
    TTakeBackPlan write;
    write.Action = TTakeBackAction::Write;
    write.Sets = {{"DESC_007", "potem", "prej"}, {"APP__007", "NUV", ""}};
    TTakeBackPlan overwriting = write;
    // The same writes with one column changed since: the question must differ just by its closing
    // warning.
    overwriting.ChangedSince = {"DESC_007"};
    TTakeBackPlan longText;
    longText.Action = TTakeBackAction::Write;
    // The 70 characters must stay above cShortTextWidth, or the expected ellipsis would be wrong.
    // The other text is short but has a second line, so it is cut at the line break.
    longText.Sets = {{"VREDNOST", "prva vrstica\ndruga", QString(70, 'x')}};
    TTakeBackPlan remove;
    // A delete plan carries no writes; the question then says that the record will be deleted
    // instead of listing columns.
    remove.Action = TTakeBackAction::Delete;
    const struct {
        const char* name;
        TEntry entry;
        TTakeBackPlan plan;
        QString question;
    } cases[] = {
        {"Update", Entry(TChangeKind::Update, {}), write,
         QString::fromUtf8("Razveljavim spremembo z dne 04.03.2026 10:11:12 (MKOS)?\n\n"
                           "Prejšnja besedila dobijo stolpci:\n"
                           "DESC_007: »potem« postane »prej«\n"
                           "APP__007: »NUV« postane (prazno)")},
        {"UpdateChangedSince", Entry(TChangeKind::Update, {}), overwriting,
         QString::fromUtf8("Razveljavim spremembo z dne 04.03.2026 10:11:12 (MKOS)?\n\n"
                           "Prejšnja besedila dobijo stolpci:\n"
                           "DESC_007: »potem« postane »prej«\n"
                           "APP__007: »NUV« postane (prazno)\n\n"
                           "Pozneje spremenjeni stolpci bodo prepisani: DESC_007.")},
        {"LongTextsShowTheirFirstLineShortened", Entry(TChangeKind::Update, {}), longText,
         QString::fromUtf8("Razveljavim spremembo z dne 04.03.2026 10:11:12 (MKOS)?\n\n"
                           "Prejšnja besedila dobijo stolpci:\n"
                           "VREDNOST: »prva vrstica…« postane »") +
             QString(cShortTextWidth, 'x') + QString::fromUtf8("…«")},
        {"Insert", Entry(TChangeKind::Insert, {}, "ADMIN"), remove,
         QString::fromUtf8("Razveljavim vnos z dne 04.03.2026 10:11:12 (ADMIN)?\nZapis bo brisan.")},
        {"Delete", Entry(TChangeKind::Delete, {}), TTakeBackPlan{TTakeBackAction::Write, {{"STAT_007", "0", "1"}}, {}, {}},
         QString::fromUtf8("Razveljavim brisanje z dne 04.03.2026 10:11:12 (MKOS)?\n\n"
                           "Prejšnja besedila dobijo stolpci:\n"
                           "STAT_007: »0« postane »1«")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakeBackQuestion(c.entry, c.plan), c.question) << c.name;
}

class TakeBackRows : public THistoryTest {
protected:
    // The cases keep the address of this object and use it after their setup has returned, so
    // Info() must refer to something that lives on.
    const TBoClassInfo& Definitions() { return TboParamDefinition::Info(); }
    const TBoClassInfo& Values() { return TboParamValue::Info(); }
    // Takes back the entry at `index` of the row's history (0: newest) as another user.
    TTakeBackPlan TakeBack(const TBoClassInfo& info, qint64 key, size_t index = 0)
    {
        const auto entries = History(info, key);
        // Does not stop the helper; a missing entry then makes at() throw below.
        EXPECT_LT(index, entries.size());
        // The user must change before Carry so that the new history entry is recorded under MKOS,
        // apart from the setup's ADMIN.
        SetUser("MKOS");
        TTakeBack takeBack(P(), info, entries.at(index));
        takeBack.Carry();
        // Not reached when Carry throws. A test that expects a refusal by exception must set ADMIN
        // again itself.
        SetUser("ADMIN");
        return takeBack.Plan();
    }
};

// Each kind taken back restores the texts and is itself recorded.
TEST_P(TakeBackRows, EachKindRestoresTheTextsAndIsRecorded)
{
    // longA is made of a character that takes two bytes in UTF-8, so its length in bytes differs
    // from its length in characters. longB is three characters longer than cVal1Width, so a text
    // cut at that width would lose its "rep" ending.
    const QString longA = QString(100001, QChar(0x017E)), longB = QString(Schema::cVal1Width, 'b') + "rep";
    struct TCase {
        const char* name;
        // A function, because the row must be written when its case runs and its key is not known
        // earlier.
        std::function<std::pair<const TBoClassInfo*, qint64>()> changes;  // the row whose newest change goes back
        std::vector<std::pair<QString, QString>> restored;                // field texts afterwards
        TChangeKind recordedKind;
        // The expected new entry runs from the text before the take-back to the restored one, so
        // it is the original change with its texts swapped. The comparison includes the order of
        // columns.
        TChanges recorded;
    } cases[] = {
        {"DefinitionUpdate",
         [&] {
             const qint64 d = NewDefinition("POSODOBITEV", "prej");
             Change(Definitions(), d, {{"DESC_007", "potem"}, {"APP__007", "NUV"}});
             return std::pair(&Definitions(), d);
         },
         {{"DESC_007", "prej"}, {"APP__007", ""}, {"STAT_007", "1"}}, TChangeKind::Update,
         {{"DESC_007", "potem", "prej"}, {"APP__007", "NUV", ""}}},
        {"DefinitionDelete",
         [&] {
             // The delete just sets the status to "0" and leaves the other fields. Its take-back
             // is therefore a plain update of the status from "0" to "1", with "opis" untouched.
             const qint64 d = NewDefinition("BRISANJE", "opis");
             Delete(Definitions(), d);
             return std::pair(&Definitions(), d);
         },
         {{"STAT_007", "1"}, {"DESC_007", "opis"}}, TChangeKind::Update, {{"STAT_007", "0", "1"}}},
        {"ValueUpdateOfALongText",
         [&] {
             const qint64 v = NewValue(NewDefinition("DOLGA", ""), "0010", "P1", longA);
             // VREDNOST is set first, yet the expected entry lists WKSID107 first: the recorded
             // order does not follow the order in which fields were set.
             Change(Values(), v, {{"VREDNOST", longB}, {"WKSID107", "P2"}});
             return std::pair(&Values(), v);
         },
         {{"VREDNOST", longA}, {"WKSID107", "P1"}}, TChangeKind::Update,
         {{"WKSID107", "P2", "P1"}, {"VREDNOST", longB, longA}}},
        {"ValueInsert",
         [&] { return std::pair(&Values(), NewValue(NewDefinition("VNOS", ""), "0000", "", "nova")); },
         {{"STAT_107", "0"}, {"VREDNOST", "nova"}}, TChangeKind::Delete, {{"STAT_107", "1", "0"}}},
        {"ValueDelete",
         [&] {
             const qint64 v = NewValue(NewDefinition("BRISANA", ""), "0000", "", "stara");
             Delete(Values(), v);
             return std::pair(&Values(), v);
         },
         {{"STAT_107", "1"}, {"VREDNOST", "stara"}}, TChangeKind::Update, {{"STAT_107", "0", "1"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [info, key] = c.changes();
        // Counted after the setup, so the difference below is the take-back's own entry.
        const size_t before = History(*info, key).size();
        // Uses the newest entry, which is the last change made by the setup.
        const TTakeBackPlan plan = TakeBack(*info, key);
        EXPECT_NE(plan.Action, TTakeBackAction::None) << plan.Refusal.toStdString();
        // Read again from storage. EXPECT_TRUE keeps texts of 100001 characters out of the failure
        // message, which names just the field.
        for (const auto& [field, text] : c.restored)
            EXPECT_TRUE(Stored(*info, key, field) == text) << field.toStdString();
        const auto after = History(*info, key);
        // Exactly one new entry, also when several columns were restored. It must be an ASSERT
        // because front() below needs an entry.
        ASSERT_EQ(after.size(), before + 1);
        // An insert taken back is recorded as a Delete, the other kinds as an Update.
        EXPECT_EQ(after.front().Kind, c.recordedKind);
        EXPECT_EQ(after.front().Changes, c.recorded);
        EXPECT_EQ(after.front().Who, "MKOS");
    }
}

// What cannot be taken back writes nothing and leaves no history row.
TEST_P(TakeBackRows, RefusedTakeBacksWriteNothing)
{
    struct TCase {
        const char* name;
        std::function<std::pair<const TBoClassInfo*, qint64>()> changes;
        // After one take-back, index 0 is the take-back itself and index 1 the change it undid, so
        // 1 tries the same change a second time.
        size_t index;  // of the entry taken back
        QString refusal;
    } cases[] = {
        {"InsertTakenBackTwice",
         [&] {
             const qint64 v = NewValue(NewDefinition("DVAKRAT", ""), "0000", "", "x");
             TakeBack(Values(), v);
             return std::pair(&Values(), v);
         },
         1, TakeBackTexts::cAlreadyDeleted},
        {"UpdateTakenBackTwice",
         [&] {
             const qint64 d = NewDefinition("SPET", "prej");
             Change(Definitions(), d, {{"DESC_007", "potem"}});
             // Puts "prej" back. The second attempt then finds the old text already in place and
             // has nothing to write.
             TakeBack(Definitions(), d);
             return std::pair(&Definitions(), d);
         },
         1, TakeBackTexts::cNothingToWrite},
        {"RowNoLongerStored",
         [&] {
             const qint64 d = NewDefinition("IZGINILA", "prej");
             Change(Definitions(), d, {{"DESC_007", "potem"}});
             // Removed by plain SQL, because deleting through the business object would keep the
             // row with status "0". The history entries remain and can still be chosen.
             P().Execute("delete from osys.KA007PAR where SIFRA007 = :K", {{":K", d}});
             return std::pair(&Definitions(), d);
         },
         0, TakeBackTexts::cRowGone},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [info, key] = c.changes();
        // Read once, before the attempt, to supply both the entry and the count that must not
        // change.
        const auto entries = History(*info, key);
        TTakeBack takeBack(P(), *info, entries.at(c.index));
        // The plan is ready once the object is built, so a caller can see the refusal before
        // Carry.
        EXPECT_EQ(takeBack.Plan().Action, TTakeBackAction::None);
        // A text with a place for the row's key is filled in here; the others are compared as they
        // are.
        EXPECT_EQ(takeBack.Plan().Refusal, c.refusal.contains("%1") ? c.refusal.arg(key) : c.refusal);
        // Called in spite of the refusal: with the action None it must return without writing or
        // throwing.
        takeBack.Carry();
        EXPECT_EQ(History(*info, key).size(), entries.size());
    }
}

// Taking back an older change overwrites what was changed since, and says so.
TEST_P(TakeBackRows, OlderChangeOverwritesALaterOne)
{
    // The history then holds, newest first, DESC_007 "b" to "c", the change "a" to "b" together
    // with APP__007, and the insert.
    const qint64 d = NewDefinition("STAREJSA", "a");
    Change(Definitions(), d, {{"DESC_007", "b"}, {"APP__007", "NUV"}});
    Change(Definitions(), d, {{"DESC_007", "c"}});
    // Index 1 skips the change to "c" and takes back the one before it.
    const TTakeBackPlan plan = TakeBack(Definitions(), d, 1);
    EXPECT_EQ(plan.ChangedSince, QStringList{"DESC_007"});
    EXPECT_EQ(Stored(Definitions(), d, "DESC_007"), "a");
    EXPECT_EQ(Stored(Definitions(), d, "APP__007"), "");
    // The recorded old text is "c", the text really overwritten, not the "b" of the entry taken
    // back. APP__007 was not touched since, so it goes from "NUV" to empty.
    EXPECT_EQ(History(Definitions(), d).front().Changes,
              (TChanges{{"DESC_007", "c", "a"}, {"APP__007", "NUV", ""}}));
}

// A take-back keeps the rules the editors keep: a definition's class and
// attribute carry its values, an active value again must fit its parameter.
TEST_P(TakeBackRows, TakeBacksKeepTheParameterWhole)
{
    // Saves the definition together with its stored values, as Change would save the definition
    // alone. The cast relies on this broker producing TboParamDefinition objects.
    const auto rename = [&](qint64 d, const QString& attribute) {
        TbpParamDefinition broker(P());
        auto* definition = static_cast<TboParamDefinition*>(broker.GetByCode(this, QString::number(d)));
        definition->SetFieldText("ATTR_007", attribute);
        ParameterWrites::SaveDefinitionWithValues(*definition, ParameterWrites::StoredValuesOf(P(), d));
        definition->ReleaseBy(this);
    };
    // Counted in the table itself, so values deleted along with their definition are seen without
    // knowing their keys.
    const auto activeOf = [&](qint64 d) {
        int count = 0;
        P().Execute("select count(*) from osys.PR107PAR where SIFRA007 = :K and STAT_107 = '1'", {{":K", d}},
                    [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        return count;
    };
    {
        SCOPED_TRACE("RenameTakenBackCarriesTheValues");
        const qint64 d = NewDefinition("STARO_IME", "");
        const qint64 a = NewValue(d, "0000", "", "a"), b = NewValue(d, "0010", "P1", "b");
        rename(d, "NOVO_IME");
        // Proves that the rename reached the values. Without it the checks below could pass on
        // values that had kept the old name from the start.
        ASSERT_EQ(Stored(Values(), a, "ATTR_007"), "NOVO_IME");
        // One take-back on the definition must bring both values back with it, whatever their mask
        // and station.
        TakeBack(Definitions(), d);
        EXPECT_EQ(Stored(Definitions(), d, "ATTR_007"), "STARO_IME");
        EXPECT_EQ(Stored(Values(), a, "ATTR_007"), "STARO_IME");
        EXPECT_EQ(Stored(Values(), b, "ATTR_007"), "STARO_IME");
    }
    {
        SCOPED_TRACE("InsertOfADefinitionTakenBackDeletesItsValues");
        const qint64 d = NewDefinition("VNOS_Z_VREDNOSTMI", "");
        NewValue(d, "0000", "", "a");
        NewValue(d, "0010", "P1", "b");
        // The definition has a single entry, its insert. Leaving the values active would put them
        // under a deleted definition, which is one of the states the consistency checks look for.
        TakeBack(Definitions(), d);
        EXPECT_EQ(Stored(Definitions(), d, "STAT_007"), "0");
        EXPECT_EQ(activeOf(d), 0);
    }
    // In each case a value is deleted, something is changed that leaves no room for it, and the
    // take-back of its delete must be refused.
    struct TCase {
        const char* name;
        const char* mask;
        const char* station;
        QString definitionMask;  // the definition's mask when the delete is taken back
        bool duplicate;          // refused as the duplicate the value editor warns of
        // Empty for the duplicates, whose message is checked by its beginning.
        QString refusal;
    } cases[] = {
        {"SecondDefault", "0000", "", "1111", true, {}},
        {"DuplicateEnvironment", "0010", "P1", "1111", true, {}},
        {"MaskAboveTheDefinitions", "0010", "P9", "0000", false, ParameterTexts::cInvalidChoice},
    };
    // Gives each case its own attribute, OZIVLJENA_1 to OZIVLJENA_3, so that the cases share no
    // definition within the one database.
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 d = NewDefinition(QString("OZIVLJENA_%1").arg(++n), "");
        const qint64 deleted = NewValue(d, c.mask, c.station, "prva");
        // Must come before the second value is written: with the first one deleted, its mask and
        // station are free again.
        Delete(Values(), deleted);
        if (c.duplicate)
            NewValue(d, c.mask, c.station, "druga");
        else
            Change(Definitions(), d, {{"DEPEN007", c.definitionMask}});
        // The insert and the delete are recorded by now; a refused take-back must not add a third
        // entry.
        const size_t before = History(Values(), deleted).size();
        try {
            TakeBack(Values(), deleted);
            // Records the failure without leaving the loop, so the row is still checked and the
            // next case runs.
            ADD_FAILURE() << "not refused";
        } catch (const EValidationError& refused) {
            // The exception left TakeBack before it could set ADMIN again, and the next case
            // writes as ADMIN.
            SetUser("ADMIN");
            if (c.duplicate)
                EXPECT_TRUE(refused.Message().startsWith("Za ta tip odvisnosti")) << refused.Message().toStdString();
            else
                EXPECT_EQ(refused.Message(), c.refusal);
        }
        // A refusal must leave the value deleted, not active beside its duplicate or above the
        // definition's mask.
        EXPECT_EQ(Stored(Values(), deleted, "STAT_107"), "0");
        EXPECT_EQ(History(Values(), deleted).size(), before);
    }
}

// Runs every TEST_P above once for each engine; the plan tests are plain TESTs and run once.
INSTANTIATE_TEST_SUITE_P(Engines, TakeBackRows, AllEngines(), EngineTestName);

} // namespace
