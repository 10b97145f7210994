/*
 * Checks the tree helpers on small trees built in memory: finding and adding nodes by caption
 * path, sorting children, the has-children mark, and the string helpers for lists and separated
 * text. Each test function makes its own tree, mostly through addNodePath(), and then looks at
 * captions, data words and node pointers. Functions with a _data partner run once per row of it.
 * The default locale is the one state they share; it decides the sorting order and is set back to
 * C after each run.
 */
#include "app/TreeUtils.h"
#include "support/TreeMarks.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QtTest>

using namespace kca;
using kca::test::hasChildrenMark;

namespace {

// Finds a node by its path of captions, failing the test when it is missing.
QTreeWidgetItem *node(QTreeWidget &tree, const QStringList &path)
{
    // A null parent stands for the top level, so the first caption is looked for there. An empty
    // path gives null, as does the first caption that is not found.
    QTreeWidgetItem *item = nullptr;
    for (const QString &caption : path) {
        item = findChildNode(&tree, item, caption);
        if (!item)
            return nullptr;
    }
    return item;
}

QStringList childCaptions(QTreeWidgetItem *parent)
{
    QStringList captions;
    for (int i = 0; i < parent->childCount(); ++i)
        captions << parent->child(i)->text(0);
    return captions;
}

QStringList topCaptions(QTreeWidget &tree)
{
    QStringList captions;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        captions << tree.topLevelItem(i)->text(0);
    return captions;
}

// Counts nodes at every depth, so a test can tell that a call added nothing anywhere in the tree.
int countNodes(QTreeWidget &tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++n;
    return n;
}

// KCA > Files > Tools > Compression > zip.zip, KCA > Files Extra > Page, KCA > Authors
void buildCatalogueTree(QTreeWidget &tree)
{
    // Nothing is sorted here, so KCA's children stay in the order added: Files, Files Extra,
    // Authors. Tests that compare indexes or caption lists rely on that order.
    addNodePath(&tree, {"KCA", "Files", "Tools", "Compression", "zip.zip"}, QVariant(), false, false);
    addNodePath(&tree, {"KCA", "Files Extra", "Page"}, QVariant(), false, false);
    addNodePath(&tree, {"KCA", "Authors"}, QVariant(), false, false);
}

} // namespace

class TestTreeUtils : public QObject {
    Q_OBJECT

private slots:
    // Test mode points the standard paths at separate test folders, away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after every data row as well, so a locale set by one sortingRule row does not reach the
    // next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void findChildNode_data()
    {
        // The values of each row below must come in the order of these columns and with exactly
        // these types; QFETCH then finds them by column name.
        QTest::addColumn<QStringList>("parentPath"); // empty: top level
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("expectedIndex"); // -1: none

        QTest::newRow("exact") << QStringList{"KCA"} << "Files" << 0;
        QTest::newRow("other case finds nothing") << QStringList{"KCA"} << "files" << -1;
        QTest::newRow("trailing blank finds nothing") << QStringList{"KCA"} << "Files " << -1;
        QTest::newRow("grandchild is not a child") << QStringList{"KCA"} << "Tools" << -1;
        // The test adds "Twice" two times behind Files (0), Files Extra (1) and Authors (2), so
        // the two sit at 3 and 4 and the first must be found.
        QTest::newRow("first of equal captions") << QStringList{"KCA"} << "Twice" << 3;
        QTest::newRow("top level") << QStringList{} << "KCA" << 0;
        QTest::newRow("top level, other case") << QStringList{} << "kca" << -1;
    }

    void findChildNode()
    {
        QFETCH(QStringList, parentPath);
        QFETCH(QString, caption);
        QFETCH(int, expectedIndex);
        QTreeWidget tree;
        buildCatalogueTree(tree);
        QTreeWidgetItem *kca = node(tree, {"KCA"});
        kca->addChild(new QTreeWidgetItem(QStringList{"Twice"}));
        kca->addChild(new QTreeWidgetItem(QStringList{"Twice"}));
        QTreeWidgetItem *parent = parentPath.isEmpty() ? nullptr : node(tree, parentPath);
        // The qualifier is needed: inside this class the plain name means the test function
        // itself.
        QTreeWidgetItem *found = kca::findChildNode(&tree, parent, caption);
        if (expectedIndex < 0) {
            QCOMPARE(found, nullptr);
        } else {
            QVERIFY(found);
            // Comparing the index rather than the caption tells equal captions apart.
            QCOMPARE(parent ? parent->indexOfChild(found) : tree.indexOfTopLevelItem(found), expectedIndex);
        }
    }

