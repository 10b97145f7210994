#pragma once
// What a node of the catalogue tree stands for, set when the node is made, and what it holds: its record position
// (Qt::UserRole, empty for none) and its image.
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
constexpr int ImageRole = Qt::UserRole + 2;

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

// The image index of a node, -1 when it has none.
inline int nodeImage(const QTreeWidgetItem *node)
{
    const QVariant index = node->data(0, ImageRole);
    return index.isValid() ? index.toInt() : -1;
}

} // namespace kca
