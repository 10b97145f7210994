// The date filter dialog: its controls, the tick rule, the tree reset and the reading of typed dates.

#include "app/TreeUtils.h"
#include "catalogue/Database.h"
#include "catalogue/Query.h"
#include "catalogue/ShortDate.h"
#include "support/FixtureCatalogue.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "windows/unFilter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace {

// KCA / Files / Page / Category, KCA / Authors / Someone, KCA / Marked Files.
struct CatalogueTreeFixture {
    QTreeWidget tree;
    QTreeWidgetItem *root;
    QTreeWidgetItem *files;
    QTreeWidgetItem *category;
    QTreeWidgetItem *authors;

    CatalogueTreeFixture()
    {
        root = new QTreeWidgetItem(&tree, {"KCA"});
        files = new QTreeWidgetItem(root, {"Files"});
        auto *page = new QTreeWidgetItem(files, {"Delphi 3.0"});
        category = new QTreeWidgetItem(page, {"Components"});
        authors = new QTreeWidgetItem(root, {"Authors"});
        new QTreeWidgetItem(authors, {"Someone"});
        new QTreeWidgetItem(root, {"Marked Files"});
        tree.expandAll();
        tree.setCurrentItem(category);
    }
};

struct ChangeRecorder {
    QList<QTreeWidgetItem *> nodes;
    QList<bool> repaintSuspended;
};

} // namespace

class FilterTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void creationState();
    void tabOrder();
    void centredAtFirstShowingOnly();
    void tickFollowsLastStatement_data();
    void tickFollowsLastStatement();
    void buttonsResetFilesBranch_data();
    void buttonsResetFilesBranch();
    void closeBoxLeavesTreeAlone();
    void missingRootOrFiles();
    void readsTypedDate_data();
    void readsTypedDate();
    void screenshot();
};

void FilterTest::cleanup()
{
    kca::shortdate::setSystemPatternOverride(QString());
}

void FilterTest::creationState()
{
    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    TfFilter dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Files Filtering"));
    QCOMPARE(dlg.size(), QSize(177, 130));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.Label1->text(), QStringLiteral("Date:"));
    QCOMPARE(dlg.filterDate(), QDate::currentDate());
    QCOMPARE(dlg.filterDateText(), QDate::currentDate().toString("dd.MM.yyyy"));
    QVERIFY(!dlg.filtered());
    QCOMPARE(dlg.BitCheckBox1->text(), QStringLiteral("Filtered"));
    QVERIFY(!dlg.BitCheckBox1->isTristate());
    QVERIFY(dlg.BitCheckBox1->captionLeft());
    QCOMPARE(dlg.BitBtn2->text(), QStringLiteral("&Ok"));
    QCOMPARE(dlg.BitBtn1->text(), QStringLiteral("&Cancel"));
    for (QPushButton *b : {dlg.BitBtn1, dlg.BitBtn2}) {
        QVERIFY(!b->autoDefault());
        QVERIFY(!b->isDefault());
    }
    QVERIFY(dlg.BitBtn2->x() < dlg.BitBtn1->x());

    // The state stays in the controls between showings.
    dlg.show();
    dlg.BitCheckBox1->setChecked(true);
    dlg.DateEdit1->setDate(QDate(2001, 3, 5));
    dlg.close();
    QVERIFY(dlg.filtered());
    QCOMPARE(dlg.filterDate(), QDate(2001, 3, 5));
    QCOMPARE(dlg.filterDateText(), QStringLiteral("05.03.2001"));
}

void FilterTest::tabOrder()
{
    TfFilter dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.DateEdit1->setFocus();
    QCOMPARE(QApplication::focusWidget(), dlg.DateEdit1->lineEdit());
    QList<QWidget *> order;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    QCOMPARE(order, (QList<QWidget *>{dlg.BitCheckBox1, dlg.BitBtn1, dlg.BitBtn2}));

    // Enter on the date does not press a button: neither is the default.
    dlg.DateEdit1->setFocus();
    QTest::keyClick(dlg.DateEdit1->lineEdit(), Qt::Key_Return);
    QVERIFY(dlg.isVisible());
}

