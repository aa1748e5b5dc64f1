/*
 * Runs SQL over one named Qt connection and logs statements, errors and transaction steps for the
 * monitor. TplQuery collects text and binds, hands them to Execute and keeps the fetched rows in
 * memory. Execute calls ExecuteOnce, which adapts the text to the dialect, runs it directly or
 * through the cache of prepared statements, and feeds rows to callbacks. A failure becomes an
 * EDatabaseError worded by the innermost TDbActionScope; outside a transaction, Execute first
 * checks whether the connection was lost and, if so, reopens it and runs the statement again.
 * FTransactionDepth decides which begin, commit and rollback reach the engine.
 */
#include "DatabaseProvider.h"

#include "IErrors.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Gives each connection its own name in Qt's global registry; only uniqueness matters, so relaxed
// ordering is enough.
QAtomicInt gConnectionSerial;

QString Tr(const char* text) { return QCoreApplication::translate("DatabaseProvider", text); }
} // namespace

// ---- TStatementLog ----------------------------------------------------------

void TStatementLog::Add(TStatementRecord record)
{
    // Serials start at 1 and go on after Clear(), so TotalCount() also counts records that were
    // dropped.
    record.Serial = ++FSerial;
    if (!record.When.isValid())
        record.When = QDateTime::currentDateTime();
    FRecords.push_back(std::move(record));
    // The oldest records go first: adding the 5001st drops the first.
    while (FRecords.size() > size_t(cCapacity))
        FRecords.pop_front();
    Q_EMIT StatementAdded(FRecords.back());
}

void TStatementLog::Clear()
{
    FRecords.clear();
    Q_EMIT Cleared();
}

// ---- TplDatabaseProvider ----------------------------------------------------

TplDatabaseProvider::TplDatabaseProvider(const TConnectionAlias& alias, TOpenMode mode, QObject* parent)
    : QObject(parent), FAlias(alias), FMode(mode), FDialect(TSqlDialect::Create(alias.Engine))
{
    // fetchAndAddRelaxed returns the old value, so the first connection is "qor-0".
    FConnectionName = QString("qor-%1").arg(gConnectionSerial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(FDialect->QtDriverName(), FConnectionName);
        if (!db.isValid())
            throw EDatabaseError(Tr("Gonilnik baze %1 ni nameščen.").arg(FDialect->EngineName()));
        if (alias.Engine == TDbEngine::SQLite) {
            // The data file is attached as "osys" after opening, so the
            // schema-qualified fixed texts resolve as written.
            db.setDatabaseName(":memory:");
        } else {
            db.setHostName(alias.Host);
            db.setPort(alias.Port);
            db.setDatabaseName(alias.Database);
            db.setUserName(alias.User);
        }
        db.setConnectOptions(FDialect->ConnectOptions(mode));
        if (!db.open()) {
            // The error is copied before the handle is dropped, because the exception needs its
            // text.
            const QSqlError e = db.lastError();
            // Qt wants no handle left on a connection when it is removed, so this one is emptied
            // first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FConnectionName);
            throw EDatabaseError(Tr("Povezava z bazo \"%1\" ni uspela: %2").arg(alias.Name, e.text()), e.text());
        }
        // The destructor does not run when a constructor throws, so a failed setup must close and
        // unregister the connection here.
        try {
            FDialect->AfterOpen(db, alias, mode);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(FConnectionName);
            throw;
        }
    }
}

