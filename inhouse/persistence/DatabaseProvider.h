#pragma once
// The database provider: one connection, query objects on it, transactions,
// and the record of every statement for the SQL monitor.
#include "NuvIni.h"
#include "SqlDialect.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TplDatabaseProvider;

// One statement as the SQL monitor shows it. Bound values are never recorded,
// so no password hash or typed text reaches the monitor.
struct TStatementRecord {
    quint64 Serial = 0;
    QDateTime When;
    QString Sql;
    int BoundCount = 0;
    qint64 ElapsedMicroseconds = 0;
    int Rows = -1;   // rows fetched or affected; -1 unknown
    QString Error;   // engine text when it failed
};

class TStatementLog : public QObject {
    Q_OBJECT
public:
    explicit TStatementLog(QObject* parent = nullptr) : QObject(parent) {}
    static constexpr int cCapacity = 5000;
    void Add(TStatementRecord record);
    const std::deque<TStatementRecord>& Records() const { return FRecords; }
    quint64 TotalCount() const { return FSerial; }
    void Clear();
Q_SIGNALS:
    void StatementAdded(const TStatementRecord& record);
    void Cleared();

private:
    std::deque<TStatementRecord> FRecords;
    quint64 FSerial = 0;
};

// A query object in the manner of the in-house datasets: SQL lines, bound
// values by name (":NAME"), open (all rows fetched, so RecordCount is known),
// fields by name, close. Names of fields are matched without regard to case,
// so the same text works on engines that fold unquoted names differently.
class TplQuery {
public:
    explicit TplQuery(TplDatabaseProvider& provider);
    ~TplQuery();
    TplQuery(const TplQuery&) = delete;
    TplQuery& operator=(const TplQuery&) = delete;

    QStringList& SQL() { return FSql; }
    const QStringList& SQL() const { return FSql; }
    void SetSQL(const QString& text);
    QString Text() const;  // lines joined by "\n"

    void BindValue(const QString& name, const QVariant& value);
    void ClearBinds() { FBinds.clear(); }

    void Open();      // runs a select and fetches every row
    int ExecSQL();    // runs any other statement; returns rows affected
    void Close();
    bool Active() const { return FActive; }

    int RecordCount() const { return int(FRows.size()); }
    int FieldCount() const { return int(FFieldNames.size()); }
    const QStringList& FieldNames() const { return FFieldNames; }
    int FieldIndex(const QString& name) const;  // -1 when there is none
    bool Eof() const { return FRow >= RecordCount(); }
    void First() { FRow = 0; }
    void Next() { ++FRow; }
    int RecNo() const { return FRow; }

    QVariant Field(const QString& name) const;          // raises for an unknown field
    QString FieldAsString(const QString& name) const;   // "" for null
    qint64 FieldAsInteger(const QString& name) const;   // 0 for null
    bool FieldIsNull(const QString& name) const;
    QVariant Value(int row, int column) const { return FRows.at(size_t(row)).at(size_t(column)); }

private:
    TplDatabaseProvider& FProvider;
    QStringList FSql;
    std::vector<std::pair<QString, QVariant>> FBinds;
    QStringList FFieldNames;
    std::vector<std::vector<QVariant>> FRows;
    int FRow = 0;
    bool FActive = false;
};

class TplDatabaseProvider : public QObject {
    Q_OBJECT
public:
    // Opens the connection that the alias describes; raises EDatabaseError,
    // or EConfigError for a SQLite file that is not ours (modes but Create).
    explicit TplDatabaseProvider(const TConnectionAlias& alias, TOpenMode mode = TOpenMode::Create,
                                 QObject* parent = nullptr);
    ~TplDatabaseProvider() override;

    std::unique_ptr<TplQuery> CreateQuery();

    const TSqlDialect& Dialect() const { return *FDialect; }
    TDbEngine Engine() const { return FDialect->Engine(); }
    const TConnectionAlias& Alias() const { return FAlias; }
    TOpenMode Mode() const { return FMode; }
    QString DatabaseName() const { return FAlias.DisplayName(); }
    QSqlDatabase Database() const;
    TStatementLog& Monitor() { return FLog; }

    // Runs one statement with bound values (":NAME" placeholders), recording it.
    // For a select the callback sees each row; returns rows affected or fetched.
    // Outside a transaction a statement that failed because the connection
    // was lost (server restarted, network dropped) runs once more on a new one.
    using TRowHandler = std::function<void(const class QSqlQuery&)>;
    using TFieldsHandler = std::function<void(const class QSqlRecord&)>;
    int Execute(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds = {},
                const TRowHandler& onRow = {}, const TFieldsHandler& onFields = {});
    // Runs an insert ending in "returning KEY" and gives the assigned key.
    qint64 InsertReturningKey(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds);

    // Transactions nest: only the outermost begins and commits. The outermost
    // begins on a new connection when the old one was lost, so a write whose
    // transaction failed that way succeeds when it is tried again.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FTransactionDepth > 0; }

    // Records a statement that ran outside Execute (query objects use it).
    void Record(TStatementRecord record) { FLog.Add(std::move(record)); }
    [[noreturn]] void RaiseError(const QString& what, const class QSqlError& error, const QString& sql);

    // Opens the connection again (same alias, credentials and mode) when it
    // no longer answers; false when it answers. Raises EDatabaseError when
    // the server cannot be reached.
    bool RestoreLostConnection();

private:
    int ExecuteOnce(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds,
                    const TRowHandler& onRow, const TFieldsHandler& onFields);
    QSqlQuery& Prepared(const QString& sql);
    static constexpr size_t cPreparedCapacity = 128;

    TConnectionAlias FAlias;
    TOpenMode FMode;
    std::unique_ptr<TSqlDialect> FDialect;
    QString FConnectionName;
    TStatementLog FLog;
    int FTransactionDepth = 0;
    bool FRollbackOnly = false;
    std::unordered_map<QString, QSqlQuery> FPrepared;
};

// What the user is doing, as the first sentence of a database error that
// happens meanwhile ("Shranjevanje vrednosti ni uspelo."). Nests; the
// innermost is told. The engine's own text travels as the error's detail.
class TDbActionScope {
public:
    explicit TDbActionScope(const QString& failedSentence);
    ~TDbActionScope();
    TDbActionScope(const TDbActionScope&) = delete;
    TDbActionScope& operator=(const TDbActionScope&) = delete;
    // The innermost sentence; empty outside every scope.
    static QString Current();
};

// What the user can do about an engine's error: "" when there is nothing
// particular (read-only file, busy database: try again).
QString DatabaseErrorAdvice(const class QSqlError& error);

// Scope guard: begins on construction, commits on Commit(), rolls back when
// it leaves scope without one (an exception passed through).
class TplTransaction {
public:
    explicit TplTransaction(TplDatabaseProvider& provider) : FProvider(provider) { FProvider.StartTransaction(); }
    ~TplTransaction()
    {
        if (!FDone) {
            try { FProvider.Rollback(); } catch (...) {}
        }
    }
    void Commit() { FDone = true; FProvider.Commit(); }
    TplTransaction(const TplTransaction&) = delete;
    TplTransaction& operator=(const TplTransaction&) = delete;

private:
    TplDatabaseProvider& FProvider;
    bool FDone = false;
};
