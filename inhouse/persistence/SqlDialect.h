#pragma once
// Everything that differs between the two database engines lives here:
// connection set-up, DDL, key generation and date-time storage. The system's
// fixed SQL texts run unchanged on both.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <iosfwd>
#include <memory>

class QSqlDatabase;

enum class TDbEngine { SQLite, PostgreSQL };

// How a connection treats the database it opens.
enum class TOpenMode {
    Create,    // may create the data file and the schema (demo data, tests)
    Existing,  // a SQLite data file must exist and hold our schema; writes allowed
    ReadOnly,  // as Existing, and nothing is written on either engine (checks)
};
// Writes the engine's name ("SQLite", "PostgreSQL"); tests print parameters with it.
std::ostream& operator<<(std::ostream& os, TDbEngine engine);

struct TConnectionAlias;

class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;
    virtual TDbEngine Engine() const = 0;
    virtual QString QtDriverName() const = 0;
    virtual QString EngineName() const = 0;
    // Options of the Qt driver for the mode.
    virtual QString ConnectOptions(TOpenMode mode) const = 0;
    // Prepares an opened connection (attach the data file, pragmas, session
    // settings). Unless the mode is Create, a SQLite file that does not hold
    // our schema is refused before anything in it is changed.
    virtual void AfterOpen(QSqlDatabase& db, const TConnectionAlias& alias, TOpenMode mode) const = 0;
    // Column types.
    virtual QString KeyColumn() const = 0;     // integer key the engine assigns on insert
    virtual QString TextType() const = 0;      // text of unlimited length
    virtual QString DateTimeType() const = 0;
    // "create index" for an index on a table of the osys schema.
    virtual QString CreateIndex(const QString& name, const QString& table, const QString& columns,
                                bool unique = false) const = 0;
    virtual QString CreateSchema() const = 0;  // "" when the engine needs none
    // Statistics on how many distinct combinations some columns of a table
    // hold (at most eight), for the planner's estimate of groups; "" when the
    // engine keeps none. They take effect with the table's next analyze.
    virtual QString CreateDistinctStatistics(const QString& name, const QString& table, const QString& columns) const = 0;
    virtual bool TableExists(QSqlDatabase& db, const QString& table) const = 0;
    // Date-time values as bound parameters and back.
    virtual QVariant DateTimeToDb(const QDateTime& value) const = 0;
    virtual QDateTime DateTimeFromDb(const QVariant& value) const = 0;

    // The statement as this engine must see it. The fixed texts are written
    // once; what an engine cannot take as written is adapted here.
    virtual QString Adapt(const QString& sql) const { return sql; }
    // True when the engine runs stored procedures; otherwise the provider's
    // callers do their work themselves, statement by statement.
    virtual bool HasStoredProcedures() const { return false; }
    // A statement that locks the rows of `table` meeting `where` for the rest
    // of the transaction under way, so that checks made after it cannot be
    // raced by another connection doing the same. Run it first in the transaction.
    virtual QString LockRows(const QString& table, const QString& keyColumn, const QString& where) const = 0;
    // The statement, first in a transaction, after which all its reads see
    // one snapshot of the database; "" where every transaction's reads do.
    virtual QString SnapshotIsolation() const { return {}; }

    static std::unique_ptr<TSqlDialect> Create(TDbEngine engine);
};

// An SQL string literal with apostrophes doubled, for the few fixed texts that
// need a literal taken from stored data.
QString QuotedStr(const QString& text);

// Gives every subquery in a from clause that has no alias one ("q1", "q2", ...):
// PostgreSQL before 16 refuses "select count(*) from (...)" without it.
QString AliasFromSubqueries(const QString& sql);
