#pragma once
// What a node of the catalogue tree stands for, set when the node is made, and the record position it holds
// (Qt::UserRole, empty for none).
#include "catalogue/DataSet.h"

#include <QIcon>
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

// A node of the catalogue tree. Its column 0 holds its caption, kind, record position and picture in members
// rather than in Qt's lists of roles, which cost some hundred bytes a node more: a catalogue's files, all
// expanded, are a hundred thousand nodes.
class CatalogueNode final : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 1;
    CatalogueNode(QString caption, NodeKind kind);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;

private:
    QString m_caption;
    QIcon m_icon;
    RecordPosition m_position;
    NodeKind m_kind;
};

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
