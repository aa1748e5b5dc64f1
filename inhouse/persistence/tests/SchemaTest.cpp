#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QStringList Columns(TplDatabaseProvider& p, const QString& table)
{
    auto q = p.CreateQuery();
    q->SetSQL("select * from osys." + table + " where 1 = 0");
    q->Open();
    QStringList names;
    for (const QString& n : q->FieldNames())
        names << n.toUpper();
    return names;
}

struct TTableCase {
    const char* table;
    QStringList columns;
};

class SchemaTables : public TEngineTest {};

TEST_P(SchemaTables, HaveExactlyTheirColumns)
{
    Schema::Ensure(P());
    const TTableCase cases[] = {
        {"KA007PAR", {"SIFRA007", "CLASS007", "ATTR_007", "DEPEN007", "DESC_007", "DESCL007", "STAT_007", "APP__007",
                      "USER_IPL", "DATUMIPL"}},
        {"PR107PAR", {"SIFRA107", "SIFRA007", "CLASS007", "ATTR_007", "DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31",
                      "WKSID107", "APP__007", "VAL1_107", "CONT_107", "STAT_107"}},
        {"ISEC_USERS", {"USER__ID", "USERNAME", "USERDEF1", "USERDEF2", "USERPSWD", "USERACCC", "USERENAB", "USERADMI",
                        "USERLACC"}},
        {"PR131SP0", {"SIFRA131", "NAME_131", "SIFRA031", "STAT_131"}},
        {"KR031ORG", {"SIFRA031", "NAME_031", "PARENT31", "STAT_031"}},
        {"ISEC_RIGHTS", {"USER__ID", "RIGHT_ID"}},
    };
    for (const TTableCase& c : cases)
        EXPECT_EQ(Columns(P(), c.table), c.columns) << c.table;
}

TEST_P(SchemaTables, CreationIsIdempotentAndVersioned)
{
    EXPECT_EQ(Schema::CurrentVersion(P()), 0);
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007, STAT_007) values ('C', 'A', '1')");
    Schema::Ensure(P());  // again, on a database with data
    int versions = 0, rows = 0;
    P().Execute("select count(*) from osys.QOR_SCHEMA", {}, [&](const QSqlQuery& q) { versions = q.value(0).toInt(); });
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { rows = q.value(0).toInt(); });
    EXPECT_EQ(versions, Schema::LatestVersion());
    EXPECT_EQ(rows, 1);
}

TEST_P(SchemaTables, NewerSchemaIsRefused)
{
    Schema::Ensure(P());
    P().Execute("insert into osys.QOR_SCHEMA (VERSION) values (:V)", {{":V", Schema::LatestVersion() + 1}});
    EXPECT_THROW(Schema::Ensure(P()), EDatabaseError);
}

TEST_P(SchemaTables, StatusDefaultsToActive)
{
    Schema::Ensure(P());
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007) values ('C', 'A')");
    QString stat;
    P().Execute("select STAT_007 from osys.KA007PAR", {}, [&](const QSqlQuery& q) { stat = q.value(0).toString(); });
    EXPECT_EQ(stat, "1");
}

QStringList IndexNames(TplDatabaseProvider& p)
{
    const QString sql = p.Engine() == TDbEngine::SQLite
                            ? "select name from osys.sqlite_master where type = 'index'"
                            : "select indexname from pg_indexes where schemaname = 'osys'";
    QStringList names;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { names << q.value(0).toString().toUpper(); });
    return names;
}

// A database made by an older build gets the indexes of the consistency
// counts on its next connection; a new one has them from the start.
TEST_P(SchemaTables, CheckIndexesComeWithVersionThree)
{
    Schema::Ensure(P());
    for (const char* index : {"IX_PR107PAR_CHECK", "IX_KA007PAR_CHECK"})
        EXPECT_TRUE(IndexNames(P()).contains(index)) << index;

    P().Execute("drop index osys.IX_PR107PAR_CHECK");
    P().Execute("drop index osys.IX_KA007PAR_CHECK");
    P().Execute("delete from osys.QOR_SCHEMA where VERSION >= 3");
    ASSERT_EQ(Schema::CurrentVersion(P()), 2);
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    for (const char* index : {"IX_PR107PAR_CHECK", "IX_KA007PAR_CHECK"})
        EXPECT_TRUE(IndexNames(P()).contains(index)) << index;
    if (P().Engine() == TDbEngine::PostgreSQL) {
        int statistics = 0;
        P().Execute("select count(*) from pg_statistic_ext where stxname = 'st_pr107par_check'", {},
                    [&](const QSqlQuery& q) { statistics = q.value(0).toInt(); });
        EXPECT_EQ(statistics, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTables, AllEngines(), EngineTestName);
} // namespace
