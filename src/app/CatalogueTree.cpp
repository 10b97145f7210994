#include "app/CatalogueTree.h"

#include "app/BrowserState.h"
#include "app/FileLists.h"
#include "app/TreeUtils.h"
#include "catalogue/ControlsDisabled.h"
#include "catalogue/Statements.h"
#include "gui/ErrorReport.h"
#include "gui/ScopeGuards.h"
#include "widgets/CaptionDelegate.h"
#include "widgets/Images.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace kca {

namespace {

QTreeWidgetItem *makeNode(const QString &caption, NodeKind kind, std::optional<TreeImage> image = std::nullopt)
{
    auto *node = new CatalogueNode(caption, kind);
    if (image)
        node->setIcon(0, treeImage(*image));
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

// Files stored in directories 3, 6, 9 and 12 are books; the others show their category, 1 to 16.
std::optional<TreeImage> fileImage(int storedInDir, int category)
{
    using enum TreeImage;
    static const TreeImage byCategory[16] = {Torch,         RedBlueBlocks, GreyBlocks, TextPage,     // 1 to 4
                                             LetteredWindow, Window,       Plug,       BlocksFolder, // 5 to 8
                                             RedGreyBlocks, BlocksPlus,    Tools,      Gears,        // 9 to 12
                                             Film,          CrossedPages,  LetterA,    Bulb};        // 13 to 16
    if (storedInDir == 3 || storedInDir == 6 || storedInDir == 9 || storedInDir == 12)
        return Book;
    if (category >= 1 && category <= 16)
        return byCategory[category - 1];
    return std::nullopt;
}

void setFileImage(QTreeWidgetItem *node, int storedInDir, int category)
{
    if (const std::optional<TreeImage> image = fileImage(storedInDir, category))
        node->setIcon(0, treeImage(*image));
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
    setItemDelegate(new CaptionDelegate(this));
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
    auto *root = makeNode(QStringLiteral("KCA"), NodeKind::Root, TreeImage::Archive);
    addTopLevelItem(root);
    const struct {
        const char *caption;
        NodeKind kind;
        bool mark;
        TreeImage image;
    } headings[] = {{QT_TR_NOOP("Marked Files"), NodeKind::MarkedFilesHeading, true, TreeImage::MarkedFolder},
                    {QT_TR_NOOP("Main Site"), NodeKind::MainSite, false, TreeImage::Globe},
                    {QT_TR_NOOP("Mirrors"), NodeKind::MirrorsHeading, true, TreeImage::GlobeFolder},
                    {QT_TR_NOOP("Files"), NodeKind::FilesHeading, true, TreeImage::Folder},
                    {QT_TR_NOOP("Authors"), NodeKind::AuthorsHeading, true, TreeImage::People}};
    for (const auto &heading : headings) {
        QTreeWidgetItem *node = makeNode(tr(heading.caption), heading.kind, heading.image);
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
    layOutNow();
    emit branchPopulated(node);
}

// The view lays new rows out and sizes its column to them at its next turns, after the tree is first drawn with
// them, and answers the column's resize by drawing the whole tree and its scroll bar again. Done here, quietly,
// the expansion draws once.
void CatalogueTree::layOutNow()
{
    {
        const QSignalBlocker quiet(header());
        executeDelayedItemsLayout();
        updateGeometries();
    }
    // Should the column change once more with the scroll bars now set, the view hears of it as it would have.
    updateGeometries();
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
        if (empty)
            addAuthors(node);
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

QTreeWidgetItem *CatalogueTree::addPath(const QStringList &path, NodeKind kind, TreeImage image,
                                        const RecordPosition &position, bool sorted)
{
    QTreeWidgetItem *node = addNodePath(this, path, positionToVariant(position), sorted, sorted);
    // A node found rather than made keeps what it was made as.
    if (nodeKind(node) == NodeKind::Other)
        node->setData(0, KindRole, int(kind));
    node->setIcon(0, treeImage(image));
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
        addPath(top + QStringList{page.asString()}, NodeKind::CategoryPage, TreeImage::Folder, std::nullopt, true);
    // A category holds the position of its row, the first of its page title and subtitle.
    for (categories.first(); !categories.eof(); categories.next())
        addPath(top + QStringList{page.asString(), subtitle.asString()}, NodeKind::Category, TreeImage::Folder,
                categories.position(), true);
}

void CatalogueTree::addAuthors(QTreeWidgetItem *authorsHeading)
{
    TreeBatch batch(this);
    const QStringList names = m_fileLists.authors();
    addChildren(authorsHeading, names.size(), [&names](QList<QTreeWidgetItem *> &authors) {
        for (const QString &name : names) {
            authors.append(makeNode(name, NodeKind::Author, TreeImage::Person));
            setHasChildrenMark(authors.last(), true);
        }
    });
}

void CatalogueTree::addMirrors(QTreeWidgetItem *mirrorsHeading)
{
    TreeBatch batch(this);
    Table &mirrors = m_state.catalogue().mirrors();
    const QStringList top{mirrorsHeading->parent()->text(0), mirrorsHeading->text(0)};
    const struct {
        QStringList fields;
        NodeKind kind;
        TreeImage image;
    } passes[] = {{{QStringLiteral("Continent")}, NodeKind::Continent, TreeImage::GlobeFolder},
                  {{QStringLiteral("Continent"), QStringLiteral("Country")}, NodeKind::Country, TreeImage::GlobeFolder},
                  {{QStringLiteral("Continent"), QStringLiteral("Country"), QStringLiteral("ProviderName")},
                   NodeKind::Mirror, TreeImage::Globe}};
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
    openList(listNode);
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

void CatalogueTree::openList(QTreeWidgetItem *listNode)
{
    m_queryNode = QPersistentModelIndex(indexFromItem(listNode));
    m_fileLists.open(listNode);
}

void CatalogueTree::holdListOf(QTreeWidgetItem *fileNode)
{
    QTreeWidgetItem *list = fileNode->parent();
    if (list != queryNode())
        openList(list);
}

QTreeWidgetItem *CatalogueTree::node(const QPersistentModelIndex &index) const
{
    return index.isValid() ? itemFromIndex(index) : nullptr;
}

QTreeWidgetItem *CatalogueTree::currentNode() const
{
    return node(m_currentNode);
}

void CatalogueTree::setCurrentNode(QTreeWidgetItem *node)
{
    m_currentNode = node ? QPersistentModelIndex(indexFromItem(node)) : QPersistentModelIndex();
}

QTreeWidgetItem *CatalogueTree::queryNode() const
{
    return node(m_queryNode);
}

QTreeWidgetItem *CatalogueTree::heading(NodeKind kind) const
{
    QTreeWidgetItem *root = topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (nodeKind(root->child(i)) == kind)
            return root->child(i);
    }
    return nullptr;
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
    struct Place {
        NodeKind heading;
        QStringList path;
    };
    QList<Place> places;
    if (!file.category.isEmpty())
        places.append({NodeKind::FilesHeading, {file.page, file.category}});
    if (!file.authorName.isEmpty())
        places.append({NodeKind::AuthorsHeading, {file.authorName}});
    for (const Place &place : places) {
        root->setExpanded(true);
        QTreeWidgetItem *list = heading(place.heading);
        if (!list)
            continue;
        list->setExpanded(true);
        for (const QString &caption : place.path) {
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
            holdListOf(node);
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
