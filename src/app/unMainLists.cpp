// File lists of a category or an author on Query1, and their file nodes.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "app/Forms.h"
#include "widgets/ScopeGuards.h"
#include "app/TreeUtils.h"
#include "catalogue/ShortDate.h"
#include "catalogue/Statements.h"
#include "windows/unFilter.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <optional>
// Leaves qHTML standing on the category's row, because the statement below is built from qHTML
// itself and not from the two captions. Callers record the node in QueryNode, which says whose
// list Query1 holds.
void TfMain::OpenFilesFilesSQL(QTreeWidgetItem *Node)
{
    // The category's row of qHTML: page title and subtitle equal to the node's parent and the node.
    const QString page = Node->parent() ? Node->parent()->text(0) : QString();
    const QString subtitle = Node->text(0);
    for (qHTML.first(); !qHTML.eof(); qHTML.next()) {
        if (qHTML.fieldByName(QStringLiteral("PageTitle")).asString() == page
            && qHTML.fieldByName(QStringLiteral("PageSubTitle")).asString() == subtitle)
            break;
    }

    const kca::Statement statement = kca::statements::categoryFiles(qHTML);
    QString filterText;
    // The date limit is passed apart from the statement, as a filter text beginning
    // "UploadDate>=". Only category lists get it; author lists run without a filter.
    if (fFilter && fFilter->filtered()) {
        filterText = QStringLiteral("UploadDate>=") + kca::shortdate::format(fFilter->filterDate());
        LabelFilter->setText(QStringLiteral("Files From ") + fFilter->filterDateText());
    } else {
        LabelFilter->setText(QStringLiteral("All Files"));
    }

    Query1.run(statement, filterText);

    // A category with no rows, perhaps because of the date filter, loses its mark for children.
    if (Query1.recordCount() == 0)
        kca::setHasChildrenMark(Node, false);
}

// The node's caption is the search value, so it must remain the author's name exactly as
// AddAuthorsNodes took it from the query.
void TfMain::OpenAuthorFilesSQL(QTreeWidgetItem *Node)
{
    Query1.run(kca::statements::authorFiles(Node->text(0)));
}

void TfMain::AddFilesFilesNodes(QTreeWidgetItem *Node)
{
    addFileNodes(Node, true);
}

void TfMain::AddAuthorFilesNodes(QTreeWidgetItem *Node)
{
    addFileNodes(Node, false);
}

void TfMain::addFileNodes(QTreeWidgetItem *node, bool category)
{
    // The display comes back after the tree's batch update has ended.
    std::optional<kca::ControlsDisabled> display;
    kca::TreeBatch batch(TreeView1);
    if (category)
        OpenFilesFilesSQL(node);
    else
        OpenAuthorFilesSQL(node);
    // Filled only now but declared before the batch: locals are destroyed in reverse order of
    // declaration, so the batch still ends first.
    display.emplace(Query1);
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        auto *file = new QTreeWidgetItem(node, QStringList{Query1.fieldByName(QStringLiteral("FileName")).asString()});
        // TreeView1Change returns to the record through this position. It belongs to this result
        // set only, which is why the list is run again there if Query1 has since served another
        // node.
        file->setData(0, Qt::UserRole, kca::positionToVariant(Query1.position()));
        SetBitmap(file, Query1.fieldByName(QStringLiteral("StoredInDir")).asInteger(),
                  Query1.fieldByName(QStringLiteral("Category")).asInteger());
    }
    Query1.first();
}
