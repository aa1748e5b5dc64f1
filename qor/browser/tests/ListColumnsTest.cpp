/*
 * Pins the static column tables of both lists and the function that widens columns to fit their
 * titles. The filter tests compare box names and fields position by position against local tables,
 * and the column tests check that named indexes and hidden flags agree with the column order.
 * Inserting or moving a column or box therefore has to be matched here.
 */
#include "ListColumns.h"

#include <gtest/gtest.h>

namespace {

struct TFilterFieldCase {
    const char* edit;
    const char* field;
};

// Which box filters which column, in shortcut order.
const TFilterFieldCase cDefinitionFilters[] = {
    {"Edit1", "SIFRA007"}, {"Edit2", "CLASS007"}, {"Edit3", "ATTR_007"}, {"Edit4", "DEPEN007"},
    {"Edit5", "DESC_007"}, {"Edit10", "USER_IPL"}, {"Edit11", "UPDATEDBYUSER"}, {"Edit12", "DATUMIPL"},
};
// The box numbers jump from Edit9 to Edit13 because Edit10 to Edit12 filter definitions; the
// position in the table counts, not the number.
const TFilterFieldCase cValueFilters[] = {
    {"Edit6", "SIFRA107"},  {"Edit7", "USERDEF1"},     {"Edit8", "FORUSER"},      {"Edit9", "KODASPWU"},
    {"Edit13", "NAZIVSPWU"}, {"Edit14", "WKSID107"},   {"Edit15", "CA_USER_IPL"}, {"Edit16", "UPDATEDBYUSER"},
    {"Edit17", "CA_DATUMIPL"},
};

TEST(FilterColumns, DefinitionBoxesInShortcutOrder)
{
    // Stops the test on a length mismatch, since the loop reads both tables with the same index.
    ASSERT_EQ(DefinitionFilterColumns().size(), std::size(cDefinitionFilters));
    for (int i = 0; i < cDefinitionFilterCount; ++i) {
        SCOPED_TRACE(i);
        // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(DefinitionFilterColumns()[size_t(i)].EditName, cDefinitionFilters[i].edit);
        EXPECT_EQ(DefinitionFilterField(i), cDefinitionFilters[i].field);
    }
}

TEST(FilterColumns, ValueBoxesInShortcutOrder)
{
    ASSERT_EQ(ValueFilterColumns().size(), std::size(cValueFilters));
    for (int i = 0; i < cValueFilterCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(ValueFilterColumns()[size_t(i)].EditName, cValueFilters[i].edit);
        EXPECT_EQ(ValueFilterField(i), cValueFilters[i].field);
    }
}

TEST(ListColumnTables, NamedIndexesPointAtTheirFields)
{
    EXPECT_STREQ(DefinitionListColumns()[DefCol::ATTR_007].FieldName, "ATTR_007");
    EXPECT_STREQ(DefinitionListColumns()[DefCol::DATUMIPL].FieldName, "DATUMIPL");
    EXPECT_STREQ(ValueListColumns()[ValCol::CA_DATUMIPL].FieldName, "CA_DATUMIPL");
    EXPECT_STREQ(ValueListColumns()[ValCol::SIFRAX31].FieldName, "SIFRAX31");
    EXPECT_STREQ(ValueListColumns()[ValCol::WKSID107].FieldName, "WKSID107");
}

TEST(ListColumnTables, OnlyTheExtraValueColumnsStartHidden)
{
    for (const TListColumn& c : DefinitionListColumns())
        EXPECT_FALSE(c.Hidden) << c.FieldName;
    for (int i = 0; i < cValueColumnCount; ++i) {
        // The range test relies on the columns from SIFRA007 to ATTR_007 being adjacent; a visible
        // column placed between them would fail here.
        const bool expected = (i >= ValCol::SIFRA007 && i <= ValCol::ATTR_007) || i == ValCol::SIFRAX31;
        EXPECT_EQ(ValueListColumns()[size_t(i)].Hidden, expected) << ValueListColumns()[size_t(i)].FieldName;
    }
}

struct TWidthsCase {
    const char* name;
    std::vector<int> widths;
    std::vector<int> titles;
    int margin;
    std::vector<int> expected;
};

class WidthsForTitlesCases : public ::testing::TestWithParam<TWidthsCase> {};

TEST_P(WidthsForTitlesCases, ScaleByOneFactorSoEveryTitleFits)
{
    const TWidthsCase& c = GetParam();
    const std::vector<int> scaled = WidthsForTitles(c.widths, c.titles, c.margin);
    EXPECT_EQ(scaled, c.expected);
    for (size_t i = 0; i < scaled.size() && i < c.titles.size(); ++i) {
        // A zero width stays zero under any factor, so such a column cannot be asked to fit its
        // title.
        if (c.widths[i] > 0) {
            EXPECT_GE(scaled[i], c.titles[i] + c.margin) << i;
        }
    }
}

// The factor is the largest (title + margin) / width, and never below 1. In
// OneNarrowColumnWidensAll it is (54 + 6) / 40 = 1.5, so 50 becomes 75 and 120 becomes 180.
// RoundsUpToTheWholeTitle gives 31 / 30, and 70 * 31 / 30 = 72.3 is rounded up to 73.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidthsForTitlesCases,
    ::testing::Values(TWidthsCase{"AllTitlesFit", {50, 120, 40}, {30, 60, 20}, 6, {50, 120, 40}},
                      TWidthsCase{"OneNarrowColumnWidensAll", {50, 120, 40}, {30, 60, 54}, 6, {75, 180, 60}},
                      TWidthsCase{"TheWorstColumnSetsTheFactor", {40, 50, 200}, {50, 58, 100}, 10, {60, 75, 300}},
                      TWidthsCase{"RoundsUpToTheWholeTitle", {30, 70}, {25, 10}, 6, {31, 73}},
                      TWidthsCase{"AZeroWidthColumnIsLeftOut", {0, 50}, {40, 20}, 4, {0, 50}},
                      TWidthsCase{"NoColumns", {}, {}, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
