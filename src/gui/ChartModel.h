#pragma once
// What the bar chart shows: a grid of 100 series by 100 points of values, with point labels, series legends,
// a header and the scale. No drawing here.
#include <QString>

#include <array>

namespace kca {

class ChartModel final {
public:
    static constexpr int MaxSeries = 100;
    static constexpr int MaxPoints = 100;
    static constexpr int MaxText = 70;
    static constexpr int AxisSteps = 20;

    ChartModel();

    // Empties header, axis titles and legends, sets every value to 0 and labels the points "1" to "100".
    void clear();
    // Series and points count from 1; outside 1 to 100 the call is ignored.
    void setValue(int series, int point, double value);
    double value(int series, int point) const;          // 0 outside the grid
    void setPointLabel(int point, const QString &text); // first 70 characters
    QString pointLabel(int point) const;
    void setLegend(int series, const QString &text);    // first 70 characters
    QString legend(int series) const;
    void setHeader(const QString &text);                // first 70 characters
    QString header() const { return m_header; }
    void setAxisTitles(const QString &valueTitle, const QString &pointTitle);
    QString valueAxisTitle() const { return m_valueTitle; }
    QString pointAxisTitle() const { return m_pointTitle; }

    // Shown series/points up to the highest holding a nonzero value; value axis from 0 in steps of
    // round(largest x 1.1 / 20), at least 1.
    void scaleToValues();

    int shownSeries() const { return m_shownSeries; }
    int shownPoints() const { return m_shownPoints; }
    double valueStep() const { return m_step; }
    // The top of the value axis: 20 steps, more when the largest value would not fit under them.
    double valueAxisMaximum() const;

    // Only when more than one series is shown.
    bool legendVisible() const { return m_shownSeries > 1; }
    // "number.legend", e.g. "1.1995."
    QString legendEntry(int series) const;

private:
    static bool inRange(int index, int count) { return index >= 1 && index <= count; }
    std::array<double, MaxSeries * MaxPoints> m_values{};
    std::array<QString, MaxPoints> m_pointLabels;
    std::array<QString, MaxSeries> m_legends;
    QString m_header;
    QString m_valueTitle;
    QString m_pointTitle;
    int m_shownSeries = 0;
    int m_shownPoints = 0;
    double m_largest = 0;
    double m_step = 1;
};

} // namespace kca
