#pragma once
// The upload statistics window: counts the files of FILES.DB by month and year of upload (1995 to 2000) each
// time it is shown and draws them as grouped bars.

#include <QDialog>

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
    // Reads FILES.DB from database, or from its own database on the working folder when none is given; keeps
    // its placement in the settings file at settingsPath (the default settings file when empty).
    explicit TfUploadStat(QWidget *parent = nullptr, kca::Database *database = nullptr,
                          const QString &settingsPath = QString());
    ~TfUploadStat() override;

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
