#pragma once
// The upload statistics window: the files of FILES.DB counted by month and year of upload (1995 to 2000) each
// time it is shown, drawn as grouped bars.
#include <QDialog>

#include <memory>

namespace kca {

class BarChart;
class Database;
class FormStorage;

class UploadStatisticsWindow final : public QDialog {
    Q_OBJECT
public:
    // Counts FILES.DB of `database`; keeps its placement in the settings file at `settingsPath`.
    UploadStatisticsWindow(Database &database, const QString &settingsPath, QWidget *parent = nullptr);
    ~UploadStatisticsWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void countAndDraw();

    Database &m_database;
    BarChart *m_chart = nullptr;
    std::unique_ptr<FormStorage> m_storage;
};

} // namespace kca
