/*
 * Holds the chart's values and texts and works out how much of the grid to show and on what scale.
 * Setters store data without touching the scale, so scaleToValues() must run after the values
 * change and before the shown counts, step or axis maximum are read.
 */
#include "gui/ChartModel.h"

#include <algorithm>
#include <cmath>

namespace kca {

ChartModel::ChartModel()
{
    clear();
}

// The shown counts and the scale are not reset here; they change at the next scaleToValues().
void ChartModel::clear()
{
    m_header.clear();
    m_valueTitle.clear();
    m_pointTitle.clear();
    m_values.fill(0.0);
    for (auto &legend : m_legends)
        legend.clear();
    for (int point = 1; point <= MaxPoints; ++point)
        m_pointLabels[point - 1] = QString::number(point);
}

void ChartModel::setValue(int series, int point, double value)
{
    // The grid is one flat array, series after series: series 2, point 3 is at index 1 * 100 + 2 =
    // 102.
    if (inRange(series, MaxSeries) && inRange(point, MaxPoints))
        m_values[(series - 1) * MaxPoints + (point - 1)] = value;
}

double ChartModel::value(int series, int point) const
{
    if (inRange(series, MaxSeries) && inRange(point, MaxPoints))
        return m_values[(series - 1) * MaxPoints + (point - 1)];
    return 0.0;
}

void ChartModel::setPointLabel(int point, const QString &text)
{
    if (inRange(point, MaxPoints))
        m_pointLabels[point - 1] = text.left(MaxText);
}

QString ChartModel::pointLabel(int point) const
{
    return inRange(point, MaxPoints) ? m_pointLabels[point - 1] : QString();
}

void ChartModel::setLegend(int series, const QString &text)
{
    if (inRange(series, MaxSeries))
        m_legends[series - 1] = text.left(MaxText);
}

QString ChartModel::legend(int series) const
{
    return inRange(series, MaxSeries) ? m_legends[series - 1] : QString();
}

void ChartModel::setHeader(const QString &text)
{
    m_header = text.left(MaxText);
}

void ChartModel::setAxisTitles(const QString &valueTitle, const QString &pointTitle)
{
    m_valueTitle = valueTitle.left(MaxText);
    m_pointTitle = pointTitle.left(MaxText);
}

void ChartModel::scaleToValues()
{
    m_largest = 0;
    m_shownSeries = 0;
    m_shownPoints = 0;
    for (int series = 1; series <= MaxSeries; ++series) {
        for (int point = 1; point <= MaxPoints; ++point) {
            const double v = value(series, point);
            // Zero counts as no value. Gaps below the highest used index are still shown: values
            // in series 1 and 4 alone give four series. A negative value widens the shown range
            // but leaves the largest value at 0 or above.
            if (v == 0.0)
                continue;
            m_largest = std::max(m_largest, v);
            m_shownSeries = std::max(m_shownSeries, series);
            m_shownPoints = std::max(m_shownPoints, point);
        }
    }
    // A largest value of 1000 gives a step of 55 and an axis up to 1100; 5 would round to 0 and
    // gets 1. The minimum also keeps valueAxisMaximum() from dividing by zero.
    m_step = std::max(1.0, std::round(m_largest * 1.1 / AxisSteps));
}

double ChartModel::valueAxisMaximum() const
{
    // Rounding the step down can leave the largest bar above 20 steps (a largest value of 25 gives a step of 1):
    // the axis then goes on in the same step until the bar fits.
    const double steps = std::max<double>(AxisSteps, std::ceil(m_largest / m_step));
    return steps * m_step;
}

QString ChartModel::legendEntry(int series) const
{
    return QString::number(series) + QLatin1Char('.') + legend(series);
}

} // namespace kca
