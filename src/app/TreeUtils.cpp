/*
 * Finds, creates and orders tree nodes by caption, with a few exact-match helpers for strings and
 * lists. Siblings lets the search and the sort treat a node's children and a tree's top level
 * alike. addNodePath walks down a path one caption at a time, looks each up with findChildNode and
 * creates what is missing, sorting under the parent if asked. The sort works out the wanted order
 * first and then moves items within the live tree.
 */
#include "app/TreeUtils.h"

#include "settings/Collation.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <vector>

namespace kca {

namespace {

bool captionLess(const QCollator &collator, const QString &a, const QString &b)
{
    const int c = collator.compare(a, b);
    if (c != 0)
        return c < 0;
    return a < b;
}

// Children of a node, or the top level of a tree, behind one interface for the sort.
struct Siblings {
    // tree is read only when parent is null, so sortChildren may leave it null, but a top-level
    // lookup needs it.
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *parent = nullptr;

    int count() const { return parent ? parent->childCount() : tree->topLevelItemCount(); }
    QTreeWidgetItem *at(int i) const { return parent ? parent->child(i) : tree->topLevelItem(i); }
    // to is the index after the item has been taken out. The sort moves items towards the front
    // only, so the removal does not shift the target.
    void move(int from, int to) const
    {
        if (parent) {
            QTreeWidgetItem *item = parent->takeChild(from);
            parent->insertChild(to, item);
        } else {
            QTreeWidgetItem *item = tree->takeTopLevelItem(from);
            tree->insertTopLevelItem(to, item);
        }
    }
};

void sortSiblings(const Siblings &siblings)
{
    const int n = siblings.count();
    if (n < 2)
        return;
    const QCollator collator = userCollator(Qt::CaseSensitive);
    std::vector<QTreeWidgetItem *> order;
    order.reserve(n);
    for (int i = 0; i < n; ++i)
        order.push_back(siblings.at(i));
    std::stable_sort(order.begin(), order.end(), [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return captionLess(collator, a->text(0), b->text(0));
    });
    // Only the items out of place are taken out and put back; the common case (one new item) moves one item,
    // and the others keep their expansion and selection.
    for (int i = 0; i < n; ++i) {
        if (siblings.at(i) == order[i])
            continue;
        // Positions before i already match order, so the wanted item must lie after i and the
        // search needs no bound. Children A, C, D, B: at i = 1 B is found at 3 and moved to 1, and
        // the rest then match.
        int from = i + 1;
        while (siblings.at(from) != order[i])
            ++from;
        siblings.move(from, i);
    }
}

} // namespace

QTreeWidgetItem *findChildNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &caption)
{
    const Siblings siblings{tree, parent};
    const int n = siblings.count();
    for (int i = 0; i < n; ++i) {
        if (siblings.at(i)->text(0) == caption)
            return siblings.at(i);
    }
    return nullptr;
}

QTreeWidgetItem *addNodePath(QTreeWidget *tree, const QStringList &path, const QVariant &data, bool sortParent,
                             bool markLast)
{
    QTreeWidgetItem *node = nullptr;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (QTreeWidgetItem *found = findChildNode(tree, node, path[i])) {
            node = found;
            continue;
        }
        auto *created = new QTreeWidgetItem(QStringList{path[i]});
        // A path that already exists in full therefore keeps the data it had.
        if (i == path.size() - 1)
            created->setData(0, Qt::UserRole, data);
        if (node) {
            node->addChild(created);
            if (sortParent)
                sortChildren(node);
        } else {
            // Top-level nodes are appended and stay in creation order, whatever sortParent says.
            tree->addTopLevelItem(created);
        }
        node = created;
    }
    if (markLast && node)
        setHasChildrenMark(node, true);
    return node;
}

bool hasChildNodes(QTreeWidgetItem *item)
{
    return item->childCount() > 0;
}

void splitFirst(QString &text, QChar sep, QString &head)
{
    const qsizetype pos = text.indexOf(sep);
    if (pos < 0) {
        head.clear();
        return;
    }
    head = text.left(pos);
    text.remove(0, pos + 1);
}

bool containsExact(const QStringList &list, const QString &text)
{
    return list.contains(text, Qt::CaseSensitive);
}

void removeExact(QStringList &list, const QString &text)
{
    const qsizetype pos = list.indexOf(text);
    if (pos >= 0)
        list.removeAt(pos);
}

void sortChildren(QTreeWidgetItem *parent)
{
    sortSiblings(Siblings{nullptr, parent});
}

void setHasChildrenMark(QTreeWidgetItem *item, bool mark)
{
    item->setChildIndicatorPolicy(mark ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

} // namespace kca
