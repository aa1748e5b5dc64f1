#include "DemoTemplate.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Schema.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringList>

namespace {

// A fill on a loaded machine can take minutes; ctest ends a test long before.
constexpr int cLockWaitMs = 10 * 60 * 1000;

class TTemplateLock {
public:
    explicit TTemplateLock(const QString& path) : FLock(path)
    {
        // A fill holds the lock longer than the default 30 s after which Qt
        // would take it away; a dead holder is still found by its process id.
        FLock.setStaleLockTime(0);
        if (!FLock.tryLock(cLockWaitMs))
            throw EIError(QString("The demo template lock %1 was not released in time").arg(path));
    }

private:
    QLockFile FLock;
};

QString Digest(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString BuildStamp()
{
    // Any rebuild of the persistence library (schema, demo code, dialects)
    // changes its size or time, and with it the key.
    QFileInfo lib(QStringLiteral(QOR_DEMO_BUILD_FILE));
    if (!lib.exists())
        lib = QFileInfo(QCoreApplication::applicationFilePath());
    return QStringList{lib.absoluteFilePath(), QString::number(lib.size()), QString::number(lib.lastModified().toMSecsSinceEpoch())}
        .join('|');
}

// "demo-BUILD-KEY": the build's part lets a new build clear away old files.
QString BuildTag() { return Digest(BuildStamp()).left(8); }

QString ShortKey(const QString& password, unsigned seed)
{
    return DemoTemplate::Key(DemoTemplate::CurrentParts(password, seed)).left(16);
}

void RemoveFiles(const QString& base)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(base + QString::fromLatin1(suffix));
}

// Templates of other builds are of no use any more; lock files stay, they are tiny
// and may be held.
void RemoveOtherBuilds(const QString& folder, const QString& tag)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"demo-*"}, QDir::Files))
        if (!name.startsWith("demo-" + tag + "-") && !name.endsWith(".lock"))
            QFile::remove(dir.filePath(name));
}

std::optional<DemoData::TSummary> ReadSummaryFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DemoTemplate::ParseSummary(QString::fromLatin1(f.readAll()));
}

void WriteSummaryFile(const QString& path, const DemoData::TSummary& summary)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(DemoTemplate::SummaryText(summary).toLatin1()) < 0 || !f.commit())
        throw EIError(QString("Cannot write %1: %2").arg(path, f.errorString()));
}

DemoData::TSummary FillNew(const TConnectionAlias& alias, const QString& password, unsigned seed)
{
    TplDatabaseProvider provider(alias);
    Schema::Ensure(provider);
    return DemoData::Fill(provider, password, seed);
}

std::optional<DemoTemplate::TTemplate> ExistingFile(const QString& base)
{
    const QString file = base + ".db";
    const auto summary = ReadSummaryFile(base + ".summary");
    if (!summary || QFileInfo(file).size() == 0)
        return std::nullopt;
    return DemoTemplate::TTemplate{file, *summary};
}

DemoTemplate::TTemplate EnsureFile(const QString& password, unsigned seed, bool rebuild)
{
    const QString folder = DemoTemplate::CacheFolder();
    if (!QDir().mkpath(folder))
        throw EIError(QString("Cannot make the folder %1").arg(folder));
    const QString tag = BuildTag();
    const QString base = QDir(folder).filePath(QString("demo-%1-%2").arg(tag, ShortKey(password, seed)));
    if (!rebuild)
        if (auto t = ExistingFile(base))
            return *t;
    TTemplateLock lock(base + ".lock");
    if (!rebuild)
        if (auto t = ExistingFile(base))
            return *t;  // another test program made it while this one waited
    RemoveOtherBuilds(folder, tag);
    RemoveFiles(base + ".db");
    QFile::remove(base + ".summary");
    // Filled under another name and renamed when whole, so no reader ever
    // copies half a template.
    const QString part = base + QString(".part%1").arg(QCoreApplication::applicationPid());
    RemoveFiles(part);
    TConnectionAlias alias;
    alias.Name = "DEMOTEMPLATE";
    alias.Engine = TDbEngine::SQLite;
    alias.File = part;
    DemoData::TSummary summary;
    try {
        summary = FillNew(alias, password, seed);
    } catch (...) {
        RemoveFiles(part);
        throw;
    }
    WriteSummaryFile(base + ".summary", summary);
    if (!QFile::rename(part, base + ".db")) {
        RemoveFiles(part);
        throw EIError(QString("Cannot rename %1 to %2").arg(part, base + ".db"));
    }
    return {base + ".db", summary};
}

