/*
 * Keeps the benchmark's rows and prints them as a table with verdicts, followed by the samples
 * behind it. Callers get a row from row(), fill in its samples by catalogue size, and call
 * printTable() at the end. The sizes in RunInfo must not be empty and run from smallest to
 * largest, as the first and the last are taken for the ends of the growth. Where samples are
 * missing, the helpers return null or an empty optional, which the table shows as a blank, "-" or
 * "n/a".
 */
#include "Report.h"

#include <QLocale>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

#ifndef KCA_BENCH_BUILD_TYPE
#define KCA_BENCH_BUILD_TYPE "unknown"
#endif

namespace bench {

namespace {

// A deque leaves its elements in place when it grows at the end, so references handed out by row()
// stay valid as more rows are added.
std::deque<Row> rows;

QString figure(double value, Unit unit)
{
    switch (unit) {
    case Unit::Microseconds:
        // Samples are in milliseconds, so 0.0042 becomes "4.20 us" and 0.0425 becomes "42.5 us":
        // the number of decimals is chosen after the conversion.
        value *= 1000.0;
        return QStringLiteral("%1 us").arg(value, 0, 'f', value < 10 ? 2 : 1);
    case Unit::Mebibytes:
        return QStringLiteral("%1 MiB").arg(value, 0, 'f', 1);
    case Unit::Milliseconds:
        break;
    }
    return QStringLiteral("%1 ms").arg(value, 0, 'f', value < 10 ? 2 : 1);
}

QString files(int n)
{
    // A fixed locale groups the digits the same way on every machine: 12000 prints as "12,000".
    return QLocale(QLocale::English).toString(n);
}

const Pair *samples(const Row &r, int size)
{
    const auto it = r.bySize.find(size);
    // A size without operation samples counts as absent, so whoever gets a pair can take its
    // operation median.
    return it == r.bySize.end() || it->second.op.empty() ? nullptr : &it->second;
}

struct Ratio {
    double median = 0, lowest = 0, highest = 0;
};

// The ratio as the row's goal reads it, pair by pair: the median of the ratios of the samples taken together,
// with the lowest and the highest; none without pairs.
std::optional<Ratio> ratio(const Row &r, const Pair *p)
{
    if (!p)
        return std::nullopt;
    std::vector<double> ratios = p->pairedRatios();
    if (ratios.empty())
        return std::nullopt;
    // Each ratio is turned over before the median and the extremes are taken: 2 ms for the
    // operation and 6 ms for the peer give 3, the peer being three times slower. No ratio is 0, as
    // pairedRatios() leaves such pairs out.
    if (r.goal == Goal::PeerSlowerBy)
        for (double &value : ratios)
            value = 1.0 / value;
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    // median() sorts a copy of its own, so the two iterators still point at the right values.
    return Ratio{median(ratios), *lowest, *highest};
}

QString targetText(const Row &r)
{
    switch (r.goal) {
    case Goal::RatioAtMost:
        return QStringLiteral("<= %1").arg(r.target);
    case Goal::PeerSlowerBy:
        return QStringLiteral(">= %1").arg(r.target);
    case Goal::NoRatio:
        break;
    }
    return QStringLiteral("-");
}

bool missed(const Row &r, const Ratio &value)
{
    switch (r.goal) {
    // A median exactly on the target passes, here and in the opposite case below.
    case Goal::RatioAtMost: return value.median > r.target;
    case Goal::PeerSlowerBy: return value.median < r.target;
    case Goal::NoRatio: break;
    }
    return false;
}

QString ratioVerdict(const Row &r, const std::vector<int> &sizes)
{
    if (r.goal == Goal::NoRatio)
        return QStringLiteral("-");
    // Only the largest size counts unless the row asks for all of them.
    std::vector<int> judged{sizes.back()};
    if (r.judgedAtEverySize)
        judged = sizes;
    bool measured = false;
    for (int size : judged) {
        const std::optional<Ratio> value = ratio(r, samples(r, size));
        // One miss settles the verdict. Sizes without pairs are passed over, and "ok" needs at
        // least one that was measured.
        if (value && missed(r, *value))
            return QStringLiteral("MISSED");
        measured = measured || value.has_value();
    }
    return measured ? QStringLiteral("ok") : QStringLiteral("n/a");
}

struct Growth {
    QString op = QStringLiteral("-");
    QString floor = QStringLiteral("-");
    QString verdict = QStringLiteral("n/a");
};

Growth growth(const Pair *small, const Pair *large)
{
    Growth g;
    if (!small || !large)
        return g;
    // Growth is the large median over the small one: an operation going from 2 to 12 ms grows
    // x6.0, and a floor going from 1 to 5 ms x5.0. The verdict compares the unrounded values, with
    // the allowance multiplying the floor's growth.
    const double op = large->opMedian() / small->opMedian();
    g.op = QStringLiteral("x%1").arg(op, 0, 'f', 1);
    // Without a usable floor the operation's growth is still shown, while the verdict stays "n/a".
    if (small->floor.empty() || large->floor.empty() || small->floorMedian() <= 0)
        return g;
    const double floor = large->floorMedian() / small->floorMedian();
    g.floor = QStringLiteral("x%1").arg(floor, 0, 'f', 1);
    g.verdict = op <= floor * GrowthAllowance ? QStringLiteral("ok") : QStringLiteral("MISSED");
    return g;
}

constexpr int NameWidth = 66;
constexpr int SizeWidth = 48;

QString pad(const QString &text, int width)
{
    // A negative width aligns to the left. Longer text is not cut but pushes the following columns
    // to the right.
    return QStringLiteral("%1").arg(text, -width);
}

} // namespace

Row &row(const QString &op, const QString &floor, Goal goal, double target, Unit unit)
{
    // Operation and floor together identify a row. For one that exists, the goal, target and unit
    // passed are ignored, so the first call decides them.
    for (Row &r : rows)
        if (r.op == op && r.floor == floor)
            return r;
    Row r;
    r.op = op;
    r.floor = floor;
    r.goal = goal;
    r.target = target;
    r.unit = unit;
    rows.push_back(r);
    return rows.back();
}

void printTable(const RunInfo &info)
{
    const int smallest = info.sizes.front(), largest = info.sizes.back();
    std::printf("\nKCA Explorer benchmark: medians of %d runs, offscreen, %s build, Qt %s, %d cores, %s\n", info.reps,
                KCA_BENCH_BUILD_TYPE, qVersion(), QThread::idealThreadCount(), qPrintable(QSysInfo::prettyProductName()));
    std::printf("load average (1, 5, 15 min) before: %s; after: %s\n", qPrintable(info.loadBefore),
                qPrintable(info.loadAfter));
    std::printf("op, floor = medians of the samples; ratio = the median of the paired ratios op / floor (the pxlib "
                "row: pxlib / reader) of samples taken one after the other, with the lowest and highest pair; the "
                "median is judged against the row's target at %s files, or at every size where the row says so (a * "
                "marks a size whose median misses it)\n",
                qPrintable(files(largest)));
    std::printf("growth = from %s to %s files, of the operation and of its floor; it passes when the operation "
                "grows at most %.2f x as much as its floor\n\n",
                qPrintable(files(smallest)), qPrintable(files(largest)), GrowthAllowance);

    QString head1 = pad(QStringLiteral("Operation"), NameWidth);
    QString head2 = pad(QStringLiteral("    floor"), NameWidth);
    for (int size : info.sizes) {
        head1 += pad(QStringLiteral("%1 files").arg(files(size)), SizeWidth);
        head2 += pad(QStringLiteral("op / floor / ratio (lowest-highest)"), SizeWidth);
    }
    head1 += QStringLiteral("ratio            growth");
    head2 += QStringLiteral("target  verdict  op      floor   verdict");
    std::printf("%s\n%s\n%s\n", qPrintable(head1), qPrintable(head2),
                qPrintable(QString(head2.size() + 2, u'-')));

    for (const Row &r : rows) {
        QString line = pad(r.op, NameWidth);
        for (int size : info.sizes) {
            QString cell;
            // A size without samples leaves the cell empty, yet it is padded like the others so
            // that the columns after it stay in line.
            if (const Pair *p = samples(r, size)) {
                const std::optional<Ratio> value = r.goal == Goal::NoRatio ? std::nullopt : ratio(r, p);
                // All three texts go in with one arg() call, so a % inside one of them is not
                // taken for a placeholder.
                cell = QStringLiteral("%1 / %2 / %3")
                           .arg(figure(p->opMedian(), r.unit),
                                p->floor.empty() ? QStringLiteral("n/a") : figure(p->floorMedian(), r.unit),
                                value ? QStringLiteral("%1 (%2-%3)%4")
                                            .arg(QString::number(value->median, 'f', 2),
                                                 QString::number(value->lowest, 'f', 2),
                                                 QString::number(value->highest, 'f', 2),
                                                 missed(r, *value) ? QStringLiteral(" *") : QString())
                                      : r.goal == Goal::NoRatio ? QStringLiteral("-") : QStringLiteral("n/a"));
            }
            line += pad(cell, SizeWidth);
        }
        // With a single size the smallest and the largest are the same, and growth would always be
        // x1.0, so the defaults are printed.
        const Growth g = info.sizes.size() > 1 ? growth(samples(r, smallest), samples(r, largest)) : Growth();
        // The widths 8, 9, 8 and 8 match the spacing of "target  verdict  op      floor   verdict"
        // in the second heading; change them together.
        line += pad(targetText(r), 8) + pad(ratioVerdict(r, info.sizes), 9) + pad(g.op, 8)
                + pad(g.floor, 8) + g.verdict;
        std::printf("%s\n", qPrintable(line));

        QString below = QStringLiteral("    floor: ") + r.floor;
        QStringList notes;
        if (r.judgedAtEverySize)
            notes.append(QStringLiteral("judged at every size"));
        for (const auto &[size, note] : r.notes)
            notes.append(QStringLiteral("%1: %2").arg(files(size), note));
        if (!r.missingFloor.isEmpty())
            notes.append(r.missingFloor);
        if (!notes.isEmpty())
            below += QStringLiteral("  [") + notes.join(QStringLiteral("; ")) + QLatin1Char(']');
        std::printf("%s\n", qPrintable(below));
    }

    std::printf("\nEvery sample, in the order taken\n");
    for (const Row &r : rows) {
        std::printf("%s\n", qPrintable(r.op));
        for (const auto &[size, p] : r.bySize) {
            QStringList op, floor;
            for (double v : p.op)
                op.append(figure(v, r.unit));
            for (double v : p.floor)
                floor.append(figure(v, r.unit));
            QStringList paired;
            // Turned over as in ratio(), so the listed values are those behind the table's median.
            // Pairs with a zero figure are missing, so this list can be shorter than the samples
            // beside it.
            for (double v : p.pairedRatios())
                paired.append(QString::number(r.goal == Goal::PeerSlowerBy ? 1.0 / v : v, 'f', 2));
            // The joined strings are temporaries that live until the end of this statement, long
            // enough for printf to read them.
            std::printf("    %s files: op %s; floor %s; paired ratios %s\n", qPrintable(files(size)),
                        qPrintable(op.join(QStringLiteral(", "))),
                        floor.isEmpty() ? "n/a" : qPrintable(floor.join(QStringLiteral(", "))),
                        paired.isEmpty() ? "n/a" : qPrintable(paired.join(QStringLiteral(", "))));
        }
    }
    std::printf("\n");
}

} // namespace bench
