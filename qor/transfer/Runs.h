#pragma once
// Work over many records split into runs that threads do at once: each run
// a range of records of about equal weight, the first on the calling thread.
// What a run raised is raised again once every run has ended.
#include <QtGlobal>
#include <functional>
#include <vector>

namespace Qor::Transfer {

// How many runs to split work of `weight` into: one for each core (at most
// four) and `perRun` of weight; at least one.
int RunsFor(qint64 weight, qint64 perRun);

// Where each of `runs` ranges of [0, count) begins, and count at the end:
// ranges of about equal sums of `weightOf`.
std::vector<int> RunStarts(int count, int runs, const std::function<qint64(int)>& weightOf);

// Calls work(run, from, to) for each range, the ranges after the first on threads of their own.
void OnThreads(const std::vector<int>& starts, const std::function<void(int run, int from, int to)>& work);

} // namespace Qor::Transfer
