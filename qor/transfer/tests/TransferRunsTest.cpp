// Work in runs on threads: the ranges of about equal weight, every range
// done once and an error raised again; a large file sorted and written in
// runs reads back whole and in order.
#include "Runs.h"
#include "TransferFile.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <tuple>

namespace {

using namespace Qor::Transfer;

TEST(TransferRuns, RangesOfAboutEqualWeight)
{
    // Run i takes the records from Starts[i] up to but not including Starts[i + 1], so the last
    // start is the number of records and equal neighbours are an empty run. In "a heavy last" half
    // the weight of 13 is reached only with the fourth record: the first run takes all four and
    // the second none. No records still give one empty run, and a number of runs below one counts
    // as one.
    const struct {
        const char* Name;
        std::vector<qint64> Weights;
        int Runs;
        std::vector<int> Starts;
    } cases[] = {
        {"nothing", {}, 3, {0, 0}},
        {"one run", {1, 1, 1}, 1, {0, 3}},
        {"equal", {1, 1, 1, 1, 1}, 2, {0, 3, 5}},
        {"a heavy first", {10, 1, 1, 1}, 2, {0, 1, 4}},
        {"a heavy last", {1, 1, 1, 10}, 2, {0, 4, 4}},
        {"more runs than records", {1, 1, 1}, 10, {0, 1, 2, 3, 3}},
        {"no weight", {0, 0, 0}, 2, {0, 1, 3}},
        {"runs asked below one", {1, 1}, 0, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RunStarts(int(c.Weights.size()), c.Runs, [&](int i) { return c.Weights[size_t(i)]; }), c.Starts);
    }
    // Fewer records than the second argument make one run. For a million only the limits are
    // checked, 1 to 4, as the number may depend on the machine.
    EXPECT_EQ(RunsFor(0, 100), 1);
    EXPECT_EQ(RunsFor(99, 100), 1);
    EXPECT_GE(RunsFor(1000000, 100), 1);
    EXPECT_LE(RunsFor(1000000, 100), 4);
}

TEST(TransferRuns, EveryRangeIsDoneOnceAndAnErrorIsRaisedAfterAllEnded)
{
    // Four runs, the third of them empty (25 to 25).
    const std::vector<int> starts{0, 10, 25, 25, 40};
    // Atomic, since runs count on several threads and overlapping ranges would hit the same
    // element. Atomics can't be moved, so the vector gets its full size at once.
    std::vector<std::atomic<int>> done(40);
    OnThreads(starts, [&](int, int from, int to) {
        for (int i = from; i < to; ++i)
            ++done[size_t(i)];
    });
    // Exactly one: 0 would be a gap between ranges, 2 an overlap.
    EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](const std::atomic<int>& n) { return n == 1; }));

    std::atomic<int> ended{0};
    EXPECT_THROW(OnThreads(starts,
                           [&](int run, int, int) {
                               // Counted before the throw, so the failing run is included. Run 2
                               // is the empty one, which shows that empty ranges are called too.
                               ++ended;
                               if (run == 2)
                                   throw std::runtime_error("run 2");
                           }),
                 std::runtime_error);
    // Reading 4 right after the exception shows that it came out only once every run had been
    // called.
    EXPECT_EQ(ended, 4);
}

// More records than one run takes: sorted and written in runs where the
// machine has the cores, and read back as they were, in the file's order.
TEST(TransferRuns, ALargeFileIsSortedAndWrittenWhole)
{
    std::mt19937 random(5);
    TContent c;
    c.Header = {"x", "t", "v", "", "", false};
    // 2500 definitions with 150 values each are 375000 values.
    for (int d = 0; d < 2500; ++d) {
        TDefinitionRecord definition{QString("K%1").arg(d % 13), QString("A%1").arg(d), "1000", "", "opis", "", {}};
        // Users repeat within a definition, but the running number keeps each text different, so
        // the order of its values is unambiguous.
        for (int v = 0; v < 150; ++v)
            definition.Values.push_back({"1000", QString("U%1").arg(random() % 1000), "", "", "", "",
                                         QString("vrednost %1").arg(v)});
        c.Definitions.push_back(std::move(definition));
    }
    std::shuffle(c.Definitions.begin(), c.Definitions.end(), random);
    TContent expected = c;
    // The tuple holds references into v, so it is good only while the record lives; here it is
    // used within one comparison. Text comes last and settles values that share mask and user.
    const auto valueOrder = [](const TValueRecord& v) {
        return std::tie(v.Mask, v.User, v.OrgType, v.OrgCode, v.Workstation, v.Application, v.Text);
    };
    for (TDefinitionRecord& d : expected.Definitions)
        std::stable_sort(d.Values.begin(), d.Values.end(),
                         [&](const TValueRecord& a, const TValueRecord& b) { return valueOrder(a) < valueOrder(b); });
    // Attributes are unique here, so class and attribute leave no ties.
    std::stable_sort(expected.Definitions.begin(), expected.Definitions.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Class, a.Attribute) < std::tie(b.Class, b.Attribute);
    });
    SortForFile(c.Definitions);
    ASSERT_EQ(c.Definitions, expected.Definitions);
    // Only sorted content is written, so the order read back can be compared directly.
    const TReadResult back = ReadFile(WriteFile(c));
    ASSERT_TRUE(back.Ok()) << back.Error.toStdString();
    EXPECT_EQ(back.Content.Definitions, expected.Definitions);
}

} // namespace
