#include "TransferStore.h"

#include "DatabaseProvider.h"
#include "FilterText.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace Qor::Transfer {
namespace {

const char* const cSqlDefinitions =
    "select SIFRA007, VER__007, CLASS007, ATTR_007, DEPEN007, APP__007, DESC_007, DESCL007\n"
    "from osys.KA007PAR where STAT_007 = '1'";
const char* const cSqlValues =
    "select v.SIFRA107, v.VER__107, v.SIFRA007, v.CLASS007, v.ATTR_007, v.DEPEN107, v.USERDEF1, v.TIP__X31,\n"
    "  v.SIFRAX31, v.WKSID107, v.APP__007, v.VAL1_107, v.CONT_107, t.REST_107\n"
    "from osys.PR107PAR v left join osys.PR107TXT t on t.SIFRA107 = v.SIFRA107\n"
    "where v.STAT_107 = '1'";
const char* const cSqlUsers = "select distinct USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null";
const char* const cSqlUnits = "select SIFRA131 from osys.PR131SP0";
const char* const cSqlNodes = "select SIFRA031 from osys.KR031ORG";
const char* const cSqlFingerprint =
    "select (select count(*) from osys.KA007PAR), (select coalesce(sum(VER__007), 0) from osys.KA007PAR),\n"
    "  (select coalesce(max(SIFRA007), 0) from osys.KA007PAR),\n"
    "  (select count(*) from osys.PR107PAR), (select coalesce(sum(VER__107), 0) from osys.PR107PAR),\n"
    "  (select coalesce(max(SIFRA107), 0) from osys.PR107PAR),\n"
    "  (select coalesce(max(SIFRAHIS), 0) from osys.QOR_HISTORY)";

QString Text(const QSqlQuery& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

QSet<QString> Codes(TplDatabaseProvider& p, const char* sql)
{
    QSet<QString> codes;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { codes.insert(Text(q, 0)); });
    return codes;
}

bool Matches(const QString& mask, const QString& text)
{
    return mask.isEmpty() || TLikePattern(mask).Matches(text);
}

} // namespace

const char* DefinitionsStatement()
{
    return cSqlDefinitions;
}

const char* ValuesStatement()
{
    return cSqlValues;
}

TFingerprint ReadFingerprint(TplDatabaseProvider& p)
{
    TFingerprint f;
    p.Execute(p.Dialect().Adapt(cSqlFingerprint), {}, [&](const QSqlQuery& q) {
        for (int i = 0; i < 7; ++i)
            f.Parts[i] = q.value(i).toLongLong();
    });
    return f;
}

TTarget ReadTarget(TplDatabaseProvider& p)
{
    TTarget t;
    t.Fingerprint = ReadFingerprint(p);
    // The tables' row counts bound the active rows: no regrowing a million rows.
    t.Definitions.reserve(size_t(std::max<qint64>(0, t.Fingerprint.Parts[0])));
    t.Values.reserve(size_t(std::max<qint64>(0, t.Fingerprint.Parts[3])));
    p.Execute(cSqlDefinitions, {}, [&](const QSqlQuery& q) {
        TStoredDefinition d;
        d.Key = q.value(0).toLongLong();
        d.Version = q.value(1).toLongLong();
        d.Record = {Text(q, 2), Text(q, 3), Text(q, 4), Text(q, 5), Text(q, 6), Text(q, 7), {}};
        t.Definitions.push_back(std::move(d));
    });
    p.Execute(cSqlValues, {}, [&](const QSqlQuery& q) {
        TStoredValue v;
        v.Key = q.value(0).toLongLong();
        v.Version = q.value(1).toLongLong();
        v.DefinitionKey = q.value(2).isNull() ? -1 : q.value(2).toLongLong();
        v.Class = Text(q, 3);
        v.Attribute = Text(q, 4);
        v.First = Text(q, 11);
        v.Continues = Text(q, 12);
        const QString text = v.Continues == "D" ? v.First + Text(q, 13) : v.First;
        v.Record = {Text(q, 5), Text(q, 6), Text(q, 7), Text(q, 8), Text(q, 9), Text(q, 10), text};
        t.Values.push_back(std::move(v));
    });
    t.Users = Codes(p, cSqlUsers);
    t.Units = Codes(p, cSqlUnits);
    t.Nodes = Codes(p, cSqlNodes);
    return t;
}

bool InScope(const THeader& header, const QString& cls, const QString& attribute)
{
    return Matches(header.ClassMask, cls) && Matches(header.AttributeMask, attribute);
}

TContent ExportContent(const TTarget& target, const THeader& header)
{
    TContent content;
    content.Header = header;
    const TLikePattern classMask(header.ClassMask);
    const TLikePattern attributeMask(header.AttributeMask);
    // The definition of lowest key among those of a pair keeps the pair's values.
    QHash<QString, std::pair<qint64, size_t>> owner;
    const QChar sep(0x1f);
    for (const TStoredDefinition& d : target.Definitions) {
        if ((!header.ClassMask.isEmpty() && !classMask.Matches(d.Record.Class)) ||
            (!header.AttributeMask.isEmpty() && !attributeMask.Matches(d.Record.Attribute)))
            continue;
        const QString pair = d.Record.Class + sep + d.Record.Attribute;
        const auto it = owner.constFind(pair);
        if (it == owner.constEnd() || d.Key < it.value().first)
            owner.insert(pair, {d.Key, content.Definitions.size()});
        content.Definitions.push_back(d.Record);
    }
    for (const TStoredValue& v : target.Values) {
        const auto it = owner.constFind(v.Class + sep + v.Attribute);
        if (it != owner.constEnd())
            content.Definitions[it.value().second].Values.push_back(v.Record);
    }
    SortForFile(content.Definitions);
    return content;
}

QString SourceOf(const TplDatabaseProvider& provider)
{
    const TConnectionAlias& alias = provider.Alias();
    return alias.Engine == TDbEngine::SQLite && !alias.File.isEmpty() ? QFileInfo(alias.File).fileName()
                                                                      : alias.DisplayName();
}

} // namespace Qor::Transfer
