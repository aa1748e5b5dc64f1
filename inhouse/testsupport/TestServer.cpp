/*
 * Reaches the test run's PostgreSQL server through environment variables alone. PostgresAlias
 * turns them into connection settings, which ExecuteOnMaintenanceDatabase uses for a short
 * connection of its own per statement. ControlServer works on the server process instead, through
 * pg_ctl, and needs the variables that CanControlServer checks.
 */
#include "TestServer.h"

#include "IErrors.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <unistd.h>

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
    // Qt replaces a connection when its name is added again, so each call takes a new number, also
    // when threads call at once.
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
        // No transaction is begun here: PostgreSQL refuses to create or drop a database inside
        // one.
        if (!q.exec(sql))
            throw EDatabaseError("PostgreSQL: " + q.lastError().text(), {}, sql);
        db.close();
    }
    // The inner block has destroyed the handle and the query by now; Qt warns when a connection is
    // removed while either is alive.
    QSqlDatabase::removeDatabase(connection);
}

bool TestServer::CanControlServer()
{
    return PostgresConfigured() && !qEnvironmentVariableIsEmpty("QOR_TEST_PG_DATA")
           && !qEnvironmentVariableIsEmpty("QOR_TEST_PG_CTL");
}

void TestServer::ControlServer(const QString& action)
{
    // "fast" ends open sessions instead of waiting for clients to leave, and "-w" makes pg_ctl
    // return only when the action is complete or has failed.
    QStringList command{qEnvironmentVariable("QOR_TEST_PG_CTL"), "-D", qEnvironmentVariable("QOR_TEST_PG_DATA"),
                        "-m", "fast", "-w", action};
    // The server's output goes where pg.sh sent it, not into this process's pipe.
    if (action != "stop")
        command << "-l" << qEnvironmentVariable("QOR_TEST_PG_DATA") + "/../server.log"
                << "-o" << qEnvironmentVariable("QOR_TEST_PG_OPTIONS");
    // The server refuses to run as root: scripts/pg.sh starts it as "postgres".
    if (::geteuid() == 0)
        command = QStringList{"-u", "postgres", "--"} + command;
    QProcess ctl;
    // As root the whole list is runuser's arguments. Otherwise takeFirst moves pg_ctl out as the
    // program, and start sees the shortened list because it takes it by reference.
    ctl.start(::geteuid() == 0 ? QString("runuser") : command.takeFirst(), command);
    // A program that did not start, a run over 60 s, a crash and a non-zero exit code all end in
    // the same error.
    if (!ctl.waitForFinished(60000) || ctl.exitStatus() != QProcess::NormalExit || ctl.exitCode() != 0)
        throw EIError("pg_ctl " + action + ": " + QString::fromLocal8Bit(ctl.readAllStandardError()));
}
