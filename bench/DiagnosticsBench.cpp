// The counting run of the consistency diagnostics against the raw engine time
// of its five statements (each through a bare forward-only QSqlQuery), at both
// sizes and on both engines. "Check1/raw" .. "Check5/raw" show the statements
// one by one. QOR_BENCH_EXPLAIN=1 prints PostgreSQL's plans of the counts of checks 2 and 5.
//
// QOR_BENCH_ENGINES=SQLite,PostgreSQL and QOR_BENCH_SIZES=small,large narrow the run.
#include "BenchData.h"
#include "CheckQueries.h"
#include "ConsistencyDiagnostics.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

std::vector<TBenchRun> gConfigs;
// gConfigs is still empty at this point; main fills it before a benchmark asks for a database.
TBenchDatabases gDatabases(gConfigs);

// The five statements exactly as the counting run sends them.
QStringList CountStatements(TplDatabaseProvider& p)
{
    using TAdd = void (*)(TplQuery&);
    // The position is the check's number less one: Explain, the "Check1/raw" names and the c1 to
    // c5 counters count on this order. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    const TAdd checks[] = {
        [](TplQuery& q) { Add_SQL_PodvojeneDefinicijeParametrov("  ", &q); },
        [](TplQuery& q) { Add_SQL_PodvojeneVrednostiParametrov("  ", &q); },
        [](TplQuery& q) { Add_SQL_PodvojeneKratkeOznakeUporabnikov("  ", &q); },
        [](TplQuery& q) { Add_SQL_BrisaneDefinicijeParametrov("  ", &q); },
        [](TplQuery& q) { Add_SQL_NekonsistentneVrednostiParametrov("  ", &q); },
    };
    QStringList statements;
    for (TAdd add : checks) {
        auto q = p.CreateQuery();
        // Wrapped in a count, each check sends back a single row, so the time is that of finding
        // the problems and not of transferring them.
        q->SQL() << "select count(*) as C" << "from" << "(";
        add(*q);
        q->SQL() << ")";
        statements << q->Text();
    }
    return statements;
}

// Only the presence of text in the variable is tested, so QOR_BENCH_EXPLAIN=0 prints the plans as
// well. "analyze" really executes the statements; Db calls this outside the timed loops.
void Explain(TplDatabaseProvider& p)
{
    if (p.Engine() != TDbEngine::PostgreSQL || qEnvironmentVariableIsEmpty("QOR_BENCH_EXPLAIN"))
        return;
    const QStringList statements = CountStatements(p);
    // Numbers count from 1, so check 5 is the statement at index 4.
    for (int check : {2, 5}) {
        QSqlQuery q(p.Database());
        q.exec("explain (analyze, buffers) " + p.Dialect().Adapt(statements.at(check - 1)));
        std::fprintf(stderr, "-- plan of check %d:\n", check);
        while (q.next())
            std::fprintf(stderr, "   %s\n", q.value(0).toString().toUtf8().constData());
    }
}

TBenchDatabase& Db(int config)
{
    // Must be read before For, which changes it. The library may call a benchmark body several
    // times while it looks for an iteration count; this way the plans are printed only when the
    // database has just been built.
    const bool fresh = gDatabases.Current() != config;
    TBenchDatabase& db = gDatabases.For(config);
    if (fresh)
        Explain(db.Provider());
    return db;
}

