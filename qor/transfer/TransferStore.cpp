/*
 * Reads a database's active parameter definitions and values into a TTarget and turns such a
 * target into the content of an export file. ReadTarget works inside one snapshot and takes the
 * fingerprint first, because its row counts size the vectors and it guides how the values are
 * split into ranges. ExportContent then consumes the target: it picks the definitions under the
 * header's masks and moves each value's record to the definition that owns its class and
 * attribute. The same fingerprint can be read again later and compared to see whether the tables
 * were written meanwhile.
 */
#include "TransferStore.h"

#include "DatabaseProvider.h"
#include "FilterText.h"
#include "PlanIndex.h"
#include "TargetRead.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace Qor::Transfer {
namespace {

const char* const cSqlDefinitions =
    "select SIFRA007, VER__007, CLASS007, ATTR_007, DEPEN007, APP__007, DESC_007, DESCL007\n"
    "from osys.KA007PAR where STAT_007 = '1'";
// The left join keeps a value that has no row in PR107TXT; its REST_107 then comes back null.
const char* const cSqlValues =
    "select v.SIFRA107, v.VER__107, v.SIFRA007, v.CLASS007, v.ATTR_007, v.DEPEN107, v.USERDEF1, v.TIP__X31,\n"
    "  v.SIFRAX31, v.WKSID107, v.APP__007, v.VAL1_107, v.CONT_107, t.REST_107\n"
    "from osys.PR107PAR v left join osys.PR107TXT t on t.SIFRA107 = v.SIFRA107\n"
    "where v.STAT_107 = '1'";
const char* const cSqlUsers = "select distinct USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null";
const char* const cSqlUnits = "select SIFRA131 from osys.PR131SP0";
const char* const cSqlNodes = "select SIFRA031 from osys.KR031ORG";
// The column order is that of TFingerprint::Parts, and ReadTarget relies on places 0 and 3 being
// the row counts. An update that raises a row's version from 0 to 1 leaves count and highest key
// alone but adds 1 to the sum. The coalesce gives 0 for an empty table.
const char* const cSqlFingerprint =
    "select (select count(*) from osys.KA007PAR), (select coalesce(sum(VER__007), 0) from osys.KA007PAR),\n"
    "  (select coalesce(max(SIFRA007), 0) from osys.KA007PAR),\n"
    "  (select count(*) from osys.PR107PAR), (select coalesce(sum(VER__107), 0) from osys.PR107PAR),\n"
    "  (select coalesce(max(SIFRA107), 0) from osys.PR107PAR),\n"
    "  (select coalesce(max(SIFRAHIS), 0) from osys.QOR_HISTORY)";

QSet<QString> Codes(TplDatabaseProvider& p, const char* sql)
{
    QSet<QString> codes;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { codes.insert(TargetRead::Text(q.value(0))); });
    return codes;
}

// An empty mask lets every text through, without a pattern being built.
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

TTarget ReadTarget(TplDatabaseProvider& p, int parts)
{
    using namespace TargetRead;
    TTarget t;
    // One snapshot for all that is read: the fingerprint tells the state the rows are of.
    TSnapshot snapshot(p);
    t.Fingerprint = ReadFingerprint(p);
    // The tables' row counts bound the active rows: no regrowing a million rows.
    t.Definitions.reserve(size_t(std::max<qint64>(0, t.Fingerprint.Parts[0])));
    t.Values.reserve(size_t(std::max<qint64>(0, t.Fingerprint.Parts[3])));
    // Other connections cannot see what a transaction under way has written.
    TValueParts others(p.Alias(), t.Fingerprint, snapshot.Joins() ? 1 : PartsFor(parts, t.Fingerprint));
    TSharedTexts shared;
    p.Execute(cSqlDefinitions, {}, [&](const QSqlQuery& q) {
        TStoredDefinition d;
        d.Key = q.value(0).toLongLong();
        d.Version = q.value(1).toLongLong();
        // Filled by position: the column numbers must follow the select list of cSqlDefinitions.
        // The last member, the values, stays empty until ExportContent fills it.
        d.Record = {shared(q.value(2), 2), shared(q.value(3), 3), shared(q.value(4), 4), shared(q.value(5), 5),
                    Text(q.value(6)), Text(q.value(7)), {}};
        t.Definitions.push_back(std::move(d));
    });
    t.Users = Codes(p, cSqlUsers);
    t.Units = Codes(p, cSqlUnits);
    t.Nodes = Codes(p, cSqlNodes);
    // The first range is read here and Join adds the others. Both come before the commit, so a
    // range that has to be read again on this connection still sees the snapshot.
    ReadValues(p, others.First(), shared, t.Values);
    others.Join(p, t.Values);
    snapshot.Commit();
    return t;
}

