// The history as the grid shows it: one row per changed column, newest change
// first, long texts shortened in the grid and whole in the model's rows.
#include "HistoryModel.h"
#include "HistoryRows.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

using namespace Qor::History;
using ChangeHistory::TEntry;

// An empty `when` gives an invalid time, which the grid shows as an empty cell.
ChangeHistory::TEntry Entry(qint64 id, TChangeKind kind, const char* who, const char* when,
                            std::vector<ChangeHistory::TColumnChange> changes, const QString& note = {})
{
    TEntry e;
    e.Note = note;
    e.Id = id;
    e.Kind = kind;
    e.Who = who;
    e.When = QDateTime::fromString(when, Qt::ISODate);
    e.Changes = std::move(changes);
    return e;
}

// "id|when|who|kind|column|old|new" per grid row, as the model shows them.
QStringList Shown(const THistoryModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        // The entry's id is not a grid column. It is taken from the model's own row, which must
        // have the same index as the grid row, and shows which entry a row came from.
        QStringList cells{QString::number(model.Rows()[size_t(r)].EntryId)};
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c)).toString();
        rows << cells.join('|');
    }
    return rows;
}

// Entry 9 changes two columns and so gives two rows with the same time, user and kind. DESC_007
// stays before APP__007: columns keep the recorded order and are not sorted.
TEST(HistoryRows, EveryChangedColumnIsARowInTheEntriesOrder)
{
    // Longer than cShortTextWidth, so the grid cell must show exactly that many characters and an
    // ellipsis.
    const QString longText = QString(3000, 'x');
    struct TCase {
        const char* name;
        std::vector<TEntry> entries;
        QStringList shown;
    } cases[] = {
        {"Nothing", {}, {}},
        {"NewestEntryFirstColumnsInRecordedOrder",
         {Entry(9, TChangeKind::Update, "MKOS", "2026-03-04T10:11:12", {{"DESC_007", "a", "b"}, {"APP__007", "", "NUV"}}),
          Entry(3, TChangeKind::Insert, "ADMIN", "2026-03-01T08:00:05", {{"CLASS007", "", "NUV.A"}})},
         {"9|04.03.2026 10:11:12|MKOS|sprememba|DESC_007|a|b", "9|04.03.2026 10:11:12|MKOS|sprememba|APP__007||NUV",
          "3|01.03.2026 08:00:05|ADMIN|vnos|CLASS007||NUV.A"}},
        {"DeleteAndShortenedTexts",
         {Entry(4, TChangeKind::Delete, "ADMIN", "2026-03-05T00:00:00", {{"STAT_107", "1", "0"}}),
          Entry(2, TChangeKind::Update, "", "", {{"VREDNOST", "prva\ndruga", longText}})},
         {"4|05.03.2026 00:00:00|ADMIN|brisanje|STAT_107|1|0",
          QString::fromUtf8("2|||sprememba|VREDNOST|prva…|") + QString(cShortTextWidth, 'x') + QString::fromUtf8("…")}},
        {"NoteStandsBesideWho",
         {Entry(5, TChangeKind::Insert, "ADMIN", "2026-03-06T09:00:00", {{"CLASS007", "", "X"}}, "uvoz iz test.txt")},
         {"5|06.03.2026 09:00:00|ADMIN (uvoz iz test.txt)|vnos|CLASS007||X"}},
    };
    for (const TCase& c : cases) {
        THistoryModel model;
        // Attached before SetRows so that it also watches the rows being replaced. In Fatal mode a
        // breach of the model rules ends the program instead of failing one case.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.SetRows(GridRows(c.entries));
        EXPECT_EQ(Shown(model), c.shown) << c.name;
    }
}