    void addNodePathCreatesOnlyWhatIsMissing()
    {
        QTreeWidget tree;
        // With an empty tree both nodes are new; only the last of the path gets the data word.
        QTreeWidgetItem *files = addNodePath(&tree, {"KCA", "Files"}, QVariant(7), false, false);
        QCOMPARE(files->data(0, Qt::UserRole), QVariant(7));
        QVERIFY(!node(tree, {"KCA"})->data(0, Qt::UserRole).isValid()); // earlier captions get no data word
        QVERIFY(!hasChildrenMark(files));

        // KCA and Files are found and Tools is created, so the tree grows from 2 nodes to 3. The
        // mark goes to Tools alone.
        QTreeWidgetItem *tools = addNodePath(&tree, {"KCA", "Files", "Tools"}, QVariant(42), false, true);
        QCOMPARE(countNodes(tree), 3);
        QCOMPARE(tools->parent(), files);
        QCOMPARE(tools->data(0, Qt::UserRole), QVariant(42));
        QCOMPARE(files->data(0, Qt::UserRole), QVariant(7)); // found nodes keep theirs
        QVERIFY(hasChildrenMark(tools));
        QVERIFY(!hasChildrenMark(files));

        // The mark is taken away first, so that finding it again below proves that the call set
        // it.
        setHasChildrenMark(tools, false);
        // The path exists in full: the same node comes back, and 99 does not replace its 42.
        QCOMPARE(addNodePath(&tree, {"KCA", "Files", "Tools"}, QVariant(99), true, true), tools);
        QCOMPARE(countNodes(tree), 3);
        QCOMPARE(tools->data(0, Qt::UserRole), QVariant(42));
        QVERIFY(hasChildrenMark(tools)); // marked again although found

        setHasChildrenMark(tools, false);
        QCOMPARE(addNodePath(&tree, {"KCA", "Files", "Tools"}, QVariant(), false, false), tools);
        QVERIFY(!hasChildrenMark(tools)); // without the flag the mark is left alone
    }

    void addNodePathEmptyPath()
    {
        QTreeWidget tree;
        buildCatalogueTree(tree);
        const int before = countNodes(tree);
        // Sorting and marking are both asked for, to show that an empty path gives null and leaves
        // the tree alone even then.
        QCOMPARE(addNodePath(&tree, {}, QVariant(1), true, true), nullptr);
        QCOMPARE(countNodes(tree), before);
    }

    void addNodePathNewIntermediates()
    {
        QTreeWidget tree;
        buildCatalogueTree(tree);
        // Two levels are missing, and both must be created in one call. Only "Deep" gets the 5,
        // while "New" is appended behind KCA's other children because sorting is off.
        QTreeWidgetItem *deep = addNodePath(&tree, {"KCA", "New", "Deep"}, QVariant(5), false, false);
        QTreeWidgetItem *created = node(tree, {"KCA", "New"});
        QVERIFY(created);
        QCOMPARE(deep->parent(), created);
        QVERIFY(!created->data(0, Qt::UserRole).isValid());
        QCOMPARE(deep->data(0, Qt::UserRole), QVariant(5));
        QCOMPARE(childCaptions(node(tree, {"KCA"})), (QStringList{"Files", "Files Extra", "Authors", "New"}));
    }

    void addNodePathSortsTheParent_data()
    {
        QTest::addColumn<bool>("sortParent");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sorted") << true << QStringList{"alpha", "Beta", "delta", "Gamma"};
        QTest::newRow("appended") << false << QStringList{"Gamma", "alpha", "delta", "Beta"};
    }

    void addNodePathSortsTheParent()
    {
        QFETCH(bool, sortParent);
        QFETCH(QStringList, expected);
        QTreeWidget tree;
        // The first round creates KCA and the later ones find it. With sorting on, KCA's children
        // are put in order after each addition, so the last caption, "Beta", must move from the
        // end to second place.
        for (const QString caption : {"Gamma", "alpha", "delta", "Beta"})
            addNodePath(&tree, {"KCA", caption}, QVariant(), sortParent, false);
        QCOMPARE(childCaptions(node(tree, {"KCA"})), expected);
        // Top-level nodes have no parent and are never sorted by it.
        addNodePath(&tree, {"B"}, QVariant(), true, false);
        addNodePath(&tree, {"A"}, QVariant(), true, false);
        QCOMPARE(topCaptions(tree), (QStringList{"KCA", "B", "A"}));
    }