bool InScope(const THeader& header, const QString& cls, const QString& attribute)
{
    return Matches(header.ClassMask, cls) && Matches(header.AttributeMask, attribute);
}

// Values whose pair has no definition left in the target, or none under the masks, are dropped
// without notice.
TContent ExportContent(TTarget&& target, const THeader& header)
{
    TContent content;
    content.Header = header;
    const TLikePattern classMask(header.ClassMask);
    const TLikePattern attributeMask(header.AttributeMask);
    // The definition of lowest key among those of a pair keeps the pair's values.
    QHash<TPairRef, std::pair<qint64, size_t>> owner;
    owner.reserve(qsizetype(target.Definitions.size()));
    content.Definitions.reserve(target.Definitions.size());
    for (const TStoredDefinition& d : target.Definitions) {
        if ((!header.ClassMask.isEmpty() && !classMask.Matches(d.Record.Class)) ||
            (!header.AttributeMask.isEmpty() && !attributeMask.Matches(d.Record.Attribute)))
            continue;
        // The pair points at strings inside target.Definitions, so that vector must neither change
        // nor give up its strings while owner is in use; this is why the definition's record is
        // copied below and not moved.
        const TPairRef pair{&d.Record.Class, &d.Record.Attribute};
        const auto it = owner.constFind(pair);
        // With keys 12 and then 5 for one pair, both definitions are exported, at places 0 and 1,
        // but 5 takes over the entry: all values go to place 1 and definition 12 stays without
        // any.
        if (it == owner.constEnd() || d.Key < it.value().first)
            owner.insert(pair, {d.Key, content.Definitions.size()});
        content.Definitions.push_back(d.Record);
    }
    // Each value's definition (-1 none); the values of a parameter mostly come
    // one after another, so the one before's is tried first.
    std::vector<int> ownerOf(target.Values.size(), -1);
    std::vector<int> counts(content.Definitions.size(), 0);
    for (size_t i = 0; i < target.Values.size(); ++i) {
        const TStoredValue& v = target.Values[i];
        if (i > 0 && v.Class == target.Values[i - 1].Class && v.Attribute == target.Values[i - 1].Attribute) {
            ownerOf[i] = ownerOf[i - 1];
        } else {
            const auto it = owner.constFind(TPairRef{&v.Class, &v.Attribute});
            ownerOf[i] = it == owner.constEnd() ? -1 : int(it.value().second);
        }
        if (ownerOf[i] >= 0)
            ++counts[size_t(ownerOf[i])];
    }
    // The counts allow one exact allocation for each definition before the records are moved in.
    for (size_t d = 0; d < counts.size(); ++d)
        content.Definitions[d].Values.reserve(size_t(counts[d]));
    // The records move: the target is the export's own.
    for (size_t i = 0; i < target.Values.size(); ++i)
        if (ownerOf[i] >= 0)
            content.Definitions[size_t(ownerOf[i])].Values.push_back(std::move(target.Values[i].Record));
    // Sorting has to wait until here, since ownerOf holds places in the unsorted vector.
    SortForFile(content.Definitions);
    return content;
}

// For SQLite the directories are left out: "/data/qor.db" gives "qor.db".
QString SourceOf(const TplDatabaseProvider& provider)
{
    const TConnectionAlias& alias = provider.Alias();
    return alias.Engine == TDbEngine::SQLite && !alias.File.isEmpty() ? QFileInfo(alias.File).fileName()
                                                                      : alias.DisplayName();
}

} // namespace Qor::Transfer
