/*
 * Gives each report test a database with its schema ensured and registers that database in the
 * shared TQ77 context; TearDown withdraws it and empties the caches before the base class
 * finishes, so nothing leaks into the next test.
 */
#include "ReportsDbFixture.h"

#include "Q77.h"
#include "Schema.h"
#include "Sifranti.h"

void TReportsDbTest::SetUp()
{
    TEngineTest::SetUp();
    if (IsSkipped())
        return;
    Schema::Ensure(P());
    TQ77::Context().SetDatabaseProvider(&P());
}

void TReportsDbTest::TearDown()
{
    TQ77::Context().SetDatabaseProvider(nullptr);
    TQ77::Context().ClearServices();
    if (Sifranti())
        Sifranti()->ClearCache();
    TEngineTest::TearDown();
}

void TReportsDbTest::SetSystemParam(int number, const QString& key, const QString& value)
{
    P().Execute("insert into osys.KA009SYS (SIFRA009, KEY__009, VALUE009) values (:N, :K, :V)",
                {{":N", number}, {":K", key}, {":V", value}});
}
