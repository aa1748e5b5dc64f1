/*
 * Puts what differs between SQLite and PostgreSQL behind one interface: connection options,
 * session set-up, pieces of DDL, row locks and date conversion. TSqlDialect::Create picks the
 * implementation for an engine. AfterOpen needs a connection that is already open and has to run
 * before statements that name osys tables, because on SQLite it is the step that makes the osys
 * schema exist. Statements written without aliases on their from-subqueries pass through a small
 * scanner, which adds the aliases for PostgreSQL and steps over strings, quoted names and
 * comments.
 */
#include "SqlDialect.h"

#include "IErrors.h"
#include "NuvIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <ostream>
#include <sqlite3.h>

std::ostream& operator<<(std::ostream& os, TDbEngine engine)
{
    return os << (engine == TDbEngine::SQLite ? "SQLite" : "PostgreSQL");
}

QString QuotedStr(const QString& text)
{
    // Doubles inner apostrophes so that the text stays one SQL literal: d'or becomes 'd''or'.
    QString s = text;
    s.replace('\'', "''");
    return '\'' + s + '\'';
}

namespace {

// Letters are Unicode letters here, so a name with č is read as one word.
bool IsIdentChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// Index just past the string literal, quoted name or comment that starts at i,
// or i when none starts there.
int SkipLiteral(const QString& s, int i)
{
    // Returning i unchanged is the signal that nothing was skipped; the callers test for it to
    // decide whether to handle the character themselves.
    const QChar c = s[i];
    if (c == '\'' || c == '"') {
        int j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                // A doubled quote is an escaped one and does not end the literal: in 'a''b' the
                // scan jumps over the middle pair and stops after the last quote.
                if (j + 1 < s.size() && s[j + 1] == c) { j += 2; continue; }
                return j + 1;
            }
            ++j;
        }
        return int(s.size());
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        // Stops on the line break, not past it, so the caller sees it as an ordinary blank. A
        // comment on the last line runs to the end of the text.
        const int nl = s.indexOf('\n', i);
        return nl < 0 ? int(s.size()) : nl;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        // The search starts after the opening pair, so the star of the opening cannot also serve
        // as the star of the closing.
        const int end = s.indexOf("*/", i + 2);
        return end < 0 ? int(s.size()) : end + 2;
    }
    return i;
}

// Index past blanks and comments from i.
int SkipBlanks(const QString& s, int i)
{
    for (;;) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '/')) {
            // Only comments can start with these two characters. When nothing is skipped, the
            // character is a plain minus or slash and ends the run of blanks.
            const int j = SkipLiteral(s, i);
            if (j != i) { i = j; continue; }
        }
        return i;
    }
}

// Executes one set-up statement and turns a failure into EDatabaseError with the engine's text and
// the statement. Binds are positional: one value for each question mark, in order.
void Run(QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        // A failed prepare must not go on to exec, so that the error reported below is the one
        // from prepare.
        ok = ok && q.exec();
    }
    if (!ok)
        throw EDatabaseError(QCoreApplication::translate("SqlDialect", "Priprava povezave ni uspela: %1")
                                 .arg(q.lastError().text()),
                             q.lastError().databaseText(), sql);
}

// The database file is attached under the name osys, so table names such as osys.PR120STA read the
// same as on PostgreSQL, where osys is a real schema.
class TSqliteDialect final : public TSqlDialect {
public:
    TSqliteDialect()
    {
        // Before the process's first connection: without the library's count
        // of memory in use, its allocations take no lock that every
        // connection shares, and connections on several threads do not wait
        // for each other. Too late, it does nothing.
        static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        Q_UNUSED(once);
    }
    TDbEngine Engine() const override { return TDbEngine::SQLite; }
    QString QtDriverName() const override { return "QSQLITE"; }
    QString EngineName() const override { return "SQLite"; }

