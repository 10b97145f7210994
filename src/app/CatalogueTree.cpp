#include "app/CatalogueTree.h"

#include "app/BrowserState.h"
#include "app/FileLists.h"
#include "app/TreeUtils.h"
#include "catalogue/Statements.h"
#include "widgets/ErrorReport.h"
#include "widgets/Images.h"
#include "widgets/ScopeGuards.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QScopedValueRollback>

namespace kca {

namespace {

void setNodeImage(QTreeWidgetItem *node, int index)
{
    node->setIcon(0, treeImage(index));
    node->setData(0, ImageRole, index);
}

QTreeWidgetItem *makeNode(const QString &caption, NodeKind kind, int image = -1)
{
    auto *node = new QTreeWidgetItem(QStringList{caption});
    node->setData(0, KindRole, int(kind));
    if (image >= 0)
        setNodeImage(node, image);
    return node;
}

// Nodes are made apart from the tree and added in one go: an item changed inside the tree tells the view each
// time. Those made before a failure are still added.
template <typename MakeNodes>
void addChildren(QTreeWidgetItem *parent, qsizetype expected, MakeNodes makeNodes)
{
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(expected);
    try {
        makeNodes(nodes);
    } catch (...) {
        parent->addChildren(nodes);
        throw;
    }
    parent->addChildren(nodes);
}

// Files stored in directories 3, 6, 9 and 12 are books; the others show their category.
int fileImage(int storedInDir, int category)
{
    static const int byCategory[16] = {13, 22, 16, 20, 8, 9, 23, 12, 18, 15, 11, 21, 19, 10, 17, 14};
    if (storedInDir == 3 || storedInDir == 6 || storedInDir == 9 || storedInDir == 12)
        return 7;
    if (category >= 1 && category <= 16)
        return byCategory[category - 1];
    return -1;
}

void setFileImage(QTreeWidgetItem *node, int storedInDir, int category)
{
    const int image = fileImage(storedInDir, category);
    if (image >= 0)
        setNodeImage(node, image);
}

} // namespace

CatalogueTree::CatalogueTree(BrowserState &state, FileLists &fileLists, QWidget *parent)
    : QTreeWidget(parent), m_state(state), m_fileLists(fileLists)
{
    setAccessibleName(tr("Catalogue"));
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
    connect(this, &QTreeWidget::itemExpanded, this, guarded([this](QTreeWidgetItem *node) { expand(node); }));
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

void CatalogueTree::createHeadings()
{
    TreeBatch batch(this);
    auto *root = makeNode(QStringLiteral("KCA"), NodeKind::Root, 0);
    addTopLevelItem(root);
    const struct {
        const char *caption;
        NodeKind kind;
        bool mark;
        int image;
    } headings[] = {{"Marked Files", NodeKind::MarkedFilesHeading, true, 3},
                    {"Main Site", NodeKind::MainSite, false, 4},
                    {"Mirrors", NodeKind::MirrorsHeading, true, 2},
                    {"Files", NodeKind::FilesHeading, true, 1},
                    {"Authors", NodeKind::AuthorsHeading, true, 5}};
    for (const auto &heading : headings) {
        QTreeWidgetItem *node = makeNode(QLatin1String(heading.caption), heading.kind, heading.image);
        root->addChild(node);
        setHasChildrenMark(node, heading.mark);
    }
    sortChildren(root);
}

void CatalogueTree::expand(QTreeWidgetItem *node)
{
    BusyCursor busy;
    m_state.fileSource().setEnabled(false);
    populateBranch(node);
    emit branchPopulated(node);
}

void CatalogueTree::populateBranch(QTreeWidgetItem *node)
{
    const bool empty = !hasChildNodes(node);
    switch (nodeKind(node)) {
    case NodeKind::FilesHeading:
        if (empty)
            addCategoryPages(node);
        break;
    case NodeKind::MarkedFilesHeading:
        // Rebuilt at every expansion, so it shows the list as it is now; but not while a selection opens it,
        // which would delete the node being selected.
        if (!m_selecting)
            rebuildMarkedFiles(node);
        break;
    case NodeKind::AuthorsHeading:
        if (empty) {
            // No file list is held for the heading, so the next file selected runs its list again.
            m_state.setQueryNode(node);
            addAuthors(node);
        }
        break;
    case NodeKind::MirrorsHeading:
        if (empty)
            addMirrors(node);
        break;
    case NodeKind::Author:
    case NodeKind::Category:
        if (empty)
            addFileNodes(node);
        break;
    default:
        break;
    }
}

QTreeWidgetItem *CatalogueTree::addPath(const QStringList &path, NodeKind kind, int image,
                                        const RecordPosition &position, bool sorted)
{
    QTreeWidgetItem *node = addNodePath(this, path, positionToVariant(position), sorted, sorted);
    // A node found rather than made keeps what it was made as.
    if (nodeKind(node) == NodeKind::Other)
        node->setData(0, KindRole, int(kind));
    setNodeImage(node, image);
    return node;
}

void CatalogueTree::addCategoryPages(QTreeWidgetItem *filesHeading)
{
    TreeBatch batch(this);
    Query &categories = m_state.catalogue().categories();
    const QStringList top{filesHeading->parent()->text(0), filesHeading->text(0)};
    Field &page = categories.fieldByName(QStringLiteral("PageTitle"));
    Field &subtitle = categories.fieldByName(QStringLiteral("PageSubTitle"));
    for (categories.first(); !categories.eof(); categories.next())
        addPath(top + QStringList{page.asString()}, NodeKind::CategoryPage, 1, std::nullopt, true);
    for (categories.first(); !categories.eof(); categories.next())
        addPath(top + QStringList{page.asString(), subtitle.asString()}, NodeKind::Category, 1, std::nullopt, true);
}

void CatalogueTree::addAuthors(QTreeWidgetItem *authorsHeading)
{
    TreeBatch batch(this);
    Query &list = m_state.fileList();
    list.run(statements::authors());
    {
        ControlsDisabled display(list);
        addChildren(authorsHeading, list.recordCount(), [&list](QList<QTreeWidgetItem *> &authors) {
            Field &name = list.fieldByName(QStringLiteral("AuthorName"));
            for (list.first(); !list.eof(); list.next()) {
                authors.append(makeNode(name.asString(), NodeKind::Author, 6));
                setHasChildrenMark(authors.last(), true);
            }
        });
    }
    list.close();
}

void CatalogueTree::addMirrors(QTreeWidgetItem *mirrorsHeading)
{
    TreeBatch batch(this);
    Table &mirrors = m_state.catalogue().mirrors();
    const QStringList top{mirrorsHeading->parent()->text(0), mirrorsHeading->text(0)};
    const struct {
        QStringList fields;
        NodeKind kind;
        int image;
    } passes[] = {{{QStringLiteral("Continent")}, NodeKind::Continent, 2},
                  {{QStringLiteral("Continent"), QStringLiteral("Country")}, NodeKind::Country, 2},
                  {{QStringLiteral("Continent"), QStringLiteral("Country"), QStringLiteral("ProviderName")},
                   NodeKind::Mirror, 4}};
    for (const auto &pass : passes) {
        for (mirrors.first(); !mirrors.eof(); mirrors.next()) {
            QStringList path = top;
            for (const QString &field : pass.fields)
                path.append(mirrors.fieldByName(field).asString());
            addPath(path, pass.kind, pass.image, mirrors.position(), false);
        }
    }
}

void CatalogueTree::rebuildMarkedFiles(QTreeWidgetItem *heading)
{
    TreeBatch batch(this);
    qDeleteAll(heading->takeChildren());
    setHasChildrenMark(heading, true);
    const QStringList entries = m_state.markedFiles().entries();
    for (const QString &entry : entries) {
        QString rest = entry;
        QString name;
        splitFirst(rest, QLatin1Char(','), name);
        QTreeWidgetItem *node = makeNode(name, NodeKind::MarkedFile);
        heading->addChild(node);
        QString directory;
        splitFirst(rest, QLatin1Char(','), directory);
        const int storedInDir = MarkedFiles::entryNumber(directory);
        const int category = MarkedFiles::entryNumber(rest);
        setFileImage(node, storedInDir, category);
    }
}

void CatalogueTree::addFileNodes(QTreeWidgetItem *listNode)
{
    Query &list = m_state.fileList();
    // The display comes back after the tree's batch update has ended.
    std::optional<ControlsDisabled> display;
    TreeBatch batch(this);
    m_fileLists.open(listNode);
    display.emplace(list);
    const NodeKind kind = nodeKind(listNode) == NodeKind::Category ? NodeKind::CategoryFile : NodeKind::AuthorFile;
    addChildren(listNode, list.recordCount(), [&list, kind](QList<QTreeWidgetItem *> &files) {
        Field &name = list.fieldByName(QStringLiteral("FileName"));
        Field &storedInDir = list.fieldByName(QStringLiteral("StoredInDir"));
        Field &category = list.fieldByName(QStringLiteral("Category"));
        for (list.first(); !list.eof(); list.next()) {
            files.append(makeNode(name.asString(), kind));
            files.last()->setData(0, Qt::UserRole, positionToVariant(list.position()));
            setFileImage(files.last(), storedInDir.asInteger(), category.asInteger());
        }
    });
    list.first();
}

void CatalogueTree::selectNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    QScopedValueRollback selecting(m_selecting, true);
    setCurrentItem(node);
}

bool CatalogueTree::revealFile(const FileIdentity &file)
{
    QTreeWidgetItem *root = topLevelItem(0);
    if (!root)
        return false;
    QTreeWidgetItem *const shown = currentItem();
    QList<QStringList> places;
    if (!file.category.isEmpty())
        places.append({QStringLiteral("Files"), file.page, file.category});
    if (!file.authorName.isEmpty())
        places.append({QStringLiteral("Authors"), file.authorName});
    for (const QStringList &place : places) {
        QTreeWidgetItem *list = root;
        root->setExpanded(true);
        for (const QString &caption : place) {
            list = findChildNode(this, list, caption);
            if (!list)
                break;
            list->setExpanded(true);
        }
        if (!list)
            continue;
        // Of the files of that name in the list, the one whose record is this file's.
        for (int i = 0; i < list->childCount(); ++i) {
            QTreeWidgetItem *node = list->child(i);
            if (node->text(0) != file.fileName)
                continue;
            m_state.fileSource().setEnabled(false);
            m_fileLists.ensureListOf(node);
            Query &files = m_state.fileList();
            bool found = false;
            {
                ControlsDisabled display(files);
                files.gotoPosition(nodePosition(node));
                found = file.isCurrentIn(files);
            }
            if (found) {
                // Selected afresh, so the file panel follows even when the node was current already.
                if (currentItem() == node)
                    setCurrentItem(nullptr);
                selectNode(node);
                scrollToItem(node);
                return true;
            }
        }
    }
    // The node that was shown is shown again, its list and record as they were.
    if (shown && currentItem() == shown) {
        setCurrentItem(nullptr);
        selectNode(shown);
    }
    return false;
}

QTreeWidgetItem *CatalogueTree::childAt(QTreeWidgetItem *parent, const RecordPosition &position)
{
    if (!parent || !position)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (nodePosition(parent->child(i)) == position)
            return parent->child(i);
    }
    return nullptr;
}

} // namespace kca
