#pragma once
// The catalogue tree: the root and its five headings, made at start-up, and every branch below them, built from
// the catalogue the first time it is expanded.
#include "app/CatalogueNode.h"
#include "catalogue/FileIdentity.h"

#include <QTreeWidget>

namespace kca {

class BrowserState;
class FileLists;

class CatalogueTree : public QTreeWidget {
    Q_OBJECT
public:
    CatalogueTree(BrowserState &state, FileLists &fileLists, QWidget *parent = nullptr);

    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;

    // "KCA" with "Authors", "Files", "Main Site", "Marked Files" and "Mirrors" under it, collapsed.
    void createHeadings();
    // Builds what the node lacks, if anything: the expansion of a heading, an author or a category.
    void populateBranch(QTreeWidgetItem *node);

    // Makes the node current. Branches that open to show it keep their nodes while it happens, so the node being
    // selected is never deleted under the selection.
    void selectNode(QTreeWidgetItem *node);
    // The node of `parent` that holds a record position; nullptr when none does.
    static QTreeWidgetItem *childAt(QTreeWidgetItem *parent, const RecordPosition &position);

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
    void addCategoryPages(QTreeWidgetItem *filesHeading);
    void addAuthors(QTreeWidgetItem *authorsHeading);
    void addMirrors(QTreeWidgetItem *mirrorsHeading);
    void rebuildMarkedFiles(QTreeWidgetItem *heading);
    void addFileNodes(QTreeWidgetItem *listNode);
    QTreeWidgetItem *addPath(const QStringList &path, NodeKind kind, int image, const RecordPosition &position,
                             bool sorted);

    BrowserState &m_state;
    FileLists &m_fileLists;
    bool m_selecting = false;
};

} // namespace kca
