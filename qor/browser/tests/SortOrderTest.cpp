/*
 * Checks how a click on a column title changes the sort order of a list, and which title then
 * shows a sort mark. An order is a comma-separated list of columns; the first is the primary key,
 * and a leading minus means descending. A clicked title is first mapped to its sort field, and
 * that field is then worked into the order. The mark tests go the opposite way, from the order
 * back to the title.
 */
#include "SortOrder.h"

#include <gtest/gtest.h>

namespace {

struct TNextCase {
    const char* name;
    const char* order;
    const char* field;
    const char* expected;
};

class NextSortOrderCases : public ::testing::TestWithParam<TNextCase> {};

TEST_P(NextSortOrderCases, GivesTheNewOrder)
{
    EXPECT_EQ(NextSortOrder(GetParam().order, GetParam().field), GetParam().expected);
}

// Only a click on the primary key turns the direction; another column moves to the front
// ascending. For "A,B,-B,C,B" and B, the primary key is A, so B goes first, all its later copies
// are dropped whatever their sign, and "B,A,C" remains. Names are compared whole, so CA_DATUMIPL
// does not match CA_DATUMIPL_SORT. The result is in upper case, without blanks or empty keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSortOrderCases,
    ::testing::Values(
        // The examples the list page is known by.
        TNextCase{"NewPrimaryKey", "CLASS007,ATTR_007", "ATTR_007", "ATTR_007,CLASS007"},
        TNextCase{"ClickedAgainTurnsDescending", "ATTR_007,CLASS007", "ATTR_007", "-ATTR_007,CLASS007"},
        TNextCase{"ValueDefaultWithBlank", "DEPEN107, WKSID107", "DEPEN107", "-DEPEN107,WKSID107"},
        // The single-key rules.
        TNextCase{"EmptyOrder", "", "SIFRA007", "SIFRA007"},
        TNextCase{"BlankOrder", "   ", "sifra007", "SIFRA007"},
        TNextCase{"SameSingleKey", "SIFRA007", "SIFRA007", "-SIFRA007"},
        TNextCase{"SameSingleKeyDescending", "-SIFRA007", "SIFRA007", "SIFRA007"},
        TNextCase{"OtherSingleKey", "SIFRA007", "ATTR_007", "ATTR_007,SIFRA007"},
        TNextCase{"CaseAndBlanksIgnored", " class007 , attr_007 ", "Class007 ", "-CLASS007,ATTR_007"},
        TNextCase{"DescendingPrimaryBackToAscending", "-ATTR_007,CLASS007", "ATTR_007", "ATTR_007,CLASS007"},
        TNextCase{"LaterKeyMovesToFront", "A,B,C", "C", "C,A,B"},
        TNextCase{"LaterDescendingKeyMovesToFrontAscending", "A,-B,C", "B", "B,A,C"},
        TNextCase{"EveryLaterCopyRemoved", "A,B,-B,C,B", "B", "B,A,C"},
        TNextCase{"PrefixIsAnotherColumn", "CA_DATUMIPL_SORT,DEPEN107", "CA_DATUMIPL", "CA_DATUMIPL,CA_DATUMIPL_SORT,DEPEN107"},
        TNextCase{"DateSortTwice", "CA_DATUMIPL_SORT,DEPEN107,WKSID107", "CA_DATUMIPL_SORT",
                  "-CA_DATUMIPL_SORT,DEPEN107,WKSID107"},
        TNextCase{"StrayCommaDropped", "A,,B,", "C", "C,A,B"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each result feeds the next click, so this also shows that an order written by the function can
// be read by it again.
TEST(NextSortOrder, ThreeClicksOnTheDateColumnOfTheValueList)
{
    QString order = "DEPEN107, WKSID107";
    // The title has to be mapped first. The mapping does not depend on the order, so one call
    // serves all three clicks.
    const QString field = SortFieldOfTitle(TListGrid::Values, "CA_DATUMIPL");
    order = NextSortOrder(order, field);
    EXPECT_EQ(order, "CA_DATUMIPL_SORT,DEPEN107,WKSID107");
    order = NextSortOrder(order, field);
    EXPECT_EQ(order, "-CA_DATUMIPL_SORT,DEPEN107,WKSID107");
    order = NextSortOrder(order, field);
    EXPECT_EQ(order, "CA_DATUMIPL_SORT,DEPEN107,WKSID107");
}

struct TTitleCase {
    const char* name;
    TListGrid grid;
    const char* column;
    const char* sortField;
};

class SortFieldOfTitleCases : public ::testing::TestWithParam<TTitleCase> {};

TEST_P(SortFieldOfTitleCases, MapsTheClickedColumn)
{
    EXPECT_EQ(SortFieldOfTitle(GetParam().grid, GetParam().column), GetParam().sortField);
}

// Only the date column of the value grid has a separate sort field. The same name in the
// definition grid comes back unchanged, so the grid must be passed correctly.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortFieldOfTitleCases,
    ::testing::Values(TTitleCase{"ValueDate", TListGrid::Values, "CA_DATUMIPL", "CA_DATUMIPL_SORT"},
                      TTitleCase{"ValueOther", TListGrid::Values, "WKSID107", "WKSID107"},
                      TTitleCase{"ValueUser", TListGrid::Values, "CA_USER_IPL", "CA_USER_IPL"},
                      TTitleCase{"DefinitionDate", TListGrid::Definitions, "DATUMIPL", "DATUMIPL"},
                      TTitleCase{"DefinitionHasNoTwin", TListGrid::Definitions, "CA_DATUMIPL", "CA_DATUMIPL"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mark needs both the setting and an existing list; the order is of no account if either is
// false.
struct TMarkCase {
    const char* name;
    bool setting;
    bool listExists;
    const char* order;
    const char* column;
    TSortMark mark;
};

class TitleWedgeMarkCases : public ::testing::TestWithParam<TMarkCase> {};

TEST_P(TitleWedgeMarkCases, MarksOnlyThePrimaryKey)
{
    const auto& c = GetParam();
    EXPECT_EQ(TitleWedgeMark(c.setting, c.listExists, c.order, c.column), c.mark);
}

// The title is compared with the first key only, so ATTR_007 in second place gets no mark. The
// date title CA_DATUMIPL is recognised through its sort field: "-CA_DATUMIPL_SORT,DEPEN107" marks
// it as descending. An empty order marks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleWedgeMarkCases,
    ::testing::Values(
        TMarkCase{"Ascending", true, true, "CLASS007,ATTR_007", "CLASS007", TSortMark::Ascending},
        TMarkCase{"SecondKeyNotMarked", true, true, "CLASS007,ATTR_007", "ATTR_007", TSortMark::None},
        TMarkCase{"Descending", true, true, "-ATTR_007,CLASS007", "ATTR_007", TSortMark::Descending},
        TMarkCase{"DateColumnBySortTwin", true, true, "CA_DATUMIPL_SORT,DEPEN107", "CA_DATUMIPL", TSortMark::Ascending},
        TMarkCase{"DateColumnDescending", true, true, "-CA_DATUMIPL_SORT,DEPEN107", "CA_DATUMIPL", TSortMark::Descending},
        TMarkCase{"ValueDefaultOrder", true, true, "DEPEN107, WKSID107", "DEPEN107", TSortMark::Ascending},
        TMarkCase{"SettingOff", false, true, "CLASS007,ATTR_007", "CLASS007", TSortMark::None},
        TMarkCase{"NoList", true, false, "DEPEN107, WKSID107", "DEPEN107", TSortMark::None},
        TMarkCase{"EmptyOrder", true, true, "", "CLASS007", TSortMark::None}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
