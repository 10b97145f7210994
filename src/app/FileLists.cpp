/*
 * Runs the category and author lists on the shared file list query, and reads the author names
 * with a query of their own. prepare() may read those names ahead and remembers which loaded table
 * they came from; authors() takes them once and reads again if that table was replaced or has
 * changed. Each request first clears m_lastListFiltered, and only a category list run with the
 * date condition sets it.
 */
#include "app/FileLists.h"

#include "app/BrowserState.h"
#include "app/CatalogueNode.h"
#include "app/TreeUtils.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/Statements.h"
#include "catalogue/TableColumns.h"

#include <utility>

namespace kca {

FileLists::FileLists(BrowserState &state, QObject *parent) : QObject(parent), m_state(state) {}

void FileLists::open(QTreeWidgetItem *listNode)
{
    m_lastListFiltered = false;
    if (nodeKind(listNode) == NodeKind::Category)
        openCategory(listNode);
    else
        m_state.fileList().run(statements::authorFiles(listNode->text(0)));
}

QStringList FileLists::authors()
{
    m_lastListFiltered = false;
    m_authorsAsked = true;
    if (m_preparedAuthors) {
        // The exchange empties the prepared copy, so it is used up here even when it proves out of
        // date below.
        const QStringList names = *std::exchange(m_preparedAuthors, std::nullopt);
        const std::shared_ptr<TableColumns> files = loadedFiles();
        // The null test matters: an expired weak pointer locks to null, which would equal a table
        // that is not loaded.
        if (files && files == m_authorsReadFrom.lock() && !files->hasChanged())
            return names;
    }
    return readAuthors();
}

void FileLists::prepare()
{
    prepareAuthors();
    Catalogue &catalogue = m_state.catalogue();
    catalogue.database().readTable(catalogue.sites().tableName());
}

void FileLists::prepareAuthors()
{
    if (m_authorsAsked)
        return;
    try {
        m_preparedAuthors = readAuthors();
        m_authorsReadFrom = loadedFiles();
    } catch (const CatalogueError &) {
        // Nothing is said while idle: the expansion of "Authors" meets the error and reports it.
        m_preparedAuthors.reset();
    }
}

std::shared_ptr<TableColumns> FileLists::loadedFiles() const
{
    Catalogue &catalogue = m_state.catalogue();
    return catalogue.database().loadedTable(catalogue.files().tableName());
}

QStringList FileLists::readAuthors()
{
    Query list(m_state.catalogue().database());
    list.run(statements::authors());
    QStringList names;
    names.reserve(list.recordCount());
    Field &name = list.fieldByName(QStringLiteral("AuthorName"));
    for (list.first(); !list.eof(); list.next())
        names.append(name.asString());
    return names;
}

void FileLists::openCategory(QTreeWidgetItem *category)
{
    // The category's row of the category query, whose position the node holds.
    Query &categories = m_state.catalogue().categories();
    // The statement is made from the query's current row, so the move has to come first.
    categories.gotoPosition(nodePosition(category));
    const Statement statement = statements::categoryFiles(categories);

    std::optional<RowCondition> uploadedSince;
    const DateFilter &filter = m_state.dateFilter();
    if (filter.on) {
        uploadedSince = RowCondition{QStringLiteral("UploadDate"), RowCondition::Comparison::GreaterOrEqual, filter.from};
        emit filterCaptionChanged(tr("Files From %1").arg(filter.shownText));
    } else {
        emit filterCaptionChanged(tr("All Files"));
    }
    Query &list = m_state.fileList();
    list.run(statement, uploadedSince);
    // Set after the run, so a list that throws leaves it false.
    m_lastListFiltered = uploadedSince.has_value();
    if (list.recordCount() == 0)
        setHasChildrenMark(category, false);
}

} // namespace kca
