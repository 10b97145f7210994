#pragma once
// The catalogue tree: the root and its five headings, made at start-up, and every branch below them, built from
// the catalogue the first time it is expanded. It keeps the current node and the node whose list the file list
// query holds, and has the file lists run when a node needs another list.
#include "app/CatalogueNode.h"
#include "catalogue/FileIdentity.h"
#include "widgets/Images.h"

#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace kca {

class BrowserState;
class FileLists;

class CatalogueTree final : public QTreeWidget {
    Q_OBJECT
public:
    CatalogueTree(BrowserState &state, FileLists &fileLists, QWidget *parent = nullptr);

    // "KCA" with "Authors", "Files", "Main Site", "Marked Files" and "Mirrors" under it, collapsed.
    void createHeadings();
    // The heading of this kind under the root; nullptr before the headings are made.
    QTreeWidgetItem *heading(NodeKind kind) const;
    // Builds what the node lacks, if anything: the expansion of a heading, an author or a category.
    void populateBranch(QTreeWidgetItem *node);

    // Makes the node current. Branches that open to show it keep their nodes while it happens, so the node being
    // selected is never deleted under the selection.
    void selectNode(QTreeWidgetItem *node);
    // The node of `parent` that holds a record position; nullptr when none does.
    static QTreeWidgetItem *childAt(QTreeWidgetItem *parent, const RecordPosition &position);

    // The node last selected or expanded, and the node whose list the file list query holds. A node that leaves
    // the tree reads as none from then on.
    QTreeWidgetItem *currentNode() const;
    void setCurrentNode(QTreeWidgetItem *node);
    QTreeWidgetItem *queryNode() const;
    // Runs the list a file node belongs to again, unless the file list query holds it.
    void holdListOf(QTreeWidgetItem *fileNode);
    // Selects a file found by the catalogue search where a user would reach it: under Files, its page and its
    // category, each expanded as a click does; else, when that list does not hold it (no category lists it, or
    // the date filter leaves it out), under its author. False when neither list holds it.
    bool revealFile(const FileIdentity &file);

signals:
    // A node expanded and its branch is built.
    void branchPopulated(QTreeWidgetItem *node);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void expand(QTreeWidgetItem *node);
    void layOutNow();
    void addCategoryPages(QTreeWidgetItem *filesHeading);
    void addAuthors(QTreeWidgetItem *authorsHeading);
    void addMirrors(QTreeWidgetItem *mirrorsHeading);
    void rebuildMarkedFiles(QTreeWidgetItem *heading);
    void addFileNodes(QTreeWidgetItem *listNode);
    void openList(QTreeWidgetItem *listNode);
    QTreeWidgetItem *node(const QPersistentModelIndex &index) const;
    QTreeWidgetItem *addPath(const QStringList &path, NodeKind kind, TreeImage image,
                             const RecordPosition &position, bool sorted);

    BrowserState &m_state;
    FileLists &m_fileLists;
    bool m_selecting = false;
    QPersistentModelIndex m_currentNode;
    QPersistentModelIndex m_queryNode;
};

} // namespace kca
