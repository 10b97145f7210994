#pragma once
// What a node of the catalogue tree stands for, set when the node is made, and the record position it holds
// (Qt::UserRole, empty for none).
#include "catalogue/DataSet.h"

#include <QTreeWidgetItem>

namespace kca {

enum class NodeKind {
    Other,
    Root,
    AuthorsHeading,
    FilesHeading,
    MainSite,
    MarkedFilesHeading,
    MirrorsHeading,
    Author,
    AuthorFile,
    CategoryPage,
    Category,
    CategoryFile,
    MarkedFile,
    Continent,
    Country,
    Mirror,
};

constexpr int KindRole = Qt::UserRole + 1;

inline NodeKind nodeKind(const QTreeWidgetItem *node)
{
    return node ? NodeKind(node->data(0, KindRole).toInt()) : NodeKind::Other;
}

inline bool isFileNode(NodeKind kind)
{
    return kind == NodeKind::AuthorFile || kind == NodeKind::CategoryFile || kind == NodeKind::MarkedFile;
}

inline RecordPosition nodePosition(const QTreeWidgetItem *node)
{
    return positionFromVariant(node->data(0, Qt::UserRole));
}

} // namespace kca