void FilterTest::centredAtFirstShowingOnly()
{
    TfFilter dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QPoint screenCentre = dlg.screen()->availableGeometry().center();
    QVERIFY2((dlg.frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre %1,%2").arg(dlg.frameGeometry().center().x())
                            .arg(dlg.frameGeometry().center().y())));
    dlg.move(5, 7);
    QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    dlg.show();
    QCOMPARE(dlg.pos(), QPoint(5, 7));
}

void FilterTest::tickFollowsLastStatement_data()
{
    QTest::addColumn<QList<bool>>("runs");   // one statement per entry, with or without the date filter
    QTest::addColumn<bool>("ticked");

    QTest::newRow("nothing run yet") << QList<bool>{} << false;
    QTest::newRow("filtered category list") << QList<bool>{true} << true;
    QTest::newRow("unfiltered list") << QList<bool>{false} << false;
    QTest::newRow("author list after a filtered one") << QList<bool>{true, false} << false;
    QTest::newRow("filtered after unfiltered") << QList<bool>{false, true} << true;
}

void FilterTest::tickFollowsLastStatement()
{
    QFETCH(QList<bool>, runs);
    QFETCH(bool, ticked);

    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    kca::test::FixtureCatalogue fx = kca::test::FixtureCatalogue::minimal();
    fx.files = {{.fileName = "OLD.ZIP", .uploadDate = QDate(1996, 1, 1)},
                {.fileName = "NEW.ZIP", .uploadDate = QDate(1999, 1, 1)}};
    kca::Database db(fx.write());
    kca::Query query1(db);

    TfFilter dlg;
    CatalogueTreeFixture tree;
    dlg.attach(&tree.tree, nullptr, &query1);
    // The user's own tick does not survive a showing: the query decides.
    dlg.BitCheckBox1->setChecked(!ticked);

    for (bool filtered : runs) {
        query1.close();
        query1.setFiltered(false);
        query1.setFilterText(QString());
        query1.setSql(R"(SELECT FILES."FileName", FILES."UploadDate" FROM "FILES.DB" FILES)");
        if (filtered) {
            query1.setFilterText("UploadDate>=" + kca::shortdate::format(QDate(1998, 1, 1)));
            query1.setFiltered(true);
        }
        query1.open();
        QCOMPARE(query1.recordCount() > 0, true);
    }
    dlg.show();
    QCOMPARE(dlg.BitCheckBox1->isChecked(), ticked);
    QCOMPARE(dlg.filtered(), ticked);
}

void FilterTest::buttonsResetFilesBranch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "BitBtn2" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "BitBtn1" << int(QDialog::Rejected);
}

void FilterTest::buttonsResetFilesBranch()
{
    QFETCH(QString, button);
    QFETCH(int, result);

    CatalogueTreeFixture fx;
    ChangeRecorder changes;
    TfFilter dlg;
    dlg.attach(&fx.tree, [&](QTreeWidgetItem *node) {
        changes.nodes << node;
        changes.repaintSuspended << !fx.tree.updatesEnabled();
    }, nullptr);
    dlg.show();
    dlg.BitCheckBox1->setChecked(true);
    dlg.DateEdit1->setDate(QDate(1999, 12, 31));

    QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);

    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), result);
    QCOMPARE(changes.nodes, QList<QTreeWidgetItem *>{fx.root});
    QCOMPARE(changes.repaintSuspended, QList<bool>{true});
    QVERIFY(fx.tree.updatesEnabled());
    QCOMPARE(fx.files->childCount(), 0);
    QVERIFY(kca::hasChildrenMark(fx.files));
    QVERIFY(!fx.files->isExpanded());
    QCOMPARE(fx.tree.currentItem(), fx.root);
    QCOMPARE(fx.authors->childCount(), 1);        // author lists are never filtered: left alone
    QCOMPARE(fx.root->childCount(), 3);
    // Either button keeps the user's choice for the next category list.
    QVERIFY(dlg.filtered());
    QCOMPARE(dlg.filterDate(), QDate(1999, 12, 31));
}

