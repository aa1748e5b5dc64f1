/*
 * Checks the SQL text of the definition and value list conditions, and the start orders of both
 * lists, as plain strings without running a query. The expected check blocks are literals, which
 * one suite joins into complete conditions and compares character by character. A second suite
 * runs through the box combinations and checks the structure of the lines instead. Both call
 * BuildDefinitionWhere through one helper that unpacks a struct of box flags. The value condition
 * and the remembered order are compared with fixed texts.
 */
#include "ListQueries.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

// The four blocks as they must appear, written out by hand.
const QString cBlockPodvojeneDefinicije =
    "  ( -- Add_SQL_PodvojeneDefinicijeParametrov\r\n"
    "    (ATTR_007 || ' / ' || CLASS007) in\r\n"
    "      (\r\n"
    "        select (ATTR_007 || ' / ' || CLASS007) AC from\r\n"
    "          (\r\n"
    "           select ATTR_007, CLASS007, count(*) as C\r\n"
    "           from osys.KA007PAR\r\n"
    "           where (STAT_007 = '1')\r\n"
    "           group by CLASS007, ATTR_007\r\n"
    "           having count(*) > 1\r\n"
    "           order by ATTR_007, CLASS007\r\n"
    "\r\n"
    "          )\r\n"
    "      )\r\n"
    "  )";

// The inner query groups active values by nine columns but hands on only SIFRA007. A definition is
// therefore listed as soon as one of its values occurs twice, whereas the block before matches on
// attribute and class.
const QString cBlockPodvojeneVrednosti =
    "  ( -- Add_SQL_PodvojeneVrednostiParametrov\r\n"
    "    SIFRA007 in\r\n"
    "      (\r\n"
    "        select SIFRA007 from\r\n"
    "          (\r\n"
    "           select ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007, count(*) as C\r\n"
    "           from osys.PR107PAR\r\n"
    "           where (STAT_107 = '1')\r\n"
    "           group by ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007\r\n"
    "           having count(*) > 1\r\n"
    "           order by ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007\r\n"
    "\r\n"
    "          )\r\n"
    "      )\r\n"
    "  )";

// A definition with several active values would come out of the join once per value; "distinct"
// reduces that to one row. The outer DEF_SIFRA007 is the inner alias def_SIFRA007, since SQL
// ignores case in unquoted names.
const QString cBlockBrisaneDefinicije =
    "  ( -- Add_SQL_BrisaneDefinicijeParametrov\r\n"
    "    SIFRA007 in\r\n"
    "      (\r\n"
    "        select DEF_SIFRA007 from\r\n"
    "          (\r\n"
    "           select distinct def.SIFRA007 def_SIFRA007, def.CLASS007 def_CLASS007, def.ATTR_007 def_ATTR_007\r\n"
    "           from osys.KA007PAR def, osys.PR107PAR val\r\n"
    "           where (def.STAT_007 = '0')\r\n"
    "             and (val.STAT_107 = '1')\r\n"
    "             and (def.SIFRA007 = val.SIFRA007)\r\n"
    "           order by def.ATTR_007, def.CLASS007, def.SIFRA007\r\n"
    "\r\n"
    "          )\r\n"
    "      )\r\n"
    "  )";

// The join goes over class and attribute while SIFRA007 must differ. The outer query takes the
// SIFRA007 of the definition, so the definition is listed and not the number that the value
// carries. Nothing here tests STAT_007, so deleted definitions can match too.
const QString cBlockNekonsistentneVrednosti =
    "  ( -- Add_SQL_NekonsistentneVrednostiParametrov\r\n"
    "    SIFRA007 in\r\n"
    "      (\r\n"
    "        select DEF_SIFRA007 from\r\n"
    "          (\r\n"
    "           select def.SIFRA007 def_SIFRA007, def.CLASS007 def_CLASS007, def.ATTR_007 def_ATTR_007,\r\n"
    "                  val.ATTR_007, val.CLASS007, val.SIFRA007, val.DEPEN107, val.USERDEF1, val.TIP__X31, val.SIFRAX31, val.WKSID107, val.APP__007\r\n"
    "           from osys.KA007PAR def, osys.PR107PAR val\r\n"
    "           where (val.STAT_107 = '1')\r\n"
    "             and (val.SIFRA007 <> def.SIFRA007)\r\n"
    "             and (val.CLASS007 = def.CLASS007)\r\n"
    "             and (val.ATTR_007 = def.ATTR_007)\r\n"
    "           order by def.ATTR_007, def.CLASS007, def.SIFRA007, val.USERDEF1, val.DEPEN107, val.TIP__X31, val.SIFRAX31, val.WKSID107\r\n"
    "\r\n"
    "          )\r\n"
    "      )\r\n"
    "  )";

// A block neither starts nor ends with a line break, so the separator brings both. This leaves "
// or" alone on its line, which the shape test relies on when it counts whole lines.
const QString cOr = "\r\n  or\r\n";

