// The parameter transfer against the bare statements that read or write the
// same rows, side by side: "Export" (read the parameters, make the file) and
// "Plan" (read the file and the target, plan the import) against the two
// reads of the parameters; "Apply" (changed texts of 1 % of the values written
// through the business objects in one transaction, with row versions, history
// and audit rows) against the same statements through bare queries. Memory:
// the resident size after each figure's work and the process's peak. The
// reads and the plan run on several threads: "all_cpu_ms" is the CPU time
// of all of them, beside the bare statements' one thread.
//
// QOR_BENCH_ENGINES=SQLite,PostgreSQL and QOR_BENCH_SIZES=small,large narrow the run.
#include "BenchData.h"
#include "ListPageReport.h"
#include "Login.h"
#include "TransferApply.h"
#include "TransferPlan.h"
#include "TransferStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace Qor::Transfer;

// Declared ahead of gDatabases, whose constructor takes it: globals of one source file are
// constructed in order of declaration. It stays empty until main fills it, and from then on the
// benchmarks refer to a run by its index here.
std::vector<TBenchRun> gConfigs;
TBenchDatabases gDatabases(gConfigs);
const THeader cHeader{"bench", "2026-12-17T00:00:00Z", "17.22.128.0702", "", "", false};

// The second field of statm is the resident size in pages, so 25600 pages of 4096 bytes give 100
// MB. Linux reports ru_maxrss in kilobytes, hence the single division by 1024. The peak belongs to
// the whole process and never falls, so a benchmark's figure includes what earlier ones reached.
// If statm cannot be opened, rss_mb is left out.
void CountMemory(benchmark::State& state)
{
    QFile statm("/proc/self/statm");
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            state.counters["rss_mb"] = double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024.0;
}

// The CPU time of every thread of the process so far: the transfer reads,
// plans and writes on several threads, the bare statements on one.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sets the counter "all_cpu_ms": the process's CPU time an iteration since `from`.
void CountAllCpu(benchmark::State& state, double from)
{
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["all_cpu_ms"] = (ProcessCpuSeconds() - from) * 1000.0 / iterations;
}

// The definitions of the first hundredth of the parameters with their values,
// less what the plan finds wrong in the generated data (values above their
// definition's mask and the like): first the values, then the definitions.
TContent ApplySubset(TplDatabaseProvider& p)
{
    const TTarget target = ReadTarget(p);
    TContent all = ExportContent(TTarget(target), cHeader);
    TReadResult read;
    read.Content.Header = cHeader;
    read.Content.Header.ListedOnly = true;
    const size_t count = std::min(all.Definitions.size(), std::max<size_t>(10, all.Definitions.size() / 100));
    read.Content.Definitions.assign(all.Definitions.begin(), all.Definitions.begin() + long(count));
    for (bool values : {true, false}) {
        const TPlan plan = BuildPlan(read, target, {});
        QSet<std::pair<int, int>> wrong;
        for (const TPlanItem& item : plan.Items)
            if (item.Severity == TSeverity::Error)
                wrong.insert({item.FileDefinition, values ? item.FileValue : -1});
        std::vector<TDefinitionRecord> kept;
        for (int d = 0; d < int(read.Content.Definitions.size()); ++d) {
            TDefinitionRecord definition = read.Content.Definitions[size_t(d)];
            if (!values && wrong.contains({d, -1}))
                continue;
            std::vector<TValueRecord> keptValues;
            for (int v = 0; v < int(definition.Values.size()); ++v)
                if (!values || !wrong.contains({d, v}))
                    keptValues.push_back(definition.Values[size_t(v)]);
            definition.Values = std::move(keptValues);
            kept.push_back(std::move(definition));
        }
        read.Content.Definitions = std::move(kept);
    }
    std::fprintf(stderr, "-- apply: %d definitions, %d values\n", int(read.Content.Definitions.size()),
                 read.Content.ValueCount());
    return read.Content;
}

// Gives all values the same text, numbered by round, so that each round differs from the one
// before and there is a change to write: round 1 sets "uvoz 1", round 2 "uvoz 2".
void SetTexts(TContent& content, int round)
{
    for (TDefinitionRecord& d : content.Definitions)
        for (TValueRecord& v : d.Values)
            v.Text = QStringLiteral("uvoz %1").arg(round);
}

