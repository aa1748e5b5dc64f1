#include "TestServer.h"

#include "IErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

bool TestServer::PostgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("QOR_TEST_PG_HOST");
}

TConnectionAlias TestServer::PostgresAlias(const QString& name, const QString& database)
{
    TConnectionAlias a;
    a.Name = name;
    a.Engine = TDbEngine::PostgreSQL;
    a.Host = qEnvironmentVariable("QOR_TEST_PG_HOST");
    a.Port = qEnvironmentVariableIntValue("QOR_TEST_PG_PORT");
    a.User = qEnvironmentVariable("QOR_TEST_PG_USER");
    a.Database = database;
    return a;
}

void TestServer::ExecuteOnMaintenanceDatabase(const QString& sql)
{
    static std::atomic<int> serial{0};
    const QString connection = QString("pgadmin-%1").arg(serial++);
    {
        const TConnectionAlias a = PostgresAlias("PGADMIN", "postgres");
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
        db.setHostName(a.Host);
        db.setPort(a.Port);
        db.setUserName(a.User);
        db.setDatabaseName(a.Database);
        if (!db.open())
            throw EDatabaseError("PostgreSQL: " + db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw EDatabaseError("PostgreSQL: " + q.lastError().text(), {}, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}
