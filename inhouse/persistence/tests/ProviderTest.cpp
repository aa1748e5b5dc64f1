/*
 * Checks the database layer against real engines: queries, generated keys, errors, nested
 * transactions, the statement log and bound values. The fixture creates the schema before a test
 * body runs, and the bodies add their rows through one helper and read them back through query
 * objects or row callbacks. The engine cases run once for each engine that AllEngines gives, so an
 * expectation there has to hold for SQLite and PostgreSQL alike. Connection failures, quoting and
 * the naming of subqueries are tested apart from the fixture, without a working database.
 */
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Test output and the names of the engine-parameterised cases print the engine by name.
TEST(EngineNames, AnEngineIsPrintedByItsName)
{
    const struct {
        TDbEngine engine;
        const char* name;
    } cases[] = {{TDbEngine::SQLite, "SQLite"}, {TDbEngine::PostgreSQL, "PostgreSQL"}};
    for (const auto& c : cases) {
        EXPECT_EQ(::testing::PrintToString(c.engine), c.name);
        // The suffix of a parameterised test comes from this function, so a changed name also
        // changes the test names that a filter selects.
        EXPECT_EQ(EngineTestName(::testing::TestParamInfo<TDbEngine>(c.engine, 0)), c.name);
    }
}

class Provider : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip in the base SetUp returns from that function only, and this one goes on. Without
        // the check, the schema step would run for an engine that was skipped.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
    }
    // Inserts an active definition and returns the key that the engine generated, read from the
    // returning clause. Class and attribute are bound, so they may hold any text, apostrophes
    // included.
    qint64 AddDefinition(const QString& cls, const QString& attr)
    {
        return P().InsertReturningKey("insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, STAT_007)\n"
                                      "values (:C, :A, '1111', '1') returning SIFRA007",
                                      {{":C", cls}, {":A", attr}});
    }
};

TEST_P(Provider, QueryObjectReadsFieldsByNameWhateverTheirCase)
{
    AddDefinition("NUV.A", "X");
    AddDefinition("NUV.B", "Y");
    auto q = P().CreateQuery();
    q->SQL() << "select CLASS007, ATTR_007, count(*) as C" << "from osys.KA007PAR" << "group by CLASS007, ATTR_007"
             << "order by CLASS007";
    q->Open();
    // An assertion that ends the test, since the reads below need both rows.
    ASSERT_EQ(q->RecordCount(), 2);
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written, so callers
    // can rely on a field name only if the lookup ignores case.
    EXPECT_EQ(q->FieldAsString("class007"), "NUV.A");
    EXPECT_EQ(q->FieldAsInteger("c"), 1);
    q->Next();
    EXPECT_EQ(q->FieldAsString("ATTR_007"), "Y");
    q->Next();
    // Two rows take two calls of Next: the first moves to NUV.B, the second moves past the end.
    EXPECT_TRUE(q->Eof());
    q->Close();
    EXPECT_FALSE(q->Active());
    // Closing drops the rows as well, so the count goes from 2 to 0 and not just the active flag.
    EXPECT_EQ(q->RecordCount(), 0);
}

TEST_P(Provider, EmptyResultStillKnowsItsFields)
{
    auto q = P().CreateQuery();
    q->SetSQL("select SIFRA007, CLASS007 from osys.KA007PAR");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 0);
    // The field list comes from the statement and not from a row, so the index is known with no
    // rows. Reading the value needs a current row and therefore throws.
    EXPECT_GE(q->FieldIndex("SIFRA007"), 0);
    EXPECT_THROW(q->Field("SIFRA007"), EDatabaseError);
}

TEST_P(Provider, TextEndingInLineCommentRuns)
{
    AddDefinition("NUV.A", "X");
    auto q = P().CreateQuery();
    // The text ends inside a comment. Anything appended on that same line, such as a closing
    // parenthesis or an alias, would become part of the comment and be lost.
    q->SQL() << "select count (*) as C" << "from osys.KA007PAR" << "where (STAT_007 = '1') -- only active";
    q->Open();
    EXPECT_EQ(q->FieldAsInteger("C"), 1);
}

