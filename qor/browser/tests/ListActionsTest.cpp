/*
 * Runs tables of plain values through the free functions that decide what the definition and value
 * lists allow: which actions are on, how the edit button is captioned, which image the expand
 * filter shows and which row the cursor goes to. For the tabled functions a case struct carries
 * inputs and expected results, one TEST_P body makes the call, and the lambda in the instantiation
 * turns the case's name into the test name. No widget, database or shared mutable state is
 * involved, so cases can be added or reordered freely.
 */
#include "ListActions.h"

#include <gtest/gtest.h>

namespace {

// gtest takes name as the parameter name, so it must be unique within the table and use only ASCII
// letters, digits and underscores.
struct TDefinitionCase {
    const char* name;
    bool hasDefinition;
    const char* stat007;
    bool edit, del;
    const char* caption;
};

class DefinitionActionCases : public ::testing::TestWithParam<TDefinitionCase> {};

TEST_P(DefinitionActionCases, FollowTheCurrentDefinition)
{
    const auto& c = GetParam();
    const TDefinitionActions a = DefinitionActions(c.hasDefinition, c.stat007);
    EXPECT_EQ(a.acEditDefinition, c.edit);
    EXPECT_EQ(a.acDeleteDefinition, c.del);
    EXPECT_EQ(a.bbEditDefinitionCaption, c.caption);
}

// With a definition present, only status "0" switches deleting off and turns the caption to
// "Poglej"; an empty status still behaves like "1". Without a definition both actions are off and
// a leftover "0" must not change the caption.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionActionCases,
    ::testing::Values(TDefinitionCase{"Active", true, "1", true, true, "Popravi definicijo"},
                      TDefinitionCase{"Deleted", true, "0", true, false, "Poglej definicijo"},
                      TDefinitionCase{"OtherStatus", true, "", true, true, "Popravi definicijo"},
                      TDefinitionCase{"NoDefinition", false, "", false, false, "Popravi definicijo"},
                      TDefinitionCase{"NoDefinitionStaleStatus", false, "0", false, false, "Popravi definicijo"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TValueCase {
    const char* name;
    bool hasDefinition;
    const char* stat007;
    bool hasValue;
    const char* stat107;
    bool edit, del, delAll, add;
    const char* caption;
};

class ValueActionCases : public ::testing::TestWithParam<TValueCase> {};

TEST_P(ValueActionCases, FollowTheCurrentValueAndDefinition)
{
    const auto& c = GetParam();
    const TValueActions a = ValueActions(c.hasDefinition, c.stat007, c.hasValue, c.stat107);
    EXPECT_EQ(a.acEditValue, c.edit);
    EXPECT_EQ(a.acDeleteValue, c.del);
    EXPECT_EQ(a.acDeleteAllValues, c.delAll);
    EXPECT_EQ(a.acNewValue, c.add);
    EXPECT_EQ(a.bbEditValueCaption, c.caption);
}

// Each status blocks different actions. A value status of "0" takes away deleting that value and
// changes the caption, while adding and deleting all stay on. A definition status of "0" blocks
// only adding, so an existing value can still be edited.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueActionCases,
    ::testing::Values(
        TValueCase{"ActiveValueOfActiveDefinition", true, "1", true, "1", true, true, true, true, "Popravi vrednost"},
        TValueCase{"DeletedValue", true, "1", true, "0", true, false, true, true, "Poglej vrednost"},
        TValueCase{"NoValueYet", true, "1", false, "", false, false, false, true, "Popravi vrednost"},
        TValueCase{"DeletedDefinition", true, "0", true, "1", true, true, true, false, "Popravi vrednost"},
        TValueCase{"NoDefinition", false, "", false, "", false, false, false, false, "Popravi vrednost"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpandValuesFilter, ImageFollowsTheRow)
{
    EXPECT_EQ(ExpandValuesFilterImageIndex(true), 0);
    EXPECT_EQ(ExpandValuesFilterImageIndex(false), 1);
}

struct TDefinitionCursorCase {
    const char* name;
    QStringList attributes;
    const char* edit3;
    int row;
};

class DefinitionCursorCases : public ::testing::TestWithParam<TDefinitionCursorCase> {};

TEST_P(DefinitionCursorCases, GoesToTheAttributeTyped)
{
    EXPECT_EQ(DefinitionCursorRow(GetParam().attributes, QString::fromUtf8(GetParam().edit3)), GetParam().row);
}

// The first match wins: "jez" fits rows 1 and 2 and gives 1. Case folds but letters stay distinct,
// so "čas" skips "CAS". No match gives row 0, and only an empty list gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionCursorCases,
    ::testing::Values(
        TDefinitionCursorCase{"PrefixIgnoringCase", {"BARVA", "JEZIK", "JEZIK_2"}, "jez", 1},
        TDefinitionCursorCase{"SlovenianLetters", {"CAS", "ČAS_ODPRTJA"}, "čas", 1},
        TDefinitionCursorCase{"OnlyAPrefixCounts", {"BARVA", "XJEZIK"}, "JEZ", 0},
        TDefinitionCursorCase{"EmptyBoxGoesFirst", {"BARVA", "JEZIK"}, "", 0},
        TDefinitionCursorCase{"EmptyList", {}, "JEZ", -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct TValueCursorCase {
    const char* name;
    std::vector<TValueRowKey> rows;
    qint64 bookmark;
    bool autoLocate;
    const char* computer;
    // An empty optional means the cursor is not moved, which differs from 0, a move to the first
    // row.
    std::optional<int> row;
};

class ValueCursorCases : public ::testing::TestWithParam<TValueCursorCase> {};

TEST_P(ValueCursorCases, PositionsAfterReading)
{
    const auto& c = GetParam();
    EXPECT_EQ(ValueCursorRow(c.rows, c.bookmark, c.autoLocate, c.computer), c.row);
}

const std::vector<TValueRowKey> cRows = {{10, ""}, {11, "PC-AMB1"}, {12, "pc-amb2"}, {13, "PC-AMB2-X"}};

// A bookmark of -1 counts as none and lets the computer name decide. Any other bookmark settles
// the result alone: 99 is not in the rows, so the answer is 0, although auto-locate would have
// found row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueCursorCases,
    ::testing::Values(
        TValueCursorCase{"BookmarkFound", cRows, 12, false, "", 2},
        TValueCursorCase{"BookmarkWinsOverAutoLocate", cRows, 10, true, "PC-AMB2", 0},
        TValueCursorCase{"BookmarkGoneGoesFirst", cRows, 99, true, "PC-AMB2", 0},
        TValueCursorCase{"AutoLocateIgnoringCase", cRows, -1, true, "PC-AMB2", 2},
        TValueCursorCase{"AutoLocateNoMatchGoesFirst", cRows, -1, true, "LAB", 0},
        TValueCursorCase{"NeitherLeavesTheCursor", cRows, -1, false, "PC-AMB2", std::nullopt},
        TValueCursorCase{"EmptyList", {}, 12, true, "PC", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
