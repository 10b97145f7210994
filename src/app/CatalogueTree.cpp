#include "app/CatalogueTree.h"

#include <QFocusEvent>
#include <QHeaderView>

namespace kca {

CatalogueTree::CatalogueTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    // Long captions scroll sideways instead of being cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setIndentation(19);
    setIconSize(QSize(16, 16));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
}

void CatalogueTree::focusInEvent(QFocusEvent *event)
{
    // The item view would select the first node when focused without a current one; the tree starts with
    // nothing selected.
    if (!currentIndex().isValid()) {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    QTreeWidget::focusInEvent(event);
}

int nodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

bool isSelfOrDescendant(const QTreeWidgetItem *node, const QTreeWidgetItem *item)
{
    for (const QTreeWidgetItem *n = node; n; n = n->parent()) {
        if (n == item)
            return true;
    }
    return false;
}

} // namespace kca
