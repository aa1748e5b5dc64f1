// Parameter lists and the parameter service against the raw engine time of
// the same SQL. Each figure "X" has a partner "X/raw": the same statement run
// through a bare forward-only QSqlQuery that reads every column of every row.
// A table with the ratios follows Google Benchmark's own output. Exception:
// "DuplicateCounts" is the raw list with the counts, its partner the raw list
// without them, so its ratio is what the counts add.
//
// QOR_BENCH_ENGINES=SQLite,PostgreSQL and QOR_BENCH_SIZES=small,large narrow the run;
// QOR_BENCH_MIN_TIME (seconds) replaces the minimum time of each figure.
#include "BenchData.h"
#include "ListPageReport.h"
#include "Brokers.h"
#include "ContextComparison.h"
#include "DatabaseProvider.h"
#include "DependencyMask.h"
#include "ParamService.h"
#include "PrecedenceTrace.h"
#include "Q77.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using TConfig = TBenchRun;

// Declared before gDatabases, which is constructed from it, since globals in one file are
// initialised in order of declaration. It is still empty then; main fills it before it calls
// Register.
std::vector<TConfig> gConfigs;
TBenchDatabases gDatabases(gConfigs);
// Only its address matters: it is the owner under which lists and units are taken and released.
// The number itself is not read.
int gOwner = 0;

TBenchDatabase& Db(int config)
{
    return gDatabases.For(config);
}

// The definition list as the list page asks for it (active definitions).
const char* const cActiveOnly = "(\r\n  (STAT_007 = '1')  -- ShowDeletedValues = FALSE\r\n)";
// Filters A and B are applied in turn, so each iteration sets a text other than the one already in
// force. The FilterText/raw statements spell out the same conditions.
const char* const cFilterA = "(DESC_007 like '%parametra 12%')";
const char* const cFilterB = "(CLASS007 like '%razred1%')  and  (ATTR_007 like '%_5%')";
// The leading minus means descending, as the "desc" in OrderBy/raw shows. The two orders take
// turns for the same reason as the filters.
const char* const cOrderA = "-CLASS007,ATTR_007";
const char* const cOrderB = "ATTR_007,CLASS007";


// The default text contains an SQL comment that runs to the end of its line, so the line break
// before the last bracket is needed; without it the bracket would be part of the comment. It also
// lets callers append " and ..." behind the bracket.
QString DefinitionSql(const QString& where = cActiveOnly)
{
    return TboParamDefinition::Info().SelectText(where, true);
}

// The same list without the duplicate counts.
QString DefinitionSqlWithoutCounts()
{
    // Edits the finished text of DefinitionSql, so both search strings must match what SelectText
    // writes, to the letter. The column becomes the constant 1 because the alias c is gone once
    // the join is cut. If the join were not found, indexOf would give -1 and truncate would leave
    // an empty statement.
    QString sql = DefinitionSql();
    sql.replace("coalesce(c.CNT, 1) as COUNTDISTINCTSIFRA007", "1 as COUNTDISTINCTSIFRA007");
    sql.truncate(sql.indexOf("\nleft join (select CLASS007"));
    return sql;
}

// What the one-pass ranking reads for the two contexts below (the same text as the service's):
// user U7, working unit W8 and the organisation nodes above it.
const char* const cSqlActiveValues =
    "select SIFRA107, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007,\n"
    "  VAL1_107, CONT_107\n"
    "from osys.PR107PAR\n"
    "where STAT_107 = '1'\n"
    "  and (substr(DEPEN107, 1, 1) <> '1' or USERDEF1 in (:U0))\n"
    "  and (substr(DEPEN107, 2, 1) <> '1' or SIFRAX31 in (:O0, :O1, :O2, :O3, :O4))";

