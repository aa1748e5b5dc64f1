/*
 * Turns typed text into a code by querying the osys tables through a provider. The finders that
 * take a provider hand a table, its columns and a fixed condition to FindOne, which tries an exact
 * code first and a prefix of code or name second. CheckIfOnlyOne runs its own statement and
 * completes the caller's string in place. The overloads without a provider fetch it from the
 * global context and forward to the others.
 */
#include "Finders.h"

#include "DatabaseProvider.h"
#include "Q77.h"

#include <QSqlQuery>

namespace {

// The codes of entries whose code equals the text, or whose code or name
// begins with it; at most two are read, which tells one from several.
QString FindOne(TplDatabaseProvider& provider, const QString& table, const QString& codeField,
                const QString& nameField, const QString& condition, const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank text must stop here: the prefix would otherwise be a bare "%", which fits every code,
    // and a table with a single entry would return it.
    if (trimmed.isEmpty())
        return text;
    // Table, column names and condition become part of the statement, as identifiers cannot be
    // bound, so callers pass fixed strings; only the typed text is a value.
    const QString base = QStringLiteral("select %1 from osys.%2 where %3").arg(codeField, table, condition);
    QStringList exact;
    provider.Execute(base + QStringLiteral(" and %1 = :CODE").arg(codeField), {{":CODE", trimmed}},
                     [&](const QSqlQuery& q) { exact << q.value(0).toString(); });
    // An exact code wins over longer ones: with codes 12 and 123, "12" gives 12 here, while the
    // prefix search below would find both and give up.
    if (exact.size() == 1)
        return exact.first();
    QStringList found;
    provider.Execute(base + QStringLiteral(" and (upper(%1) like :PREFIX or upper(%2) like :PREFIX) order by %1")
                                .arg(codeField, nameField),
                     {{":PREFIX", trimmed.toUpper() + QLatin1Char('%')}},
                     [&](const QSqlQuery& q) {
                         if (found.size() < 2)
                             found << q.value(0).toString();
                     });
    return found.size() == 1 ? found.first() : text;
}

TplDatabaseProvider* Connected()
{
    return TQ77::Context().DatabaseProvider();
}

} // namespace

QString FindPatientCode(TplDatabaseProvider& provider, const QString& text)
{
    return FindOne(provider, "KR101SOC", "SIFRA101", "NAME_101", "STAT_101 = '1'", text);
}

QString FindSchoolCode(TplDatabaseProvider& provider, const QString& text, bool withBranches)
{
    // "1 = 1" keeps the where clause complete when nothing is to be filtered, because FindOne
    // appends its own "and ..." to the condition.
    return FindOne(provider, "KR140SOL", "SIFRA140", "NAME_140", withBranches ? "1 = 1" : "MATIC140 is null", text);
}

QString FindBranchSchoolCode(TplDatabaseProvider& provider, const QString& text)
{
    return FindOne(provider, "KR140SOL", "SIFRA140", "NAME_140", "MATIC140 is not null", text);
}

QString FindSchoolRoomCode(TplDatabaseProvider& provider, const QString& text)
{
    return FindOne(provider, "KR141RAZ", "SIFRA141", "NAME_141", "1 = 1", text);
}

bool CheckIfOnlyOne(TplDatabaseProvider& provider, QString& code, const QString& filter)
{
    if (code.trimmed().isEmpty())
        return false;
    QStringList found;
    // Unlike FindOne, this looks at codes only and does not change their case. A null filter is
    // bound as "" because a null value would make both tests of :KIND unknown and no row would
    // come back.
    provider.Execute("select SIFRA101 from osys.KR101SOC where STAT_101 = '1' and SIFRA101 like :PREFIX"
                     " and (:KIND = '' or TIP__101 = :KIND) order by SIFRA101",
                     {{":PREFIX", code.trimmed() + QLatin1Char('%')}, {":KIND", filter.isNull() ? QStringLiteral("") : filter}},
                     [&](const QSqlQuery& q) {
                         if (found.size() < 2)
                             found << q.value(0).toString();
                     });
    if (found.size() != 1)
        return false;
    // Written only on success; on every false return the caller's text stays as it was.
    code = found.first();
    return true;
}

QString FindPatientCode(const QString& text)
{
    auto* p = Connected();
    // The context may have no provider, so each of these overloads tests the pointer before it
    // dereferences it.
    return p ? FindPatientCode(*p, text) : text;
}

QString FindSchoolCode(const QString& text, bool withBranches)
{
    auto* p = Connected();
    return p ? FindSchoolCode(*p, text, withBranches) : text;
}

QString FindBranchSchoolCode(const QString& text)
{
    auto* p = Connected();
    return p ? FindBranchSchoolCode(*p, text) : text;
}

QString FindSchoolRoomCode(const QString& text)
{
    auto* p = Connected();
    return p ? FindSchoolRoomCode(*p, text) : text;
}

bool CheckIfOnlyOne(QString& code, const QString& filter)
{
    auto* p = Connected();
    return p && CheckIfOnlyOne(*p, code, filter);
}