std::optional<DemoData::TSummary> ServerSummary(const QString& database)
{
    TplDatabaseProvider admin(TestServer::PostgresAlias("PGADMIN", "postgres"));
    std::optional<DemoData::TSummary> summary;
    admin.Execute("select shobj_description(oid, 'pg_database') from pg_database where datname = :N", {{":N", database}},
                  [&](const QSqlQuery& q) { summary = DemoTemplate::ParseSummary(q.value(0).toString()); });
    return summary;
}

DemoTemplate::TTemplate EnsureServerDatabase(const QString& password, unsigned seed, bool rebuild)
{
    // Names are made of hex digits only, so they can stand in the statements.
    const QString name = "qor_demo_" + ShortKey(password, seed);
    if (!rebuild)
        if (auto s = ServerSummary(name))
            return {name, *s};
    const TConnectionAlias server = TestServer::PostgresAlias("PGADMIN", "postgres");
    const QString folder = DemoTemplate::CacheFolder();
    if (!QDir().mkpath(folder))
        throw EIError(QString("Cannot make the folder %1").arg(folder));
    TTemplateLock lock(QDir(folder).filePath(QString("pg-%1-%2-%3.lock").arg(server.Host).arg(server.Port).arg(name)));
    if (!rebuild)
        if (auto s = ServerSummary(name))
            return {name, *s};
    const QString part = name + "_part";
    TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + name + " with (force)");
    TestServer::ExecuteOnMaintenanceDatabase("drop database if exists " + part + " with (force)");
    TestServer::ExecuteOnMaintenanceDatabase("create database " + part + " encoding 'UTF8' template template0");
    const DemoData::TSummary summary = FillNew(TestServer::PostgresAlias("DEMOTEMPLATE", part), password, seed);
    // The summary text is digits and commas only. The comment goes with the
    // database, so a template without one was not finished.
    TestServer::ExecuteOnMaintenanceDatabase("comment on database " + part + " is '" + DemoTemplate::SummaryText(summary) + "'");
    // Renamed when whole; the server waits a few seconds for the filling
    // connection to end.
    TestServer::ExecuteOnMaintenanceDatabase("alter database " + part + " rename to " + name);
    return {name, summary};
}

} // namespace

QString DemoTemplate::Key(const TKeyParts& parts)
{
    // Joined, not put into a pattern: a password may hold "%1".
    return Digest(QStringList{"schema=" + QString::number(parts.SchemaVersion), "password=" + parts.Password,
                              "seed=" + QString::number(parts.Seed), "build=" + parts.Build}
                      .join('\n'));
}

DemoTemplate::TKeyParts DemoTemplate::CurrentParts(const QString& password, unsigned seed)
{
    return {Schema::LatestVersion(), password, seed, BuildStamp()};
}

QString DemoTemplate::SummaryText(const DemoData::TSummary& s)
{
    return QString("%1,%2,%3,%4,%5,%6")
        .arg(s.Definitions)
        .arg(s.Classes)
        .arg(s.Values)
        .arg(s.Users)
        .arg(s.WorkingUnits)
        .arg(s.OrganisationNodes);
}

std::optional<DemoData::TSummary> DemoTemplate::ParseSummary(const QString& text)
{
    const QStringList parts = text.trimmed().split(',');
    if (parts.size() != 6)
        return std::nullopt;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        if (!ok || n[i] < 0)
            return std::nullopt;
    }
    return DemoData::TSummary{n[0], n[1], n[2], n[3], n[4], n[5]};
}

DemoTemplate::TTemplate DemoTemplate::Ensure(TDbEngine engine, const QString& password, unsigned seed, bool rebuild)
{
    return engine == TDbEngine::SQLite ? EnsureFile(password, seed, rebuild) : EnsureServerDatabase(password, seed, rebuild);
}

QString DemoTemplate::CacheFolder()
{
    return QStringLiteral(QOR_TEST_CACHE_DIR);
}
