#pragma once
// "Search Catalogue": the whole catalogue searched as the user types, beside the tree. Every word typed must occur
// in a file's name, version, author, description or condition, a phrase in double quotes as typed; check boxes
// narrow the results by the file's marks and by the date filter. Enter or a double click asks the main window to
// show the file in the tree (fileRequested); the window stays open. Escape closes it. Its placement is kept in
// the settings file's section "fSearch".
#include "catalogue/CatalogueSearch.h"
#include "catalogue/DateFilter.h"
#include "catalogue/FileIdentity.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace kca {

class FormStorage;
class SearchResultModel;

class SearchWindow final : public QDialog {
    Q_OBJECT
public:
    // What the date filter holds (Options > Files Filtering): whether category lists are filtered, and from when.
    // Searches the tables in `catalogueFolder`; keeps its placement in the settings file at `settingsPath`.
    SearchWindow(const QString &catalogueFolder, const QString &settingsPath, QWidget *parent = nullptr);
    ~SearchWindow() override;

    void setDateFilterSource(std::function<DateFilter()> source);
    // FILES.DB as the catalogue has read it, which the search's texts are made from when it can be had.
    void setTableSource(CatalogueSearch::TableSource source) { m_search.setTableSource(std::move(source)); }
    // The date filter changed: the box's caption follows it, and results narrowed by it are searched again.
    void dateFilterChanged();
    // Tells in the window that the file asked for has no place in the tree to be shown at.
    void fileNotInTree(const FileIdentity &file);

    // The number of the last request made, and of the one whose answer is shown: equal once the window shows
    // the results of everything typed (for tools that watch the window).
    quint64 lastRequest() const { return m_lastRequest; }
    quint64 shownRequest() const { return m_shownRequest; }

signals:
    void fileRequested(const kca::FileIdentity &file);
    // Results, or a failure, are shown for a request.
    void answerShown();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void search();
    void showResults(const std::shared_ptr<const SearchResults> &results);
    void showReading(quint64 request);
    void showFailure(quint64 request, const QString &message);
    void sortBy(int column, Qt::SortOrder order);
    void sortChosen();
    void goToCurrent();
    void showDateFilter();
    void tell(const QString &text);
    SearchFilter filter() const;

    CatalogueSearch m_search;
    std::function<DateFilter()> m_dateFilter;
    QLineEdit *m_text = nullptr;
    QList<std::pair<QCheckBox *, FileMark>> m_marks;
    QCheckBox *m_dateFiltered = nullptr;
    QComboBox *m_sortColumn = nullptr;
    QCheckBox *m_descending = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_status = nullptr;
    SearchResultModel *m_model = nullptr;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    quint64 m_lastRequest = 0;
    quint64 m_shownRequest = 0;
    QString m_reportedFailure;
    bool m_shownBefore = false;
    std::unique_ptr<FormStorage> m_storage;
};

} // namespace kca
