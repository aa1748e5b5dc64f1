/*
 * Stores a text of any length as a bounded first part and a rest in a second table, and joins them
 * again. Write replaces both parts in one transaction; Read queries the second table only when the
 * row's marker announces a rest.
 */
#include "ValueText.h"

#include "DatabaseProvider.h"

#include <QSqlQuery>

namespace {
const char* const cSqlUpdateFirst =
    "update osys.PR107PAR set VAL1_107 = :V, CONT_107 = :C where SIFRA107 = :K";
const char* const cSqlDeleteRest = "delete from osys.PR107TXT where SIFRA107 = :K";
const char* const cSqlInsertRest = "insert into osys.PR107TXT (SIFRA107, REST_107) values (:K, :R)";
const char* const cSqlSelectRest = "select REST_107 from osys.PR107TXT where SIFRA107 = :K";

QVariant NullIfEmpty(const QString& s)
{
    // Empty text is stored as null, bound with string type.
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
} // namespace

std::pair<QString, QString> ValueText::Split(const QString& text, int firstWidth)
{
    if (text.size() <= firstWidth)
        return {text, QString()};
    int cut = firstWidth;
    // With width 4 and three letters before a surrogate pair, the cut would split the pair, so it
    // moves to 3. at(cut) exists because the text is longer than the width.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    return {text.left(cut), text.mid(cut)};
}

void ValueText::Write(TplDatabaseProvider& provider, qint64 key, const QString& text)
{
    const auto [first, rest] = Split(text);
    TplTransaction t(provider);
    provider.Execute(cSqlUpdateFirst, {{":V", NullIfEmpty(first)},
                                       {":C", rest.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cContinues)},
                                       {":K", key}});
    // Runs for short texts too: otherwise a shortened text would leave its old rest behind, and a
    // long one would gain a second row.
    provider.Execute(cSqlDeleteRest, {{":K", key}});
    if (!rest.isEmpty())
        provider.Execute(cSqlInsertRest, {{":K", key}, {":R", rest}});
    t.Commit();
}

QString ValueText::Read(TplDatabaseProvider& provider, qint64 key, const QString& first, const QString& cont)
{
    if (cont != cContinues)
        return first;
    QString rest;
    provider.Execute(cSqlSelectRest, {{":K", key}}, [&](const QSqlQuery& q) { rest = q.value(0).toString(); });
    return first + rest;
}
