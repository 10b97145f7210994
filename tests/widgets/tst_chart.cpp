/*
 * Checks the chart's data model on its own and then the widget that draws it. The model tests put
 * in values and texts and read back what is derived from them: the shown extent, the axis step and
 * top, and the legend. The widget tests fill the model held by a BarChart, call redraw() and
 * inspect the resulting Qt Charts objects or the texts in the scene. The order is fill, then
 * legends, then redraw, because filling starts by clearing the model, texts included.
 */
#include "gui/ChartModel.h"
#include "widgets/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QTest>
#include <QValueAxis>

using kca::ChartModel;

namespace {

// Arguments of one setValue call. Series and point count from 1, and indices outside 1 to 100 are
// dropped by the model.
struct Entry {
    int series;
    int point;
    double value;
};
using Entries = QList<Entry>;

// Monthly counts of a year, as the statistics window puts them in.
void fill(ChartModel &model, const Entries &entries)
{
    // Clearing first lets a test fill the same model twice without values left from the first
    // time. It also drops legends and labels, so those are set after fill(), not before.
    model.clear();
    for (const Entry &e : entries)
        model.setValue(e.series, e.point, e.value);
    // The scale depends on the largest value, so this runs after the last setValue.
    model.scaleToValues();
}

// The texts a user sees in the chart (axis labels, legend entries), sorted.
QStringList visibleTexts(kca::BarChart &chart)
{
    // Handling one event can post another, so a single pass might leave the layout half done.
    // Three passes let the labels settle before they are read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QStringList texts;
    for (QGraphicsItem *item : chart.chartView()->scene()->items()) {
        // Hidden items stay in the scene, so without this test the list would hold texts that
        // nobody sees.
        if (!item->isVisible())
            continue;
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            texts.append(text->toPlainText());
        else if (auto *simple = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item))
            texts.append(simple->text());
    }
    // A null QString compares equal to an empty one, so this removes every empty text. Sorting
    // then makes two charts comparable whatever the order of their scene items.
    texts.removeAll(QString());
    texts.sort();
    return texts;
}

} // namespace

// Lets a test column carry the list inside a QVariant. The macro stands at global scope because it
// specialises a Qt template.
Q_DECLARE_METATYPE(Entries)

class TestChart : public QObject {
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void clearResetsEverything();
    void textsAreCutAt70();
    void outOfRangeTextsAreIgnored();
    void legendEntries();
    void chartDrawsShownSeriesAndPoints();
    void singleSeriesHasNoLegend();
    void emptyChartHasNoBars();
    void redrawLeavesNoOldLabels();
};

// The series and points columns hold the highest index with a value other than zero, not the
// number of filled cells. The step is the largest value x 1.1 / 20, rounded and at least 1, and
// the axis normally ends after twenty steps. The legend is expected as soon as more than one
// series is shown.
void TestChart::scale_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("axisTop");
    QTest::addColumn<bool>("legend");

    // 1997 is series 3, 1998 series 4.
    QTest::newRow("uploads in 1997 and 1998") << Entries{{3, 3, 2}, {4, 12, 1}} << 4 << 12 << 1.0 << 20.0 << true;
    QTest::newRow("all in 1995 up to April") << Entries{{1, 1, 3}, {1, 2, 1}, {1, 4, 6}} << 1 << 4 << 1.0 << 20.0
                                             << false;
    QTest::newRow("empty") << Entries{} << 0 << 0 << 1.0 << 20.0 << false;
    // 40 x 1.1 / 20 = 2.2 rounds to a step of 2, and twenty steps end exactly at 40, so the
    // highest bar touches the top.
    QTest::newRow("largest 40") << Entries{{2, 5, 40}, {1, 1, 7}} << 2 << 5 << 2.0 << 40.0 << true;
    QTest::newRow("largest 5") << Entries{{1, 7, 5}} << 1 << 7 << 1.0 << 20.0 << false;
    // 100 x 1.1 / 20 = 5.5 rounds up to 6, which puts the top at 20 x 6 = 120.
    QTest::newRow("largest 100") << Entries{{6, 12, 100}} << 6 << 12 << 6.0 << 120.0 << true;
    // 25 x 1.1 / 20 rounds to 1: twenty steps of 1 would cut the bar, the axis goes on to 25.
    QTest::newRow("largest above twenty steps") << Entries{{1, 1, 25}} << 1 << 1 << 1.0 << 25.0 << false;
    // Only series 5 has a value, yet series 1 to 4 are shown as zeros below it, so there are five
    // series and a legend.
    QTest::newRow("zeros below the highest series count") << Entries{{5, 2, 1}} << 5 << 2 << 1.0 << 20.0 << true;
    QTest::newRow("last cells of the grid") << Entries{{100, 100, 3}} << 100 << 100 << 1.0 << 20.0 << true;
    QTest::newRow("indices outside 1 to 100 are ignored")
        << Entries{{0, 1, 9}, {101, 1, 9}, {1, 0, 9}, {1, 101, 9}, {-1, -1, 9}} << 0 << 0 << 1.0 << 20.0 << false;
    // Setting a cell to zero takes it out of the extent again: series 4, point 9 no longer counts,
    // and series 2, point 3 is the furthest left.
    QTest::newRow("value set back to zero") << Entries{{4, 9, 8}, {4, 9, 0}, {2, 3, 1}} << 2 << 3 << 1.0 << 20.0
                                            << true;
}

