#include "ListPageReport.h"

#include <QString>
#include <algorithm>
#include <cstdio>

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void TRatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
            TFigure& f = Figures[r.run_name.function_name];
            f.Repetitions.push_back(r.GetAdjustedRealTime());
            f.Ms = Median(f.Repetitions);
            f.CpuRepetitions.push_back(r.GetAdjustedCPUTime());
            f.CpuMs = Median(f.CpuRepetitions);
            for (const auto& [name, counter] : r.counters)
                f.Counters[name] = counter.value;
            if (const auto it = r.counters.find("refratio"); it != r.counters.end()) {
                f.RefRatios.push_back(it->second.value);
                f.RefRatio = Median(f.RefRatios);
            }
            if (const auto it = r.counters.find("cpuratio"); it != r.counters.end()) {
                f.CpuRatios.push_back(it->second.value);
                f.CpuRatio = Median(f.CpuRatios);
            }
        }
    ConsoleReporter::ReportRuns(runs);
}

namespace {

double Counter(const TRatioReporter::TFigure* f, const char* name)
{
    if (!f)
        return -1;
    const auto it = f->Counters.find(name);
    return it == f->Counters.end() ? -1 : it->second;
}

// The reference a figure's own goal names, as a figure of its own: the plain
// sort of its keys, or its raw SQL plus one repaint of the value grid; -1
// when it has none.
double ReferenceMs(const TRatioReporter& reporter, const std::string& name)
{
    if (const auto* keys = reporter.Find(name + "/keys"))
        return keys->Ms;
    const auto* raw = reporter.Find(name + "/raw");
    const auto* repaint = reporter.Find(name + "/repaint");
    return raw && repaint ? raw->Ms + repaint->Ms : -1;
}

} // namespace

void PrintTable(const TRatioReporter& reporter)
{
    // "ref": the goal's reference as a figure of its own; "side": the ratio to
    // the same reference run right after each iteration.
    std::printf("\n%-42s %9s %9s %7s %9s %7s %9s %7s %7s %7s %6s %8s %8s\n", "figure", "ours ms", "raw ms", "ratio",
                "requery", "ratio", "ref ms", "ratio", "side", "cpu", "sql", "cells", "reads");
    for (const auto& [name, f] : reporter.Figures) {
        if (name.find("/raw") != std::string::npos || name.find("/requery") != std::string::npos ||
            name.find("/keys") != std::string::npos || name.find("/repaint") != std::string::npos)
            continue;
        // An operation that ran no statement has no raw time to compare with.
        const TRatioReporter::TFigure* raw = reporter.Find(name + "/raw");
        if (raw && Counter(&f, "sql") == 0)
            raw = nullptr;
        const TRatioReporter::TFigure* requery = reporter.Find(name + "/requery");
        auto number = [](const TRatioReporter::TFigure* g, double value, const char* format) {
            static char buffer[8][32];
            static int next = 0;
            char* b = buffer[next++ % 8];
            if (g)
                std::snprintf(b, 32, format, value);
            else
                std::snprintf(b, 32, "-");
            return b;
        };
        const double ref = ReferenceMs(reporter, name);
        const TRatioReporter::TFigure* hasRef = ref > 0 ? &f : nullptr;
        std::printf("%-42s %9.3f %9s %7s %9s %7s %9s %7s %7s %7s %6.1f %8.0f %8.0f\n", name.c_str(), f.Ms,
                    number(raw, raw ? raw->Ms : 0, "%.3f"), number(raw, raw ? f.Ms / raw->Ms : 0, "%.2f"),
                    number(requery, requery ? requery->Ms : 0, "%.3f"),
                    number(requery, requery ? f.Ms / requery->Ms : 0, "%.2f"), number(hasRef, ref, "%.3f"),
                    number(hasRef, ref > 0 ? f.Ms / ref : 0, "%.2f"),
                    number(f.RefRatio > 0 ? &f : nullptr, f.RefRatio, "%.2f"),
                    number(f.CpuRatio > 0 ? &f : nullptr, f.CpuRatio, "%.2f"), Counter(&f, "sql"),
                    Counter(&f, "cells"), Counter(&f, "reads"));
    }
}