// One parameter with 1,000 candidate values over all masks, added once per database.
const QString cTraceClass = "BENCH.SLED";
const QString cTraceAttribute = "KANDIDATI";
// Can be called repeatedly: the count at the start ends the call when the class already has rows.
// That matters because Google Benchmark may run a benchmark function several times while it looks
// for an iteration count, and because both Trace1000 figures call it.
void AddTraceCandidates(TplDatabaseProvider& p)
{
    int present = 0;
    p.Execute("select count(*) from osys.PR107PAR where CLASS007 = :C", {{":C", cTraceClass}},
              [&](const QSqlQuery& q) { present = q.value(0).toInt(); });
    if (present > 0)
        return;
    // The thousand inserts share one transaction and are committed once, after the loop, not row
    // by row.
    TplTransaction t(p);
    for (int i = 0; i < 1000; ++i) {
        // Runs through the 16 four-digit masks in turn. 1000 = 62 * 16 + 8, so eight of the masks
        // get 63 candidates and the other eight 62.
        const QString mask = TDependencyMask::FromBits(i % 16);
        // A key column gets its text only where the mask has a '1' at its position, otherwise a
        // null of string type. Position 1 governs two columns, TIP__X31 and SIFRAX31, which are
        // therefore filled or null together.
        auto part = [&](int position, const QString& text) {
            return mask.at(position) == '1' ? QVariant(text) : QVariant(QMetaType(QMetaType::QString));
        };
        p.Execute("insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31,\n"
                  "  WKSID107, APP__007, VAL1_107, STAT_107)\n"
                  "values (1, :C, :A, :D, :U, :T, :X, :W, :P, :V, '1')",
                  {{":C", cTraceClass}, {":A", cTraceAttribute}, {":D", mask}, {":U", part(0, QString("U%1").arg(i % 100))},
                   {":T", part(1, "U")}, {":X", part(1, QString("W%1").arg(1 + i % 50))},
                   {":W", part(2, QString("POSTAJA%1").arg(i % 300))}, {":P", part(3, "NUV")},
                   {":V", QString("kandidat %1").arg(i)}});
    }
    t.Commit();
}

// Scatters the reads over the table instead of walking neighbouring keys. With 1000 definitions, i
// = 0, 1, 2, 3 gives 1, 332, 663, 994. As 7331 is prime, no key repeats before all have been used,
// unless the number of definitions is a multiple of it. The product is 64-bit so that a large i
// does not overflow, and Definitions must be above zero.
qint64 SomeDefinition(int config, int i)
{
    return 1 + (qint64(i) * 7331) % gConfigs[size_t(config)].Size.Definitions;
}

