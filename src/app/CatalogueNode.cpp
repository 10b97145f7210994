/*
 * Answers the view's requests for column 0 from members instead of the base class's role lists.
 * data() and setData() must treat the same roles alike, or a value would be stored in one place
 * and read from another; other roles and columns go to QTreeWidgetItem.
 */
#include "app/CatalogueNode.h"

namespace kca {

CatalogueNode::CatalogueNode(QString caption, NodeKind kind)
    : QTreeWidgetItem(NodeType), m_caption(std::move(caption)), m_kind(kind)
{
}

QVariant CatalogueNode::data(int column, int role) const
{
    if (column != 0)
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_caption;
    case KindRole:
        return int(m_kind);
    case Qt::UserRole:
        return positionToVariant(m_position);
    case Qt::DecorationRole:
        // A null icon gives an invalid variant, as a role never set would.
        return m_icon.isNull() ? QVariant() : QVariant(m_icon);
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

void CatalogueNode::setData(int column, int role, const QVariant &value)
{
    if (column != 0) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        m_caption = value.toString();
        break;
    case KindRole:
        m_kind = NodeKind(value.toInt());
        break;
    case Qt::UserRole:
        m_position = positionFromVariant(value);
        break;
    case Qt::DecorationRole:
        m_icon = value.value<QIcon>();
        break;
    default:
        QTreeWidgetItem::setData(column, role, value);
        // The base class announces its own changes, so this returns before emitDataChanged().
        return;
    }
    emitDataChanged();
}

} // namespace kca
