/*
 * Writes the SELECT statements that look for duplicate or contradictory parameter and user rows.
 * The builders share AddLines, so the lines given to a query and the text returned are the same.
 * The diagnostics put each statement in brackets inside a count, so it must stay a single SELECT
 * without a closing semicolon.
 */
#include "CheckQueries.h"

#include "DatabaseProvider.h"

#include <initializer_list>

namespace {
// A null query means that just the text is wanted. Lines are read as Latin-1, so other characters
// would come out wrong.
QString AddLines(const QString& indent, TplQuery* query, std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines) {
        const QString l = indent + QString::fromLatin1(line);
        if (query)
            query->SQL() << l;
        text += l + "\r\n";
    }
    return text;
}
} // namespace

// One row per repeated pair: three active definitions of one class and attribute give a single row
// with C = 3.
QString Add_SQL_PodvojeneDefinicijeParametrov(const QString& indent, TplQuery* query)
{
    return AddLines(indent, query,
                    {"select ATTR_007, CLASS007, count(*) as C",
                     "from osys.KA007PAR",
                     "where (STAT_007 = '1')",
                     "group by CLASS007, ATTR_007",
                     "having count(*) > 1",
                     "order by ATTR_007, CLASS007"});
}

// The value's text is not among the nine compared columns, so two active values with different
// texts still count as duplicates.
QString Add_SQL_PodvojeneVrednostiParametrov(const QString& indent, TplQuery* query)
{
    return AddLines(indent, query,
                    {"select ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007, count(*) as C",
                     "from osys.PR107PAR",
                     "where (STAT_107 = '1')",
                     "group by ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007",
                     "having count(*) > 1",
                     "order by ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007"});
}

void Add_SQL_PodvojeneKratkeOznakeUporabnikov(const QString& indent, TplQuery* query)
{
    AddLines(indent, query,
             {"select USERDEF1, count(*) as C",
              "from osys.ISEC_USERS",
              "group by USERDEF1",
              "having count (*) > 1"});
}

// The join gives a row per active value; distinct lists a definition with three of them once.
QString Add_SQL_BrisaneDefinicijeParametrov(const QString& indent, TplQuery* query)
{
    return AddLines(indent, query,
                    {"select distinct def.SIFRA007 def_SIFRA007, def.CLASS007 def_CLASS007, def.ATTR_007 def_ATTR_007",
                     "from osys.KA007PAR def, osys.PR107PAR val",
                     "where (def.STAT_007 = '0')",
                     "  and (val.STAT_107 = '1')",
                     "  and (def.SIFRA007 = val.SIFRA007)",
                     "order by def.ATTR_007, def.CLASS007, def.SIFRA007"});
}

// Finds values that bear a definition's class and attribute but another key. The def_ names keep
// the two tables' equal column names apart.
QString Add_SQL_NekonsistentneVrednostiParametrov(const QString& indent, TplQuery* query)
{
    return AddLines(indent, query,
                    {"select def.SIFRA007 def_SIFRA007, def.CLASS007 def_CLASS007, def.ATTR_007 def_ATTR_007,",
                     "       val.ATTR_007, val.CLASS007, val.SIFRA007, val.DEPEN107, val.USERDEF1, val.TIP__X31, val.SIFRAX31, val.WKSID107, val.APP__007",
                     "from osys.KA007PAR def, osys.PR107PAR val",
                     "where (val.STAT_107 = '1')",
                     "  and (val.SIFRA007 <> def.SIFRA007)",
                     "  and (val.CLASS007 = def.CLASS007)",
                     "  and (val.ATTR_007 = def.ATTR_007)",
                     "order by def.ATTR_007, def.CLASS007, def.SIFRA007, val.USERDEF1, val.DEPEN107, val.TIP__X31, val.SIFRAX31, val.WKSID107"});
}
