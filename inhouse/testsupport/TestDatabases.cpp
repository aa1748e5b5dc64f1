#include "TestDatabases.h"

#include "IErrors.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
std::atomic<int> gSerial{0};
} // namespace

bool PostgresConfigured()
{
    return TestServer::PostgresConfigured();
}

::testing::internal::ParamGenerator<TDbEngine> AllEngines()
{
    return ::testing::Values(TDbEngine::SQLite, TDbEngine::PostgreSQL);
}

std::string EngineTestName(const ::testing::TestParamInfo<TDbEngine>& info)
{
    return ::testing::PrintToString(info.param);
}

TTestDatabase::TTestDatabase(TDbEngine engine)
{
    if (engine == TDbEngine::SQLite) {
        FAlias.Name = "TEST";
        FAlias.Engine = TDbEngine::SQLite;
        FAlias.File = FDir.filePath("test.db");
    } else {
        FPgDatabase = QString("qor_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(gSerial++);
        TestServer::ExecuteOnMaintenanceDatabase("create database " + FPgDatabase + " encoding 'UTF8' template template0");
        FAlias = TestServer::PostgresAlias("PGTEST", FPgDatabase);
    }
}

TTestDatabase::~TTestDatabase()
{
    FProvider.reset();
    if (!FPgDatabase.isEmpty()) {
        try {
            TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + FPgDatabase + " with (force)");
        } catch (...) {
        }
    }
}

TplDatabaseProvider& TTestDatabase::Provider()
{
    if (!FProvider)
        FProvider = Connect();
    return *FProvider;
}

void TEngineTest::SetUp()
{
    if (GetParam() == TDbEngine::PostgreSQL && !PostgresConfigured())
        GTEST_SKIP() << "no PostgreSQL server was started for this run";
    FDb = std::make_unique<TTestDatabase>(GetParam());
}
