#pragma once
// Database fixtures for tests: every database test runs on SQLite (a file in a
// temporary folder) and on PostgreSQL when the test run has started a server
// (QOR_TEST_PG_HOST, QOR_TEST_PG_PORT, QOR_TEST_PG_USER; PGPASSWORD).
#include "DatabaseProvider.h"
#include "DemoData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Both engines, for INSTANTIATE_TEST_SUITE_P; a PostgreSQL case skips itself
// when no server was started.
::testing::internal::ParamGenerator<TDbEngine> AllEngines();
std::string EngineTestName(const ::testing::TestParamInfo<TDbEngine>& info);
bool PostgresConfigured();

// A fresh, empty database of its own for one test; dropped again afterwards.
class TTestDatabase {
public:
    explicit TTestDatabase(TDbEngine engine);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const TConnectionAlias& Alias() const { return FAlias; }
    // Opens (once) and returns a provider on the database.
    TplDatabaseProvider& Provider();
    // A second, independent connection to the same database.
    std::unique_ptr<TplDatabaseProvider> Connect() const { return std::make_unique<TplDatabaseProvider>(FAlias); }
    void CloseProvider() { FProvider.reset(); }
    QString Folder() const { return FDir.path(); }

    // The demo database (schema and DemoData::Fill) in this database, copied
    // from a template made once per test run, so it holds what a fresh fill
    // holds. Refuses a database that holds data, as the fill does. Replaces
    // the database: the provider is opened again, so take Provider() afresh.
    DemoData::TSummary FillDemo(const QString& password, unsigned seed = DemoData::cDefaultSeed);

private:
    void CopyFrom(const QString& place);
    bool HoldsRowsOf(const DemoData::TSummary& summary);

    TConnectionAlias FAlias;
    QTemporaryDir FDir;
    QString FPgDatabase;
    std::unique_ptr<TplDatabaseProvider> FProvider;
};

// Fixture base for tests parameterised by engine.
class TEngineTest : public ::testing::TestWithParam<TDbEngine> {
protected:
    void SetUp() override;
    void TearDown() override { FDb.reset(); }
    TTestDatabase& Db() { return *FDb; }
    TplDatabaseProvider& P() { return FDb->Provider(); }

private:
    std::unique_ptr<TTestDatabase> FDb;
};