TEST_P(Provider, KeysAreAssignedAndGrow)
{
    const qint64 a = AddDefinition("NUV.A", "X");
    const qint64 b = AddDefinition("NUV.A", "Y");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
}

TEST_P(Provider, EngineErrorsBecomeExceptionsWithTheEngineText)
{
    auto q = P().CreateQuery();
    q->SetSQL("select NO_SUCH_COLUMN from osys.KA007PAR");
    try {
        q->Open();
        // FAIL returns from the test and does not throw the type caught below, so a missing
        // exception cannot pass for the expected one.
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.EngineText().isEmpty());
        EXPECT_TRUE(e.Message().contains(e.EngineText()));
        // Case is ignored because PostgreSQL reports the folded name in lower case, while SQLite
        // repeats it as written.
        EXPECT_TRUE(e.EngineText().contains("no_such_column", Qt::CaseInsensitive)) << e.Message().toStdString();
        EXPECT_EQ(e.Sql(), q->Text());
    }
    // The connection stays usable after the error.
    q->SetSQL("select count(*) as C from osys.KA007PAR");
    EXPECT_NO_THROW(q->Open());
}

TEST_P(Provider, TransactionGuardRollsBackWhenAnExceptionPasses)
{
    try {
        TplTransaction t(P());
        AddDefinition("NUV.A", "X");
        // Throws before Commit is reached, so the guard's destructor undoes the row that was
        // inserted just above.
        P().Execute("insert into osys.NO_SUCH_TABLE values (1)");
        t.Commit();
    } catch (const EDatabaseError&) {
    }
    // Starts at -1, so a callback that never runs cannot be taken for a count of 0.
    int count = -1;
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
    EXPECT_EQ(count, 0);
    {
        // The same insert with a commit keeps its row. This also shows that the rollback left the
        // connection ready for a new transaction.
        TplTransaction t(P());
        AddDefinition("NUV.A", "X");
        t.Commit();
    }
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
    EXPECT_EQ(count, 1);
}

TEST_P(Provider, InnerRollbackSpoilsTheOuterTransaction)
{
    TplTransaction outer(P());
    AddDefinition("NUV.A", "X");
    { TplTransaction inner(P()); }  // left without commit
    // The inner guard has already given up the shared work, so the outer commit must report this
    // instead of seeming to succeed. The count below is 0 while the outer guard is still in scope,
    // so the row is gone by the time Commit has thrown.
    EXPECT_THROW(outer.Commit(), EDatabaseError);
    int count = -1;
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
    EXPECT_EQ(count, 0);
}

TEST_P(Provider, MonitorRecordsStatementsButNoBoundValues)
{
    // Drops what was logged while the schema was created, so the insert below becomes record 0.
    P().Monitor().Clear();
    const QString secret = "s3cret-'value";
    P().Execute("insert into osys.ISEC_USERS (USERNAME, USERPSWD) values (:N, :P)", {{":N", "X"}, {":P", secret}});
    auto q = P().CreateQuery();
    q->SetSQL("select USERNAME from osys.ISEC_USERS");
    q->Open();
    const auto& records = P().Monitor().Records();
    // One record for the insert and one for the select: creating a query or setting its text logs
    // nothing. The assertion also guards the indexing below.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].Sql.startsWith("insert into osys.ISEC_USERS"));
    EXPECT_EQ(records[0].BoundCount, 2);
    EXPECT_EQ(records[1].Sql, "select USERNAME from osys.ISEC_USERS");
    EXPECT_EQ(records[1].Rows, 1);
    EXPECT_LT(records[0].Serial, records[1].Serial);
    for (const auto& r : records)
        EXPECT_FALSE(r.Sql.contains(secret));
}

TEST_P(Provider, MonitorKeepsTheNewestWhenFull)
{
    // Ten statements more than the log can hold, so the oldest records have to make room.
    for (int i = 0; i < TStatementLog::cCapacity + 10; ++i)
        P().Execute("select 1");
    EXPECT_EQ(int(P().Monitor().Records().size()), TStatementLog::cCapacity);
    // Serial numbers go on counting after old records are dropped, so the newest serial equals the
    // total and not the number of records kept.
    EXPECT_EQ(P().Monitor().Records().back().Serial, P().Monitor().TotalCount());
}

