/*
 * Sizes, cuts and runs parallel work: RunsFor gives the number of runs, RunStarts their bounds,
 * and OnThreads calls the work for each range.
 */
#include "Runs.h"

#include <QThread>
#include <algorithm>
#include <exception>
#include <thread>

namespace Qor::Transfer {

namespace {
constexpr int cMostRuns = 4;
}

int RunsFor(qint64 weight, qint64 perRun)
{
    // The cores this process may run on (its affinity), not all the machine's.
    const qint64 cores = std::clamp(QThread::idealThreadCount(), 1, cMostRuns);
    // With 100000 per run, a weight of 250000 gives two runs if there are two cores.
    return int(std::clamp<qint64>(weight / std::max<qint64>(perRun, 1), 1, cores));
}

std::vector<int> RunStarts(int count, int runs, const std::function<qint64(int)>& weightOf)
{
    qint64 total = 0;
    for (int i = 0; i < count; ++i)
        total += weightOf(i);
    runs = std::max(runs, 1);
    std::vector<int> starts{0};
    qint64 seen = 0;
    for (int i = 0; i < count && int(starts.size()) < runs; ++i) {
        seen += weightOf(i);
        // Compares shares without dividing: four weights of 1 in two runs reach 2 * 2 >= 4 * 1 at
        // the second, giving {0, 2, 4}.
        if (seen * runs >= total * qint64(starts.size()))
            starts.push_back(i + 1);
    }
    starts.push_back(count);
    return starts;
}

void OnThreads(const std::vector<int>& starts, const std::function<void(int run, int from, int to)>& work)
{
    const int runs = int(starts.size()) - 1;
    std::vector<std::exception_ptr> failed(size_t(std::max(runs, 0)));
    const auto run = [&](int r) {
        try {
            work(r, starts[size_t(r)], starts[size_t(r) + 1]);
        } catch (...) {
            // An exception leaving a thread's function would end the process.
            failed[size_t(r)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int r = 1; r < runs; ++r)
        threads.emplace_back(run, r);
    if (runs > 0)
        run(0);
    for (std::thread& t : threads)
        t.join();
    // When several runs failed, the lowest run's exception is raised and the others are dropped.
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
}

} // namespace Qor::Transfer