// The field order matters: the cases and BoxesOf fill this struct by position, in the order of the
// parameters of BuildDefinitionWhere.
struct TBoxes {
    bool PodvojeneDefinicije = false;
    bool PodvojeneVrednosti = false;
    bool BrisaneDefinicije = false;
    bool NekonsistentneVrednosti = false;
    // Each bool is promoted to 0 or 1, so two checked boxes add up to 2.
    int Count() const { return PodvojeneDefinicije + PodvojeneVrednosti + BrisaneDefinicije + NekonsistentneVrednosti; }
};

QString Where(bool showDeleted, const TBoxes& b)
{
    return BuildDefinitionWhere(showDeleted, b.PodvojeneDefinicije, b.PodvojeneVrednosti, b.BrisaneDefinicije,
                                b.NekonsistentneVrednosti);
}

// Mask 10 has bits 2 and 8 set and gives the second and the fourth box. The explicit bool is
// needed because braces do not allow narrowing an int to bool.
TBoxes BoxesOf(int mask)
{
    return {bool(mask & 1), bool(mask & 2), bool(mask & 4), bool(mask & 8)};
}

// The expected text is a QString and not a char pointer because the cases put it together from the
// block constants.
struct TWhereCase {
    const char* name;
    bool showDeleted;
    TBoxes boxes;
    QString expected;
};

class DefinitionWhereText : public ::testing::TestWithParam<TWhereCase> {};

TEST_P(DefinitionWhereText, IsExactlyTheExpectedText)
{
    EXPECT_EQ(Where(GetParam().showDeleted, GetParam().boxes), GetParam().expected);
}

