#pragma once
// The file lists: the files of one category (narrowed by the date filter when it is on) or of one author, each
// joined with its author's addresses, run on the file list query. The list held is the query node's.
#include <QDate>
#include <QObject>

#include <functional>

class QTreeWidgetItem;

namespace kca {

class BrowserState;

class FileLists : public QObject {
    Q_OBJECT
public:
    // What the date filter dialog holds when a category's list is opened.
    struct DateFilter {
        bool on = false;
        QDate date;
        QString shownText;
    };

    explicit FileLists(BrowserState &state, QObject *parent = nullptr);

    void setDateFilterSource(std::function<DateFilter()> source) { m_dateFilter = std::move(source); }

    // Runs the list of a category or an author node, which becomes the query node. A category whose list is
    // empty loses its has-children mark.
    void open(QTreeWidgetItem *listNode);
    // Runs the list of a file node's parent again, unless it is the one held.
    void ensureListOf(QTreeWidgetItem *fileNode);

signals:
    // "All Files", or "Files From " and the filter date as shown, when a category's list is opened.
    void filterCaptionChanged(const QString &caption);

private:
    void openCategory(QTreeWidgetItem *category);

    BrowserState &m_state;
    std::function<DateFilter()> m_dateFilter;
};

} // namespace kca
