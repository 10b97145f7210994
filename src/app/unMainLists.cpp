// File lists of a category or an author on Query1, and their file nodes.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "app/Forms.h"
#include "widgets/ScopeGuards.h"
#include "app/TreeUtils.h"
#include "catalogue/ShortDate.h"
#include "windows/unFilter.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <optional>

namespace {

const char *const CategoryColumns[] = {
    "FileName", "D10", "D20", "D30", "C10", "Description", "Category", "FileType", "FileVersion",
    "StoredInDir", "UploadDate", "FileSize", "FileTxt", "KCA_support", "WithSource", "WithDemo", "Condition",
    "FileURL", "AuthorID", "AuthorName", "FileID", "D10a", "D20a", "D30a", "C10a"};

const char *const AuthorColumns[] = {
    "AuthorName", "FileName", "StoredInDir", "FileType", "D10", "D20", "D30", "C10", "Category", "Description",
    "FileVersion", "UploadDate", "FileSize", "FileTxt", "KCA_support", "WithSource", "WithDemo", "Condition",
    "FileURL", "AuthorID", "FileID", "D10a", "D20a", "D30a", "C10a"};

// Catalogue values never appear in the text: the conditions compare with "?" parameters.
template <size_t N>
QString fileListSql(const char *const (&columns)[N], const QStringList &conditions)
{
    QStringList selected;
    for (const char *column : columns)
        selected.append(QStringLiteral("FILES.\"%1\"").arg(QLatin1String(column)));
    selected.append(QStringLiteral("SITES.\"URL\""));
    selected.append(QStringLiteral("SITES.\"Contact-EMAIL\""));
    QStringList where{QStringLiteral("( FILES.\"AuthorID\" = SITES.\"ID\" )")};
    for (const QString &condition : conditions)
        where.append(QStringLiteral("( %1 )").arg(condition));
    return QStringLiteral("SELECT %1 FROM \"FILES.DB\" FILES , \"SITES.DB\" SITES WHERE %2 ORDER BY FILES.\"FileName\"")
        .arg(selected.join(QStringLiteral(" , ")), where.join(QStringLiteral(" AND ")));
}

} // namespace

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

    QStringList conditions;
    QVariantList values;
    for (const char *environment : {"C10", "D10", "D20", "D30"}) {
        kca::Field &flag = qHTML.fieldByName(QLatin1String(environment));
        if (!flag.isNull() && flag.asBoolean()) {
            conditions.append(QStringLiteral("FILES.\"%1\" = TRUE").arg(QLatin1String(environment)));
            break;
        }
    }
    kca::Field &category = qHTML.fieldByName(QStringLiteral("Category"));
    if (!category.isNull()) {
        conditions.append(QStringLiteral("FILES.\"Category\" = ?"));
        values.append(category.asInteger());
    }
    conditions.append(QStringLiteral("FILES.\"FileType\" = ?"));
    values.append(qHTML.fieldByName(QStringLiteral("FileType")).asString());
    const QString sql = fileListSql(CategoryColumns, conditions);

    Query1.close();
    Query1.setFiltered(false);

    if (fFilter && fFilter->filtered()) {
        Query1.setFilterText(QStringLiteral("UploadDate>=") + kca::shortdate::format(fFilter->filterDate()));
        Query1.setFiltered(true);
        LabelFilter->setText(QStringLiteral("Files From ") + fFilter->filterDateText());
    } else {
        LabelFilter->setText(QStringLiteral("All Files"));
    }

    Query1.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        Query1.bindValue(i + 1, values.at(i));
    Query1.open();

    if (Query1.recordCount() == 0)
        kca::setHasChildrenMark(Node, false);
}

void TfMain::OpenAuthorFilesSQL(QTreeWidgetItem *Node)
{
    RunQuery1(fileListSql(AuthorColumns, {QStringLiteral("FILES.\"AuthorName\" = ?")}), {Node->text(0)});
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
    display.emplace(Query1);
    for (Query1.first(); !Query1.eof(); Query1.next()) {
        auto *file = new QTreeWidgetItem(node, QStringList{Query1.fieldByName(QStringLiteral("FileName")).asString()});
        file->setData(0, Qt::UserRole, kca::positionToVariant(Query1.position()));
        SetBitmap(file, Query1.fieldByName(QStringLiteral("StoredInDir")).asInteger(),
                  Query1.fieldByName(QStringLiteral("Category")).asInteger());
    }
    Query1.first();
}
