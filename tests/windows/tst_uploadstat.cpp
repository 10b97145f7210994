// The upload statistics window over fixture FILES.DB tables.

#include "support/ModalHelper.h"
#include "WindowsTestSupport.h"

#include "catalogue/Database.h"
#include "catalogue/Table.h"
#include "gui/ChartModel.h"
#include "settings/ProfileFile.h"
#include "support/FixtureCatalogue.h"
#include "widgets/BarChart.h"
#include "windows/UploadStatisticsWindow.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Uploads = QList<QDate>;
// "year-month" -> expected count; every other cell of the grid is 0.
using Expected = QMap<QString, int>;

// Keeps the rest of the minimal catalogue but replaces its files with one row per date, in the
// order given; an empty list gives a table without files. Nothing is on disk until the caller
// calls write().
kca::test::FixtureCatalogue catalogueWith(const Uploads &dates)
{
    kca::test::FixtureCatalogue fx = kca::test::FixtureCatalogue::minimal();
    fx.files.clear();
    int n = 0;
    for (const QDate &d : dates) {
        kca::test::FileRow row;
        // The running number keeps the names distinct when a date is repeated: F1.ZIP, F2.ZIP and
        // so on.
        row.fileName = QStringLiteral("F%1.ZIP").arg(++n);
        row.uploadDate = d;
        fx.files.push_back(row);
    }
    return fx;
}

Uploads repeated(const QDate &date, int times)
{
    return Uploads(times, date);
}

// The path lies in the test's own temporary folder, so a fresh folder means a first run, and two
// windows given the same folder share their saved placement.
QString settingsFile(const QTemporaryDir &dir)
{
    return dir.filePath("KCAExplr.INI");
}

// Finds the chart by object name; the result is null if the window has no such child, and the
// callers use it unchecked.
kca::BarChart *chartOf(const QWidget &window)
{
    return window.findChild<kca::BarChart *>("AABsoftGraph1");
}

} // namespace

class UploadStatTest : public QObject {
    Q_OBJECT
private slots:
    void countsAndScale_data();
    void countsAndScale();
    void sameChartOnEveryShowing();
    void reopensAtSavedPlacement();
    void resizeKeepsTheSeries();
    void blankUploadDateStopsCount();
    void missingTableLeavesChart();
};

// The expected sizes follow from the last year and the latest month that have uploads, counted
// from 1995 and January. The legend is expected once more than one year is shown.
void UploadStatTest::countsAndScale_data()
{
    QTest::addColumn<Uploads>("uploads");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<int>("shownYears");
    QTest::addColumn<int>("shownMonths");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("legend");

    // 1998 is the fourth year from 1995 and December the twelfth month, so 4 by 12 is shown
    // although just two cells are filled.
    QTest::newRow("1997 and 1998") << Uploads{QDate(1997, 3, 2), QDate(1997, 3, 20), QDate(1998, 12, 1)}
                                   << Expected{{"1997-3", 2}, {"1998-12", 1}} << 4 << 12 << 1.0 << true;
    // Covers the first and last days of a month: 1 and 30 April both count for April, 31 January
    // for January.
    QTest::newRow("1995 up to April") << Uploads{QDate(1995, 1, 31), QDate(1995, 4, 1), QDate(1995, 4, 30)}
                                      << Expected{{"1995-1", 1}, {"1995-4", 2}} << 1 << 4 << 1.0 << false;
    QTest::newRow("empty table") << Uploads{} << Expected{} << 0 << 0 << 1.0 << false;
    // The latest month is taken over the years together: June 1999 outranks February 1996, giving
    // 6. With 40 uploads in one cell the value step becomes 2.
    QTest::newRow("largest 40") << repeated(QDate(1999, 6, 15), 40) + Uploads{QDate(1996, 2, 1)}
                                << Expected{{"1999-6", 40}, {"1996-2", 1}} << 5 << 6 << 2.0 << true;
    // Years up to the last one with an upload are shown, so 2000 alone still brings the legend.
    QTest::newRow("largest 5") << repeated(QDate(2000, 1, 1), 5) << Expected{{"2000-1", 5}} << 6 << 1 << 1.0
                               << true;
    // Dates before 1995 and after 2000 are passed over without an error, and 2001 does not widen
    // the chart: one year and one month remain.
    QTest::newRow("other years left out")
        << Uploads{QDate(1994, 12, 31), QDate(1995, 1, 1), QDate(2001, 1, 1), QDate(1899, 12, 30)}
        << Expected{{"1995-1", 1}} << 1 << 1 << 1.0 << false;
    QTest::newRow("first and last day of the range")
        << Uploads{QDate(1995, 1, 1), QDate(2000, 12, 31)} << Expected{{"1995-1", 1}, {"2000-12", 1}} << 6 << 12
        << 1.0 << true;
}

