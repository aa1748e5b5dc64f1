// The editors' rules as tables: checklist filling, counters, the class
// combo's spelling, the organisation type, the duplicate search and its
// warning, the environment dialog's empty fields and the value cursor after
// a delete.
#include "EditorRules.h"

#include <gtest/gtest.h>

using namespace EditorRules;

namespace {

// Turns the flags into mask notation, first item first, so a failure prints "0110" instead of four
// booleans.
std::string Flags(const std::array<bool, 4>& flags)
{
    std::string text;
    for (bool flag : flags)
        text += flag ? '1' : '0';
    return text;
}

TEST(EditorRules, FillDependencyChecklist)
{
    // An item ends up checked where the mask has "1", and enabled where either `allowing` or the
    // mask has "1": mask 1000 with allowing 0110 gives enabled 1110, so a value's own dependency
    // can still be unchecked. Positions the mask doesn't reach keep their previous state: "01"
    // over checked 1111 and enabled 0000 gives 0111 and 1100.
    struct TCase {
        const char* name;
        const char* previousChecked;
        const char* previousEnabled;
        const char* mask;
        const char* allowing;
        const char* checked;
        const char* enabled;
    } cases[] = {
        {"definition: every item enabled", "0000", "0000", "0101", "1111", "0101", "1111"},
        {"value: enabled where the definition allows", "0000", "1111", "0100", "0110", "0100", "0110"},
        {"value: its own 1 stays enabled above the definition", "0000", "0000", "1000", "0110", "1000", "1110"},
        {"empty mask changes no item", "1010", "0110", "", "1111", "1010", "0110"},
        {"a short mask fills what it has", "1111", "0000", "01", "1111", "0111", "1100"},
    };
    // Reads four characters without looking at the length, so the previous states in the table
    // must be written in full. The masks don't pass through here and may be short or empty.
    auto parse = [](const char* text) {
        std::array<bool, 4> flags{};
        for (size_t i = 0; i < 4; ++i)
            flags[i] = text[i] == '1';
        return flags;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous state differs from the expected one where a case must prove that an item
        // was written, and equals it where the item must be left alone.
        TChecklist previous;
        previous.Checked = parse(c.previousChecked);
        previous.Enabled = parse(c.previousEnabled);
        const TChecklist filled = FillDependencyChecklist(previous, c.mask, c.allowing);
        EXPECT_EQ(Flags(filled.Checked), c.checked);
        EXPECT_EQ(Flags(filled.Enabled), c.enabled);
    }
}

// The way back from checks to mask: item 0 becomes the first character, and the result has four
// characters even when nothing is checked.
TEST(EditorRules, MaskOfChecks)
{
    EXPECT_EQ(MaskOfChecks({false, false, false, false}), "0000");
    EXPECT_EQ(MaskOfChecks({true, false, false, true}), "1001");
    EXPECT_EQ(MaskOfChecks({false, true, true, false}), "0110");
    EXPECT_EQ(MaskOfChecks({true, true, true, true}), "1111");
}

TEST(EditorRules, MaxCharsLabelText)
{
    // The number shown is the maximum less the length: 47 of 50 leaves 3. Slovene grammar sets the
    // wording: one and two are written as words, 3 and 4 take "znaki", and other counts take
    // "znakov". Nothing left switches to the sentence that the maximum is reached.
    struct TCase {
        int length;
        int maxLength;
        const char* text;
    } cases[] = {
        {50, 50, "(dosežena maksimalna dolžina - 50 znakov)"},
        {100, 100, "(dosežena maksimalna dolžina - 100 znakov)"},
        {49, 50, "(še največ en znak)"},
        {48, 50, "(še največ dva znaka)"},
        {47, 50, "(še največ 3 znaki)"},
        {46, 50, "(še največ 4 znaki)"},
        {45, 50, "(še največ 5 znakov)"},
        {0, 50, "(še največ 50 znakov)"},
        {0, 100, "(še največ 100 znakov)"},
        {52, 50, "(še največ -2 znakov)"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MaxCharsLabelText(c.length, c.maxLength), QString::fromUtf8(c.text)) << c.length << "/" << c.maxLength;
}

TEST(EditorRules, ClassComboMatchesIgnoringCase)
{
    // The item with Š shows that case is ignored beyond ASCII as well: "nuv.šolska" matches item
    // 1, while "nuv.solska" doesn't, because a letter without its caron is a different letter. No
    // match and an empty text both give -1.
    const QStringList items{"NUV.RECEPTI", "NUV.ŠOLSKA", "LAB.VZORCI"};
    struct TCase {
        const char* typed;
        int item;
    } cases[] = {{"nuv.recepti", 0}, {"NUV.RECEPTI", 0}, {"nuv.šolska", 1}, {"Lab.Vzorci", 2},
                 {"nuv.solska", -1}, {"NUV.NOV_RAZRED", -1}, {"", -1}};
    for (const TCase& c : cases)
        EXPECT_EQ(MatchingItemIgnoringCase(items, QString::fromUtf8(c.typed)), c.item) << c.typed;
}

TEST(EditorRules, OrganisationTypeAndComboItem)
{
    // Empty, blank and unknown types all fall to item 0, and item 0 turns back into an empty type.
    // The mapping is therefore reversible for "U" and "N" but not for "X".
    struct TCase {
        const char* type;
        int item;
    } cases[] = {{"", 0}, {" ", 0}, {"U", 1}, {"N", 2}, {"X", 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(OrganisationItemOfType(c.type), c.item) << c.type;
    EXPECT_EQ(OrganisationTypeOfItem(0), QString());
    EXPECT_EQ(OrganisationTypeOfItem(1), "U");
    EXPECT_EQ(OrganisationTypeOfItem(2), "N");
    // A combo box reports -1 when nothing is selected; that must count as no type.
    EXPECT_EQ(OrganisationTypeOfItem(-1), QString());
}

// The second mask position governs two columns, TIP__X31 and SIFRAX31, so four positions cover
// five columns. A column whose position is "0" must be tested with "is null", since in SQL an
// equality with null never matches.
TEST(EditorRules, DuplicateQueryComparesTheMaskedColumnsAndNullsTheOthers)
{
    // `compared` is in the order of binding, because the test compares whole lists; SIFRA107 comes
    // last and only for an edited value.
    struct TCase {
        const char* name;
        const char* mask;
        bool isNew;
        QStringList compared;  // bound besides ATTR_007, CLASS007, DEPEN107
        QStringList nulls;
    } cases[] = {
        {"default value", "0000", true, {}, {"USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007"}},
        {"user and application", "1001", true, {"USERDEF1", "APP__007"}, {"TIP__X31", "SIFRAX31", "WKSID107"}},
        {"organisation of an edited value", "0100", false, {"TIP__X31", "SIFRAX31", "SIFRA107"},
         {"USERDEF1", "WKSID107", "APP__007"}},
        {"everything", "1111", false, {"USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007", "SIFRA107"}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every dependency field is filled whatever the mask, so a column can become null only
        // through the mask, not because its text was empty. The class contains a quote, which
        // would break a statement built by pasting text. An empty last field marks a new value.
        TValueKey key{"ATR", "RAZ'RED", c.mask, "ADM", "U", "1007", "AMB-001", "NUV", c.isNew ? "" : "42"};
        const auto [sql, binds] = DuplicateValueQuery(key);
        QStringList bound;
        for (const auto& [name, value] : binds)
            bound << name;
        // Equality of the lists also catches a surplus bind, such as one for a column that the
        // mask turned into "is null".
        EXPECT_EQ(bound, QStringList({":ATTR_007", ":CLASS007", ":DEPEN107"}) +
                             [&] {
                                 QStringList names;
                                 for (const QString& column : c.compared)
                                     names << ":" + column;
                                 return names;
                             }());
        for (const QString& column : c.nulls)
            EXPECT_TRUE(sql.contains(column + " is null")) << column.toStdString();
        // Values travel bound: no typed text in the statement.
        EXPECT_FALSE(sql.contains("RAZ")) << sql.toStdString();
        EXPECT_TRUE(sql.contains("STAT_107 = '1'"));
        // An edited value leaves out its own row; otherwise saving it unchanged would find itself
        // as the duplicate. A new value has no key yet to leave out.
        EXPECT_EQ(sql.contains("SIFRA107 <> :SIFRA107"), !c.isNew);
    }
}

TEST(EditorRules, DuplicateWarningText)
{
    // The edited definition is 7 in each case. A row with the same number gives the plain warning;
    // 9 adds the paragraph on the inconsistent value. A non-empty `cont` only adds " ..." inside
    // the quotes: its own text, "D", is not shown.
    struct TCase {
        const char* name;
        const char* cont;
        const char* rowSifra007;
        const char* text;
    } cases[] = {
        {"text that ends", "", "7",
         "Za ta tip odvisnosti že obstaja vpisana vrednost !!\r\n  Sifra107 = 12\r\n  Vrednost = \"DA\""},
        {"text that continues", "D", "7",
         "Za ta tip odvisnosti že obstaja vpisana vrednost !!\r\n  Sifra107 = 12\r\n  Vrednost = \"DA ...\""},
        {"value of another definition", "", "9",
         "Za ta tip odvisnosti že obstaja vpisana vrednost !!\r\n  Sifra107 = 12\r\n  Vrednost = \"DA\"\r\n\r\n"
         "  To je NEKONSISTENTNA VREDNOST !!  ( Sifra007 = 9 )"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DuplicateWarningText("12", "DA", c.cont, c.rowSifra007, "7"), QString::fromUtf8(c.text)) << c.name;
}

TEST(EditorRules, FirstEmptyContextField)
{
    // Only the first gap is named, in the order user, unit, station, application: with all four
    // empty the answer is still just "Uporabnik". A later filled field doesn't hide an earlier
    // gap, as the third case shows.
    struct TCase {
        const char* user;
        const char* unit;
        const char* station;
        const char* app;
        const char* empty;  // nullptr: none
    } cases[] = {
        {"", "", "", "", "Uporabnik"},
        {"ADM", "", "", "", "Delovna enota"},
        {"ADM", "1007", "", "NUV", "Postaja"},
        {"ADM", "1007", "AMB-001", "", "Aplikacija"},
        {"ADM", "1007", "AMB-001", "NUV", nullptr},
    };
    for (const TCase& c : cases) {
        const std::optional<QString> empty = FirstEmptyContextField(c.user, c.unit, c.station, c.app);
        if (c.empty) {
            // Ends the test before an empty optional is dereferenced on the next line.
            ASSERT_TRUE(empty.has_value()) << c.empty;
            EXPECT_EQ(*empty, QString::fromUtf8(c.empty));
        } else {
            EXPECT_FALSE(empty.has_value());
        }
    }
}

TEST(EditorRules, NeighbourAfterDelete)
{
    // Indexes count the rows as they stand before the delete. The cursor goes to current + 1, or
    // to current - 1 when the last row goes: row 2 of 3 gives 1. With a single row, or no current
    // one (-1), there is nowhere to go.
    struct TCase {
        const char* name;
        int current;
        int count;
        std::optional<int> neighbour;
    } cases[] = {
        {"the first of three: the next", 0, 3, 1},
        {"the middle of three: the next", 1, 3, 2},
        {"the last of three: the second", 2, 3, 1},
        {"the only one: none", 0, 1, std::nullopt},
        {"no current row: none", -1, 3, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NeighbourAfterDelete(c.current, c.count), c.neighbour) << c.name;
}

} // namespace
