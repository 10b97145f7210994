#pragma once
// The upload statistics window: counts the files of FILES.DB by month and year of upload (1995 to 2000) each
// time it is shown and draws them as grouped bars.

#include <QDialog>

#include <array>
#include <memory>

namespace kca {
class BarChart;
class Database;
class DataSet;
class FormStorage;
class Table;
} // namespace kca

class TfUploadStat : public QDialog {
    Q_OBJECT
public:
    static constexpr int FirstYear = 1995;
    static constexpr int LastYear = 2000;
    static constexpr int YearCount = LastYear - FirstYear + 1;
    // One counter per month (rows) and year: entry (month - 1) * 6 + (year - 1995).
    using Counts = std::array<quint32, 12 * YearCount>;

    // Reads FILES.DB from database, or from its own database on the working folder when none is given; keeps
    // its placement in the settings file at settingsPath (the default settings file when empty).
    explicit TfUploadStat(QWidget *parent = nullptr, kca::Database *database = nullptr,
                          const QString &settingsPath = QString());
    ~TfUploadStat() override;

    // Counts every record of an open data set by its UploadDate, from the first record to the last; dates
    // outside 1995 to 2000 are left out. A record without an upload date stops the count with an error.
    static Counts countUploads(kca::DataSet &files);

    kca::BarChart *AABsoftGraph1 = nullptr;
    kca::Table *Table1 = nullptr;
    kca::FormStorage *Inirtertdf = nullptr;

public slots:
    void FormShow();
    void FormResize();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<kca::Database> m_ownDatabase;
};
