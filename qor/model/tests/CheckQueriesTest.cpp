/*
 * Checks the SQL builders of five consistency queries, first as text and then by running them on
 * each engine. The text tests pin the line prefix, the CRLF endings and the appending of lines to
 * a query object. The engine test walks cChecks and sends each entry through AddCheck twice, once
 * bare and once wrapped in a count, and compares the two results.
 */
#include "CheckQueries.h"
#include "DatabaseProvider.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

using TBuilder = QString (*)(const QString&, TplQuery*);

struct TCheck {
    const char* name;
    TBuilder build;  // nullptr for the users check, which only appends
};

const TCheck cChecks[] = {
    {"PodvojeneDefinicije", &Add_SQL_PodvojeneDefinicijeParametrov},
    {"PodvojeneVrednosti", &Add_SQL_PodvojeneVrednostiParametrov},
    {"PodvojeneKratkeOznake", nullptr},
    {"BrisaneDefinicije", &Add_SQL_BrisaneDefinicijeParametrov},
    {"NekonsistentneVrednosti", &Add_SQL_NekonsistentneVrednostiParametrov},
};

// A null build stands for the users builder, so a new entry left at nullptr would silently run the
// users check again.
void AddCheck(const TCheck& c, const QString& indent, TplQuery& q)
{
    if (c.build)
        c.build(indent, &q);
    else
        Add_SQL_PodvojeneKratkeOznakeUporabnikov(indent, &q);
}

TEST(CheckQueryText, LinesCarryThePrefixAndEndInCrLf)
{
    const QString text = Add_SQL_PodvojeneDefinicijeParametrov(QString(11, ' '));
    EXPECT_EQ(text,
              "           select ATTR_007, CLASS007, count(*) as C\r\n"
              "           from osys.KA007PAR\r\n"
              "           where (STAT_007 = '1')\r\n"
              "           group by CLASS007, ATTR_007\r\n"
              "           having count(*) > 1\r\n"
              "           order by ATTR_007, CLASS007\r\n");
    // An empty prefix leaves only the blanks of the query's own layout, so this continuation line
    // starts with its seven spaces.
    const QString check5 = Add_SQL_NekonsistentneVrednostiParametrov("");
    EXPECT_TRUE(check5.contains("\r\n       val.ATTR_007, val.CLASS007"));
    EXPECT_EQ(check5.count("\r\n"), 8);
}

TEST(CheckQueryText, AppendsToAQueryObjectLineByLine)
{
    TConnectionAlias a;  // an in-memory provider is not needed to build SQL lines
    QTemporaryDir dir;
    a.File = dir.filePath("x.db");
    TplDatabaseProvider p(a);
    auto q = p.CreateQuery();
    q->SQL() << "select count(*) as C" << "from" << "(";
    Add_SQL_PodvojeneKratkeOznakeUporabnikov("  ", q.get());
    // Three wrapper lines plus four from the builder make 7, so index 6 is the last line added.
    EXPECT_EQ(q->SQL().size(), 7);
    EXPECT_EQ(q->SQL().at(6), "  having count (*) > 1");
}

class CheckQueriesOnDemo : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the demo
        // would still be filled.
        if (IsSkipped())
            return;
        Db().FillDemo("x");
    }
};

// Run verbatim, as listed and wrapped in a count, each finds something in the demo.
TEST_P(CheckQueriesOnDemo, EachFindsRowsAndCountsThem)
{
    for (const TCheck& c : cChecks) {
        auto rows = P().CreateQuery();
        AddCheck(c, "", *rows);
        rows->Open();
        EXPECT_GT(rows->RecordCount(), 0) << c.name;

        auto count = P().CreateQuery();
        count->SQL() << "select count(*) as C" << "from" << "(";
        AddCheck(c, "  ", *count);
        count->SQL() << ")";
        count->Open();
        EXPECT_EQ(count->FieldAsInteger("C"), rows->RecordCount()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckQueriesOnDemo, AllEngines(), EngineTestName);
} // namespace
