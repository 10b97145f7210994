#pragma once
// The file lists: the files of one category (narrowed by the state's date filter when it is on) or of one author,
// each joined with its author's addresses. They are the only statements run on the file list query, which holds
// one list at a time; the authors are read by a statement of their own.
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QTreeWidgetItem;

namespace kca {

class BrowserState;
class TableColumns;

class FileLists final : public QObject {
    Q_OBJECT
public:
    explicit FileLists(BrowserState &state, QObject *parent = nullptr);

    // Runs the list of a category or an author node on the file list query. A category whose list is empty loses
    // its has-children mark.
    void open(QTreeWidgetItem *listNode);
    // Each distinct non-blank author name once, ascending.
    QStringList authors();
    // While the program is idle: reads the authors for the first authors() to take unless FILES.DB changed since
    // (not once authors() has been asked), and readies SITES.DB, which every list joins, for statements.
    void prepare();

    // True when the list last built, the authors included, was a category's list narrowed by the date filter;
    // one that failed to open narrowed nothing. The date filter dialog opens ticked so.
    bool lastListFiltered() const { return m_lastListFiltered; }

signals:
    // "All Files", or "Files From " and the filter's date as the dialog showed it, when a category's list is
    // opened.
    void filterCaptionChanged(const QString &caption);

private:
    void openCategory(QTreeWidgetItem *category);
    void prepareAuthors();
    QStringList readAuthors();
    // FILES.DB as the statements read it now.
    std::shared_ptr<TableColumns> loadedFiles() const;

    BrowserState &m_state;
    bool m_lastListFiltered = false;
    bool m_authorsAsked = false;
    std::optional<QStringList> m_preparedAuthors;
    std::weak_ptr<const TableColumns> m_authorsReadFrom;   // the table they were read from
};

} // namespace kca
