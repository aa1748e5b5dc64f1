// The demo's parameters carried to an empty database of the same users and
// units on the other engine (SQLite to PostgreSQL, and back from PostgreSQL
// to SQLite): the export there gives the same bytes as the export here.
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "TransferApply.h"
#include "TransferPlan.h"
#include "TransferStore.h"

#include <QSqlQuery>

namespace {

using namespace Qor::Transfer;

const THeader cHeader{"demo", "2026-12-17T00:00:00Z", "17.22.128.0702", "", "", false};

// The demo's deliberate inconsistencies (twin definitions, repeated values,
// values filed under another definition) are what an import refuses; they
// are deleted first, by their known texts.
void RemoveDeliberateInconsistencies(TplDatabaseProvider& p)
{
    p.Execute("update osys.KA007PAR set STAT_007 = '0' where DESC_007 = 'Podvojena definicija - ne uporabljaj'");
    p.Execute("update osys.PR107PAR set STAT_107 = '0'\n"
              "where VAL1_107 in ('podvojeno', 'prva', 'druga', :W)",
              {{":W", QString::fromUtf8("napačna definicija")}});
}

// Users (codes and names only), working units and organisation nodes.
void CopyCatalogues(TplDatabaseProvider& from, TplDatabaseProvider& to)
{
    const auto copy = [&](const char* select, const char* insert) {
        std::vector<std::vector<QVariant>> rows;
        from.Execute(select, {}, [&](const QSqlQuery& q) { rows.push_back({q.value(0), q.value(1), q.value(2)}); });
        for (const auto& r : rows)
            to.Execute(insert, {{":A", r[0]}, {":B", r[1]}, {":C", r[2]}});
    };
    copy("select USERNAME, USERDEF1, USERDEF2 from osys.ISEC_USERS",
         "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values (:A, :B, :C)");
    copy("select SIFRA031, NAME_031, PARENT31 from osys.KR031ORG",
         "insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values (:A, :B, :C)");
    copy("select SIFRA131, NAME_131, SIFRA031 from osys.PR131SP0",
         "insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031) values (:A, :B, :C)");
}

QByteArray Export(TplDatabaseProvider& p)
{
    return WriteFile(ExportContent(ReadTarget(p), cHeader));
}

// Imports the file into a new database of the engine with the catalogues of `from`; its export.
QByteArray CarryOver(const QByteArray& file, TplDatabaseProvider& from, TDbEngine engine)
{
    TTestDatabase db(engine);
    TplDatabaseProvider& p = db.Provider();
    Schema::Ensure(p);
    CopyCatalogues(from, p);
    const TReadResult read = ReadFile(file);
    const TTarget target = ReadTarget(p);
    const TPlan plan = BuildPlan(read, target, {});
    // Errors and warnings come first: the first item names what went wrong.
    EXPECT_EQ(plan.Errors, 0) << PlanSummary(plan).toStdString() << PlanLine(plan, plan.Items.front()).toStdString();
    EXPECT_EQ(plan.Warnings, 0) << PlanSummary(plan).toStdString() << PlanLine(plan, plan.Items.front()).toStdString();
    if (plan.HasErrors())
        return {};
    const TApplyResult result = ApplyPlan(p, read.Content, target, plan, ImportNote("demo.txt"));
    EXPECT_EQ(result.Inserted, int(read.Content.Definitions.size()) + read.Content.ValueCount());
    return Export(p);
}

class TransferRoundTrip : public TEngineTest {
protected:
    void TearDown() override
    {
        Login::Logout();
        TEngineTest::TearDown();
    }
};

TEST_P(TransferRoundTrip, DemoToTheOtherEngineGivesTheSameFile)
{
    TLoginRecord login;
    login.UserName = "ADMIN";
    login.LoggedIn = true;
    Login::SetCurrent(login);
    Db().FillDemo("round-trip");
    TplDatabaseProvider& source = P();
    RemoveDeliberateInconsistencies(source);
    const QByteArray first = Export(source);
    const TContent content = ReadFile(first).Content;
    ASSERT_GT(content.Definitions.size(), 1000u);
    ASSERT_GT(content.ValueCount(), 10000);

    const TDbEngine engine = GetParam();
    const TDbEngine other =
        engine == TDbEngine::SQLite && PostgresConfigured() ? TDbEngine::PostgreSQL : TDbEngine::SQLite;
    const QByteArray there = CarryOver(first, source, other);
    EXPECT_TRUE(there == first) << "differs after the import";
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferRoundTrip, AllEngines(), EngineTestName);

} // namespace
