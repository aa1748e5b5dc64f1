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
    // Opens the connection that the alias describes; raises EDatabaseError.
    explicit TplDatabaseProvider(const TConnectionAlias& alias, QObject* parent = nullptr);
    ~TplDatabaseProvider() override;

    std::unique_ptr<TplQuery> CreateQuery();

    const TSqlDialect& Dialect() const { return *FDialect; }
    TDbEngine Engine() const { return FDialect->Engine(); }
    const TConnectionAlias& Alias() const { return FAlias; }
    QString DatabaseName() const { return FAlias.DisplayName(); }
    QSqlDatabase Database() const;
    TStatementLog& Monitor() { return FLog; }

    // Runs one statement with bound values (":NAME" placeholders), recording it.
    // For a select the callback sees each row; returns rows affected or fetched.
    using TRowHandler = std::function<void(const class QSqlQuery&)>;
    using TFieldsHandler = std::function<void(const class QSqlRecord&)>;
    int Execute(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds = {},
                const TRowHandler& onRow = {}, const TFieldsHandler& onFields = {});
    // Runs an insert ending in "returning KEY" and gives the assigned key.
    qint64 InsertReturningKey(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds);

    // Transactions nest: only the outermost begins and commits.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return FTransactionDepth > 0; }

    // Records a statement that ran outside Execute (query objects use it).
    void Record(TStatementRecord record) { FLog.Add(std::move(record)); }
    [[noreturn]] void RaiseError(const QString& what, const class QSqlError& error, const QString& sql);

private:
    QSqlQuery& Prepared(const QString& sql);
    static constexpr size_t cPreparedCapacity = 128;

    TConnectionAlias FAlias;
    std::unique_ptr<TSqlDialect> FDialect;
    QString FConnectionName;
    TStatementLog FLog;
    int FTransactionDepth = 0;
    bool FRollbackOnly = false;
    std::unordered_map<QString, QSqlQuery> FPrepared;
};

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
