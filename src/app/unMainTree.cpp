// The catalogue tree: the fixed top, the lazily built branches and the file images.
#include "app/unMain.h"

#include "app/CatalogueTree.h"
#include "widgets/ScopeGuards.h"
#include "app/TreeUtils.h"
#include "widgets/Images.h"

#include <QLabel>
#include <QTreeWidgetItem>

#include <stdexcept>

namespace {

// The index is stored as well because it cannot be read back from the icon.
void setNodeImage(QTreeWidgetItem *node, int index)
{
    node->setIcon(0, kca::treeImage(index));
    node->setData(0, kca::ImageIndexRole, index);
}

// Refuses text that is not a whole decimal number: "12" gives 12, while an empty string or "x"
// throws.
int toInteger(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace

// Builds the root and its five headings and no more; TreeView1Expanding fills the branches when
// they are opened. PathList must already exist, as it is used without a test.
void TfMain::CreateMasterNodes()
{
    kca::TreeBatch batch(TreeView1);
    PathList->clear();
    auto *root = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("KCA")});
    setNodeImage(root, 0);
    const struct {
        const char *caption;
        bool mark;
        int image;
    } headings[] = {{"Marked Files", true, 3}, {"Main Site", false, 4}, {"Mirrors", true, 2},
                    {"Files", true, 1},        {"Authors", true, 5}};
    for (const auto &heading : headings) {
        auto *node = new QTreeWidgetItem(root, QStringList{QLatin1String(heading.caption)});
        setNodeImage(node, heading.image);
        // The mark stands in for children that are not there yet. "Main Site" gets none because it
        // is a leaf with a panel of its own.
        kca::setHasChildrenMark(node, heading.mark);
    }