TEST_P(Provider, BoundTextIsNeverSql)
{
    // Pasted into a statement, the apostrophe would close the literal and the rest would run as
    // SQL. Reading the row back proves both that the table still exists and that the text was
    // stored unchanged.
    const QString hostile = "x'); drop table osys.KA007PAR; --";
    AddDefinition(hostile, "A");
    auto q = P().CreateQuery();
    q->SetSQL("select CLASS007 from osys.KA007PAR where CLASS007 = :C");
    // The name is given without its colon here, while the value lists elsewhere carry it.
    q->BindValue("C", hostile);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldAsString("CLASS007"), hostile);
}

INSTANTIATE_TEST_SUITE_P(Engines, Provider, AllEngines(), EngineTestName);

TEST(ProviderConnect, MissingFolderIsAClearError)
{
    TConnectionAlias a;
    a.Name = "X";
    // SQLite creates a missing database file when it opens one, but not a missing folder, so the
    // folder is what makes the opening fail.
    a.File = "/nonexistent-folder-qor/x.db";
    EXPECT_THROW(TplDatabaseProvider p(a), EDatabaseError);
}

TEST(ProviderConnect, UnreachableServerIsAClearError)
{
    TConnectionAlias a;
    a.Name = "PGX";
    a.Engine = TDbEngine::PostgreSQL;
    a.Host = "127.0.0.1";
    a.Port = 1;  // nothing listens there
    a.Database = "nuv";
    a.User = "nobody";
    try {
        TplDatabaseProvider p(a);
        FAIL();
    } catch (const EDatabaseError& e) {
        // The alias name in the message tells the user which of several connections failed.
        EXPECT_TRUE(e.Message().contains("PGX")) << e.Message().toStdString();
    }
}

TEST(Quoting, QuotedStrDoublesApostrophes)
{
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    // An empty text still gives a complete literal of two apostrophes, so the statement around it
    // stays valid.
    EXPECT_EQ(QuotedStr(""), "''");
}
} // namespace

namespace {
struct TAliasCase {
    const char* name;
    const char* in;
    const char* out;
};

class SubqueryAlias : public ::testing::TestWithParam<TAliasCase> {};

TEST_P(SubqueryAlias, OnlyBareFromSubqueriesGetOne)
{
    // A subquery directly after "from" gets a name when none follows it. One inside an "in" list,
    // or one that already has a name, stays as it is.
    EXPECT_EQ(AliasFromSubqueries(GetParam().in).toStdString(), GetParam().out);
}

// Numbers follow the closing parentheses, so in the nested case the inner subquery becomes q1 and
// the outer one q2. A parenthesis inside a literal or a line comment does not count as closing,
// and a following "where" is not mistaken for a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubqueryAlias,
    ::testing::Values(
        TAliasCase{"CountWrapper", "select count(*) as C\nfrom\n(\n  select 1\n)", "select count(*) as C\nfrom\n(\n  select 1\n) q1"},
        TAliasCase{"AlreadyAliased", "select * from (select 1) D where 1 = 1", "select * from (select 1) D where 1 = 1"},
        TAliasCase{"FollowedByWhere", "select * from (select 1) where 1 = 1", "select * from (select 1) q1 where 1 = 1"},
        TAliasCase{"InList", "select 1 where x in (select y from t)", "select 1 where x in (select y from t)"},
        TAliasCase{"Nested", "select * from (select * from (select 1))", "select * from (select * from (select 1) q1) q2"},
        TAliasCase{"ParenInLiteral", "select * from (select ')' as p)", "select * from (select ')' as p) q1"},
        TAliasCase{"ParenInComment", "select * from (select 1 -- )\n)", "select * from (select 1 -- )\n) q1"},
        TAliasCase{"FunctionCall", "select count(*) from t", "select count(*) from t"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