void TestChart::scale()
{
    QFETCH(Entries, entries);
    QFETCH(int, series);
    QFETCH(int, points);
    QFETCH(double, step);
    QFETCH(double, axisTop);
    QFETCH(bool, legend);

    ChartModel model;
    fill(model, entries);
    QCOMPARE(model.shownSeries(), series);
    QCOMPARE(model.shownPoints(), points);
    QCOMPARE(model.valueStep(), step);
    QCOMPARE(model.valueAxisMaximum(), axisTop);
    QCOMPARE(model.legendVisible(), legend);
}

void TestChart::clearResetsEverything()
{
    ChartModel model;
    model.setValue(3, 4, 12);
    model.setPointLabel(2, QStringLiteral("Feb"));
    model.setLegend(1, QStringLiteral("1995."));
    model.setHeader(QStringLiteral("Uploads"));
    model.setAxisTitles(QStringLiteral("count"), QStringLiteral("month"));

    model.clear();
    QCOMPARE(model.value(3, 4), 0.0);
    // A point without a label of its own is labelled with its number, while a legend without text
    // stays empty.
    QCOMPARE(model.pointLabel(1), QStringLiteral("1"));
    QCOMPARE(model.pointLabel(2), QStringLiteral("2"));
    QCOMPARE(model.pointLabel(100), QStringLiteral("100"));
    QCOMPARE(model.legend(1), QString());
    QCOMPARE(model.header(), QString());
    QCOMPARE(model.valueAxisTitle(), QString());
    QCOMPARE(model.pointAxisTitle(), QString());
}

void TestChart::textsAreCutAt70()
{
    const QString seventy(70, QLatin1Char('x'));
    // 72 characters go in and the first 70 come back. A text of exactly 70, set further down,
    // passes unchanged.
    const QString longer = seventy + QStringLiteral("yz");
    ChartModel model;
    model.setPointLabel(12, longer);
    model.setLegend(6, longer);
    model.setHeader(longer);
    QCOMPARE(model.pointLabel(12), seventy);
    QCOMPARE(model.legend(6), seventy);
    QCOMPARE(model.header(), seventy);
    model.setLegend(5, seventy);
    QCOMPARE(model.legend(5), seventy);
}

void TestChart::outOfRangeTextsAreIgnored()
{
    ChartModel model;
    // Indices 0 and 101 lie just outside the range, so the neighbours 1 and 100 are read to show
    // that nothing was written to them instead.
    model.setPointLabel(0, QStringLiteral("zero"));
    model.setPointLabel(101, QStringLiteral("past"));
    model.setLegend(101, QStringLiteral("past"));
    QCOMPARE(model.pointLabel(1), QStringLiteral("1"));
    QCOMPARE(model.pointLabel(100), QStringLiteral("100"));
    QCOMPARE(model.legend(100), QString());
}

void TestChart::legendEntries()
{
    ChartModel model;
    // 1995 maps to series 1 and 2000 to series 6. An entry is the series number, a point and the
    // legend, so series 7, which has none, gives just "7.".
    for (int year = 1995; year <= 2000; ++year)
        model.setLegend(year - 1994, QString::number(year) + QLatin1Char('.'));
    QCOMPARE(model.legendEntry(1), QStringLiteral("1.1995."));
    QCOMPARE(model.legendEntry(6), QStringLiteral("6.2000."));
    QCOMPARE(model.legendEntry(7), QStringLiteral("7."));
}

