#pragma once
// The five consistency checks counted in their own words, without the
// diagnostics' statements, to hold the diagnostics' counts against.
#include "ConsistencyDiagnostics.h"

// Each check counted in its own words, without the diagnostics' statements.
struct TDirectCount {
    const char* name;
    qint32 TConsistencyCounters::*counter;
    const char* sql;
};
inline const TDirectCount cDirectCounts[] = {
    {"duplicate definitions", &TConsistencyCounters::FMultipleDefinitions,
     "select count(*) from (select CLASS007, ATTR_007 from osys.KA007PAR where STAT_007 = '1'"
     " group by CLASS007, ATTR_007 having count(*) > 1) d"},
    {"duplicate values", &TConsistencyCounters::FMultipleValues,
     "select count(*) from (select SIFRA007 from osys.PR107PAR where STAT_107 = '1' group by ATTR_007, CLASS007,"
     " SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007 having count(*) > 1) d"},
    {"duplicate short user codes", &TConsistencyCounters::FMultipleUsers,
     "select count(*) from (select USERDEF1 from osys.ISEC_USERS group by USERDEF1 having count(*) > 1) d"},
    {"deleted definitions with active values", &TConsistencyCounters::FDeletedDefinitions,
     "select count(distinct d.SIFRA007) from osys.KA007PAR d join osys.PR107PAR v on v.SIFRA007 = d.SIFRA007"
     " where d.STAT_007 = '0' and v.STAT_107 = '1'"},
    {"non-consistent values", &TConsistencyCounters::FNonconsistentValues,
     "select count(*) from osys.KA007PAR d join osys.PR107PAR v on v.CLASS007 = d.CLASS007"
     " and v.ATTR_007 = d.ATTR_007 and v.SIFRA007 <> d.SIFRA007 where v.STAT_107 = '1'"},
};
