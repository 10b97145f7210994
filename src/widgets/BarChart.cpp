#include "widgets/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QValueAxis>
#include <QVBoxLayout>

namespace kca {

BarChart::BarChart(QWidget *parent) : QWidget(parent), m_view(new QChartView(new QChart, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setRenderHint(QPainter::Antialiasing);
    QChart *chart = m_view->chart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 8, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true); // entries cut to the legend's width keep their full text here
    chart->legend()->hide();
}

QChart *BarChart::chart() const
{
    return m_view->chart();
}

void BarChart::redraw()
{
    QChart *chart = m_view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(m_model.header());

    auto *points = new QBarCategoryAxis;
    for (int point = 1; point <= m_model.shownPoints(); ++point)
        points->append(m_model.pointLabel(point));
    points->setTitleText(m_model.pointAxisTitle());
    auto *values = new QValueAxis;
    values->setRange(0, m_model.valueAxisMaximum());
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setTickInterval(m_model.valueStep());
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setTitleText(m_model.valueAxisTitle());
    chart->addAxis(points, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);

    if (m_model.shownSeries() > 0 && m_model.shownPoints() > 0) {
        auto *bars = new QBarSeries;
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
    legend->setMinimumWidth(LegendWidth);
    legend->setMaximumWidth(LegendWidth);
    m_view->update();
}

void BarChart::fit()
{
    m_view->setGeometry(rect());
    redraw();
}

} // namespace kca
