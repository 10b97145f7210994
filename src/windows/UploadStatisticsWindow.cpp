#include "windows/UploadStatisticsWindow.h"

#include "catalogue/Table.h"
#include "catalogue/UploadCounts.h"
#include "gui/ChartModel.h"
#include "gui/ErrorReport.h"
#include "gui/FormStorage.h"
#include "gui/ScopeGuards.h"
#include "settings/ProfileFile.h"
#include "widgets/BarChart.h"
#include "windows/SideWindow.h"

#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kca {

namespace {

// The numbers the chart shows, for a user who cannot see it: each year shown, its files in all and per month shown.
QString describeCounts(const UploadCounts &counts, int years, int months)
{
    if (years == 0 || months == 0)
        return UploadStatisticsWindow::tr("No files uploaded from %1 to %2.")
            .arg(UploadCounts::FirstYear)
            .arg(UploadCounts::LastYear);
    QStringList shown;
    for (int year = UploadCounts::FirstYear; year < UploadCounts::FirstYear + years; ++year) {
        QStringList perMonth;
        quint32 files = 0;
        for (int month = 1; month <= months; ++month) {
            perMonth.append(QStringLiteral("%1 %2").arg(QLocale::c().monthName(month)).arg(counts.at(year, month)));
            files += counts.at(year, month);
        }
        shown.append(UploadStatisticsWindow::tr("%1 (total %2): %3.").arg(year).arg(files).arg(perMonth.join(u", ")));
    }
    return shown.join(QLatin1Char(' '));
}

} // namespace

UploadStatisticsWindow::UploadStatisticsWindow(Database &database, const QString &settingsPath, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      m_database(database)
{
    setObjectName(QStringLiteral("fUploadStat"));
    setWindowTitle(tr("Upload Statistics"));
    setSizeGripEnabled(false);
    windows::useDesignFont(this);
    windows::setDesignedBounds(this, QRect(142, 110, 435, 300));

    m_chart = new BarChart(this);
    m_chart->setObjectName(QStringLiteral("AABsoftGraph1"));
    m_chart->setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);

    ProfileFile settings(settingsPath);
    m_storage = std::make_unique<FormStorage>(this, &settings, QStringLiteral("fUploadStat"), false);
}

// The storage goes first: it saves an open window's placement while the window is whole.
UploadStatisticsWindow::~UploadStatisticsWindow() = default;

void UploadStatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A failing count is reported here; the window still opens with its last drawing.
    if (!event->spontaneous())
        guarded([this] { countAndDraw(); })();
}

void UploadStatisticsWindow::countAndDraw()
{
    BusyCursor busy;
    // FILES.DB is open only while it is counted.
    Table files(m_database, QStringLiteral("FILES.DB"));
    files.setObjectName(QStringLiteral("Table1"));
    files.open();
    const UploadCounts counts = UploadCounts::count(files);

    ChartModel &chart = m_chart->model();
    chart.clear();
    for (int year = UploadCounts::FirstYear; year <= UploadCounts::LastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            chart.setValue(year - (UploadCounts::FirstYear - 1), month, counts.at(year, month));
            chart.setPointLabel(month, QString::number(month));
        }
    }
    chart.scaleToValues();
    chart.setHeader(QString());
    for (int year = UploadCounts::FirstYear; year <= UploadCounts::LastYear; ++year)
        chart.setLegend(year - (UploadCounts::FirstYear - 1), QString::number(year) + QLatin1Char('.'));
    m_chart->setAccessibleDescription(describeCounts(counts, chart.shownSeries(), chart.shownPoints()));
    // Drawn once, with everything set.
    m_chart->redraw();
}

} // namespace kca
