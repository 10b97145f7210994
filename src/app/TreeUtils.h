#pragma once
// Routines on tree nodes and texts shared by the main window. They keep no state.
//
// A node's caption is its column 0 text, its data word the Qt::UserRole data (an empty QVariant means none), and
// its has-children mark the child indicator policy (ShowIndicator when set). Every comparison is exact (same
// length, same characters, letter case included) except the caption sort: the user's collation, where letters
// compare alphabetically first and letter case only breaks ties; texts it finds equal fall back to code-point
// order, so the order is total.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace kca {

// Makes sure every caption of the path exists as a node, top level first, and returns the node of the last one
// (nullptr for an empty path). Found nodes are left alone; only a node created for the last caption gets the data
// word. With sortParent the parent of each created node has its children sorted; with markLast the returned node
// gets the has-children mark whether it was found or created.
QTreeWidgetItem *addNodePath(QTreeWidget *tree, const QStringList &path, const QVariant &data, bool sortParent,
                             bool markLast);

// First child of parent (or first top-level node when parent is null) whose caption equals caption exactly.
QTreeWidgetItem *findChildNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &caption);

// Real children only; the has-children mark does not count.
bool hasChildNodes(QTreeWidgetItem *item);

// head := text before the first sep, text := text after it. Without sep: head empty, text unchanged.
void splitFirst(QString &text, QChar sep, QString &head);

bool containsExact(const QStringList &list, const QString &text);
// Removes the first entry equal to text; the list is unchanged when there is none.
void removeExact(QStringList &list, const QString &text);

// Stable ascending sort by caption. Only the nodes that are out of place are moved, so the expansion and
// selection of the others survive.
void sortChildren(QTreeWidgetItem *parent);

void setHasChildrenMark(QTreeWidgetItem *item, bool mark);

} // namespace kca
