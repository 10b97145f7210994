#include "widgets/BarChart.h"

#include "widgets/Accessibility.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QResizeEvent>
#include <QLegend>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace kca {

namespace {

// Lies over the view, which covers the whole chart, and draws the chart's focus frame while it has the focus.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget *chart) : QWidget(chart)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!parentWidget()->hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(parentWidget());
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

} // namespace

BarChart::BarChart(QWidget *parent)
    : QWidget(parent), m_view(new QChartView(new QChart, this)), m_focusFrame(new FocusFrame(this))
{
    installAccessibleInterfaces();
    setFocusPolicy(Qt::StrongFocus);
    m_view->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setRenderHint(QPainter::Antialiasing);
    QChart *chart = m_view->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 8, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->hide();
    // The axes are made once and only changed afterwards: an axis taken out of a chart that has been drawn
    // leaves its labels and grid lines in the scene.
    m_points = new QBarCategoryAxis;
    m_values = new QValueAxis;
    chart->addAxis(m_points, Qt::AlignBottom);
    chart->addAxis(m_values, Qt::AlignLeft);
}

QFont BarChart::labelFont() const
{
    QFont small = font();
    // Month numbers of two digits still fit under a group of six bars in the window's design size.
    if (small.pointSizeF() > 7)
        small.setPointSizeF(7);
    return small;
}

QChart *BarChart::chart() const
{
    return m_view->chart();
}

void BarChart::redraw()
{
    QChart *chart = m_view->chart();
    chart->removeAllSeries();
    chart->setTitle(m_model.header());

    QBarCategoryAxis *points = m_points;
    points->clear();
    for (int point = 1; point <= m_model.shownPoints(); ++point)
        points->append(m_model.pointLabel(point));
    points->setTitleText(m_model.pointAxisTitle());
    QValueAxis *values = m_values;
    values->setRange(0, m_model.valueAxisMaximum());
    spaceValueLabels();
    values->setLabelFormat(m_model.valueStep() == std::floor(m_model.valueStep()) ? QStringLiteral("%.0f")
                                                                                  : QStringLiteral("%g"));
    values->setTitleText(m_model.valueAxisTitle());
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(points), static_cast<QAbstractAxis *>(values)})
        axis->setLabelsFont(labelFont());
    if (m_model.shownSeries() > 0 && m_model.shownPoints() > 0) {
        auto *bars = new QBarSeries;
        bars->setBarWidth(0.8);
        for (int series = 1; series <= m_model.shownSeries(); ++series) {
            auto *set = new QBarSet(m_model.legendEntry(series));
            for (int point = 1; point <= m_model.shownPoints(); ++point)
                set->append(m_model.value(series, point));
            bars->append(set);
        }
        chart->addSeries(bars);
        bars->attachAxis(points);
        bars->attachAxis(values);
    }

    QLegend *legend = chart->legend();
    legend->setVisible(m_model.legendVisible());
    legend->setFont(labelFont());
    legend->setMinimumWidth(LegendWidth);
    m_view->update();
}

void BarChart::spaceValueLabels()
{
    // A label on every step when there is room for it; otherwise labels on every k-th step, with the steps
    // between them as minor grid lines (crowded labels would be drawn as "...").
    const int steps = qMax(1, qRound(m_model.valueAxisMaximum() / m_model.valueStep()));
    const int plotHeight = qMax(10, height() - TopMargin - 40);
    const int labelHeight = QFontMetrics(labelFont()).height();
    int every = steps;
    for (int k = 1; k <= steps; ++k) {
        if (steps % k == 0 && plotHeight / (steps / k) >= 2 * labelHeight) {
            every = k;
            break;
        }
    }
    m_values->setTickCount(steps / every + 1);
    m_values->setMinorTickCount(every - 1);
}

void BarChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    spaceValueLabels();
    m_focusFrame->setGeometry(rect());
    m_focusFrame->raise();
}

void BarChart::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focusFrame->update();
}

void BarChart::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusFrame->update();
}

} // namespace kca