void Register(int config)
{
    const std::string prefix = gConfigs[size_t(config)].Label + "/";
    const auto add = [&](const std::string& name, auto&& body, int iterations) {
        auto* b = benchmark::RegisterBenchmark((prefix + name).c_str(), body)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (iterations > 0)
            b->Iterations(iterations);
        else
            b->MinTime(BenchMinTime(1.0));
    };
    const auto provider = [config]() -> TplDatabaseProvider& { return gDatabases.For(config).Provider(); };
    add("Export", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        qint64 bytes = 0;
        const double cpu = ProcessCpuSeconds();
        for (auto _ : state)
            bytes = WriteFile(ExportContent(ReadTarget(p), cHeader)).size();
        CountAllCpu(state, cpu);
        state.counters["file_mb"] = double(bytes) / 1048576.0;
        CountMemory(state);
    }, 0);
    add("Export/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        const double cpu = ProcessCpuSeconds();
        for (auto _ : state) {
            RawRead(p, DefinitionsStatement());
            RawRead(p, ValuesStatement());
        }
        CountAllCpu(state, cpu);
        CountMemory(state);
    }, 0);
    add("Plan", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        const QByteArray file = WriteFile(ExportContent(ReadTarget(p), cHeader));
        int items = 0;
        const double cpu = ProcessCpuSeconds();
        for (auto _ : state) {
            // As the command and the window do: the file is read while the target is.
            std::future<TReadResult> reading = ReadFileMeanwhile(file);
            const TTarget target = ReadTarget(p);
            items = int(BuildPlan(reading.get(), target, {}).Items.size());
        }
        CountAllCpu(state, cpu);
        state.counters["items"] = items;
        CountMemory(state);
    }, 0);
    add("Plan/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        const double cpu = ProcessCpuSeconds();
        for (auto _ : state) {
            RawRead(p, DefinitionsStatement());
            RawRead(p, ValuesStatement());
        }
        CountAllCpu(state, cpu);
    }, 0);
    add("Apply", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TLoginRecord login;
        login.UserName = "BENCH";
        login.LoggedIn = true;
        Login::SetCurrent(login);
        TContent content = ApplySubset(p);
        int round = 0, written = 0;
        for (auto _ : state) {
            state.PauseTiming();
            SetTexts(content, ++round);
            TReadResult read;
            read.Content = content;
            const TTarget target = ReadTarget(p);
            const TPlan plan = BuildPlan(read, target, {});
            state.ResumeTiming();
            written = ApplyPlan(p, content, target, plan, ImportNote("bench.txt")).Total();
        }
        state.counters["rows"] = written;
        CountMemory(state);
        Login::Logout();
    }, 3);
    add("Apply/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        const TContent content = ApplySubset(p);
        // The same rows as "Apply": the file's values by parameter and environment.
        QSet<QString> keys;
        for (const TDefinitionRecord& d : content.Definitions)
            for (const TValueRecord& v : d.Values)
                keys.insert(d.Class + QChar(0x1f) + d.Attribute + QChar(0x1f) + v.EnvironmentKey());
        int round = 100, written = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const TTarget target = ReadTarget(p);
            std::vector<const TStoredValue*> rows;
            for (const TStoredValue& v : target.Values)
                if (keys.contains(v.Class + QChar(0x1f) + v.Attribute + QChar(0x1f) + v.Record.EnvironmentKey()))
                    rows.push_back(&v);
            const QString text = QStringLiteral("uvoz %1").arg(++round);
            state.ResumeTiming();
            // What the write path sends for a changed text, row by row, in one transaction.
            TplTransaction t(p);
            RawRead(p, "select count(*), sum(VER__107), max(SIFRA107) from osys.PR107PAR");
            for (const TStoredValue* v : rows) {
                RawRead(p, "update osys.PR107PAR set VAL1_107 = :V, CONT_107 = :C, VER__107 = VER__107 + 1\n"
                           "where SIFRA107 = :K and VER__107 = :VER",
                        {{":V", text}, {":C", QVariant(QMetaType(QMetaType::QString))}, {":K", v->Key}, {":VER", v->Version}});
                RawRead(p, "insert into osys.QOR_HISTORY (TABLEHIS, KEY__HIS, KIND_HIS, USER_IPL, CHNG_HIS, NOTE_HIS)\n"
                           "values ('osys.PR107PAR', :K, 'U', 'BENCH', :H, 'uvoz iz bench.txt')",
                        {{":K", QString::number(v->Key)}, {":H", text}});
                RawRead(p, "delete from osys.PR107TXT where SIFRA107 = :K", {{":K", v->Key}});
                RawRead(p, "delete from osys.PR107AUD where SIFRA107 = :K", {{":K", v->Key}});
                RawRead(p, "insert into osys.PR107AUD (SIFRA107, USER_IPL) values (:K, 'BENCH')", {{":K", v->Key}});
            }
            t.Commit();
            written = int(rows.size());
        }
        state.counters["rows"] = written;
    }, 3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must come before Register, which reads the labels, and before any benchmark asks for a
    // database by index.
    gConfigs = BenchRunsFromEnvironment();
    for (int i = 0; i < int(gConfigs.size()); ++i)
        Register(i);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Closes the databases while the QCoreApplication still exists. Left to the destructor of the
    // global, this would happen after main had returned and the application was gone.
    gDatabases.Reset();
    PrintRawTable(reporter);
    benchmark::Shutdown();
    return 0;
}
