/*
 * Fills an SQLite or PostgreSQL database with generated rows, so that benchmarks meet the same
 * data on both engines, and hands it out one run at a time. BenchRunsFromEnvironment turns
 * environment variables into runs; TBenchDatabases::For builds the database of a run on first use
 * and returns the same one until another run is asked for. Building means setting up the database,
 * opening a provider on it and generating the rows, later statements relying on the keys of
 * earlier ones. RawRead gives the engine's own cost of a statement, for comparison with the
 * program's code.
 */
#include "BenchData.h"

#include "IErrors.h"
#include "Passwords.h"
#include "Schema.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>

namespace {

// Sixteen masks, four characters each; a row picks one by a hash of its number.
const char* const cMasks = "'0000000100100011010001010110011110001001101010111100110111101111'";

// Rows 1..:N from a recursive counter, the same text on both engines. The
// pseudo-random choices are multiplicative hashes of the row number (kept
// below 2^31: PostgreSQL integers are 32 bits).
const char* const cSqlUsers =
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < 200)\n"
    "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERENAB)\n"
    "select 'USER' || i, 'U' || (i % 100), 'Ime Priimek ' || i, '1' from s";
// Integer division makes a binary tree: ORG7 hangs under ORG3, and ORG1 has no parent.
const char* const cSqlOrganisation =
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < 20)\n"
    "insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31)\n"
    "select 'ORG' || i, 'Organizacijska enota ' || i, case when i > 1 then 'ORG' || (i / 2) end from s";
// 1 + i % 20 stays within ORG1 to ORG20, the rows of the statement above: W20 belongs to ORG1.
const char* const cSqlUnits =
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < 50)\n"
    "insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031)\n"
    "select 'W' || i, 'Delovna enota ' || i, 'ORG' || (1 + i % 20) from s";
// One definition in a hundred repeats the class and attribute of the one before.
const QString cSqlDefinitions = QString(
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < :N)\n"
    "insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, DESC_007, DESCL007, STAT_007, APP__007, USER_IPL)\n"
    "select 'NUV.RAZRED' || ((i - case when i % 100 = 0 then 1 else 0 end) % :C),\n"
    "  'ATRIBUT_' || ((i - case when i % 100 = 0 then 1 else 0 end) / :C),\n"
    "  substr(%1, 1 + 4 * ((i * 7919) % 16), 4),\n"
    "  'Opis parametra ' || i, 'Dolgi opis parametra ' || i || ': pomen in uporaba v ambulanti',\n"
    "  case when i % 50 = 0 then '0' else '1' end, 'NUV', 'USER' || (1 + (i * 31) % 200)\n"
    "from s").arg(cMasks);
// The inner join expects definition keys 1 to :N; a value whose DEF has no such key is dropped.
// With :N = 10000, rows 1 and 10001 both land on definition 2000. Their i * 7 leaves the same
// remainder by 16, so i / 16 is what sets their masks apart: 7 picks '0111', 8 picks '1000'. A 1
// fills the column it stands for, a 0 leaves it null. i * 1999 reaches 1,999,000,000 at a million
// values; beyond about 1.07 million it no longer fits 32 bits.
const QString cSqlValues = QString(
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < :M)\n"
    "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107,\n"
    "  APP__007, VAL1_107, STAT_107)\n"
    "select d.SIFRA007, d.CLASS007, d.ATTR_007, m.MASK,\n"
    "  case when substr(m.MASK, 1, 1) = '1' then 'U' || (i % 100) end,\n"
    "  case when substr(m.MASK, 2, 1) = '1' then 'U' end,\n"
    "  case when substr(m.MASK, 2, 1) = '1' then 'W' || (1 + i % 50) end,\n"
    "  case when substr(m.MASK, 3, 1) = '1' then 'POSTAJA' || (i % 300) end,\n"
    "  case when substr(m.MASK, 4, 1) = '1' then 'NUV' end,\n"
    "  'vrednost ' || i, case when i % 40 = 0 then '0' else '1' end\n"
    "from (select i, 1 + (i * 1999) % :N as DEF, substr(%1, 1 + 4 * ((i * 7 + i / 16) % 16), 4) as MASK from s) m\n"
    "join osys.KA007PAR d on d.SIFRA007 = m.DEF").arg(cMasks);
