#pragma once
// Timing helpers: wall-clock medians over repetitions, and a way to let the event loop finish what an action
// started (layout, painting) so that the time a user waits is what gets measured.
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Results of computations that must not be optimised away are folded in here.
extern volatile std::uint64_t sink;

// Delivers posted events and runs the event loop until nothing is left to do (no waiting).
void settle();
// Before a timing starts: settles, then lets the short timers the preparation started fire too, so that their
// work does not fall into the time of what follows.
void quiesce();

// The program's operation and its floor, timed alternately (op, floor, op, floor...) so that a busy machine slows
// both alike: the k-th floor sample is the one taken beside the k-th operation. Times are in milliseconds; a row
// of memory holds mebibytes.
struct Pair {
    std::vector<double> op;
    std::vector<double> floor;
    double opMedian() const { return median(op); }
    double floorMedian() const { return median(floor); }
    // op[k] / floor[k] for every pair taken together; none with a figure of 0.
    std::vector<double> pairedRatios() const
    {
        std::vector<double> ratios;
        for (size_t k = 0; k < std::min(op.size(), floor.size()); ++k)
            if (op[k] > 0 && floor[k] > 0)
                ratios.push_back(op[k] / floor[k]);
        return ratios;
    }
};

} // namespace bench
