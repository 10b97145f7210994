// The side dialogs opened from the main window, driven through their own controls: the date filter and the
// record finder, and what the catalogue tree and the file panel show once they close.
#include "support/AppHarness.h"

#include "app/CatalogueTree.h"
#include "app/Forms.h"
#include "app/TreeUtils.h"
#include "app/unMain.h"
#include "catalogue/ShortDate.h"
#include "finder/dbdial3.h"
#include "widgets/DBEdit.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "windows/unFilter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using kca::test::AppHarness;
using kca::test::FileRow;
using kca::test::HtmlRow;
using kca::test::ModalAnswer;
using kca::test::ModalAnswerer;
using kca::test::SiteRow;

namespace {

const QStringList SubPath{"KCA", "Files", "Page", "Sub"};

void baseCatalogue(kca::test::FixtureCatalogue &fx)
{
    fx = kca::test::FixtureCatalogue::minimal();
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"}};
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    fx.dirs = {{1, "pub"}};
}

// Answers message boxes only, so a dialog the test drives stays open underneath them.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_handled.contains(box))
                return;
            m_handled.append(box);
            texts.append(box->text());
            kca::test::pressButton(box, QStringLiteral("OK"));
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_handled;
};

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void dateFilter_data();
    void dateFilter();
    void filterUntilListBuilt();
    void find_data();
    void find();
};

void TestDialogs::dateFilter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");       // keys typed into the cleared date edit
    QTest::addColumn<QString>("shown");       // the edit's text afterwards
    QTest::addColumn<QStringList>("listed");  // the category's files once filtered

    const QStringList fromMarch{"MARCH5.ZIP", "TODAY.ZIP", "YESTERDAY.ZIP"};
    const QStringList fromToday{"TODAY.ZIP"};
    QTest::newRow("day first, full date") << "dd/MM/yyyy" << "05032001" << "05.03.2001" << fromMarch;
    QTest::newRow("day first, year blank") << "dd/MM/yyyy" << "0503" << "05.03.    " << fromToday;
    QTest::newRow("day first, two-digit year") << "dd/MM/yyyy" << "050301" << "05.03.01  " << fromMarch;
    QTest::newRow("day first, month 13") << "dd/MM/yyyy" << "05132001" << "05.13.2001" << fromToday;
    QTest::newRow("month first, full date") << "M/d/yy" << "03052001" << "03.05.2001" << fromMarch;
    QTest::newRow("month first, year blank") << "M/d/yy" << "0305" << "03.05.    " << fromToday;
    QTest::newRow("month first, month 13") << "M/d/yy" << "13052001" << "13.05.2001" << fromToday;
}

void TestDialogs::dateFilter()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, listed);

    // Before start-up: the date edit builds its mask when the dialog is made.
    kca::shortdate::setSystemPatternOverride(pattern);
    const QDate today = QDate::currentDate();
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "MARCH4.ZIP", .uploadDate = QDate(2001, 3, 4)},
                  FileRow{.fileName = "MARCH5.ZIP", .uploadDate = QDate(2001, 3, 5)},
                  FileRow{.fileName = "YESTERDAY.ZIP", .uploadDate = today.addDays(-1)},
                  FileRow{.fileName = "TODAY.ZIP", .uploadDate = today}};
    const QStringList all{"MARCH4.ZIP", "MARCH5.ZIP", "TODAY.ZIP", "YESTERDAY.ZIP"};
    h.start();
    QTreeWidgetItem *files = h.open({"KCA", "Files"});
    QCOMPARE(AppHarness::captions(h.open(SubPath)), all);
    h.select(h.open(SubPath)->child(0));

    QString shownAtOpen;
    bool tickedAtOpen = true;
    QString shownTyped;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *) {
            shownAtOpen = fFilter->DateEdit1->text();
            tickedAtOpen = fFilter->BitCheckBox1->isChecked();
            fFilter->BitCheckBox1->click();
            QLineEdit *edit = fFilter->DateEdit1->lineEdit();
            edit->setFocus();
            edit->clear();
            edit->home(false);
            QTest::keyClicks(edit, typed);
            shownTyped = edit->displayText();
        },
        QStringLiteral("&Cancel"))});
    fMain->mFilter->trigger();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("TfFilter"));
    QVERIFY(answer.seen().first().answered);
    QCOMPARE(shownAtOpen, kca::DateEdit::dateText(today));
    QVERIFY(!tickedAtOpen);
    QCOMPARE(shownTyped, shown);

    // "&Cancel" resets the branch just as "&Ok" does.
    QVERIFY(!files->isExpanded());
    QCOMPARE(files->childCount(), 0);
    QVERIFY(kca::hasChildrenMark(files));
    QCOMPARE(fMain->TreeView1->currentItem(), h.root());

    QTreeWidgetItem *sub = h.open(SubPath);
    QVERIFY(sub);
    QCOMPARE(AppHarness::captions(sub), listed);
    QCOMPARE(fMain->LabelFilter->text(), QStringLiteral("Files From ") + shown);
    h.select(sub->child(0));
    QCOMPARE(fMain->oFilename->text(), listed.first());

    // An author's list turns the query's filter off: the dialog then opens unticked, and "&Ok" so leaves the
    // next category list whole.
    QVERIFY(h.open({"KCA", "Authors", "Author One"})->childCount() > 0);
    bool tickedAgain = true;
    ModalAnswerer again({ModalAnswer([&](QWidget *) { tickedAgain = fFilter->BitCheckBox1->isChecked(); },
                                     QStringLiteral("&Ok"))});
    fMain->mFilter->trigger();
    QCOMPARE(again.seen().size(), 1);
    QVERIFY(again.seen().first().answered);
    QVERIFY(!tickedAgain);
    QVERIFY(!files->isExpanded());
    QCOMPARE(fMain->TreeView1->currentItem(), h.root());
    QCOMPARE(AppHarness::captions(h.open(SubPath)), all);
    QCOMPARE(fMain->LabelFilter->text(), QStringLiteral("All Files"));
}