const char* const cSqlAudit =
    "insert into osys.PR107AUD (SIFRA107, USER_IPL) select SIFRA107, 'USER' || (1 + SIFRA107 % 200) from osys.PR107PAR";
// Touches the definitions whose key leaves remainder :R by 4, so four runs with 0 to 3 date them
// all.
const char* const cSqlDefinitionDates = "update osys.KA007PAR set DATUMIPL = :D where SIFRA007 % 4 = :R";
const char* const cSqlAuditDates = "update osys.PR107AUD set DATUMIPL = :D where SIFRA107 % 4 = :R";

} // namespace

bool TBenchDatabase::PostgresConfigured()
{
    return TestServer::PostgresConfigured();
}

// The process number in the PostgreSQL name keeps programs running at the same time apart, and the
// drop clears what an earlier process with that number may have left. template0 allows an encoding
// other than the one of template1. For SQLite FPgDatabase stays empty, which tells the destructor
// that there is nothing to drop.
TBenchDatabase::TBenchDatabase(TDbEngine engine, TBenchSize size) : FSize(size)
{
    if (engine == TDbEngine::SQLite) {
        FAlias.Name = "BENCH";
        FAlias.Engine = TDbEngine::SQLite;
        FAlias.File = FDir.filePath("bench.db");
    } else {
        FPgDatabase = QString("qor_bench_%1").arg(QCoreApplication::applicationPid());
        TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + FPgDatabase + " with (force)");
        TestServer::ExecuteOnMaintenanceDatabase("create database " + FPgDatabase + " encoding 'UTF8' template template0");
        FAlias = TestServer::PostgresAlias("PGBENCH", FPgDatabase);
    }
    FProvider = std::make_unique<TplDatabaseProvider>(FAlias);
    Generate();
}

TBenchDatabase::~TBenchDatabase()
{
    // Released first, so that the provider is gone before its database is dropped.
    FProvider.reset();
    if (!FPgDatabase.isEmpty()) {
        // An exception leaving a destructor would end the program, so a failed drop is passed
        // over.
        try {
            TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + FPgDatabase + " with (force)");
        } catch (...) {
        }
    }
}

void TBenchDatabase::Generate()
{
    QElapsedTimer timer;
    timer.start();
    TplDatabaseProvider& p = *FProvider;
    Schema::Ensure(p);
    // :C is a divisor, hence at least one class. 10000 definitions give 200 classes of about 50
    // attributes: row 401 becomes class 401 % 200 = 1 and attribute 401 / 200 = 2.
    const int classes = qMax(1, FSize.Definitions / 50);
    {
        // The block ends the transaction before the statistics below, because PostgreSQL refuses
        // vacuum inside one. Within it the order counts: values join the definitions, audit rows
        // take the keys of the values, and the dates update both.
        TplTransaction t(p);
        p.Execute(cSqlUsers);
        p.Execute(cSqlOrganisation);
        p.Execute(cSqlUnits);
        p.Execute(cSqlDefinitions, {{":N", FSize.Definitions}, {":C", classes}});
        p.Execute(cSqlValues, {{":M", FSize.Values}, {":N", FSize.Definitions}});
        p.Execute(cSqlAudit);
        for (int r = 0; r < 4; ++r) {
            // r = 3 gives month 10, day 13 and 11:45; a fifth round would ask for month 13.
            const QDateTime when(QDate(2024 + r % 3, 1 + 3 * r, 10 + r), QTime(8 + r, 15 * r, 0));
            p.Execute(cSqlDefinitionDates, {{":D", p.Dialect().DateTimeToDb(when)}, {":R", r}});
            p.Execute(cSqlAuditDates, {{":D", p.Dialect().DateTimeToDb(when.addDays(7))}, {":R", r}});
        }
        t.Commit();
    }
    // Statistics for the planner; on PostgreSQL also the visibility map that
    // lets index-only scans (the duplicate counts) skip the table, as
    // autovacuum would have done on a server in use.
    p.Execute(p.Engine() == TDbEngine::PostgreSQL ? "vacuum analyze" : "analyze");
    // Covers schema, rows and statistics, but not creating the database, which was done before the
    // timer started.
    FSeconds = timer.nsecsElapsed() / 1e9;
}