// The bodies run long after this function has returned, so they capture config by value and call
// Db only when their figure is really run. What stands before a state loop is not timed. The names
// matter: the table pairs "X" with "X/raw" by spelling alone.
void Register(int config)
{
    const std::string prefix = gConfigs[size_t(config)].Label + "/";
    auto add = [&](const std::string& name, auto&& body) {
        benchmark::RegisterBenchmark((prefix + name).c_str(), body)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(0.5));
    };

    // The restriction to active definitions comes from the where text itself. Releasing the list
    // is inside the loop and so part of the figure.
    add("DefinitionList", [config](benchmark::State& state) {
        TbpParamDefinition broker(Db(config).Provider());
        broker.SetShowDeleted(true);
        for (auto _ : state) {
            TPlBoList* list = broker.SelectList(&gOwner, cActiveOnly, "CLASS007,ATTR_007", true, false);
            state.counters["rows"] = list->Count();
            list->ReleaseBy(&gOwner);
        }
    });
    // The statement has no order by, so the ratio of DefinitionList includes the cost of sorting;
    // DefinitionListUnsorted gives the ratio without it.
    add("DefinitionList/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString sql = DefinitionSql();
        for (auto _ : state)
            state.counters["rows"] = RawRead(p, sql);
    });
    add("DefinitionListUnsorted", [config](benchmark::State& state) {
        TbpParamDefinition broker(Db(config).Provider());
        broker.SetShowDeleted(true);
        for (auto _ : state) {
            TPlBoList* list = broker.SelectList(&gOwner, cActiveOnly, "", true, false);
            list->ReleaseBy(&gOwner);
        }
    });
    // Same statement as DefinitionList/raw, measured again because each figure needs a twin under
    // its own name.
    add("DefinitionListUnsorted/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString sql = DefinitionSql();
        for (auto _ : state)
            RawRead(p, sql);
    });
    // Duplicate counts: the raw list with them against the raw list without.
    add("DuplicateCounts", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString sql = DefinitionSql();
        for (auto _ : state)
            RawRead(p, sql);
    });
    // A ratio of 1.4 in this pair would mean that the counts add 40 percent to the plain list.
    add("DuplicateCounts/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString sql = DefinitionSqlWithoutCounts();
        for (auto _ : state)
            RawRead(p, sql);
    });
    // The counter i starts at 0 in each run of the function, here and in the raw twin, so both go
    // through the same sequence of definitions. Both also build the condition text inside the
    // loop, which keeps that cost on both sides.
    add("ValuesOfOneDefinition", [config](benchmark::State& state) {
        TbpParamValue broker(Db(config).Provider());
        int i = 0;
        for (auto _ : state) {
            TPlBoList* list = broker.SelectList(&gOwner, "SIFRA007 = " + QString::number(SomeDefinition(config, i++)),
                                                "DEPEN107, WKSID107", true, false);
            list->ReleaseBy(&gOwner);
        }
    });
    add("ValuesOfOneDefinition/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        int i = 0;
        for (auto _ : state)
            RawRead(p, TboParamValue::Info().SelectText("SIFRA007 = " + QString::number(SomeDefinition(config, i++)), false));
    });
    // The list is loaded once, outside the timing, so only the filtering and the count are
    // measured, while the raw twin queries the database afresh each time. The "shown" counter
    // keeps the last iteration's value: filter B's after an even number of iterations, filter A's
    // after an odd one.
    add("FilterText", [config](benchmark::State& state) {
        TbpParamDefinition broker(Db(config).Provider());
        TPlBoList* list = broker.SelectList(&gOwner, cActiveOnly, "CLASS007,ATTR_007", true, false);
        int i = 0;
        for (auto _ : state) {
            list->SetFilterText(i++ % 2 ? cFilterB : cFilterA);
            state.counters["shown"] = list->Count();
        }
        list->ReleaseBy(&gOwner);
    });
    add("FilterText/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString a = DefinitionSql(QString(cActiveOnly) + " and DESC_007 like '%parametra 12%'");
        // In SQL the underscore in '%_5%' stands for one arbitrary character, so ATRIBUT_15
        // matches as well as ATRIBUT_5.
        const QString b = DefinitionSql(QString(cActiveOnly) + " and CLASS007 like '%razred1%' and ATTR_007 like '%_5%'");
        int i = 0;
        for (auto _ : state)
            RawRead(p, i++ % 2 ? b : a);
    });
    add("OrderBy", [config](benchmark::State& state) {
        TbpParamDefinition broker(Db(config).Provider());
        // Loaded in an order that is neither cOrderA nor cOrderB, so the first iteration already
        // has to change it.
        TPlBoList* list = broker.SelectList(&gOwner, cActiveOnly, "CLASS007,ATTR_007", true, false);
        int i = 0;
        for (auto _ : state)
            list->OrderBy(i++ % 2 ? cOrderB : cOrderA);
        list->ReleaseBy(&gOwner);
    });
    add("OrderBy/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString a = DefinitionSql() + "\norder by d.CLASS007 desc, d.ATTR_007";
        const QString b = DefinitionSql() + "\norder by d.ATTR_007, d.CLASS007";
        int i = 0;
        for (auto _ : state)
            RawRead(p, i++ % 2 ? b : a);
    });
    // The service asked after a Reload (its cache empty) and asked again.
    add("GetBoParamValue", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        TIVardenParameters service(p);
        TbpWorkingUnit units(p);
        TIContext context({}, "U7", units.GetByCode(&gOwner, "W8"), "POSTAJA7", "NUV");
        context.WorkingUnit()->ReleaseBy(&gOwner);
        int i = 0;
        for (auto _ : state) {
            const int k = i++;
            // The class changes with each call, the attribute with each seventh. With 2000
            // definitions there are 40 classes, so k = 100 asks for NUV.RAZRED20 and ATRIBUT_14.
            // qMax keeps the divisor at 1 or more when there are fewer than 50 definitions.
            const QString cls = QString("NUV.RAZRED%1").arg(k % qMax(1, gConfigs[size_t(config)].Size.Definitions / 50));
            const QString attr = QString("ATRIBUT_%1").arg((k / 7) % 50);
            // Inside the timed loop on purpose: without it, parameters that come round again would
            // be answered from the cache.
            service.Reload();
            benchmark::DoNotOptimize(service.GetBoParamValue(cls, attr, context));
        }
    });
    // Asks for the same sequence of parameters but only reads their values; choosing the one that
    // applies is what the service adds. The statement text is built once, and just the bound
    // values change.
    add("GetBoParamValue/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        const QString sql = TboParamValue::Info().SelectText("CLASS007 = :CLASS007 and ATTR_007 = :ATTR_007", false);
        int i = 0;
        for (auto _ : state) {
            const int k = i++;
            const QString cls = QString("NUV.RAZRED%1").arg(k % qMax(1, gConfigs[size_t(config)].Size.Definitions / 50));
            const QString attr = QString("ATRIBUT_%1").arg((k / 7) % 50);
            RawRead(p, sql, {{":CLASS007", cls}, {":ATTR_007", attr}});
        }
    });
    // No Reload here and the same parameter each time, so the figure shows the cost of a repeated
    // question. It has no raw twin and stands alone in the table.
    add("GetBoParamValueCached", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        TIVardenParameters service(p);
        TbpWorkingUnit units(p);
        TIContext context({}, "U7", units.GetByCode(&gOwner, "W8"), "POSTAJA7", "NUV");
        context.WorkingUnit()->ReleaseBy(&gOwner);
        for (auto _ : state)
            benchmark::DoNotOptimize(service.GetBoParamValue("NUV.RAZRED3", "ATRIBUT_5", context));
    });
    // The comparison of two workstations over every parameter: one pass over the values.
    add("CompareContexts", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        TbpWorkingUnit units(p);
        TIContext a({}, "U7", units.GetByCode(&gOwner, "W8"), "POSTAJA7", "NUV");
        TIContext b({}, "U7", units.GetByCode(&gOwner, "W8"), "POSTAJA8", "NUV");
        a.WorkingUnit()->ReleaseBy(&gOwner);
        b.WorkingUnit()->ReleaseBy(&gOwner);
        for (auto _ : state) {
            // A new service in each iteration, so that none starts with what an earlier one has
            // read.
            TIVardenParameters service(p);
            state.counters["differ"] = double(CompareContexts(service, p, a, b).size());
        }
    });
    // One read covers both contexts: they share the user and the unit, and the statement does not
    // restrict the workstation, the only thing in which they differ. The five :O values must match
    // the five placeholders in number.
    add("CompareContexts/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        for (auto _ : state)
            state.counters["rows"] = RawRead(p, cSqlActiveValues,
                                             {{":U0", "U7"}, {":O0", "W8"}, {":O1", "ORG9"}, {":O2", "ORG4"},
                                              {":O3", "ORG2"}, {":O4", "ORG1"}});
    });
    // The precedence trace of one parameter with 1,000 candidate values, read afresh.
    add("Trace1000", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        // Before the loop, so the inserts are not timed. These two figures are registered last
        // because the candidates carry SIFRA007 = 1, which is also SomeDefinition's first result;
        // earlier they would add 1,000 rows to that read and to CompareContexts/raw.
        AddTraceCandidates(p);
        TbpWorkingUnit units(p);
        TIContext context({}, "U7", units.GetByCode(&gOwner, "W8"), "POSTAJA7", "NUV");
        context.WorkingUnit()->ReleaseBy(&gOwner);
        for (auto _ : state) {
            TIVardenParameters service(p);
            state.counters["rows"] = double(TraceParamValues(service, cTraceClass, cTraceAttribute, context).size());
        }
    });
    add("Trace1000/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        AddTraceCandidates(p);
        const QString sql = TboParamValue::Info().SelectText("CLASS007 = :CLASS007 and ATTR_007 = :ATTR_007", false);
        for (auto _ : state)
            RawRead(p, sql, {{":CLASS007", cTraceClass}, {":ATTR_007", cTraceAttribute}});
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before it loads its database driver plugins, so it comes
    // ahead of all database work.
    QCoreApplication app(argc, argv);
    gConfigs = BenchRunsFromEnvironment();
    for (int i = 0; i < int(gConfigs.size()); ++i)
        Register(i);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Done while the application object still exists; gDatabases is a global and would otherwise
    // be destroyed only after main has returned. The table below needs just the figures kept in
    // the reporter.
    gDatabases.Reset();

    PrintRawTable(reporter);
    benchmark::Shutdown();
    return 0;
}
