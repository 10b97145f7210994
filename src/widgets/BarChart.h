#pragma once
// Draws a ChartModel as grouped bars: one group per shown point, one bar per shown series. It takes the focus
// itself and shows a focus frame; assistive technology reads it as one chart with the name and the description
// its owner gives it.
#include "gui/ChartModel.h"

#include <QWidget>

class QBarCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;

namespace kca {

class BarChart final : public QWidget {
    Q_OBJECT
public:
    // The legend is at least this wide; it grows to show its entries whole.
    static constexpr int LegendWidth = 50;
    static constexpr int LeftMargin = 30;
    static constexpr int TopMargin = 40;

    explicit BarChart(QWidget *parent = nullptr);

    ChartModel &model() { return m_model; }
    const ChartModel &model() const { return m_model; }

    // Rebuilds the drawing from the model (nothing changes on screen until then). A resize only lays the drawing
    // out again.
    void redraw();

    QChart *chart() const;
    QChartView *chartView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QFont labelFont() const;
    // As many value labels as the plot's height holds; the steps between them become minor grid lines.
    void spaceValueLabels();
    ChartModel m_model;
    QChartView *m_view;
    QWidget *m_focusFrame;
    QBarCategoryAxis *m_points;
    QValueAxis *m_values;
};

} // namespace kca