    QString ConnectOptions(TOpenMode mode) const override
    {
        // A URI lets the read-only attach say mode=ro.
        return mode == TOpenMode::ReadOnly ? "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI" : "QSQLITE_BUSY_TIMEOUT=5000";
    }

    void AfterOpen(QSqlDatabase& db, const TConnectionAlias& alias, TOpenMode mode) const override
    {
        const QFileInfo file(alias.File);
        const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
        if (!file.absoluteDir().exists())
            throw EDatabaseError(QCoreApplication::translate("SqlDialect", "Mape baze \"%1\" ni.")
                                     .arg(QDir::toNativeSeparators(file.absolutePath())));
        // SQLite would create a missing file on attach.
        if (mode != TOpenMode::Create && !file.isFile())
            throw EConfigError(QCoreApplication::translate("SqlDialect", "Datoteke baze \"%1\" ni.").arg(shown));
        const auto notOurs = [&] {
            return EConfigError(QCoreApplication::translate("SqlDialect",
                "Datoteka \"%1\" ni baza informacijskega sistema (v njej ni sheme osys tega programa); "
                "program je ne odpre in v njej ničesar ne spremeni.").arg(shown));
        };
        // Bound, so an apostrophe in a path cannot change the statement.
        const QString target = mode == TOpenMode::ReadOnly
            ? QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded) + "?mode=ro"
            : file.absoluteFilePath();
        // Only the "not a database" failure gets the clearer message; others, such as a locked
        // file, go on to the caller unchanged.
        try {
            Run(db, "attach database ? as osys", {target});
        } catch (const EDatabaseError& e) {
            // SQLITE_NOTADB: the file is no SQLite database at all.
            if (mode != TOpenMode::Create && e.EngineText().contains("not a database"))
                throw notOurs();
            throw;
        }
        // Another program's file is left as found: no schema, no journal
        // mode, no write of any kind.
        if (mode != TOpenMode::Create && !TableExists(db, "QOR_SCHEMA"))
            throw notOurs();
        // Read-only stops here, because switching the journal mode below would write to the file.
        // query_only makes the connection itself refuse changes, in addition to mode=ro on the
        // attached file.
        if (mode == TOpenMode::ReadOnly) {
            Run(db, "pragma query_only = on");
            return;
        }
        Run(db, "pragma osys.journal_mode = wal");
        Run(db, "pragma osys.synchronous = normal");
        Run(db, "pragma foreign_keys = on");
        Run(db, "pragma temp_store = memory");
    }

    QString KeyColumn() const override { return "integer primary key autoincrement"; }
    QString TextType() const override { return "text"; }
    QString DateTimeType() const override { return "text"; }

    QString CreateIndex(const QString& name, const QString& table, const QString& columns, bool unique) const override
    {
        // SQLite takes the schema on the index name and a bare table name: "create index if not
        // exists osys.IX_PR120STA_OD on PR120STA (ODDNE120)". PostgreSQL wants it the other way
        // round.
        return QString("create %1index if not exists osys.%2 on %3 (%4)")
            .arg(unique ? "unique " : "", name, table, columns);
    }
    QString CreateSchema() const override { return {}; }
    QString CreateDistinctStatistics(const QString&, const QString&, const QString&) const override { return {}; }
    // SQLite locks the whole file for writing: a write that changes nothing
    // takes that lock (waiting for another writer) before anything is read.
    QString LockRows(const QString& table, const QString& keyColumn, const QString& where) const override
    {
        // Sets the key to itself, so no value changes. The three texts go in with one arg call, so
        // a percent sign with a digit inside the where clause is not taken for a placeholder.
        return QString("update %1 set %2 = %2 where %3").arg(table, keyColumn, where);
    }

    bool TableExists(QSqlDatabase& db, const QString& table) const override
    {
        QSqlQuery q(db);
        // The attached database has its own sqlite_master, so tables of the main database are not
        // counted. A query that fails also gives false.
        q.prepare("select count(*) from osys.sqlite_master where type = 'table' and lower(name) = lower(?)");
        q.addBindValue(table);
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }

    // Stored as sortable text; seconds are enough for an audit time.
    QVariant DateTimeToDb(const QDateTime& value) const override
    {
        // The format has fixed widths from year down to second, so comparing the texts compares
        // the times. An invalid time is stored as null.
        return value.isValid() ? QVariant(value.toString("yyyy-MM-dd HH:mm:ss")) : QVariant(QMetaType(QMetaType::QString));
    }
    QDateTime DateTimeFromDb(const QVariant& value) const override
    {
        if (value.isNull())
            return {};
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime();
        const QString s = value.toString();
        // The stored format is tried first, then ISO with a T between date and time. Text that
        // fits neither gives an invalid QDateTime.
        QDateTime d = QDateTime::fromString(s, "yyyy-MM-dd HH:mm:ss");
        if (!d.isValid())
            d = QDateTime::fromString(s, Qt::ISODate);
        return d;
    }
};