// Only the hash is stored, so the caller has to keep the returned password. The rights are written
// under the key that the user's insert returned, in the same transaction.
QString TBenchDatabase::AddLoginUser(const QString& login, const QStringList& rights)
{
    TplDatabaseProvider& p = *FProvider;
    const QString password = Passwords::Generate(20);
    TplTransaction t(p);
    const qint64 id = p.InsertReturningKey(
        "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERACCC, USERENAB, USERADMI)\n"
        "values (:N, 'BEN', 'Merilni uporabnik', :H, 'STD', '1', '0') returning USER__ID",
        {{":N", login}, {":H", Passwords::Hash(password)}});
    for (const QString& right : rights)
        p.Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, :R)", {{":U", id}, {":R", right}});
    t.Commit();
    return password;
}

// A reference from an earlier call is dead once another run is asked for, because FDb is replaced.
// FCurrent takes the number only after the new database is complete, so a throw while generating
// does not mark that run as ready.
TBenchDatabase& TBenchDatabases::For(int run)
{
    if (FCurrent != run) {
        Reset();
        const TBenchRun& r = FRuns[size_t(run)];
        FDb = std::make_unique<TBenchDatabase>(r.Engine, r.Size);
        FCurrent = run;
        std::fprintf(stderr, "-- %s: data generated in %.1f s\n", r.Label.c_str(), FDb->GenerationSeconds());
    }
    return *FDb;
}

// A variable that is set but empty selects nothing; the defaults apply only when it is unset.
// Sizes must match a whole entry between commas, spaces included, while an engine name is looked
// for anywhere in its text. "tiny" runs only on request. PrintGoals relies on the labels having
// the engine before the slash.
std::vector<TBenchRun> BenchRunsFromEnvironment()
{
    std::vector<TBenchRun> runs;
    const QString engines = qEnvironmentVariable("QOR_BENCH_ENGINES", "SQLite,PostgreSQL");
    const QStringList sizes = qEnvironmentVariable("QOR_BENCH_SIZES", "small,large").split(',', Qt::SkipEmptyParts);
    for (TDbEngine e : {TDbEngine::SQLite, TDbEngine::PostgreSQL}) {
        const QString name = e == TDbEngine::SQLite ? "SQLite" : "PostgreSQL";
        if (!engines.contains(name) || (e == TDbEngine::PostgreSQL && !TBenchDatabase::PostgresConfigured()))
            continue;
        if (sizes.contains("tiny"))
            runs.push_back({e, {200, 2000}, name.toStdString() + "/tiny"});
        if (sizes.contains("small"))
            runs.push_back({e, {10000, 100000}, name.toStdString() + "/10k-100k"});
        if (sizes.contains("large"))
            runs.push_back({e, {50000, 1000000}, name.toStdString() + "/50k-1M"});
    }
    return runs;
}

double BenchMinTime(double fallback)
{
    // Unset or unreadable text converts to 0 and so ends in the fallback, as do zero and negative
    // numbers.
    const double t = qEnvironmentVariable("QOR_BENCH_MIN_TIME").toDouble();
    return t > 0 ? t : fallback;
}

int RawRead(TplDatabaseProvider& p, const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds)
{
    QSqlQuery q(p.Database());
    // Has to be set before the query runs; it spares the driver from keeping rows already passed.
    q.setForwardOnly(true);
    q.prepare(p.Dialect().Adapt(sql));
    for (const auto& [name, value] : binds)
        q.bindValue(name, value);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    if (!q.isSelect())
        return 0;
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        // Fetching each value makes the driver deliver it, and DoNotOptimize stops the compiler
        // from discarding the unused result.
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}