    kca::SortTopLevel(TreeView1);
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
        pending.append(TreeView1->topLevelItem(i));
    // Walks the tree level by level: a node's children are sorted first and then queued, so they
    // are visited in their final order.
    while (!pending.isEmpty()) {
        QTreeWidgetItem *node = pending.takeFirst();
        if (kca::HasChildNodes(node) || kca::hasChildrenMark(node))
            kca::SortChildren(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.append(node->child(i));
    }
}

// Fills a branch on its first expansion; the `empty` test keeps a later one from adding the nodes
// twice. "Marked Files" goes without that test because its nodes are rebuilt from SL each time.
void TfMain::TreeView1Expanding(QTreeWidgetItem *Node)
{
    kca::BusyCursor busy;
    dsFiles->setEnabled(false);

    const int level = kca::nodeLevel(Node);
    const QString caption = Node->text(0);
    const bool empty = !kca::HasChildNodes(Node);
    if (level == 1 && caption == QLatin1String("Files") && empty) {
        AddFilesNodes();
    } else if (level == 1 && caption == QLatin1String("Marked Files")) {
        AddMarkedFilesNodes(Node);
    } else if (level == 1 && caption == QLatin1String("Authors") && empty) {
        // Query1 is about to be run for the author names, so the list it held is lost. Without
        // this line TreeView1Change could take that list as still loaded and go to a position that
        // no longer fits.
        QueryNode = Node;
        AddAuthorsNodes(Node);
    } else if (level == 1 && caption == QLatin1String("Mirrors") && empty) {
        AddMirrorsNodes();
    } else if (level == 2 && kca::IsNodeUnder(Node, QStringLiteral("KCA\\Authors")) && empty) {
        QueryNode = Node;
        AddAuthorFilesNodes(Node);
    } else if (level == 3 && kca::IsNodeUnder(Node, QStringLiteral("KCA\\Files")) && empty) {
        // Query1 will hold this category's list, so selecting one of its files needs no second
        // run.
        QueryNode = Node;
        AddFilesFilesNodes(Node);
    }

    CurrentNode = Node;
    UpdatePanels(Node);
    setStatusCount(Node);
}

void TfMain::setStatusCount(QTreeWidgetItem *node)
{
    StatusPanelNodes->setText(QStringLiteral(" %1 Object(s)").arg(node->childCount()));
}

void TfMain::AddFilesNodes()
{
    kca::TreeBatch batch(TreeView1);
    // Two passes over the rows: first the page titles, then the titles with their subtitles. Rows
    // (A, x) and (A, y) ask for KCA\Files\A twice, then for A\x and A\y, so parents exist before
    // their children.
    for (const char *level : {"PageTitle", "PageSubTitle"}) {
        for (qHTML.first(); !qHTML.eof(); qHTML.next()) {
            *PathList = {QStringLiteral("KCA"), QStringLiteral("Files"),
                         qHTML.fieldByName(QStringLiteral("PageTitle")).asString()};
            if (qstrcmp(level, "PageSubTitle") == 0)
                PathList->append(qHTML.fieldByName(QStringLiteral("PageSubTitle")).asString());
            QTreeWidgetItem *node = kca::AddNodePath(TreeView1, *PathList, QVariant(), true, true);
            setNodeImage(node, 1);
        }
    }
}

void TfMain::AddAuthorsNodes(QTreeWidgetItem *Node)
{
    kca::TreeBatch batch(TreeView1);
    Query1.run(kca::statements::authors());
    {
        // The inner block ends this guard before Query1 is closed.
        kca::ControlsDisabled display(Query1);
        // Made apart from the tree and added in one go: an item changed inside the tree tells the view each time.
        QList<QTreeWidgetItem *> authors;
        authors.reserve(Query1.recordCount());
        // Until addChildren hands them to Node, the items belong to no tree, so a failure while
        // reading must delete them here.
        try {
            kca::Field &name = Query1.fieldByName(QStringLiteral("AuthorName"));
            for (Query1.first(); !Query1.eof(); Query1.next()) {
                authors.append(new QTreeWidgetItem(QStringList{name.asString()}));
                setNodeImage(authors.last(), 6);
                kca::setHasChildrenMark(authors.last(), true);
            }
        } catch (...) {
            qDeleteAll(authors);
            throw;
        }
        Node->addChildren(authors);
    }
    // The captions are all that is needed from the result and no positions were stored, so the
    // query need not stay open.
    Query1.close();
}

void TfMain::AddMirrorsNodes()
{
    kca::TreeBatch batch(TreeView1);
    const QStringList passes[] = {
        {QStringLiteral("Continent")},
        {QStringLiteral("Continent"), QStringLiteral("Country")},
        {QStringLiteral("Continent"), QStringLiteral("Country"), QStringLiteral("ProviderName")}};
    const int images[] = {2, 2, 4};
    // Each pass goes one level deeper over all mirrors: continent, then country, then provider.
    // `images` runs parallel to `passes`, so providers get image 4 and the levels above image 2.
    for (int pass = 0; pass < 3; ++pass) {
        for (tMirrors.first(); !tMirrors.eof(); tMirrors.next()) {
            *PathList = {QStringLiteral("KCA"), QStringLiteral("Mirrors")};
            for (const QString &field : passes[pass])
                PathList->append(tMirrors.fieldByName(field).asString());
            // Nodes at all three levels are given a position, but TreeView1Change uses it only for
            // providers.
            QTreeWidgetItem *node =
                kca::AddNodePath(TreeView1, *PathList, kca::positionToVariant(tMirrors.position()), false, false);
            setNodeImage(node, images[pass]);
        }
    }
}

void TfMain::AddMarkedFilesNodes(QTreeWidgetItem *Node)
{
    kca::TreeBatch batch(TreeView1);
    // takeChildren() only detaches the items and passes ownership to the caller, so they are
    // deleted here.
    qDeleteAll(Node->takeChildren());
    // Set even when SL is empty, so that the heading keeps its mark and can be expanded again
    // after files have been marked.
    kca::setHasChildrenMark(Node, true);
    const QStringList entries = SL;
    for (const QString &entry : entries) {
        QString rest = entry;
        QString name;
        // Takes an entry apart from the left: "abc.zip,3,12" gives the name "abc.zip", then
        // directory 3, and what remains is category 12.
        kca::SplitFirst(rest, QLatin1Char(','), name);
        auto *child = new QTreeWidgetItem(Node, QStringList{name});
        QString directory;
        kca::SplitFirst(rest, QLatin1Char(','), directory);
        const int storedInDir = toInteger(directory);
        const int category = toInteger(rest);
        SetBitmap(child, storedInDir, category);
    }
}

void TfMain::SetBitmap(QTreeWidgetItem *Node, int StoredInDir, int Category)
{
    static const int byCategory[16] = {13, 22, 16, 20, 8, 9, 23, 12, 18, 15, 11, 21, 19, 10, 17, 14};
    // These four directories decide the image whatever the category is. Otherwise categories count
    // from 1, so 1 takes the first entry, 13, and 16 the last, 14; a category outside 1 to 16 sets
    // no image.
    if (StoredInDir == 3 || StoredInDir == 6 || StoredInDir == 9 || StoredInDir == 12)
        setNodeImage(Node, 7);
    else if (Category >= 1 && Category <= 16)
        setNodeImage(Node, byCategory[Category - 1]);
}