// Checks the numbers in the chart model first, then the Qt chart drawn from them, so a failure
// tells counting from drawing.
void UploadStatTest::countsAndScale()
{
    QFETCH(Uploads, uploads);
    QFETCH(Expected, expected);
    QFETCH(int, shownYears);
    QFETCH(int, shownMonths);
    QFETCH(double, step);
    QFETCH(bool, legend);

    kca::test::FixtureCatalogue fx = catalogueWith(uploads);
    kca::Database db(fx.write());
    QTemporaryDir settings;
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const kca::ChartModel &chart = chartOf(window)->model();
    // Series and points are numbered from 1: 1995 is series 1 and 2000 series 6, hence year -
    // 1994.
    for (int year = 1995; year <= 2000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QString cell = QStringLiteral("%1-%2").arg(year).arg(month);
            // A cell missing from the map must be 0, so an upload counted in the wrong month fails
            // too. The cell name has no leading zero, like the keys of the rows, and is printed on
            // failure.
            QVERIFY2(chart.value(year - 1994, month) == expected.value(cell, 0), qPrintable(cell));
        }
        QCOMPARE(chart.legend(year - 1994), QStringLiteral("%1.").arg(year));
    }
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(chart.pointLabel(month), QString::number(month));
    QCOMPARE(chart.header(), QString());
    QCOMPARE(chart.shownSeries(), shownYears);
    QCOMPARE(chart.shownPoints(), shownMonths);
    QCOMPARE(chart.valueStep(), step);
    QCOMPARE(chart.legendVisible(), legend);

    // What was drawn: one bar set per shown year, one category per shown month.
    QChart *drawn = chartOf(window)->chart();
    const auto series = drawn->series();
    // Without uploads no series is made at all, not one with empty bar sets.
    if (shownYears == 0) {
        QVERIFY(series.isEmpty());
    } else {
        QCOMPARE(series.size(), 1);
        auto *bars = qobject_cast<QBarSeries *>(series.first());
        QVERIFY(bars);
        QCOMPARE(bars->count(), shownYears);
        for (QBarSet *set : bars->barSets())
            QCOMPARE(set->count(), shownMonths);
    }

    // A wait cursor set during the count and not taken back would still be found here.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void UploadStatTest::sameChartOnEveryShowing()
{
    kca::test::FixtureCatalogue fx = catalogueWith({QDate(1997, 3, 2), QDate(1998, 12, 1)});
    kca::Database db(fx.write());
    QTemporaryDir settings;
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    // A copy on purpose: the next showing counts into the window's model again, and a reference
    // would compare that model with itself.
    const kca::ChartModel first = chartOf(window)->model();
    window.close();
    window.show();
    const kca::ChartModel &second = chartOf(window)->model();
    for (int series = 1; series <= 6; ++series)
        for (int point = 1; point <= 12; ++point)
            QCOMPARE(second.value(series, point), first.value(series, point));
    QCOMPARE(second.shownSeries(), first.shownSeries());
    QCOMPARE(second.shownPoints(), first.shownPoints());
    // Nothing is carried over: every showing counts afresh.
    QCOMPARE(second.value(3, 3), 1.0);

    // New data between showings is seen at the next showing.
    window.close();
    // Joins the other upload of March 1997, which is series 3, point 3, so the count there goes
    // from 1 to 2. The window and the database object stay the same; just the table is written
    // again.
    fx.files.push_back(kca::test::FileRow{.fileName = "LATE.ZIP", .uploadDate = QDate(1997, 3, 9)});
    fx.write();
    window.show();
    QCOMPARE(chartOf(window)->model().value(3, 3), 2.0);
}

void UploadStatTest::reopensAtSavedPlacement()
{
    kca::test::FixtureCatalogue fx = catalogueWith({QDate(1997, 3, 2)});
    kca::Database db(fx.write());
    QTemporaryDir settings;
    {
        // The inner block destroys this window before the next is made, so the second one can know
        // the placement from the settings file alone.
        kca::UploadStatisticsWindow window(db, settingsFile(settings));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // First run: the designed bounds, frame included.
        QCOMPARE(window.frameGeometry(), QRect(142, 110, 435, 300));
        // Sets the area inside the frame, unlike the check above, which includes the frame. The
        // checks after it use geometry() to match.
        window.setGeometry(200, 150, 500, 320);
        window.close();
        // Read while the window object still exists: the placement has to be written on closing,
        // not on destruction.
        kca::ProfileFile file(settingsFile(settings));
        QVERIFY(!file.readString("fUploadStat", "NormPos", QString()).isEmpty());
        // By the time the placement is written, the window already counts as hidden.
        QCOMPARE(file.readString("fUploadStat", "Visible", QString()), QStringLiteral("0"));

        window.show();
        QCOMPARE(window.geometry(), QRect(200, 150, 500, 320));
        // The chart follows the window's size.
        QCOMPARE(chartOf(window)->size(), QSize(500, 320));
        window.close();
    }
    // Another run: the new window opens where the last one closed.
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    QCOMPARE(window.geometry(), QRect(200, 150, 500, 320));
}

