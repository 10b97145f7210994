#include "app/FileLists.h"

#include "app/BrowserState.h"
#include "app/CatalogueNode.h"
#include "app/TreeUtils.h"
#include "catalogue/Statements.h"

namespace kca {

FileLists::FileLists(BrowserState &state, QObject *parent) : QObject(parent), m_state(state) {}

void FileLists::open(QTreeWidgetItem *listNode)
{
    m_state.setQueryNode(listNode);
    if (nodeKind(listNode) == NodeKind::Category)
        openCategory(listNode);
    else
        m_state.fileList().run(statements::authorFiles(listNode->text(0)));
}

void FileLists::ensureListOf(QTreeWidgetItem *fileNode)
{
    QTreeWidgetItem *list = fileNode->parent();
    if (list != m_state.queryNode())
        open(list);
}

void FileLists::openCategory(QTreeWidgetItem *category)
{
    // The category's row: page title and subtitle equal to the node's parent and the node.
    Query &categories = m_state.catalogue().categories();
    const QString page = category->parent() ? category->parent()->text(0) : QString();
    const QString subtitle = category->text(0);
    for (categories.first(); !categories.eof(); categories.next()) {
        if (categories.fieldByName(QStringLiteral("PageTitle")).asString() == page
            && categories.fieldByName(QStringLiteral("PageSubTitle")).asString() == subtitle)
            break;
    }
    const Statement statement = statements::categoryFiles(categories);

    std::optional<RowCondition> uploadedSince;
    const BrowserState::DateFilter &filter = m_state.dateFilter();
    if (filter.on) {
        uploadedSince = RowCondition{QStringLiteral("UploadDate"), RowCondition::Comparison::GreaterOrEqual, filter.from};
        emit filterCaptionChanged(tr("Files From %1").arg(filter.shownText));
    } else {
        emit filterCaptionChanged(tr("All Files"));
    }
    Query &list = m_state.fileList();
    list.run(statement, uploadedSince);
    if (list.recordCount() == 0)
        setHasChildrenMark(category, false);
}

} // namespace kca