// Two checked boxes give an opening line, the first block, the separator, the second block and a
// closing line. With deleted rows shown there are no enclosing parentheses and the text ends in a
// line comment, so whatever follows it must start on a new line. The case names become part of the
// test names and must be unique, without blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    KeyCombinations, DefinitionWhereText,
    ::testing::Values(
        TWhereCase{"NoBox", false, {}, "(\r\n  (STAT_007 = '1')  -- ShowDeletedValues = FALSE\r\n)"},
        TWhereCase{"PodvojeneDefinicije", false, {true, false, false, false},
                   "(\r\n" + cBlockPodvojeneDefinicije + "\r\n)"},
        TWhereCase{"PodvojeneVrednosti", false, {false, true, false, false},
                   "(\r\n" + cBlockPodvojeneVrednosti + "\r\n)"},
        TWhereCase{"BrisaneDefinicije", false, {false, false, true, false},
                   "(\r\n" + cBlockBrisaneDefinicije + "\r\n)"},
        TWhereCase{"NekonsistentneVrednosti", false, {false, false, false, true},
                   "(\r\n" + cBlockNekonsistentneVrednosti + "\r\n)"},
        TWhereCase{"VrednostiAndNekonsistentne", false, {false, true, false, true},
                   "(\r\n" + cBlockPodvojeneVrednosti + cOr + cBlockNekonsistentneVrednosti + "\r\n)"},
        TWhereCase{"AllFour", false, {true, true, true, true},
                   "(\r\n" + cBlockPodvojeneDefinicije + cOr + cBlockPodvojeneVrednosti + cOr + cBlockBrisaneDefinicije +
                       cOr + cBlockNekonsistentneVrednosti + "\r\n)"},
        TWhereCase{"ShowDeletedNoBox", true, {}, "1=1  -- ShowDeletedValues = TRUE"},
        TWhereCase{"ShowDeletedAllFour", true, {true, true, true, true}, "1=1  -- ShowDeletedValues = TRUE"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every one of the 32 combinations, by the properties that must hold.
class DefinitionWhereShape : public ::testing::TestWithParam<int> {};

// The same sixteen masks run here with deleted rows shown and in the next test without them, which
// makes up the 32 combinations.
TEST_P(DefinitionWhereShape, ShowDeletedIgnoresTheBoxes)
{
    EXPECT_EQ(Where(true, BoxesOf(GetParam())), "1=1  -- ShowDeletedValues = TRUE");
}

TEST_P(DefinitionWhereShape, LinesFollowTheCheckedBoxes)
{
    const TBoxes boxes = BoxesOf(GetParam());
    const QString w = Where(false, boxes);
    // A failure below prints only a count or an index, so the whole text is attached to its
    // message.
    SCOPED_TRACE(w.toStdString());

    // Every line break is CR LF and the text ends with the closing line, no break after it.
    EXPECT_EQ(w.count("\n"), w.count("\r\n"));
    EXPECT_EQ(w.count("\r"), w.count("\r\n"));
    const QStringList lines = w.split("\r\n");
    EXPECT_EQ(lines.first(), "(");
    EXPECT_EQ(lines.last(), ")");

    const bool none = boxes.Count() == 0;
    // The list counts entries equal to the whole line, so a change in blanks or in the trailing
    // comment fails here too.
    EXPECT_EQ(lines.count("  (STAT_007 = '1')  -- ShowDeletedValues = FALSE"), none ? 1 : 0);
    // Three blocks need two separators. No box would give -1 by the same formula, hence the
    // separate case.
    EXPECT_EQ(lines.count("  or"), none ? 0 : boxes.Count() - 1);
    // One empty line after each embedded check query.
    EXPECT_EQ(lines.count(""), boxes.Count());
    // Each embedded check query line carries 11 blanks.
    for (const QString& l : lines) {
        if (l.contains("osys.")) {
            EXPECT_TRUE(l.startsWith(QString(11, ' ') + "from osys.")) << l.toStdString();
        }
    }

    // The heads and the flags below are paired by index and stand in the order in which the blocks
    // must appear.
    const QString heads[] = {"  ( -- Add_SQL_PodvojeneDefinicijeParametrov",
                             "  ( -- Add_SQL_PodvojeneVrednostiParametrov",
                             "  ( -- Add_SQL_BrisaneDefinicijeParametrov",
                             "  ( -- Add_SQL_NekonsistentneVrednostiParametrov"};
    const bool checked[] = {boxes.PodvojeneDefinicije, boxes.PodvojeneVrednosti, boxes.BrisaneDefinicije,
                            boxes.NekonsistentneVrednosti};
    // Starts below any valid index, so the first block found passes the order check wherever it
    // stands.
    qsizetype previous = -1;
    for (int i = 0; i < 4; ++i) {
        const qsizetype at = lines.indexOf(heads[i]);
        EXPECT_EQ(at >= 0, checked[i]) << heads[i].toStdString();
        if (at >= 0) {
            EXPECT_GT(at, previous) << "blocks keep the order of the check boxes";
            // The block sits directly after "(" or after an "  or" line.
            EXPECT_TRUE(lines.at(at - 1) == "(" || lines.at(at - 1) == "  or");
            previous = at;
        }
    }
    // Parentheses outside literals balance.
    QString bare = w;
    // The pattern cannot run across an apostrophe, so it removes one literal at a time, such as '
    // / ', and keeps the parentheses between two literals.
    bare.remove(QRegularExpression("'[^']*'"));
    EXPECT_EQ(bare.count('('), bare.count(')'));
}

// The upper bound is not included: the masks run from 0 to 15, which are all the values of four
// bits.
INSTANTIATE_TEST_SUITE_P(AllCombinations, DefinitionWhereShape, ::testing::Range(0, 16),
                         [](const auto& info) { return "Boxes" + std::to_string(info.param); });

struct TValueConditionCase {
    const char* name;
    const char* sifra007;
    const char* class007;
    const char* attr007;
    bool nonconsistent;
    const char* expected;
};

class ValueListCondition : public ::testing::TestWithParam<TValueConditionCase> {};

TEST_P(ValueListCondition, IsTheExpectedText)
{
    const auto& c = GetParam();
    EXPECT_EQ(BuildValueListCondition(c.sifra007, c.class007, c.attr007, c.nonconsistent), c.expected);
}

// Each apostrophe is doubled, even where two already stand together: A''B becomes A''''B, so input
// is never taken as already escaped. With the option off, class and attribute leave no trace in
// the text. With it on, outer parentheses hold the "or" together when a caller adds further terms.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueListCondition,
    ::testing::Values(
        TValueConditionCase{"OwnValuesOnly", "1234", "SISTEM", "JEZIK", false, "(SIFRA007 = '1234')"},
        TValueConditionCase{"WithNonconsistent", "1234", "SISTEM", "JEZIK", true,
                            "((SIFRA007 = '1234') or ((CLASS007 = 'SISTEM') and (ATTR_007 = 'JEZIK')))"},
        TValueConditionCase{"ApostrophesDoubled", "7", "O'BRIEN", "A''B", true,
                            "((SIFRA007 = '7') or ((CLASS007 = 'O''BRIEN') and (ATTR_007 = 'A''''B')))"},
        TValueConditionCase{"ApostropheInCode", "1'2", "X", "Y", false, "(SIFRA007 = '1''2')"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TOrderCase {
    const char* name;
    const char* remembered;
    const char* expected;
};

class ValueListOrderCarryOver : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(ValueListOrderCarryOver, KeepsARememberedOrder)
{
    EXPECT_EQ(ValueListOrder(GetParam().remembered), GetParam().expected);
}

// An order of blanks counts as none and gives the default. Any other remembered order comes back
// unchanged, with its leading minus and its spacing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueListOrderCarryOver,
    ::testing::Values(TOrderCase{"NoPreviousList", "", "DEPEN107, WKSID107"},
                      TOrderCase{"BlankOrder", "  ", "DEPEN107, WKSID107"},
                      TOrderCase{"SortedByDate", "-CA_DATUMIPL_SORT,DEPEN107,WKSID107", "-CA_DATUMIPL_SORT,DEPEN107,WKSID107"},
                      TOrderCase{"DefaultKept", "DEPEN107, WKSID107", "DEPEN107, WKSID107"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts are compared exactly, including the blank after the comma, which only the value order
// has.
TEST(ListOrders, StartTexts)
{
    EXPECT_EQ(cDefinitionListOrder, "CLASS007,ATTR_007");
    EXPECT_EQ(cValueListDefaultOrder, "DEPEN107, WKSID107");
}

} // namespace
