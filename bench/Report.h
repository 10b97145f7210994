#pragma once
// The rows of the benchmark's table and their printing: per catalogue size the operation, its floor and their
// ratio; the ratio judged against the row's target on the largest catalogue (or on each, for a row that says so),
// and the operation's growth from the smallest catalogue to the largest judged against its floor's own growth.
#include "Measure.h"

#include <QString>

#include <map>
#include <vector>

namespace bench {

enum class Goal {
    RatioAtMost,    // operation / floor <= target
    PeerSlowerBy,   // the floor is a peer's implementation: peer / operation >= target
    NoRatio,        // the floor is shown to compare with, the ratio has no target
};

enum class Unit { Milliseconds, Microseconds, Mebibytes };

struct Row {
    QString op;
    QString floor;
    Goal goal = Goal::RatioAtMost;
    double target = 0;
    Unit unit = Unit::Milliseconds;
    std::map<int, Pair> bySize;         // files -> samples
    std::map<int, QString> notes;       // files -> what the row measured there
    QString missingFloor;               // why the floor has no samples, when it has none
    bool judgedAtEverySize = false;     // the target holds at every catalogue size, not only the largest
};

// The row of this operation and floor, made on first use; rows print in the order they were made, and a
// reference stays valid as others are added.
Row &row(const QString &op, const QString &floor, Goal goal, double target, Unit unit = Unit::Milliseconds);

struct RunInfo {
    int reps = 0;
    std::vector<int> sizes;             // files of each catalogue, smallest first
    QString loadBefore, loadAfter;      // /proc/loadavg
};

// The table of medians, then every sample, so that the spread behind each median can be judged.
void printTable(const RunInfo &info);

// An operation may grow this much faster than its floor and still pass: room for the noise of a median of a few.
constexpr double GrowthAllowance = 1.10;

} // namespace bench