TplDatabaseProvider::~TplDatabaseProvider()
{
    // Prepared statements hold on to the connection and must go before it is closed and removed.
    FPrepared.clear();
    {
        // The inner block ends this handle's life before removeDatabase; false keeps Qt from
        // opening a closed connection just to shut it down.
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        if (db.isOpen()) {
            if (FTransactionDepth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

QSqlDatabase TplDatabaseProvider::Database() const
{
    // false stops Qt from reopening a closed connection by itself, which would skip the dialect's
    // AfterOpen step.
    return QSqlDatabase::database(FConnectionName, false);
}

std::unique_ptr<TplQuery> TplDatabaseProvider::CreateQuery()
{
    return std::make_unique<TplQuery>(*this);
}

// ---- TDbActionScope --------------------------------------------------------

namespace {
QStringList& ActionStack()
{
    // One stack for the whole process, shared by all providers.
    static QStringList stack;
    return stack;
}
} // namespace

TDbActionScope::TDbActionScope(const QString& failedSentence) { ActionStack().push_back(failedSentence); }
// Pops the top entry, so scopes must end in the reverse order of their creation, as local
// variables do.
TDbActionScope::~TDbActionScope() { ActionStack().pop_back(); }
QString TDbActionScope::Current() { return ActionStack().isEmpty() ? QString() : ActionStack().back(); }

QString DatabaseErrorAdvice(const QSqlError& error)
{
    // SQLite's result codes and PostgreSQL's states; the text where a driver gives no code.
    const QString code = error.nativeErrorCode();
    const QString text = error.text().toLower();
    // 8 is SQLite's read-only result and 25006 is PostgreSQL's state for a read-only transaction.
    if (code == "8" || code == "25006" || text.contains("readonly") || text.contains("read-only"))
        return Tr("Baza je samo za branje (datoteka ali povezava ne dovoli pisanja); shranite lahko, ko skrbnik "
                  "dovoli pisanje.");
    // SQLite's busy (5) and locked (6), and PostgreSQL's lock not available, deadlock and
    // serialization failure: all may pass on a later try.
    if (code == "5" || code == "6" || code == "55P03" || code == "40P01" || code == "40001"
        || text.contains("database is locked") || text.contains("database is busy"))
        return Tr("Baza je zasedena, ker vanjo ravno piše drug program ali uporabnik; poskusite znova čez trenutek.");
    return {};
}

void TplDatabaseProvider::RaiseError(const QString& what, const QSqlError& error, const QString& sql)
{
    // The engine's own text is preferred; Qt's combined text stands in when the driver gives none.
    QString engine = error.databaseText().trimmed();
    if (engine.isEmpty())
        engine = error.text().trimmed();
    // One sentence of what failed, what the user can do, and the engine's
    // text below them as the detail.
    QString message = TDbActionScope::Current();
    // The scope's sentence wins over the caller's general one, so the user reads which action
    // failed rather than that a statement did.
    if (message.isEmpty())
        message = what;
    const QString advice = DatabaseErrorAdvice(error);
    if (!advice.isEmpty())
        message += ' ' + advice;
    if (!engine.isEmpty())
        message += "\n\n" + Tr("Sporočilo baze: %1").arg(engine);
    throw EDatabaseError(message, engine, sql);
}

QSqlQuery& TplDatabaseProvider::Prepared(const QString& sql)
{
    auto it = FPrepared.find(sql);
    if (it != FPrepared.end())
        return it->second;
    // A full cache is emptied as a whole. References handed out earlier survive later inserts, but
    // not this clear or an erase.
    if (FPrepared.size() >= cPreparedCapacity)
        FPrepared.clear();
    QSqlQuery q(Database());
    // Must be set before the query runs; rows are read once from first to last, so Qt need not
    // keep them for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        // Logged here because the exception leaves ExecuteOnce before it adds its own record.
        TStatementRecord rec;
        rec.Sql = sql;
        rec.Error = q.lastError().text();
        FLog.Add(rec);
        RaiseError(Tr("Ukaza v bazi ni bilo mogoče pripraviti."), q.lastError(), sql);
    }
    return FPrepared.emplace(sql, std::move(q)).first->second;
}

bool TplDatabaseProvider::RestoreLostConnection()
{
    QSqlDatabase db = Database();
    // isOpen() knows only the local state, so a small select tests whether the server still
    // answers. If it does, the earlier error had another cause and nothing is reopened.
    if (db.isOpen() && QSqlQuery(db).exec("select 1"))
        return false;
    // These statements belong to the old session and cannot be used on the new one.
    FPrepared.clear();
    db.close();
    FLog.Add(TStatementRecord{0, {}, "-- reconnect", 0, 0, -1, {}});
    if (!db.open()) {
        const QString engine = db.lastError().text().trimmed();
        throw EDatabaseError(Tr("Strežnik baze \"%1\" ni dosegljiv. Kar ste vnesli, ostane v oknu; "
                                "poskusite znova, ko bo strežnik spet dosegljiv.").arg(DatabaseName()),
                             engine);
    }
    // Closing ended the session and what AfterOpen had set up in it, so that step is repeated with
    // the same alias and mode.
    FDialect->AfterOpen(db, FAlias, FMode);
    return true;
}

int TplDatabaseProvider::Execute(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds,
                                 const TRowHandler& onRow, const TFieldsHandler& onFields)
{
    try {
        return ExecuteOnce(sql, binds, onRow, onFields);
    } catch (const EDatabaseError&) {
        // Inside a transaction only the whole transaction may run again,
        // which is for its owner to do.
        if (InTransaction() || !RestoreLostConnection())
            throw;
    }
    // Outside the try block, so a second failure reaches the caller and a statement runs at most
    // twice.
    return ExecuteOnce(sql, binds, onRow, onFields);
}

int TplDatabaseProvider::ExecuteOnce(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds,
                                     const TRowHandler& onRow, const TFieldsHandler& onFields)
{
    TStatementRecord rec;
    // The log and errors raised here carry the caller's text; the adapted text is what runs and
    // what keys the cache.
    rec.Sql = sql;
    rec.BoundCount = int(binds.size());
    QElapsedTimer timer;
    timer.start();
    const QString text = FDialect->Adapt(sql);

    QSqlQuery direct(Database());
    direct.setForwardOnly(true);
    QSqlQuery* q = &direct;
    bool ok;
    if (binds.empty()) {
        // Nothing to bind: run the text as it is (DDL cannot be prepared on every engine).
        ok = direct.exec(text);
    } else {
        // Statements with bound values are prepared once and reused.
        q = &Prepared(text);
        // Names are accepted with or without the colon: "ID" and ":ID" bind the same placeholder.
        for (const auto& [name, value] : binds)
            q->bindValue(name.startsWith(':') ? name : ":" + name, value);
        ok = q->exec();
    }
    // Shared failure path. It logs first, then finishes the query before erasing its cache entry,
    // since q points into that entry; RaiseError comes last because it always throws.
    auto fail = [&](const QSqlError& error) {
        rec.Error = error.text();
        rec.ElapsedMicroseconds = timer.nsecsElapsed() / 1000;
        FLog.Add(rec);
        q->finish();
        if (q != &direct)
            FPrepared.erase(text);  // the engine may have dropped it
        RaiseError(Tr("Ukaz v bazi ni uspel."), error, sql);
    };
    if (!ok)
        fail(q->lastError());
    int rows = 0;
    if (q->isSelect()) {
        // Called before the first row, so the field names are known even for an empty result.
        if (onFields)
            onFields(q->record());
        // If a callback throws, the result is released before the exception goes on, as a cached
        // statement would otherwise stay active.
        try {
            while (q->next()) {
                ++rows;
                if (onRow)
                    onRow(*q);
            }
        } catch (...) {
            q->finish();
            throw;
        }
        // next() returns false both at the end and on an error; only lastError() tells them apart.
        if (q->lastError().isValid())
            fail(q->lastError());
    } else {
        // Qt gives -1 here when the driver cannot tell the number.
        rows = q->numRowsAffected();
    }
    // Releases the result but keeps the statement prepared for its next use.
    q->finish();
    rec.Rows = rows;
    rec.ElapsedMicroseconds = timer.nsecsElapsed() / 1000;
    FLog.Add(rec);
    return rows;
}

qint64 TplDatabaseProvider::InsertReturningKey(const QString& sql,
                                               const std::vector<std::pair<QString, QVariant>>& binds)
{
    // Stays -1 when no row comes back, which is then reported as an error.
    qint64 key = -1;
    Execute(sql, binds, [&](const QSqlQuery& q) { key = q.value(0).toLongLong(); });
    if (key < 0)
        throw EDatabaseError(Tr("Baza ni vrnila ključa novega zapisa."), {}, sql);
    return key;
}

void TplDatabaseProvider::StartTransaction()
{
    // Nested calls only raise the depth; each still needs its own Commit() or Rollback().
    if (FTransactionDepth++ > 0)
        return;
    FRollbackOnly = false;
    QSqlDatabase db = Database();
    TStatementRecord rec;
    rec.Sql = "begin";
    FLog.Add(rec);
    bool begun = db.transaction();
    if (!begun) {
        try {
            // Nothing of the transaction ran yet: a lost connection is opened again.
            begun = RestoreLostConnection() && db.transaction();
        } catch (...) {
            // Without this the next StartTransaction() would take itself for a nested one and
            // never begin.
            FTransactionDepth = 0;
            throw;
        }
    }
    if (!begun) {
        FTransactionDepth = 0;
        RaiseError(Tr("Transakcije v bazi ni mogoče začeti."), db.lastError(), "begin");
    }
}

void TplDatabaseProvider::Commit()
{
    if (FTransactionDepth <= 0)
        return;
    if (--FTransactionDepth > 0)
        return;
    QSqlDatabase db = Database();
    // An inner level rolled back, so the outermost commit must not keep the rest. It rolls back
    // and throws, so the caller does not take the work for saved.
    if (FRollbackOnly) {
        db.rollback();
        FLog.Add(TStatementRecord{0, {}, "rollback", 0, 0, -1, {}});
        throw EDatabaseError(Tr("Transakcija je bila preklicana."));
    }
    FLog.Add(TStatementRecord{0, {}, "commit", 0, 0, -1, {}});
    if (!db.commit()) {
        // Copied before the rollback, which could replace the connection's last error.
        const QSqlError e = db.lastError();
        db.rollback();
        RaiseError(Tr("Potrditev transakcije v bazi ni uspela."), e, "commit");
    }
}

void TplDatabaseProvider::Rollback()
{
    if (FTransactionDepth <= 0)
        return;
    if (--FTransactionDepth > 0) {
        // The engine's transaction still belongs to the outer levels, so an inner rollback only
        // marks it. With depth 2, this call leaves 1 and the outer Commit() fails.
        FRollbackOnly = true;
        return;
    }
    QSqlDatabase db = Database();
    FLog.Add(TStatementRecord{0, {}, "rollback", 0, 0, -1, {}});
    db.rollback();
}

// ---- TplQuery ---------------------------------------------------------------

TplQuery::TplQuery(TplDatabaseProvider& provider) : FProvider(provider) {}
TplQuery::~TplQuery() = default;

void TplQuery::SetSQL(const QString& text)
{
    FSql = text.split('\n');
}

QString TplQuery::Text() const
{
    return FSql.join('\n');
}

void TplQuery::BindValue(const QString& name, const QVariant& value)
{
    const QString key = name.startsWith(':') ? name : ":" + name;
    // Binding a name again replaces its value, so a query can be reopened with new values; names
    // are compared with regard to case.
    for (auto& b : FBinds)
        if (b.first == key) {
            b.second = value;
            return;
        }
    FBinds.emplace_back(key, value);
}

void TplQuery::Open()
{
    // Clears old rows and field names, as the callbacks below append; SQL text and binds stay.
    Close();
    FProvider.Execute(
        Text(), FBinds,
        [&](const QSqlQuery& q) {
            // The fields callback has already run, so the row can be sized by the names; values
            // are copied because q moves on.
            std::vector<QVariant> row(size_t(FFieldNames.size()));
            for (int i = 0; i < FFieldNames.size(); ++i)
                row[size_t(i)] = q.value(i);
            FRows.push_back(std::move(row));
        },
        [&](const QSqlRecord& r) {
            for (int i = 0; i < r.count(); ++i)
                FFieldNames << r.fieldName(i);
        });
    FRow = 0;
    FActive = true;
}

int TplQuery::ExecSQL()
{
    Close();
    return FProvider.Execute(Text(), FBinds);
}

void TplQuery::Close()
{
    FFieldNames.clear();
    FRows.clear();
    FRow = 0;
    FActive = false;
}

int TplQuery::FieldIndex(const QString& name) const
{
    // When two columns share a name, the first one is found.
    for (int i = 0; i < FFieldNames.size(); ++i)
        if (FFieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TplQuery::Field(const QString& name) const
{
    const int i = FieldIndex(name);
    // Checked before the row, so a misspelt name is reported even when the result is empty.
    if (i < 0)
        throw EDatabaseError(QCoreApplication::translate("DatabaseProvider", "Polja \"%1\" ni v poizvedbi.").arg(name));
    if (Eof())
        throw EDatabaseError(QCoreApplication::translate("DatabaseProvider", "Poizvedba nima tekoče vrstice."));
    return FRows[size_t(FRow)][size_t(i)];
}

QString TplQuery::FieldAsString(const QString& name) const
{
    const QVariant v = Field(name);
    return v.isNull() ? QString() : v.toString();
}

qint64 TplQuery::FieldAsInteger(const QString& name) const
{
    const QVariant v = Field(name);
    // A null and a stored 0 look alike here; FieldIsNull() tells them apart.
    return v.isNull() ? 0 : v.toLongLong();
}

bool TplQuery::FieldIsNull(const QString& name) const
{
    return Field(name).isNull();
}
