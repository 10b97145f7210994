#pragma once
// The catalogue tree control: a QTreeWidget that maps model indexes to items for its owner and that does not
// make a node current on its own when it gets the focus.
#include <QTreeWidget>

namespace kca {

class CatalogueTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CatalogueTree(QWidget *parent = nullptr);
    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// Number of ancestors: the root is level 0.
int nodeLevel(const QTreeWidgetItem *node);

// True when `node` is `item` or lies below it.
bool isSelfOrDescendant(const QTreeWidgetItem *node, const QTreeWidgetItem *item);

} // namespace kca