void TestChart::chartDrawsShownSeriesAndPoints()
{
    kca::BarChart chart;
    chart.resize(435, 300);
    ChartModel &model = chart.model();
    fill(model, {{3, 3, 2}, {4, 12, 1}});
    for (int year = 1995; year <= 2000; ++year)
        model.setLegend(year - 1994, QString::number(year) + QLatin1Char('.'));
    chart.redraw();

    const auto series = chart.chart()->series();
    QCOMPARE(series.size(), 1);
    auto *bars = qobject_cast<QBarSeries *>(series.first());
    QVERIFY(bars);
    // Each shown series has a bar set, empty ones included, so indices shift by one:
    // barSets().at(2)->at(2) is series 3, point 3, with its value of 2.
    QCOMPARE(bars->count(), 4);
    QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("1.1995."));
    QCOMPARE(bars->barSets().at(3)->label(), QStringLiteral("4.1998."));
    QCOMPARE(bars->barSets().at(2)->count(), 12);
    QCOMPARE(bars->barSets().at(2)->at(2), 2.0);
    QCOMPARE(bars->barSets().at(3)->at(11), 1.0);
    QCOMPARE(bars->barSets().at(0)->sum(), 0.0);

    const auto categories = chart.chart()->axes(Qt::Horizontal);
    QCOMPARE(categories.size(), 1);
    auto *months = qobject_cast<QBarCategoryAxis *>(categories.first());
    QVERIFY(months);
    QCOMPARE(months->categories().first(), QStringLiteral("1"));
    QCOMPARE(months->categories().size(), 12);
    auto *values = qobject_cast<QValueAxis *>(chart.chart()->axes(Qt::Vertical).value(0));
    QVERIFY(values);
    QCOMPARE(values->min(), 0.0);
    QCOMPARE(values->max(), 20.0);
    // Every step is a grid line; labels go on every step, or every few steps when the chart is too low.
    QCOMPARE((values->tickCount() - 1) * (values->minorTickCount() + 1), 20);
    QVERIFY(chart.chart()->legend()->isVisible());

    // Twenty steps have 21 marks, and a low chart labels fewer of them. With 11 ticks and one
    // minor tick between neighbours, for example, the product above is still 10 x 2 = 20. The
    // count is kept to compare with after the chart has grown and shrunk again.
    const int lowTicks = values->tickCount();
    QVERIFY(lowTicks < 21);

    // Drawing the same model again gives the same chart, not a second set of bars.
    chart.redraw();
    QCOMPARE(chart.chart()->series().size(), 1);
    QCOMPARE(chart.chart()->axes().size(), 2);

    // Qt holds back the resize event of a hidden widget until it is shown, so the resizes below
    // need a visible chart.
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // A resize alone spaces the value labels for the new height.
    chart.resize(435, 1200);
    QCoreApplication::processEvents();
    QCOMPARE(values->tickCount(), 21);
    QCOMPARE(values->minorTickCount(), 0);
    chart.resize(435, 300);
    QCoreApplication::processEvents();
    QCOMPARE(values->tickCount(), lowTicks);
}

void TestChart::singleSeriesHasNoLegend()
{
    kca::BarChart chart;
    fill(chart.model(), {{1, 1, 3}, {1, 4, 1}});
    chart.model().setLegend(1, QStringLiteral("1995."));
    chart.redraw();
    auto *bars = qobject_cast<QBarSeries *>(chart.chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 1);
    QCOMPARE(bars->barSets().first()->count(), 4);
    QVERIFY(!chart.chart()->legend()->isVisible());
}

void TestChart::emptyChartHasNoBars()
{
    kca::BarChart chart;
    // The first drawing puts a series in, so that the second one has something to remove.
    fill(chart.model(), {{2, 2, 5}});
    chart.redraw();
    QCOMPARE(chart.chart()->series().size(), 1);
    fill(chart.model(), {});
    chart.redraw();
    QVERIFY(chart.chart()->series().isEmpty());
    QVERIFY(!chart.chart()->legend()->isVisible());
}

void TestChart::redrawLeavesNoOldLabels()
{
    // Months with up to 38 uploads: a value axis to 40, unlike the empty chart's axis to 20.
    Entries entries;
    // The remainder is taken of the whole product, so values run from 10 up to 10 + 28 = 38,
    // reached at series 4, point 7. 38 x 1.1 / 20 = 2.09 gives a step of 2 and an axis to 40.
    for (int series = 1; series <= 6; ++series) {
        for (int point = 1; point <= 12; ++point)
            entries.append({series, point, double(10 + series * point % 29)});
    }

    kca::BarChart fresh;
    fresh.resize(435, 300);
    fill(fresh.model(), entries);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.redraw();
    const QStringList expected = visibleTexts(fresh);
    // Shows that texts were really collected; two empty lists would also compare equal at the end.
    QVERIFY(expected.contains(QStringLiteral("40")));

    // The statistics window draws an empty chart first, then the counts, in the same chart.
    kca::BarChart redrawn;
    redrawn.resize(435, 300);
    redrawn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&redrawn));
    redrawn.redraw();
    // The result is dropped on purpose. The call runs the event loop, so that the empty chart is
    // fully laid out before the counts replace it.
    visibleTexts(redrawn);
    fill(redrawn.model(), entries);
    redrawn.redraw();
    QCOMPARE(visibleTexts(redrawn), expected);
}

// qExec returns the number of failed tests, so zero means that all passed.
int runChartTests(int argc, char **argv)
{
    TestChart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chart.moc"