class TPostgresDialect final : public TSqlDialect {
public:
    TDbEngine Engine() const override { return TDbEngine::PostgreSQL; }
    bool HasStoredProcedures() const override { return true; }
    QString QtDriverName() const override { return "QPSQL"; }
    QString EngineName() const override { return "PostgreSQL"; }

    QString ConnectOptions(TOpenMode) const override { return "connect_timeout=10;application_name=qor"; }

    void AfterOpen(QSqlDatabase& db, const TConnectionAlias&, TOpenMode mode) const override
    {
        Run(db, "set client_encoding to 'UTF8'");
        // Dates come back as yyyy-mm-dd, while an ambiguous input such as 03/04/2024 is read day
        // first, as 3 April.
        Run(db, "set datestyle to 'ISO, DMY'");
        // A row another session keeps locked (a program hung inside its
        // transaction) fails a write after five seconds, as SQLite's busy
        // wait does, instead of freezing the window for good.
        Run(db, "set lock_timeout = '5s'");
        // Applies to the transactions that follow in this session, so it comes last in the set-up.
        if (mode == TOpenMode::ReadOnly)
            Run(db, "set session characteristics as transaction read only");
    }

    QString KeyColumn() const override { return "integer generated by default as identity primary key"; }
    QString TextType() const override { return "text"; }
    QString DateTimeType() const override { return "timestamp(0)"; }

    QString CreateIndex(const QString& name, const QString& table, const QString& columns, bool unique) const override
    {
        return QString("create %1index if not exists %2 on osys.%3 (%4)")
            .arg(unique ? "unique " : "", name, table, columns);
    }
    QString CreateSchema() const override { return "create schema if not exists osys"; }
    QString CreateDistinctStatistics(const QString& name, const QString& table, const QString& columns) const override
    {
        // The arguments are passed as name, columns, table, which is not the order of the
        // parameters.
        return QString("create statistics if not exists osys.%1 (ndistinct) on %2 from osys.%3").arg(name, columns, table);
    }
    QString Adapt(const QString& sql) const override { return AliasFromSubqueries(sql); }
    // Read committed gives each statement a snapshot of its own.
    QString SnapshotIsolation() const override { return "set transaction isolation level repeatable read"; }
    QString LockRows(const QString& table, const QString& keyColumn, const QString& where) const override
    {
        // The locks last until the transaction ends, so this has to run inside one. Waiting for a
        // row held elsewhere is limited by the lock_timeout set in AfterOpen.
        return QString("select %2 from %1 where %3 for update").arg(table, keyColumn, where);
    }

    bool TableExists(QSqlDatabase& db, const QString& table) const override
    {
        QSqlQuery q(db);
        // PostgreSQL folds unquoted names to lower case, so PR120STA is listed as pr120sta; the
        // argument is lowered to match.
        q.prepare("select count(*) from information_schema.tables where table_schema = 'osys' and table_name = lower(?)");
        q.addBindValue(table);
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }

    // Sent as text so no time-zone conversion of the driver touches it.
    QVariant DateTimeToDb(const QDateTime& value) const override
    {
        return value.isValid() ? QVariant(value.toString("yyyy-MM-dd HH:mm:ss")) : QVariant(QMetaType(QMetaType::QString));
    }
    QDateTime DateTimeFromDb(const QVariant& value) const override
    {
        if (value.isNull())
            return {};
        return value.toDateTime();
    }
};

} // namespace

QString AliasFromSubqueries(const QString& sql)
{
    // Words that can follow a subquery without being its alias. "as" is left out on purpose of the
    // test below: it announces an alias, so nothing is added.
    static const QStringList cNotAnAlias = {"where", "group", "order", "having", "union", "intersect", "except",
                                            "limit", "offset", "join", "inner", "left", "right", "full", "cross",
                                            "on", "fetch", "for", "window"};
    QString s = sql;
    int serial = 0;
    std::vector<int> stack;       // open parens
    std::vector<bool> isFromSub;  // whether each open paren is a from-subquery
    QString lastWord;
    for (int i = 0; i < s.size();) {
        // Parentheses and keywords inside strings, quoted names and comments must not count.
        // lastWord is kept, so a comment between from and the parenthesis does no harm.
        const int j = SkipLiteral(s, i);
        if (j != i) { i = j; continue; }
        const QChar c = s[i];
        if (IsIdentChar(c)) {
            int k = i;
            while (k < s.size() && IsIdentChar(s[k]))
                ++k;
            lastWord = s.mid(i, k - i).toLower();
            i = k;
            continue;
        }
        if (c == '(') {
            stack.push_back(i);
            // Looks ahead only; i moves by one character, so the inside of the subquery is scanned
            // too and nested subqueries get their own aliases.
            const int next = SkipBlanks(s, i + 1);
            const bool select = s.mid(next, 6).compare("select", Qt::CaseInsensitive) == 0;
            // Both conditions are needed: "in (select" takes no alias, and "from (a join b" is a
            // parenthesised join.
            isFromSub.push_back(select && lastWord == "from");
            lastWord.clear();
            ++i;
            continue;
        }
        if (c == ')') {
            // The empty checks keep a surplus closing parenthesis from reading or popping an empty
            // stack.
            const bool wasFromSub = !isFromSub.empty() && isFromSub.back();
            if (!stack.empty()) { stack.pop_back(); isFromSub.pop_back(); }
            ++i;
            if (wasFromSub) {
                const int next = SkipBlanks(s, i);
                int k = next;
                while (k < s.size() && IsIdentChar(s[k]))
                    ++k;
                const QString word = s.mid(next, k - next).toLower();
                // For "from (select a from t) where a > 1" the next word is where, so the text
                // becomes "from (select a from t) q1 where a > 1". With "(select a from t) x" the
                // word is x and the text stays. Inner subqueries close first and so get the lower
                // numbers.
                if (word.isEmpty() || cNotAnAlias.contains(word)) {
                    const QString alias = QString(" q%1").arg(++serial);
                    s.insert(i, alias);
                    // Steps over the inserted alias, so it is not scanned as a word of the
                    // statement.
                    i += int(alias.size());
                }
            }
            lastWord.clear();
            continue;
        }
        // A comma or an operator breaks the link to the word before it; blanks keep it, so "from
        // (" still counts as from.
        if (!c.isSpace())
            lastWord.clear();
        ++i;
    }
    return s;
}

std::unique_ptr<TSqlDialect> TSqlDialect::Create(TDbEngine engine)
{
    // Any value other than PostgreSQL gets the SQLite dialect. The caller owns the returned
    // object.
    if (engine == TDbEngine::PostgreSQL)
        return std::make_unique<TPostgresDialect>();
    return std::make_unique<TSqliteDialect>();
}