// The note decides the kind shown, not the recorded kind or the texts. With TakeBackNote both an
// Update and a Delete are listed as "razveljavitev"; the same texts without it stay "sprememba",
// and so does a note that merely begins in a similar way.
TEST(HistoryRows, AChangeRecordedAsATakeBackIsListedAsOne)
{
    using K = TChangeKind;
    // User and time are the same throughout, so the cases differ just in kind, changes and note.
    const auto change = [](qint64 id, K kind, std::vector<ChangeHistory::TColumnChange> changes, const QString& note = {}) {
        return Entry(id, kind, "ADMIN", "2026-03-04T10:11:12", std::move(changes), note);
    };
    const struct {
        const char* name;
        std::vector<TEntry> entries;  // newest first
        QStringList kinds;            // the kind column, row by row
    } cases[] = {
        {"UpdateTakenBack",
         {change(2, K::Update, {{"DESC_007", "b", "a"}}, TakeBackNote(1)), change(1, K::Update, {{"DESC_007", "a", "b"}})},
         {"razveljavitev", "sprememba"}},
        {"InsertTakenBackIsADeleteRecordedAsATakeBack",
         {change(2, K::Delete, {{"STAT_007", "1", "0"}}, TakeBackNote(1)), change(1, K::Insert, {{"STAT_007", "", "1"}})},
         {"razveljavitev", "vnos"}},
        {"DeleteTakenBack",
         {change(2, K::Update, {{"STAT_007", "0", "1"}}, TakeBackNote(1)), change(1, K::Delete, {{"STAT_007", "1", "0"}})},
         {"razveljavitev", "brisanje"}},
        // Typing the old text back by hand is an edit, whatever it writes.
        {"OldTextsTypedBackAreAnOrdinaryChange",
         {change(2, K::Update, {{"DESC_007", "b", "a"}}), change(1, K::Update, {{"DESC_007", "a", "b"}})},
         {"sprememba", "sprememba"}},
        {"AnImportIsAnOrdinaryChange",
         {change(2, K::Update, {{"DESC_007", "b", "a"}}, "uvoz iz test.txt"), change(1, K::Update, {{"DESC_007", "a", "b"}})},
         {"sprememba", "sprememba"}},
        {"ANoteThatOnlyLooksLikeOne",
         {change(2, K::Update, {{"DESC_007", "b", "a"}}, "razveljavitev spremembe x")},
         {"sprememba"}},
    };
    for (const auto& c : cases) {
        THistoryModel model;
        model.SetRows(GridRows(c.entries));
        QStringList kinds;
        for (int r = 0; r < model.rowCount(); ++r)
            kinds << model.data(model.index(r, THistoryModel::Kind)).toString();
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
}

TEST(HistoryRows, TheModelKeepsTextsWholeAndNamesItsColumns)
{
    // The ending would be lost if the model kept a shortened text.
    const QString longText = QString(3000, 'y') + "konec";
    THistoryModel model;
    model.SetRows(GridRows({Entry(1, TChangeKind::Update, "ADMIN", "2026-03-04T10:11:12",
                                  {{"VREDNOST", "kratko\nvrstica", longText}})}));
    // Compared inside EXPECT_TRUE to keep 3005 characters out of a failure message.
    EXPECT_TRUE(model.Rows()[0].New == longText);
    // The grid cell would show "kratko…"; the tooltip gives both lines.
    EXPECT_EQ(model.data(model.index(0, THistoryModel::Old), Qt::ToolTipRole).toString(), "kratko\nvrstica");
    // A text this long gets no tooltip at all, so the role must return an invalid value rather
    // than a shortened text.
    EXPECT_FALSE(model.data(model.index(0, THistoryModel::New), Qt::ToolTipRole).isValid());
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QString::fromUtf8("Čas"), "Uporabnik", "Vrsta", "Stolpec", "Staro besedilo",
                                    "Novo besedilo"}));
}

// The text ends at the first line break or at the width, whichever comes first, and an ellipsis is
// added when something was dropped. The ellipsis is not counted in the width: "abcdef" at width 5
// becomes five letters and the ellipsis, six characters in all.
TEST(HistoryRows, ShortTextKeepsTheFirstLineUpToTheWidth)
{
    // One character that takes two UTF-16 units. After "abcd" a cut at 5 units would fall between
    // its halves and leave a broken character, so the whole pair is dropped and four letters
    // remain.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString ellipsis = QString::fromUtf8("…");
    const struct {
        const char* name;
        QString text;
        int width;
        QString shown;
    } cases[] = {
        {"Empty", "", 5, ""},
        {"Short", "abc", 5, "abc"},
        {"ExactlyTheWidth", "abcde", 5, "abcde"},
        {"OneOver", "abcdef", 5, "abcde" + ellipsis},
        {"SecondLineIsCut", "ab\ncd", 5, "ab" + ellipsis},
        {"WindowsLineEnd", "ab\r\ncd", 5, "ab" + ellipsis},
        {"EmptyFirstLine", "\nabc", 5, ellipsis},
        {"LongFirstLineOfMany", "abcdefgh\nx", 5, "abcde" + ellipsis},
        {"SurrogatePairOnTheCut", "abcd" + smile + "z", 5, "abcd" + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortText(c.text, c.width), c.shown) << c.name;
}

} // namespace
