#include "app/TreeUtils.h"

#include <QCollator>
#include <QLocale>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <vector>

namespace kca {

namespace {

QCollator captionCollator()
{
    QLocale locale;
    // Qt's C locale compares code points, which puts every capital before every small letter; the common
    // (root-like) English collation keeps letters first and case as the tie-break.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

bool captionLess(const QCollator &collator, const QString &a, const QString &b)
{
    const int c = collator.compare(a, b);
    if (c != 0)
        return c < 0;
    return a < b;
}

// Children of a node, or the top level of a tree, behind one interface for the sort.
struct Siblings {
    QTreeWidget *tree = nullptr;
    QTreeWidgetItem *parent = nullptr;

    int count() const { return parent ? parent->childCount() : tree->topLevelItemCount(); }
    QTreeWidgetItem *at(int i) const { return parent ? parent->child(i) : tree->topLevelItem(i); }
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
    const QCollator collator = captionCollator();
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
        int from = i + 1;
        while (siblings.at(from) != order[i])
            ++from;
        siblings.move(from, i);
    }
}

} // namespace

bool captionLess(const QString &a, const QString &b)
{
    return captionLess(captionCollator(), a, b);
}

QTreeWidgetItem *FindChildNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &caption)
{
    if (parent) {
        const int n = parent->childCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem *child = parent->child(i);
            if (child->text(0) == caption)
                return child;
        }
        return nullptr;
    }
    const int n = tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        if (item->text(0) == caption)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *AddNodePath(QTreeWidget *tree, const QStringList &path, const QVariant &data, bool sortParent,
                             bool markLast)
{
    QTreeWidgetItem *node = nullptr;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (QTreeWidgetItem *found = FindChildNode(tree, node, path[i])) {
            node = found;
            continue;
        }
        auto *created = new QTreeWidgetItem(QStringList{path[i]});
        if (i == path.size() - 1)
            created->setData(0, Qt::UserRole, data);
        if (node) {
            node->addChild(created);
            if (sortParent)
                SortChildren(node);
        } else {
            tree->addTopLevelItem(created);
        }
        node = created;
    }
    if (markLast && node)
        setHasChildrenMark(node, true);
    return node;
}

void GetNodePath(QTreeWidgetItem *item, QStringList &path)
{
    path.clear();
    for (QTreeWidgetItem *node = item; node; node = node->parent())
        path.prepend(node->text(0));
}

bool IsNodeUnder(QTreeWidgetItem *item, const QString &prefix)
{
    QStringList path;
    GetNodePath(item, path);
    if (path.size() < 2)
        return false;
    path.removeLast();
    return path.join(QLatin1Char('\\')).startsWith(prefix, Qt::CaseSensitive);
}

bool HasChildNodes(QTreeWidgetItem *item)
{
    return item->childCount() > 0;
}

void SplitFirst(QString &text, QChar sep, QString &head)
{
    const qsizetype pos = text.indexOf(sep);
    if (pos < 0) {
        head.clear();
        return;
    }
    head = text.left(pos);
    text.remove(0, pos + 1);
}

bool ContainsExact(const QStringList &list, const QString &text)
{
    return list.contains(text, Qt::CaseSensitive);
}

void RemoveExact(QStringList &list, const QString &text)
{
    const qsizetype pos = list.indexOf(text);
    if (pos >= 0)
        list.removeAt(pos);
}

void SortChildren(QTreeWidgetItem *parent)
{
    sortSiblings(Siblings{nullptr, parent});
}

void SortTopLevel(QTreeWidget *tree)
{
    sortSiblings(Siblings{tree, nullptr});
}

void setHasChildrenMark(QTreeWidgetItem *item, bool mark)
{
    item->setChildIndicatorPolicy(mark ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool hasChildrenMark(const QTreeWidgetItem *item)
{
    return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

} // namespace kca
