/*
 * Counts a table's uploads by year and month at each showing and charts them as one series per
 * year with twelve points. FormShow opens the table, counts, fills the chart model and fits the
 * chart; FormResize fits again from the model already filled, without reading the table.
 */
#include "windows/unUploadStat.h"

#include "catalogue/Database.h"
#include "catalogue/Table.h"
#include "catalogue/UploadCounts.h"
#include "settings/FormStorage.h"
#include "settings/ProfileFile.h"
#include "widgets/BarChart.h"
#include "widgets/ChartModel.h"
#include "widgets/ScopeGuards.h"
#include "windows/SideWindow.h"

#include <QDir>
#include <QShowEvent>
#include <QVBoxLayout>

TfUploadStat::TfUploadStat(QWidget *parent, kca::Database *database, const QString &settingsPath)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fUploadStat"));
    setWindowTitle(QStringLiteral("Upload Statistics"));
    setSizeGripEnabled(false);
    move(142, 110);
    resize(435, 300);
    kca::windows::useDesignFont(this);

    AABsoftGraph1 = new kca::BarChart(this);
    AABsoftGraph1->setObjectName(QStringLiteral("AABsoftGraph1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AABsoftGraph1);

    // A database passed in stays the caller's and must outlive the window; m_ownDatabase stays
    // empty then.
    if (!database) {
        m_ownDatabase = std::make_unique<kca::Database>(QDir::currentPath());
        database = m_ownDatabase.get();
    }
    Table1 = new kca::Table(*database, QStringLiteral("FILES.DB"), this);
    Table1->setObjectName(QStringLiteral("Table1"));

    kca::ProfileFile settings(settingsPath.isEmpty() ? kca::ProfileFile::defaultPath() : settingsPath);
    Inirtertdf = new kca::FormStorage(this, &settings, QStringLiteral("fUploadStat"), false);
    Inirtertdf->setObjectName(QStringLiteral("Inirtertdf"));
}

// Members are destroyed after this body and Qt deletes child objects later still, in the base
// class. Left to that, Table1 would outlive m_ownDatabase.
TfUploadStat::~TfUploadStat()
{
    // The storage saves an open window's placement now, while the window is whole.
    delete Inirtertdf;
    Inirtertdf = nullptr;
    // The table goes before the database it reads.
    delete Table1;
    Table1 = nullptr;
}

void TfUploadStat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfUploadStat::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TfUploadStat::FormShow()
{
    kca::BusyCursor busy;
    // Closes the table on every way out, also when open or count throws. It is declared after busy
    // and so destroyed before it, which keeps the wait cursor until the table is closed. The catch
    // is needed because an exception leaving a destructor ends the program.
    struct TableCloser {
        kca::Table *table;
        ~TableCloser()
        {
            try {
                table->close();
            } catch (...) {
                // Closing only drops the rows read; the count's own error, if any, is the one to report.
            }
        }
    } closer{Table1};

    Table1->open();
    using kca::UploadCounts;
    const UploadCounts counts = UploadCounts::count(*Table1);

    kca::ChartModel &chart = AABsoftGraph1->model();
    chart.clear();
    for (int year = UploadCounts::FirstYear; year <= UploadCounts::LastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Series are numbered from 1: with FirstYear 1995, the year 1995 gives 1995 - 1994 = 1
            // and 2000 gives 6.
            chart.setValue(year - (UploadCounts::FirstYear - 1), month, counts.at(year, month));
            chart.setPointLabel(month, QString::number(month));
        }
    }
    // Has to follow the loop, since the scale is taken from the values set there.
    chart.scaleToValues();
    chart.setGroupedBars();
    chart.setHeader(QString());
    for (int year = UploadCounts::FirstYear; year <= UploadCounts::LastYear; ++year)
        chart.setLegend(year - (UploadCounts::FirstYear - 1), QString::number(year) + QLatin1Char('.'));
    // Drawn once, with everything set.
    AABsoftGraph1->fit();
}

void TfUploadStat::FormResize()
{
    // The pointer is null until the constructor has made the chart, and a resize before that has
    // nothing to fit.
    if (!AABsoftGraph1)
        return;
    kca::BusyCursor busy;
    AABsoftGraph1->fit();
}