    void sortingRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");

        // The accented captions are written as UTF-8 bytes, so they do not depend on the encoding
        // of the source.
        const auto u = [](const char *s) { return QString::fromUtf8(s); };
        QTest::newRow("headings") << "C" << QStringList{"Mirrors", "Marked Files", "Main Site", "Files", "Authors"}
                                  << QStringList{"Authors", "Files", "Main Site", "Marked Files", "Mirrors"};
        // Plain character codes would put both capitals first: Alpha, Zeta, alpha, beta. The
        // expected order compares letters first and uses case only to tell "alpha" from "Alpha".
        QTest::newRow("letters before case, C locale") << "C" << QStringList{"beta", "Zeta", "alpha", "Alpha"}
                                                       << QStringList{"alpha", "Alpha", "beta", "Zeta"};
        QTest::newRow("case breaks ties") << "en_US" << QStringList{"B", "b", "A", "a"}
                                          << QStringList{"a", "A", "b", "B"};
        // The literals are split after the escape because "c" is a hex digit and would be read as
        // part of it. The accent weighs more than case: both plain forms come before both accented
        // ones, lower case first within each pair.
        QTest::newRow("accents before case") << "en_US" << QStringList{u("\xc3\x89" "cu"), "Ecu", u("\xc3\xa9" "cu"), "ecu"}
                                             << QStringList{"ecu", "Ecu", u("\xc3\xa9" "cu"), u("\xc3\x89" "cu")};
        QTest::newRow("accented letter with its letter") << "C" << QStringList{"zoo", u("\xc3\xa9t\xc3\xa9"), "eta", "fox"}
                                                         << QStringList{"eta", u("\xc3\xa9t\xc3\xa9"), "fox", "zoo"};
        // The same kind of letter sorts by language: Swedish has it as a letter of its own after
        // z, while the row above keeps an accented e beside e.
        QTest::newRow("Swedish umlaut after z") << "sv_SE" << QStringList{u("\xc3\xa4pple"), "zoo", "apple"}
                                                << QStringList{"apple", "zoo", u("\xc3\xa4pple")};
    }

    void sortingRule()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        // Must come before the sort, which follows the default locale.
        QLocale::setDefault(QLocale(locale));
        QTreeWidget tree;
        auto *parent = new QTreeWidgetItem(QStringList{"KCA"});
        tree.addTopLevelItem(parent);
        for (const QString &caption : captions) {
            parent->addChild(new QTreeWidgetItem(QStringList{caption}));
            tree.addTopLevelItem(new QTreeWidgetItem(QStringList{caption}));
        }
        sortChildren(parent);
        QCOMPARE(childCaptions(parent), expected);
        delete parent;
    }

    void sortIsStableForEqualCaptions()
    {
        QTreeWidget tree;
        auto *parent = new QTreeWidgetItem(QStringList{"KCA"});
        tree.addTopLevelItem(parent);
        for (int i = 0; i < 4; ++i) {
            // Gives b, same, b, same with the data words 0 to 3. Sorting brings the two b's
            // together as 0, 2 and the others as 1, 3; a swapped pair would show that equal
            // captions lose their order.
            auto *item = new QTreeWidgetItem(QStringList{i % 2 ? "same" : "b"});
            item->setData(0, Qt::UserRole, i);
            parent->addChild(item);
        }
        sortChildren(parent);
        QList<int> order;
        for (int i = 0; i < parent->childCount(); ++i)
            order << parent->child(i)->data(0, Qt::UserRole).toInt();
        QCOMPARE(order, (QList<int>{0, 2, 1, 3}));
    }

    // Sorting in a new node must not collapse or deselect the nodes already there.
    void sortKeepsExpansionAndSelection()
    {
        QTreeWidget tree;
        // The "sub" nodes give the pages a child, so that "b page" has something to expand.
        addNodePath(&tree, {"KCA", "Files", "b page", "sub"}, QVariant(), true, false);
        addNodePath(&tree, {"KCA", "Files", "d page", "sub"}, QVariant(), true, false);
        QTreeWidgetItem *b = node(tree, {"KCA", "Files", "b page"});
        QTreeWidgetItem *d = node(tree, {"KCA", "Files", "d page"});
        node(tree, {"KCA"})->setExpanded(true);
        node(tree, {"KCA", "Files"})->setExpanded(true);
        b->setExpanded(true);
        tree.setCurrentItem(d);
        // "a page" must go before b and "c page" between b and d, so both nodes watched here
        // change their place: b from 0 to 1, d from 1 to 3.
        addNodePath(&tree, {"KCA", "Files", "a page"}, QVariant(), true, false);
        addNodePath(&tree, {"KCA", "Files", "c page"}, QVariant(), true, false);
        QCOMPARE(childCaptions(node(tree, {"KCA", "Files"})), (QStringList{"a page", "b page", "c page", "d page"}));
        QVERIFY(b->isExpanded());
        // Compares pointers: the current item must be the same node, not merely one at the old
        // position.
        QCOMPARE(tree.currentItem(), d);
    }

    void hasChildNodesCountsRealChildren()
    {
        QTreeWidget tree;
        // The heading has the mark and no children, and KCA has a child and no mark, so the two
        // questions must get opposite answers for each.
        QTreeWidgetItem *heading = addNodePath(&tree, {"KCA", "Marked Files"}, QVariant(), false, true);
        QVERIFY(hasChildrenMark(heading));
        QVERIFY(!hasChildNodes(heading));
        QTreeWidgetItem *kca = node(tree, {"KCA"});
        QVERIFY(!hasChildrenMark(kca));
        QVERIFY(hasChildNodes(kca));
        setHasChildrenMark(heading, false);
        // Clearing the mark goes back to Qt's default policy, under which a button appears once
        // there are real children.
        QCOMPARE(heading->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }

    void splitFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("rest");

        QTest::newRow("marked entry") << "abc.zip,3,12" << "abc.zip" << "3,12";
        // Takes up the rest left by the row above: repeated calls peel "abc.zip,3,12" into its
        // parts.
        QTest::newRow("second split") << "3,12" << "3" << "12";
        // Without a separator the head is empty and the text stays whole, so the last part is read
        // from the text, not from the head.
        QTest::newRow("no separator") << "abc.zip" << "" << "abc.zip";
        QTest::newRow("leading separator") << ",x" << "" << "x";
        QTest::newRow("trailing separator") << "x," << "x" << "";
        QTest::newRow("empty") << "" << "" << "";
    }

    void splitFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, head);
        QFETCH(QString, rest);
        // Starts with a text of its own to show that the head is overwritten even when there is
        // nothing to split off.
        QString out = QStringLiteral("previous head");
        kca::splitFirst(text, u',', out);
        QCOMPARE(out, head);
        QCOMPARE(text, rest);
    }

    void exactLookups_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QStringList>("afterRemove");

        QTest::newRow("other case") << QStringList{"Abc.zip,3,12"} << "abc.zip,3,12" << false
                                    << QStringList{"Abc.zip,3,12"};
        QTest::newRow("exact") << QStringList{"a", "abc.zip,3,12", "z"} << "abc.zip,3,12" << true
                               << QStringList{"a", "z"};
        // Only the first "x" goes, and the later one stays behind "y".
        QTest::newRow("first of duplicates removed") << QStringList{"x", "y", "x"} << "x" << true
                                                     << QStringList{"y", "x"};
        QTest::newRow("prefix is not equal") << QStringList{"abc.zip,3,1"} << "abc.zip,3,12" << false
                                             << QStringList{"abc.zip,3,1"};
        QTest::newRow("empty list") << QStringList{} << "x" << false << QStringList{};
    }

    void exactLookups()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(bool, contains);
        QFETCH(QStringList, afterRemove);
        // Must be asked before removeExact(), which changes the list. Where the text is not found,
        // the list must come out unchanged.
        QCOMPARE(containsExact(list, text), contains);
        removeExact(list, text);
        QCOMPARE(list, afterRemove);
    }
};

// Makes the application object that tree widgets need before the test functions run.
QTEST_MAIN(TestTreeUtils)
#include "tst_treeutils.moc"
