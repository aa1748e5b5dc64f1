/*
 * Checks the logic behind the filter boxes of the two lists without creating a widget. Box texts
 * and picker choices go in as plain strings, DefinitionFilterText and ValueFilterText turn them
 * into one condition text, and the last suite parses such a text with TFilterExpression and
 * matches it against sample rows, so builder and evaluator are tested together. TFilterEditRow is
 * the stateful part: it remembers a text between EditEnter and FilterEditDone, so the order of
 * those calls decides the result. Keys and picker contents are checked as plain functions of their
 * arguments.
 */
#include "FilterConditions.h"
#include "FilterText.h"

#include <gtest/gtest.h>

namespace {

// --- CleanFilterText ---------------------------------------------------------

struct TCleanCase {
    const char* name;
    const char* text;
    const char* cleaned;
    // Whether cleaning altered the text; the cleaned text alone does not tell this.
    bool changed;
};

class CleanFilterTextCases : public ::testing::TestWithParam<TCleanCase> {};

TEST_P(CleanFilterTextCases, RemovesApostrophesOnly)
{
    const TCleanedFilterText r = CleanFilterText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(r.Text, QString::fromUtf8(GetParam().cleaned));
    EXPECT_EQ(r.Changed, GetParam().changed);
}

// Percent signs stay because they still work as wildcards in the finished condition, and blanks at
// the ends stay because they count as search text. Three apostrophes clean to an empty text and
// still report a change, while a text that was empty from the start reports none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanFilterTextCases,
    ::testing::Values(TCleanCase{"OBrien", "O'Brien", "OBrien", true},
                      TCleanCase{"OnlyApostrophes", "'''", "", true},
                      TCleanCase{"WildcardsKept", "ime%pri_mek", "ime%pri_mek", false},
                      TCleanCase{"QuoteAndBlanksKept", " \"a\" ", " \"a\" ", false},
                      TCleanCase{"SlovenianLetters", "Čas'ovni", "Časovni", true},
                      TCleanCase{"Empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Definition filter text ----------------------------------------------------

// Box positions in FDefinitionFilterEdits.
enum { Edit1, Edit2, Edit3, Edit4, Edit5, Edit10, Edit11, Edit12 };

struct TDefinitionFilterCase {
    const char* name;
    // The entry "vsi" in either picker stands for no choice and adds no condition.
    const char* pickedClass;
    const char* pickedAttribute;
    // Pairs of box position and text. A sparse list keeps the cases short and lets them name the
    // boxes in a shuffled order.
    std::vector<std::pair<int, const char*>> boxes;
    bool andChecked;
    const char* expected;
};

class DefinitionFilter : public ::testing::TestWithParam<TDefinitionFilterCase> {};

TEST_P(DefinitionFilter, BuildsThePartsInTheirFixedOrder)
{
    const auto& c = GetParam();
    // Boxes the case does not list keep their default empty text, which adds no condition.
    TDefinitionFilterTexts boxes;
    for (const auto& [position, text] : c.boxes)
        boxes[size_t(position)] = QString::fromUtf8(text);
    EXPECT_EQ(DefinitionFilterText(QString::fromUtf8(c.pickedClass), QString::fromUtf8(c.pickedAttribute), boxes,
                                   c.andChecked),
              QString::fromUtf8(c.expected));
}

// A picked value is compared with = and has its apostrophes doubled, so O'BRIEN becomes
// 'O''BRIEN'; a typed text is compared with like and loses its apostrophes, so O'Brien becomes
// '%OBrien%'. Text in Edit2 or Edit3 replaces the picker's condition for the same column instead
// of joining it. Class and attribute come first in the result, so Edit1 in slot 0 supplies the
// third condition. A single blank counts as text and gives '% %'.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionFilter,
    ::testing::Values(
        TDefinitionFilterCase{"NothingPicked", "vsi", "vsi", {}, true, ""},
        TDefinitionFilterCase{"EmptyBoxesWithOr", "vsi", "vsi", {}, false, ""},
        TDefinitionFilterCase{"ClassPicked", "SISTEM", "vsi", {}, true, "(CLASS007 = 'SISTEM')"},
        TDefinitionFilterCase{"ClassAndAttributePicked", "SISTEM", "JEZIK", {}, true,
                              "(CLASS007 = 'SISTEM')  and  (ATTR_007 = 'JEZIK')"},
        TDefinitionFilterCase{"PickedValueApostropheDoubled", "O'BRIEN", "vsi", {}, true, "(CLASS007 = 'O''BRIEN')"},
        TDefinitionFilterCase{"ClassBoxWinsOverPicker", "SISTEM", "vsi", {{Edit2, "PAC"}}, true,
                              "(CLASS007 like '%PAC%')"},
        TDefinitionFilterCase{"AttributeBoxWinsOverPicker", "SISTEM", "JEZIK", {{Edit3, "jez"}}, true,
                              "(CLASS007 = 'SISTEM')  and  (ATTR_007 like '%jez%')"},
        TDefinitionFilterCase{"FixedOrderWhateverTheBoxOrder", "vsi", "vsi",
                              {{Edit12, "2024"}, {Edit1, "12"}, {Edit3, "a"}, {Edit2, "c"}, {Edit11, "Novak"},
                               {Edit10, "AB"}, {Edit5, "opis"}, {Edit4, "1"}},
                              true,
                              "(CLASS007 like '%c%')  and  (ATTR_007 like '%a%')  and  (SIFRA007 like '%12%')  and  "
                              "(DEPEN007 like '%1%')  and  (DESC_007 like '%opis%')  and  (USER_IPL like '%AB%')  and  "
                              "(UPDATEDBYUSER like '%Novak%')  and  (DATUMIPL like '%2024%')"},
        TDefinitionFilterCase{"OrWithTwoBoxes", "vsi", "vsi", {{Edit1, "12"}, {Edit5, "dat"}}, false,
                              "(SIFRA007 like '%12%')  or  (DESC_007 like '%dat%')"},
        TDefinitionFilterCase{"WildcardPassesUnchanged", "vsi", "vsi", {{Edit5, "ime%priimek"}}, true,
                              "(DESC_007 like '%ime%priimek%')"},
        TDefinitionFilterCase{"ApostropheRemovedFromBox", "vsi", "vsi", {{Edit5, "O'Brien"}}, true,
                              "(DESC_007 like '%OBrien%')"},
        TDefinitionFilterCase{"BlankBoxIsNotEmpty", "vsi", "vsi", {{Edit4, " "}}, true, "(DEPEN007 like '% %')"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parts list keeps an empty entry for an unused condition, so a part's index identifies its
// column; the empty entries must be dropped when the parts are joined, or stray separators would
// appear.
TEST(DefinitionFilterParts, AreEightInTheirFixedOrderEvenWhenEmpty)
{
    TDefinitionFilterTexts boxes;
    boxes[Edit4] = "x";
    const QStringList parts = DefinitionFilterParts("K", "vsi", boxes);
    // This has to stop the test on failure, because the lines below index into the list.
    ASSERT_EQ(parts.size(), 8);
    EXPECT_EQ(parts[0], "(CLASS007 = 'K')");
    EXPECT_EQ(parts[1], "");
    // Edit4 is box 3 and also part 3: class and attribute take parts 0 and 1, and Edit1 takes part
    // 2.
    EXPECT_EQ(parts[3], "(DEPEN007 like '%x%')");
}

// --- Value filter text ----------------------------------------------------------

struct TValueFilterCase {
    const char* name;
    std::vector<std::pair<int, const char*>> boxes;  // positions in FValueFilterEdits
    bool andChecked;
    const char* expected;
};

class ValueFilter : public ::testing::TestWithParam<TValueFilterCase> {};

TEST_P(ValueFilter, BuildsThePartsInBoxOrder)
{
    TValueFilterTexts boxes;
    for (const auto& [position, text] : GetParam().boxes)
        boxes[size_t(position)] = QString::fromUtf8(text);
    EXPECT_EQ(ValueFilterText(boxes, GetParam().andChecked), QString::fromUtf8(GetParam().expected));
}

// In EveryBox the box at position i holds the digit i + 1 and the pairs are listed backwards. The
// digits still come out as 1 to 9, so the position in the array sets the order, not the order of
// filling. OrOfTwo shows the same with position 4 before position 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFilter,
    ::testing::Values(
        TValueFilterCase{"AllEmptyAnd", {}, true, ""},
        TValueFilterCase{"AllEmptyOr", {}, false, ""},
        TValueFilterCase{"EveryBox",
                         {{8, "9"}, {7, "8"}, {6, "7"}, {5, "6"}, {4, "5"}, {3, "4"}, {2, "3"}, {1, "2"}, {0, "1"}},
                         true,
                         "(SIFRA107 like '%1%')  and  (USERDEF1 like '%2%')  and  (FORUSER like '%3%')  and  "
                         "(KODASPWU like '%4%')  and  (NAZIVSPWU like '%5%')  and  (WKSID107 like '%6%')  and  "
                         "(CA_USER_IPL like '%7%')  and  (UPDATEDBYUSER like '%8%')  and  (CA_DATUMIPL like '%9%')"},
        TValueFilterCase{"OrOfTwo", {{5, "PC"}, {4, "Ambulanta"}}, false,
                         "(NAZIVSPWU like '%Ambulanta%')  or  (WKSID107 like '%PC%')"},
        TValueFilterCase{"ApostropheRemoved", {{2, "D'Arc"}}, true, "(FORUSER like '%DArc%')"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two blanks on either side of the word belong to the separator; the expected texts in the
// filter cases above contain them literally.
TEST(AndOrSwitch, CaptionAndSeparator)
{
    EXPECT_EQ(FilterAndOrCaption(true), "A");
    EXPECT_EQ(FilterAndOrCaption(false), "O");
    EXPECT_EQ(FilterSeparator(true), "  and  ");
    EXPECT_EQ(FilterSeparator(false), "  or  ");
}

// --- A row of filter boxes: what entering, Enter and leaving do -----------------

// Steps on one row; each step names what the user does and whether the list
// must be filtered again.
struct TStep {
    // Enter here means the box gets the focus, not the Enter key. Pressing that key or leaving the
    // box is a Done step.
    enum TKind { Enter, Done } Kind;
    const char* Text;  // box text at that moment
    // Not checked for an Enter step, so the cases put false there.
    bool Filters;      // for Done: the list is filtered again
};

struct TRowCase {
    const char* name;
    std::vector<TStep> steps;
};

class FilterEditRowCases : public ::testing::TestWithParam<TRowCase> {};

TEST_P(FilterEditRowCases, FiltersOnlyOnChangedText)
{
    // One object serves all steps of a case, because the text remembered by one step decides what
    // the next one does.
    TFilterEditRow row;
    int i = 0;
    for (const TStep& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        if (s.Kind == TStep::Enter) {
            row.EditEnter(QString::fromUtf8(s.Text));
        } else {
            EXPECT_EQ(row.FilterEditDone(QString::fromUtf8(s.Text)).Filter, s.Filters);
        }
    }
}

// Done asks for filtering when the cleaned text differs from the remembered one, and then
// remembers it. In EnterTwiceFiltersOnce the first "abc" differs from "" and filters; the repeats
// equal "abc" and do not. Entering another box replaces the remembered text: with "" in that box,
// typing PC1 filters again, but a box that already held PC1 does not. O'Brien is compared as
// OBrien, so adding just the apostrophe changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterEditRowCases,
    ::testing::Values(
        TRowCase{"LeftUnchanged", {{TStep::Enter, "abc", false}, {TStep::Done, "abc", false}}},
        TRowCase{"EnterTwiceFiltersOnce",
                 {{TStep::Enter, "", false}, {TStep::Done, "abc", true}, {TStep::Done, "abc", false},
                  {TStep::Done, "abc", false}}},
        TRowCase{"ChangedAgainAfterEnter",
                 {{TStep::Enter, "", false}, {TStep::Done, "a", true}, {TStep::Done, "ab", true}}},
        TRowCase{"EmptiedBoxFilters", {{TStep::Enter, "abc", false}, {TStep::Done, "", true}}},
        TRowCase{"SameTextInTwoBoxesFiltersEach",
                 {{TStep::Enter, "", false}, {TStep::Done, "PC1", true}, {TStep::Enter, "", false},
                  {TStep::Done, "PC1", true}}},
        TRowCase{"SecondBoxAlreadyHoldsText",
                 {{TStep::Enter, "", false}, {TStep::Done, "PC1", true}, {TStep::Enter, "PC1", false},
                  {TStep::Done, "PC1", false}}},
        TRowCase{"OnlyAnApostropheAdded",
                 {{TStep::Enter, "OBrien", false}, {TStep::Done, "O'Brien", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterEditRow, DoneCleansTheTextAndRemembersIt)
{
    TFilterEditRow row;
    row.EditEnter("");
    const TFilterEditRow::TDone d = row.FilterEditDone("O'Brien");
    EXPECT_EQ(d.Text, "OBrien");
    EXPECT_TRUE(d.Cleaned);
    EXPECT_TRUE(d.Filter);
    // The cleaned text is remembered, not the typed one. Otherwise the corrected box would look
    // changed at the next Done and filter the list a second time.
    EXPECT_EQ(row.ActiveEditTextOnLastRefresh(), "OBrien");
    EXPECT_FALSE(row.FilterEditDone("OBrien").Cleaned);
}

// --- Keys ---------------------------------------------------------------------

struct TKeyCase {
    const char* name;
    bool keyUp;
    int key;
    Qt::KeyboardModifiers modifiers;
    TFilterKeyAction action;
};

class FilterEditKeys : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(FilterEditKeys, MapToActions)
{
    const auto& c = GetParam();
    // Press and release go through separate functions, so each case names the one it tests.
    EXPECT_EQ(c.keyUp ? FilterEditKeyUp(c.key, c.modifiers) : FilterEditKeyDown(c.key, c.modifiers), c.action);
}

// Enter acts on release and Ctrl+A on press, and the opposite event gives None, so one keystroke
// does not act twice. The keypad's Enter arrives with KeypadModifier set and must still count.
// Ctrl+Shift+A does not select, so the modifiers are compared as a whole rather than tested for
// Ctrl alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterEditKeys,
    ::testing::Values(
        TKeyCase{"EnterUp", true, Qt::Key_Return, Qt::NoModifier, TFilterKeyAction::Done},
        TKeyCase{"KeypadEnterUp", true, Qt::Key_Enter, Qt::KeypadModifier, TFilterKeyAction::Done},
        TKeyCase{"EnterDownDoesNothing", false, Qt::Key_Return, Qt::NoModifier, TFilterKeyAction::None},
        TKeyCase{"CtrlADown", false, Qt::Key_A, Qt::ControlModifier, TFilterKeyAction::SelectAll},
        TKeyCase{"PlainA", false, Qt::Key_A, Qt::NoModifier, TFilterKeyAction::None},
        TKeyCase{"CtrlShiftA", false, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, TFilterKeyAction::None},
        TKeyCase{"CtrlAUp", true, Qt::Key_A, Qt::ControlModifier, TFilterKeyAction::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassPicker, SwallowsCtrlAAndCtrlR)
{
    // Ctrl with a letter arrives as a control character numbered by the letter's place in the
    // alphabet: A is 1, R is 18 and S is 19.
    EXPECT_TRUE(ClassPickerSwallows(QChar(1)));
    EXPECT_TRUE(ClassPickerSwallows(QChar(18)));
    EXPECT_FALSE(ClassPickerSwallows(QChar('a')));
    EXPECT_FALSE(ClassPickerSwallows(QChar(19)));  // Ctrl+S reaches the picker
}

// --- Pickers ------------------------------------------------------------------

TEST(ClassPicker, ListsEachClassOnceInFirstSpelling)
{
    // The repeats differ in case, one pair of them in a letter outside ASCII, so the comparison
    // has to fold Č and č as well.
    const QStringList classes{"SISTEM", "Čakalnica", "sistem", "ČAKALNICA", "RECEPT"};
    EXPECT_EQ(ClassPickerItems(classes), QStringList({"vsi", "SISTEM", "Čakalnica", "RECEPT"}));
    // The entry "vsi" is present even without classes, so index 0 is a valid choice in the picker.
    EXPECT_EQ(ClassPickerItems({}), QStringList{"vsi"});
}

TEST(ClassPicker, PicksAClassIgnoringCaseOrFallsBackToAll)
{
    const QStringList items{"vsi", "SISTEM", "Čakalnica"};
    EXPECT_EQ(ClassPickerIndex(items, "sistem"), 1);
    EXPECT_EQ(ClassPickerIndex(items, "čakalnica"), 2);
    EXPECT_EQ(ClassPickerIndex(items, "vsi"), 0);
    // An unknown class gives 0, the index of "vsi", and not -1, so the result can be used as an
    // index directly.
    EXPECT_EQ(ClassPickerIndex(items, "NI"), 0);
}

TEST(AttributePicker, ListsTheAttributesOfTheClassMatchedExactly)
{
    // The two lists run in parallel: entry i of attributes belongs to entry i of classes.
    const QStringList classes{"SISTEM", "SISTEM", "sistem", "RECEPT", "SISTEM"};
    const QStringList attributes{"JEZIK", "Barva", "TIPKA", "ROK", "jezik"};
    // TIPKA is left out because its class is spelled "sistem", which is not an exact match. The
    // last entry has the right class, but "jezik" repeats JEZIK apart from case and is dropped, so
    // attributes are compared more loosely than classes.
    EXPECT_EQ(AttributePickerItems("SISTEM", classes, attributes), QStringList({"vsi", "JEZIK", "Barva"}));
    EXPECT_EQ(AttributePickerItems("vsi", classes, attributes), QStringList{"vsi"});
    EXPECT_EQ(AttributePickerItems("NI", classes, attributes), QStringList{"vsi"});
}

} // namespace

// The texts built here are read by the list's own filter evaluator.
namespace {

// The texts of two definition boxes and one row holding just the two columns those boxes search.
struct TEvalCase {
    const char* name;
    const char* edit5;
    bool andChecked;
    const char* edit1;
    const char* code;
    const char* description;
    bool matches;
};

class FilterTextOnRows : public ::testing::TestWithParam<TEvalCase> {};

TEST_P(FilterTextOnRows, MatchAsTheListEvaluatesThem)
{
    const auto& c = GetParam();
    TDefinitionFilterTexts boxes;
    boxes[Edit1] = QString::fromUtf8(c.edit1);
    boxes[Edit5] = QString::fromUtf8(c.edit5);
    // Both pickers stand at "vsi", so the text holds conditions from Edit1 and Edit5 alone.
    const QString text = DefinitionFilterText("vsi", "vsi", boxes, c.andChecked);
    const QStringList columns{"SIFRA007", "DESC_007"};
    // The parser asks for the position of each column name it meets. The row below must therefore
    // list its cells in the order of columns; a name not in that list would give -1.
    const TFilterExpression e =
        TFilterExpression::Parse(text, [&](const QString& name) { return int(columns.indexOf(name.toUpper())); });
    const QStringList row{QString::fromUtf8(c.code), QString::fromUtf8(c.description)};
    auto cell = [&](int column) { return row.at(column); };
    // The evaluator gets both the plain cell and a case-folded one, so it can compare without
    // regard to case.
    auto folded = [&](int column) { return row.at(column).toCaseFolded(); };
    EXPECT_EQ(e.Matches(cell, folded), c.matches) << text.toStdString();
}

// In WordsInOtherOrder the search for "ime" already succeeds inside "priimek", but no "priimek"
// follows it, so the row fails. Code 3124 contains 12, which is enough with or; the same row fails
// with and because "Opis" lacks "dat".
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTextOnRows,
    ::testing::Values(
        TEvalCase{"BothWordsInOrder", "ime%priimek", true, "", "1", "Vpiši ime in priimek", true},
        TEvalCase{"WordsInOtherOrder", "ime%priimek", true, "", "1", "Vpiši priimek in ime", false},
        TEvalCase{"OrByCode", "dat", false, "12", "3124", "Opis", true},
        TEvalCase{"OrByDescription", "dat", false, "12", "999", "Zadnji datum", true},
        TEvalCase{"OrNeither", "dat", false, "12", "999", "Opis", false},
        TEvalCase{"AndNeedsBoth", "dat", true, "12", "3124", "Opis", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
