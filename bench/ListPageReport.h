#pragma once
// The list page benchmark's tables after a run: each figure beside its
// references and ratios, and the goals met or missed.
#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

double Median(std::vector<double> values);

// Keeps each run's time and counters for the tables after the run; with
// --benchmark_repetitions the time and the side-by-side reference ratio are
// the medians of the repetitions (the machine may be shared), the other
// counters those of the last one.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    struct TFigure {
        double Ms = 0;
        std::vector<double> Repetitions;
        double CpuMs = 0;  // the process's CPU time (not a server's)
        std::vector<double> CpuRepetitions;
        double RefRatio = -1;  // operation / reference measured side by side
        std::vector<double> RefRatios;
        double CpuRatio = -1;  // the same in thread CPU time
        std::vector<double> CpuRatios;
        std::map<std::string, double> Counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override;
    const TFigure* Find(const std::string& name) const
    {
        const auto it = Figures.find(name);
        return it == Figures.end() ? nullptr : &it->second;
    }
    std::map<std::string, TFigure> Figures;
};

void PrintTable(const TRatioReporter& reporter);
// Each figure beside its "/raw" twin (the bare statements of the same work):
// real and CPU milliseconds and their ratios; figures without a twin alone.
void PrintRawTable(const TRatioReporter& reporter);
// The goals, checked and printed (never asserted: timing is the machine's).
void PrintGoals(const TRatioReporter& reporter, const std::vector<TBenchRun>& configs);
