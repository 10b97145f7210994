#pragma once
// The file lists: the files of one category (narrowed by the state's date filter when it is on) or of one author,
// each joined with its author's addresses, run on the file list query. The list held is the query node's.
#include <QObject>

class QTreeWidgetItem;

namespace kca {

class BrowserState;

class FileLists : public QObject {
    Q_OBJECT
public:
    explicit FileLists(BrowserState &state, QObject *parent = nullptr);

    // Runs the list of a category or an author node, which becomes the query node. A category whose list is
    // empty loses its has-children mark.
    void open(QTreeWidgetItem *listNode);
    // Runs the list of a file node's parent again, unless it is the one held.
    void ensureListOf(QTreeWidgetItem *fileNode);

signals:
    // "All Files", or "Files From " and the filter's date as the dialog showed it, when a category's list is
    // opened.
    void filterCaptionChanged(const QString &caption);

private:
    void openCategory(QTreeWidgetItem *category);

    BrowserState &m_state;
};

} // namespace kca