// Needs gConfigs filled. The bodies run long after this function has returned, so they capture
// config and i by value.
void Register(int config)
{
    const std::string prefix = gConfigs[size_t(config)].Label + "/";
    auto add = [&](const std::string& name, auto&& body) {
        // Wall time is used because PostgreSQL works in a process of its own, whose effort this
        // process's CPU time would not show.
        benchmark::RegisterBenchmark((prefix + name).c_str(), body)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(1.0))->UseRealTime();
    };
    add("Diagnostics", [config](benchmark::State& state) {
        // Fetched ahead of the loop: the first call for a configuration generates its data, which
        // must not count as measured time.
        TplDatabaseProvider& p = Db(config).Provider();
        TConsistencyCounters counters;
        for (auto _ : state)
            CountConsistencyProblems(p, counters);
        state.counters["c1"] = counters.FMultipleDefinitions;
        state.counters["c2"] = counters.FMultipleValues;
        state.counters["c3"] = counters.FMultipleUsers;
        state.counters["c4"] = counters.FDeletedDefinitions;
        state.counters["c5"] = counters.FNonconsistentValues;
    });
    add("Diagnostics/raw", [config](benchmark::State& state) {
        TplDatabaseProvider& p = Db(config).Provider();
        // The texts are built once beforehand; the loop pays for adapting, preparing, running and
        // reading them.
        const QStringList statements = CountStatements(p);
        for (auto _ : state)
            for (const QString& sql : statements)
                RawRead(p, sql);
    });
    for (int i = 0; i < 5; ++i)
        add("Check" + std::to_string(i + 1) + "/raw", [config, i](benchmark::State& state) {
            TplDatabaseProvider& p = Db(config).Provider();
            const QString sql = CountStatements(p).at(i);
            for (auto _ : state)
                RawRead(p, sql);
        });
}

// Prints as the console reporter does and also keeps each time for PrintGoals. The key is the
// function name alone, since the full run name carries additions such as the minimum time. Failed
// runs and aggregates are left out, and with repetitions the last one stays.
class TCapture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                Ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Get(const std::string& name) const
    {
        const auto it = Ms.find(name);
        // -1 cannot be a measured time, so it marks a benchmark that was filtered out or failed.
        return it == Ms.end() ? -1 : it->second;
    }
    std::map<std::string, double> Ms;
};

// The goals, checked and printed (never asserted: timing is the machine's).
void PrintGoals(const TCapture& r)
{
    auto verdict = [](bool met) { return met ? "met   " : "MISSED"; };
    std::printf("\n%-32s %9s %9s %7s\n", "figure", "ours ms", "raw ms", "ratio");
    std::map<std::string, std::map<bool, double>> byEngine;
    for (const TBenchRun& c : gConfigs) {
        const double ours = r.Get(c.Label + "/Diagnostics");
        const double raw = r.Get(c.Label + "/Diagnostics/raw");
        // Without both figures there is no ratio, and a raw time of 0 would be a divisor.
        if (ours < 0 || raw <= 0)
            continue;
        // Everything below 50000 definitions counts as small. If tiny and small both ran, small
        // replaces tiny in byEngine, because the runs come in rising size.
        const bool large = c.Size.Definitions >= 50000;
        std::printf("%-32s %9.1f %9.1f %7.2f\n", (c.Label + "/Diagnostics").c_str(), ours, raw, ours / raw);
        // For example, 120 ms against 100 ms raw is a ratio of 1.20 and met; 160 ms is missed.
        std::printf("  %s within 1.5 x raw\n", verdict(ours <= 1.5 * raw));
        std::printf("  %s under %s\n", verdict(ours < (large ? 3000 : 1000)), large ? "3 s" : "1 s");
        byEngine[c.Label.substr(0, c.Label.find('/'))][large] = ours;
    }
    for (const auto& [engine, sizes] : byEngine)
        if (sizes.count(false) && sizes.count(true))
            std::printf("  %s %s large / small = %.2f (goal <= 7)\n", verdict(sizes.at(true) <= 7 * sizes.at(false)),
                        engine.c_str(), sizes.at(true) / sizes.at(false));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gConfigs = BenchRunsFromEnvironment();
    for (int i = 0; i < int(gConfigs.size()); ++i)
        Register(i);
    TCapture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Done while the application object still exists; gDatabases is a global and would otherwise
    // hold its database connection until after app is destroyed. PrintGoals needs only the times
    // already captured.
    gDatabases.Reset();
    PrintGoals(reporter);
    benchmark::Shutdown();
    return 0;
}
