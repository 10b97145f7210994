#pragma once
// Whether a tree node offers to expand before it has children (its has-children mark), as a user sees it: an
// expand button on a childless node.
#include <QTreeWidgetItem>

namespace kca::test {

inline bool hasChildrenMark(const QTreeWidgetItem *node)
{
    return node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

} // namespace kca::test