void TestDialogs::filterUntilListBuilt()
{
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "OLD.ZIP", .uploadDate = QDate(1997, 5, 1)},
                  FileRow{.fileName = "NEW.ZIP", .uploadDate = QDate(2001, 5, 1)}};
    h.start();

    ModalAnswerer first({ModalAnswer(
        [](QWidget *) {
            fFilter->BitCheckBox1->click();
            fFilter->DateEdit1->setDate(QDate(2000, 1, 1));
        },
        QStringLiteral("&Ok"))});
    fMain->mFilter->trigger();
    QCOMPARE(first.seen().size(), 1);
    QVERIFY(first.seen().first().answered);

    // No filtered list has been built since, so the box shows unticked and "&Ok" now keeps it off.
    bool ticked = true;
    ModalAnswerer second({ModalAnswer([&](QWidget *) { ticked = fFilter->BitCheckBox1->isChecked(); },
                                      QStringLiteral("&Ok"))});
    fMain->mFilter->trigger();
    QCOMPARE(second.seen().size(), 1);
    QVERIFY(!ticked);
    QCOMPARE(AppHarness::captions(h.open(SubPath)), (QStringList{"NEW.ZIP", "OLD.ZIP"}));
    QCOMPARE(fMain->LabelFilter->text(), QStringLiteral("All Files"));
}

void TestDialogs::find_data()
{
    QTest::addColumn<QString>("start");       // file selected before Find
    QTest::addColumn<QString>("text");        // typed into "Find what"
    QTest::addColumn<QString>("where");       // "" = "(All columns)"
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("ends");        // file selected afterwards
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::newRow("later file") << "A.ZIP" << "chart" << "" << false << "C.ZIP" << none;
    QTest::newRow("next file") << "A.ZIP" << "grid" << "" << false << "B.ZIP" << none;
    QTest::newRow("one field") << "A.ZIP" << "b.zip" << "FileName" << false << "B.ZIP" << none;
    QTest::newRow("case differs") << "A.ZIP" << "GRID" << "" << true << "C.ZIP"
                                  << QStringList{"\"GRID\" not found!"};
    QTest::newRow("other field") << "A.ZIP" << "b.zip" << "Description" << false << "C.ZIP"
                                 << QStringList{"\"b.zip\" not found!"};
    // A search downwards never goes back above where it began.
    QTest::newRow("earlier file") << "B.ZIP" << "a.zip" << "" << false << "C.ZIP"
                                  << QStringList{"\"a.zip\" not found!"};
    QTest::newRow("empty text") << "A.ZIP" << "" << "" << false << "C.ZIP" << QStringList{"\"\" not found!"};
}

void TestDialogs::find()
{
    QFETCH(QString, start);
    QFETCH(QString, text);
    QFETCH(QString, where);
    QFETCH(bool, matchCase);
    QFETCH(QString, ends);
    QFETCH(QStringList, messages);

    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "A.ZIP", .description = "Plain tools."},
                  FileRow{.fileName = "B.ZIP", .description = "A grid control."},
                  FileRow{.fileName = "C.ZIP", .description = "A chart control."}};
    h.start();
    QTreeWidgetItem *sub = h.open(SubPath);
    QTreeWidgetItem *startNode = AppHarness::child(sub, start);
    QVERIFY(startNode);
    h.select(startNode);
    QVERIFY(fMain->ctrFind->isVisible());
    QVERIFY(fMain->ctrFind->isEnabled());

    QStringList boxes;
    bool whereFound = true;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *window) {
            auto *dialog = qobject_cast<TDBFinddialog3 *>(window);
            if (!dialog)
                return;
            QTest::keyClicks(dialog->Findwhat, text);
            if (!where.isEmpty()) {
                const int index = dialog->CBwhere->findText(where);
                whereFound = index >= 0;
                dialog->CBwhere->setCurrentIndex(index);
            }
            dialog->CBmatchcase->setChecked(matchCase);
            BoxAnswerer boxAnswerer;
            dialog->ctrNext->click();
            boxes = boxAnswerer.texts;
        },
        QStringLiteral("&Cancel"))});
    fMain->ctrFind->click();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("TDBFinddialog3"));
    QVERIFY(answer.seen().first().answered);
    QVERIFY(whereFound);
    QCOMPARE(boxes, messages);

    QTreeWidgetItem *endNode = AppHarness::child(sub, ends);
    QCOMPARE(fMain->TreeView1->currentItem(), endNode);
    QCOMPARE(fMain->CurrentNode, endNode);
    QCOMPARE(fMain->oFilename->text(), ends);
}

int runDialogTests(int argc, char *argv[])
{
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