void UploadStatTest::resizeKeepsTheSeries()
{
    kca::test::FixtureCatalogue fx = catalogueWith({QDate(1997, 3, 2), QDate(1998, 12, 1)});
    kca::Database db(fx.write());
    QTemporaryDir settings;
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QChart *drawn = chartOf(window)->chart();
    QCOMPARE(drawn->series().size(), 1);
    // The guarded pointer turns null when the series is deleted, so the test can ask later whether
    // the same object is still there without touching freed memory.
    const QPointer<QAbstractSeries> series = drawn->series().first();

    // Resizing lays the drawing out again; the counts and the series are made once per showing.
    for (int step = 1; step <= 10; ++step) {
        // Grows in ten steps from 455 by 310 to 635 by 400.
        window.resize(435 + 20 * step, 300 + 10 * step);
        QCoreApplication::processEvents();
        QCOMPARE(chartOf(window)->size(), window.size());
    }
    QVERIFY(series);
    QCOMPARE(drawn->series().first(), series.data());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    window.close();
    window.show();
    // The new showing must delete the old series and not merely take it off the chart; the next
    // check makes sure that they do not pile up.
    QVERIFY(!series);
    QCOMPARE(drawn->series().size(), 1);
}

void UploadStatTest::blankUploadDateStopsCount()
{
    kca::test::FixtureCatalogue fx = catalogueWith({QDate(1997, 3, 2), QDate(1997, 3, 5)});
    kca::Database db(fx.write());
    QTemporaryDir settings;
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    // The state to be kept: two uploads in March 1997 from a count that went through.
    QCOMPARE(chartOf(window)->model().value(3, 3), 2.0);
    window.close();

    // The undated row goes between the two March files and a dated one to the end, so the count
    // meets a good row, then the blank, then more good rows.
    fx.files.insert(fx.files.begin() + 1, kca::test::FileRow{.fileName = "UNDATED.ZIP", .uploadDate = QDate()});
    fx.files.push_back(kca::test::FileRow{.fileName = "AFTER.ZIP", .uploadDate = QDate(1999, 1, 1)});
    fx.write();

    // The error goes to the general error report and the window still opens.
    kca::test::ModalAnswerer answer({"OK"});
    window.show();
    QVERIFY(window.isVisible());
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().icon, QMessageBox::Critical);
    QVERIFY2(answer.seen().first().text.contains("upload date"), qPrintable(answer.onlyText()));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The chart keeps its last drawing.
    QCOMPARE(chartOf(window)->model().value(3, 3), 2.0);
    // Series 5, point 1 is January 1999, the month of AFTER.ZIP: no row behind the blank one has
    // reached the chart.
    QCOMPARE(chartOf(window)->model().value(5, 1), 0.0);
}

// The first showing draws the one upload of July 1996; the table is then deleted and the same
// window shown again.
void UploadStatTest::missingTableLeavesChart()
{
    kca::test::FixtureCatalogue fx = catalogueWith({QDate(1996, 7, 1)});
    const QString folder = fx.write();
    kca::Database db(folder);
    QTemporaryDir settings;
    kca::UploadStatisticsWindow window(db, settingsFile(settings));
    window.show();
    window.close();
    // Checked, because with the file still there the second showing would succeed and the test
    // would prove nothing.
    QVERIFY(QFile::remove(fx.path("FILES.DB")));

    kca::test::ModalAnswerer answer({"OK"});
    window.show();
    QVERIFY(window.isVisible());
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().icon, QMessageBox::Critical);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Series 2, point 7 is July 1996, still there from the first showing: the failed one has not
    // cleared the chart.
    QCOMPARE(chartOf(window)->model().value(2, 7), 1.0);
}

// As with the filter tests, the application object must already exist, and the result is the
// number of failures.
int runUploadStatTests(int argc, char **argv)
{
    UploadStatTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uploadstat.moc"