void FilterTest::closeBoxLeavesTreeAlone()
{
    CatalogueTreeFixture fx;
    int calls = 0;
    TfFilter dlg;
    dlg.attach(&fx.tree, [&](QTreeWidgetItem *) { ++calls; }, nullptr);
    dlg.show();
    dlg.BitCheckBox1->setChecked(true);
    dlg.close();

    QVERIFY(!dlg.isVisible());
    QCOMPARE(calls, 0);
    QCOMPARE(fx.files->childCount(), 1);
    QCOMPARE(fx.tree.currentItem(), fx.category);
    QVERIFY(dlg.filtered());
}

void FilterTest::missingRootOrFiles()
{
    // No tree attached, an empty tree: the buttons still close the dialog.
    {
        TfFilter dlg;
        dlg.show();
        QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }
    {
        QTreeWidget empty;
        int calls = 0;
        TfFilter dlg;
        dlg.attach(&empty, [&](QTreeWidgetItem *) { ++calls; }, nullptr);
        dlg.show();
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(calls, 0);
        QVERIFY(empty.updatesEnabled());
    }
    // A root without "Files": the root is still selected afresh, nothing else changes.
    {
        QTreeWidget tree;
        auto *root = new QTreeWidgetItem(&tree, {"KCA"});
        auto *authors = new QTreeWidgetItem(root, {"Authors"});
        auto *filesLowerCase = new QTreeWidgetItem(root, {"files"});
        new QTreeWidgetItem(filesLowerCase, {"Page"});
        tree.setCurrentItem(authors);
        QList<QTreeWidgetItem *> nodes;
        TfFilter dlg;
        dlg.attach(&tree, [&](QTreeWidgetItem *node) { nodes << node; }, nullptr);
        dlg.show();
        QTest::mouseClick(dlg.BitBtn2, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(nodes, QList<QTreeWidgetItem *>{root});
        QCOMPARE(tree.currentItem(), root);
        QCOMPARE(filesLowerCase->childCount(), 1);
        QVERIFY(tree.updatesEnabled());
    }
}

void FilterTest::readsTypedDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");

    const QDate today = QDate::currentDate();
    const int century = today.year() / 100 * 100;
    QTest::newRow("day first, full") << "dd/MM/yyyy" << "05.03.2001" << QDate(2001, 3, 5);
    QTest::newRow("day first, no year") << "dd/MM/yyyy" << "05.03" << today;
    QTest::newRow("day first, year 01") << "dd/MM/yyyy" << "05.03.01" << QDate(century + 1, 3, 5);
    QTest::newRow("day first, month 13") << "dd/MM/yyyy" << "05.13.2001" << today;
    QTest::newRow("day first, 31 February") << "dd/MM/yyyy" << "31.02.2001" << today;
    QTest::newRow("day first, empty") << "dd/MM/yyyy" << "" << today;
    QTest::newRow("month first, short year") << "M/d/yy" << "03.05.01" << QDate(century + 1, 3, 5);
    QTest::newRow("month first, no year") << "M/d/yy" << "03.05" << today;
    QTest::newRow("month first, month 13") << "M/d/yy" << "13.05.01" << today;
}

void FilterTest::readsTypedDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);

    kca::shortdate::setSystemPatternOverride(pattern);
    TfFilter dlg;
    dlg.show();
    QLineEdit *edit = dlg.DateEdit1->lineEdit();
    edit->selectAll();
    edit->del();
    edit->home(false);
    QTest::keyClicks(edit, QString(typed).remove('.'));
    QCOMPARE(dlg.filterDate(), expected);
    QCOMPARE(dlg.filterDateText(), edit->displayText());
}

void FilterTest::screenshot()
{
    kca::shortdate::setSystemPatternOverride("dd/MM/yyyy");
    TfFilter dlg;
    dlg.DateEdit1->setDate(QDate(2001, 3, 5));
    dlg.BitCheckBox1->setChecked(true);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Every control lies whole inside the fixed client area.
    for (QWidget *w : {static_cast<QWidget *>(dlg.Label1), static_cast<QWidget *>(dlg.DateEdit1),
                       static_cast<QWidget *>(dlg.BitCheckBox1), static_cast<QWidget *>(dlg.BitBtn1),
                       static_cast<QWidget *>(dlg.BitBtn2)})
        QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));
    QVERIFY(dlg.grab().save(KCA_BUILD_DIR "/files-filtering.png"));
}

int runFilterTests(int argc, char **argv)
{
    FilterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filter.moc"
