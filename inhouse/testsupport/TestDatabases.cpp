#include "TestDatabases.h"

#include "IErrors.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
std::atomic<int> gSerial{0};

TConnectionAlias PgAlias(const QString& database)
{
    TConnectionAlias a;
    a.Name = "PGTEST";
    a.Engine = TDbEngine::PostgreSQL;
    a.Host = qEnvironmentVariable("QOR_TEST_PG_HOST");
    a.Port = qEnvironmentVariableIntValue("QOR_TEST_PG_PORT");
    a.User = qEnvironmentVariable("QOR_TEST_PG_USER");
    a.Database = database;
    return a;
}

// Runs one statement on the maintenance database "postgres".
void PgAdmin(const QString& sql)
{
    const QString name = QString("pgadmin-%1").arg(gSerial++);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        const TConnectionAlias a = PgAlias("postgres");
        db.setHostName(a.Host);
        db.setPort(a.Port);
        db.setUserName(a.User);
        db.setDatabaseName("postgres");
        if (!db.open())
            throw EDatabaseError("PostgreSQL: " + db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw EDatabaseError("PostgreSQL: " + q.lastError().text(), {}, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

bool PostgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("QOR_TEST_PG_HOST");
}

::testing::internal::ParamGenerator<TDbEngine> AllEngines()
{
    return ::testing::Values(TDbEngine::SQLite, TDbEngine::PostgreSQL);
}

std::string EngineTestName(const ::testing::TestParamInfo<TDbEngine>& info)
{
    return info.param == TDbEngine::SQLite ? "SQLite" : "PostgreSQL";
}

TTestDatabase::TTestDatabase(TDbEngine engine)
{
    if (engine == TDbEngine::SQLite) {
        FAlias.Name = "TEST";
        FAlias.Engine = TDbEngine::SQLite;
        FAlias.File = FDir.filePath("test.db");
    } else {
        FPgDatabase = QString("qor_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(gSerial++);
        PgAdmin("create database " + FPgDatabase + " encoding 'UTF8' template template0");
        FAlias = PgAlias(FPgDatabase);
    }
}

TTestDatabase::~TTestDatabase()
{
    FProvider.reset();
    if (!FPgDatabase.isEmpty()) {
        try {
            PgAdmin("drop database if exists " + FPgDatabase + " with (force)");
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
