// The list conditions run on the demo database, on both engines.
#include "CheckQueries.h"
#include "DatabaseProvider.h"
#include "ListQueries.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// SQL lines are joined with CR LF, the same break the condition builder puts inside its own text.
const QString cCrLf = "\r\n";

class ListQueriesOnDemo : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so the flag has to be
        // tested here before the demo data is filled in.
        if (IsSkipped())
            return;
        Db().FillDemo("x");
    }

    // Reads the first column of the first row, so the statement must return a row, as a count(*)
    // without group by does.
    qint64 Count(const QString& sql)
    {
        auto q = P().CreateQuery();
        q->SetSQL(sql);
        q->Open();
        return q->Value(0, 0).toLongLong();
    }

    // The broker appends the condition after "where" and ends it with a line
    // break, since it may end in a line comment.
    qint64 Definitions(const QString& where, const QString& extra = {})
    {
        // Extra is a further "and" term. It applies to the whole condition only because the
        // builder encloses its alternatives in parentheses.
        return Count("select count(*) from osys.KA007PAR where" + cCrLf + where + cCrLf + extra);
    }

    // Bit 1 is duplicate definitions, 2 duplicate values, 4 deleted definitions and 8
    // nonconsistent values. Mask 5 thus checks the first and the third box.
    qint64 DefinitionsWithBoxes(int mask)
    {
        return Definitions(BuildDefinitionWhere(false, mask & 1, mask & 2, mask & 4, mask & 8));
    }
};

TEST_P(ListQueriesOnDemo, NoBoxListsTheActiveDefinitions)
{
    const qint64 active = Count("select count(*) from osys.KA007PAR where STAT_007 = '1'");
    const qint64 all = Count("select count(*) from osys.KA007PAR");
    // If the two counts were equal, the next check could not tell a condition on active rows from
    // no condition.
    ASSERT_LT(active, all) << "the demo holds deleted definitions";
    EXPECT_EQ(DefinitionsWithBoxes(0), active);
}

TEST_P(ListQueriesOnDemo, ShowDeletedListsAllDefinitionsWhateverTheBoxes)
{
    const qint64 all = Count("select count(*) from osys.KA007PAR");
    for (int mask : {0, 1, 5, 15})
        EXPECT_EQ(Definitions(BuildDefinitionWhere(true, mask & 1, mask & 2, mask & 4, mask & 8)), all) << mask;
}

TEST_P(ListQueriesOnDemo, EachBoxListsWhatItsCheckSelects)
{
    const qint64 duplicateDefinitions = DefinitionsWithBoxes(1);
    EXPECT_GE(duplicateDefinitions, 2) << "duplicates come at least in pairs";
    EXPECT_GE(DefinitionsWithBoxes(2), 1);
    const qint64 deleted = DefinitionsWithBoxes(4);
    EXPECT_GE(deleted, 1);
    EXPECT_GE(DefinitionsWithBoxes(8), 1);

    // Deleted definitions with active values are all deleted ones.
    const QString w = BuildDefinitionWhere(false, false, false, true, false);
    // The count stays the same under this filter only if each listed row already has STAT_007 =
    // '0'.
    EXPECT_EQ(Definitions(w, "and (STAT_007 = '0')"), deleted);
    // Duplicate definitions match the check's own groups.
    const qint64 inGroups = Count("select count(*) from osys.KA007PAR k where STAT_007 = '1' and exists (select 1 from (" +
                                  Add_SQL_PodvojeneDefinicijeParametrov("") + ") d where d.ATTR_007 = k.ATTR_007 and d.CLASS007 = k.CLASS007)");
    // The box condition compares only the joined attribute and class, so deleted rows that share a
    // duplicated pair are listed as well. This count takes active rows only, hence "not more than"
    // instead of "equal".
    EXPECT_LE(inGroups, duplicateDefinitions);
    EXPECT_GE(inGroups, 2);
}

TEST_P(ListQueriesOnDemo, CheckedBoxesAreJoinedByOr)
{
    qint64 single[4];
    for (int i = 0; i < 4; ++i)
        single[i] = DefinitionsWithBoxes(1 << i);
    // Mask 0 is left out because it lists the active definitions and is no union of boxes. The
    // single-bit masks 4 and 8 pass with both bounds equal to their own count.
    for (int mask = 3; mask < 16; ++mask) {
        qint64 largest = 0, sum = 0;
        for (int i = 0; i < 4; ++i)
            if (mask & (1 << i)) {
                largest = std::max(largest, single[i]);
                sum += single[i];
            }
        const qint64 n = DefinitionsWithBoxes(mask);
        // A union holds at least its largest part and at most the sum of its parts. Mask 5 must
        // lie between the larger of single[0] and single[2] and their sum; joining by "and" could
        // fall below the lower bound.
        EXPECT_GE(n, largest) << mask;
        EXPECT_LE(n, sum) << mask;
    }
}

TEST_P(ListQueriesOnDemo, ConditionEndingInACommentTakesAnOrderAfterIt)
{
    auto q = P().CreateQuery();
    // With deleted rows shown the condition ends in a line comment. Without the break the "order
    // by" would become part of that comment, and the query would still run, but unsorted.
    q->SetSQL("select SIFRA007 from osys.KA007PAR where" + cCrLf + BuildDefinitionWhere(true, false, false, false, false) +
              cCrLf + "order by SIFRA007 desc");
    q->Open();
    ASSERT_GE(q->RecordCount(), 2);
    EXPECT_GT(q->Value(0, 0).toLongLong(), q->Value(1, 0).toLongLong());
}

TEST_P(ListQueriesOnDemo, NonconsistentOptionAddsTheValuesOfTheClassAndAttribute)
{
    auto check = P().CreateQuery();
    Add_SQL_NekonsistentneVrednostiParametrov("", check.get());
    check->Open();
    // The three fields below are read from the first record, so the test stops here if there is
    // none.
    ASSERT_GT(check->RecordCount(), 0);
    const QString sifra = check->FieldAsString("def_SIFRA007");
    const QString cls = check->FieldAsString("def_CLASS007");
    const QString attr = check->FieldAsString("def_ATTR_007");

    auto values = [&](bool nonconsistent) {
        return Count("select count(*) from osys.PR107PAR where" + cCrLf +
                     BuildValueListCondition(sifra, cls, attr, nonconsistent) + cCrLf);
    };
    // The check found an active value with this class and attribute but another SIFRA007. The
    // wider condition must therefore count at least one row more.
    EXPECT_GT(values(true), values(false));
}

TEST_P(ListQueriesOnDemo, ApostrophesInCompareValuesStayLiterals)
{
    // Were the apostrophes not doubled, the attribute text would end its literal early and change
    // the condition. Kept as literals, the class and attribute match no row, and only the SIFRA007
    // part counts.
    EXPECT_EQ(Count("select count(*) from osys.PR107PAR where" + cCrLf +
                    BuildValueListCondition("1", "O'BRIEN", "X') or ('1'='1", true) + cCrLf),
              Count("select count(*) from osys.PR107PAR where SIFRA007 = 1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ListQueriesOnDemo, AllEngines(), EngineTestName);

} // namespace
