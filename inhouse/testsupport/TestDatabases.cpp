/*
 * Gives a test a database of its own and fills it on request by copying a demo template. The
 * constructor names a SQLite file or creates a PostgreSQL database, and the provider is opened at
 * its first use. FillDemo fetches a template, puts a copy in place of the database and checks its
 * row counts, asking for a new template once if they differ. The copy closes the provider, so
 * references taken before it are no longer valid.
 */
#include "TestDatabases.h"

#include "DemoTemplate.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
// Joined with the process id into the database name, so neither a second database here nor a
// parallel test program gets the same one: process 4711 makes qor_t_4711_0, then qor_t_4711_1.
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
    // Our own connection goes before the database does. For SQLite the name below is empty, and
    // the file goes with the temporary folder.
    FProvider.reset();
    if (!FPgDatabase.isEmpty()) {
        // An exception leaving a destructor would end the whole test program, so a failed drop
        // only leaves the database behind.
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

DemoData::TSummary TTestDatabase::FillDemo(const QString& password, unsigned seed)
{
    // Asking Provider() would open the database, so a SQLite file that does not exist yet counts
    // as empty without a look. PostgreSQL is always asked, as its database exists from the
    // constructor on.
    const bool fresh = FAlias.Engine == TDbEngine::SQLite && !FProvider && !QFileInfo::exists(FAlias.File);
    if (!fresh && Schema::HoldsData(Provider()))
        throw EIError("FillDemo: the test database already holds data");
    // A copy that does not hold what its template's fill reported means a
    // broken template: it is made again once.
    for (bool rebuild : {false, true}) {
        const DemoTemplate::TTemplate demo = DemoTemplate::Ensure(FAlias.Engine, password, seed, rebuild);
        CopyFrom(demo.Place);
        if (HoldsRowsOf(demo.Summary))
            return demo.Summary;
    }
    throw EIError("FillDemo: a copy of the demo template made again is still not whole");
}

void TTestDatabase::CopyFrom(const QString& place)
{
    FProvider.reset();
    if (FAlias.Engine == TDbEngine::SQLite) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(FAlias.File + QString::fromLatin1(suffix));
        if (!QFile::copy(place, FAlias.File))
            throw EIError(QString("FillDemo: cannot copy %1 to %2").arg(place, FAlias.File));
        // The copy keeps the template's permissions; the test writes into it.
        QFile::setPermissions(FAlias.File, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        // The template's name and ours are made of letters, digits and "_".
        TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + FPgDatabase + " with (force)");
        TestServer::ExecuteOnMaintenanceDatabase("create database " + FPgDatabase + " template " + place);
    }
}

bool TTestDatabase::HoldsRowsOf(const DemoData::TSummary& summary)
{
    try {
        // Starting at -1 keeps a query that gave no row from matching a count of 0.
        int values = -1, users = -1;
        Provider().Execute("select count(*) from osys.PR107PAR", {}, [&](const QSqlQuery& q) { values = q.value(0).toInt(); });
        Provider().Execute("select count(*) from osys.ISEC_USERS", {}, [&](const QSqlQuery& q) { users = q.value(0).toInt(); });
        return values == summary.Values && users == summary.Users;
    } catch (const EDatabaseError&) {
        // A damaged copy can fail on opening or reading. That counts as not whole, so FillDemo
        // goes on to its second round.
        FProvider.reset();
        return false;
    }
}

void TEngineTest::SetUp()
{
    // The skip returns from here with FDb still null; gtest then leaves out the test body, and
    // TearDown resets an empty pointer.
    if (GetParam() == TDbEngine::PostgreSQL && !PostgresConfigured())
        GTEST_SKIP() << "no PostgreSQL server was started for this run";
    FDb = std::make_unique<TTestDatabase>(GetParam());
}