void PrintGoals(const TRatioReporter& reporter, const std::vector<TBenchRun>& configs)
{
    std::printf("\nGoals\n");
    auto verdict = [](bool met) { return met ? "met " : "MISSED"; };
    for (const TBenchRun& c : configs) {
        const std::string p = c.Label + "/";
        const bool large = c.Size.Definitions >= 50000;
        // Filter and sort read no definitions (their rows are already read), so
        // their measure is the engine's re-query below, not the value list's SQL.
        // Ratios to a reference run right after each iteration where the
        // figure has one (steady while the machine's other load changes),
        // else to the reference's own figure.
        // byCpu: the operation runs no SQL, so its thread CPU time is all of
        // its work, and the verdict does not depend on the machine's other load.
        auto ratioGoal = [&](const char* op, const char* reference, double goal, bool byCpu = false) {
            const auto* f = reporter.Find(p + op);
            if (!f)
                return;
            double ratio = byCpu && f->CpuRatio > 0 ? f->CpuRatio : f->RefRatio;
            std::string how = byCpu && f->CpuRatio > 0 ? "side by side in CPU time" : "side by side";
            if (f->CpuRatio > 0 && !byCpu)
                how += QString(" (CPU time %1)").arg(f->CpuRatio, 0, 'f', 2).toStdString();
            if (ratio <= 0) {
                double ref = ReferenceMs(reporter, p + op);
                if (const auto* raw = reporter.Find(p + op + "/raw"); ref <= 0 && raw)
                    ref = raw->Ms;
                if (ref <= 0)
                    return;
                ratio = f->Ms / ref;
                how = "separate figures";
            }
            std::printf("  %-6s %-40s %.2f x %s, %s (goal <= %.1f)\n", verdict(ratio <= goal), (p + op).c_str(),
                        ratio, reference, how.c_str(), goal);
        };
        ratioGoal("FirstList", "raw SQL of its statements", 1.5);
        ratioGoal("CursorMove", "its raw SQL plus one value-grid repaint", 3);
        ratioGoal("SortDefinitions", "a plain std::sort of its precomputed keys", 2, true);
        if (const auto* f = reporter.Find(p + "FilterTyping"); f && large)
            std::printf("  %-6s %-40s %.2f ms longest stall while typing (goal < 50 ms at 50,000 definitions)\n",
                        verdict(f->Ms < 50), (p + "FilterTyping").c_str(), f->Ms);
        for (const char* op : {"Filter", "SortDefinitions"}) {
            const auto* f = reporter.Find(p + op);
            const auto* requery = reporter.Find(p + op + "/requery");
            if (f && requery)
                std::printf("  %-6s %-40s %.2f x the engine's re-query (goal <= 1.5)\n",
                            verdict(f->Ms <= 1.5 * requery->Ms), (p + op).c_str(), f->Ms / requery->Ms);
            if (f && large)
                std::printf("  %-6s %-40s %.2f ms, CPU %.2f ms (goal < 50 ms at 50,000 definitions)\n",
                            verdict(f->Ms < 50), (p + op).c_str(), f->Ms, f->CpuMs);
        }
        if (const auto* f = reporter.Find(p + "CursorMove"); f && c.Size.Values >= 1000000)
            std::printf("  %-6s %-40s %.2f ms, CPU %.2f ms (goal < 10 ms at 1,000,000 values)\n", verdict(f->Ms < 10),
                        (p + "CursorMove").c_str(), f->Ms, f->CpuMs);
        for (const char* op : {"PaintDefinitions", "PaintValues"}) {
            const auto* f = reporter.Find(p + op);
            if (!f)
                continue;
            std::printf("  %-6s %-40s %.2f ms (goal < 16 ms)\n", verdict(f->Ms < 16), (p + op).c_str(), f->Ms);
            std::printf("  %-6s %-40s %.0f statements while painting (goal 0)\n", verdict(Counter(f, "sql") == 0),
                        (p + op).c_str(), Counter(f, "sql"));
        }
    }
    // The same screen costs the same cells at both sizes.
    for (const TBenchRun& c : configs) {
        if (c.Size.Definitions >= 50000)
            continue;
        for (const TBenchRun& d : configs) {
            if (d.Engine != c.Engine || d.Size.Definitions < 50000)
                continue;
            for (const char* op : {"PaintDefinitions", "PaintValues"}) {
                const auto* small = reporter.Find(c.Label + "/" + op);
                const auto* large = reporter.Find(d.Label + "/" + op);
                if (!small || !large)
                    continue;
                const bool same = Counter(small, "cells") == Counter(large, "cells") &&
                                  Counter(small, "reads") == Counter(large, "reads");
                std::printf("  %-6s %-40s cells %.0f / %.0f, reads %.0f / %.0f (small / large; goal equal)\n",
                            verdict(same), (c.Label.substr(0, c.Label.find('/')) + "/" + op).c_str(),
                            Counter(small, "cells"), Counter(large, "cells"), Counter(small, "reads"),
                            Counter(large, "reads"));
            }
        }
    }
}

void PrintRawTable(const TRatioReporter& reporter)
{
    // Real time is what a user waits; CPU time is this process alone (for
    // SQLite the engine's work too, for PostgreSQL not the server's).
    std::printf("\n%-44s %10s %10s %7s %10s %10s %7s\n", "figure", "ours ms", "raw ms", "ratio", "ours cpu", "raw cpu",
                "ratio");
    for (const auto& [name, f] : reporter.Figures) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "/raw") == 0)
            continue;
        if (const TRatioReporter::TFigure* raw = reporter.Find(name + "/raw"))
            std::printf("%-44s %10.3f %10.3f %7.2f %10.3f %10.3f %7.2f\n", name.c_str(), f.Ms, raw->Ms,
                        f.Ms / raw->Ms, f.CpuMs, raw->CpuMs, f.CpuMs / raw->CpuMs);
        else
            std::printf("%-44s %10.3f %10s %7s %10.3f %10s %7s\n", name.c_str(), f.Ms, "-", "-", f.CpuMs, "-", "-");
    }
}
