// The side dialogs opened from the main window, driven through their own controls: the date filter and the
// record finder, and what the catalogue tree and the file panel show once they close.
#include "support/AppHarness.h"
#include "support/TreeMarks.h"

#include "app/CatalogueTree.h"
#include "app/TreeUtils.h"
#include "app/MainWindow.h"
#include "catalogue/ShortDate.h"
#include "finder/RecordFindDialog.h"
#include "widgets/FieldEdit.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "windows/DateFilterDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <optional>

using kca::test::AppHarness;
using kca::test::FileRow;
using kca::test::HtmlRow;
using kca::test::ModalAnswer;
using kca::test::ModalAnswerer;
using kca::test::SiteRow;
using namespace kca::test;

namespace {

// Drives the modal date filter and the record finder of a running application over small fixture
// catalogues. A test fills the fixture, starts the harness, arms a ModalAnswerer and only then
// triggers the action, because the dialog has opened and closed again by the time the trigger
// returns. What the answerer's handler read from inside the dialog is checked afterwards, together
// with the tree, the file panel and the filter label. The date pattern and "today" are overrides
// shared by the whole process, so the test class sets and restores them around its tests.
const QStringList SubPath{"KCA", "Files", "Page", "Sub"};

// Replaces the whole fixture, so whatever a caller set earlier is lost: files and further rows are
// added after this call. The one page row, "Page" with "Sub", is what SubPath leads to.
void baseCatalogue(kca::test::FixtureCatalogue &fx)
{
    fx = kca::test::FixtureCatalogue::minimal();
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"}};
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    fx.dirs = {{1, "pub"}};
}

// Two categories of one page, with a file uploaded in 1996 and one in 1999 in each.
void twoCategories(kca::test::FixtureCatalogue &fx)
{
    baseCatalogue(fx);
    // Takes the place of the single "Sub" row, so SubPath does not exist in this catalogue. A
    // filter from 1 January 1998 falls between the two upload dates: a filtered category holds one
    // file, a whole one holds two.
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "One", .category = 1, .d30 = false},
               HtmlRow{.pageTitle = "Page", .pageSubTitle = "Two", .category = 1, .d30 = false}};
    fx.files = {FileRow{.fileName = "OLD.ZIP", .uploadDate = QDate(1996, 1, 1)},
                FileRow{.fileName = "NEW.ZIP", .uploadDate = QDate(1999, 1, 1)}};
}

// Opens the date filter dialog and closes it by its close box: whether "Filtered" showed ticked; none when the
// dialog did not show.
std::optional<bool> filterTickAtOpen()
{
    // Stays empty unless the handler runs, which keeps "no dialog" apart from "dialog shown
    // unticked".
    std::optional<bool> ticked;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *) { ticked = sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->isChecked(); },
        QString())});
    // The answerer above must already be alive here: it reads the box and closes the dialog while
    // this call is still running.
    action("mFilter")->trigger();
    return answer.seen().size() == 1 ? ticked : std::nullopt;
}

} // namespace

// QtTest runs the private slots in the order declared, and a test with a matching _data function
// runs once for each of its rows. Every test builds its own AppHarness, so only the overrides
// below carry over from one test to the next.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // One "today" for the whole run, even across midnight.
    void initTestCase() { kca::shortdate::setTodayOverride(QDate(2026, 7, 15)); }
    void cleanupTestCase() { kca::shortdate::setTodayOverride(QDate()); }
    // Runs after each test and each data row, also after a failed one. Some tests set a
    // month-first pattern and a failing QCOMPARE returns at once, so restoring it at the end of
    // the test body would not be enough.
    void cleanup() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void dateFilter_data();
    void dateFilter();
    void filterUntilListBuilt();
    void filterTickFollowsLastList_data();
    void filterTickFollowsLastList();
    void filterTickAfterFailedList();
    void filterButtonsResetFilesBranch_data();
    void filterButtonsResetFilesBranch();
    void filterCloseBoxLeavesTreeAlone();
    void filterRefusesWhatIsNoDate_data();
    void filterRefusesWhatIsNoDate();
    void filterWithoutTree();
    void find_data();
    void find();
    void findSelectsTheRecordFound();
};

// Each row's values must follow the order and types of the columns added here. The rows name the
// same day, 5 March 2001, in different ways, and so expect the same files.
void TestDialogs::dateFilter_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");       // keys typed into the cleared date edit
    QTest::addColumn<QString>("shown");       // the edit's text afterwards
    QTest::addColumn<QString>("used");        // its text once the dialog is closed: the date it reads as
    QTest::addColumn<QStringList>("listed");  // the category's files once filtered

    // The filter includes its own day: the file of 5 March is listed, the one of 4 March is not.
    // The names stand in the alphabetical order in which the tree shows them.
    const QStringList fromMarch{"MARCH5.ZIP", "TODAY.ZIP", "YESTERDAY.ZIP"};
    QTest::newRow("day first, full date") << "dd/MM/yyyy" << "05032001" << "05.03.2001" << "05.03.2001"
                                          << fromMarch;
    // Six digits fill day, month and half of the year, so two blanks remain at the end of the
    // shown text. Once the dialog is closed the year 01 reads as 2001.
    QTest::newRow("day first, two-digit year") << "dd/MM/yyyy" << "050301" << "05.03.01  " << "05.03.2001"
                                               << fromMarch;
    // With the month first, 03052001 is again 5 March. The dots stay as separators although the
    // system pattern has slashes.
    QTest::newRow("month first, full date") << "M/d/yy" << "03052001" << "03.05.2001" << "03.05.2001" << fromMarch;
}

// Goes through the dialog twice: first it ticks the filter and types a date, then rebuilds the
// category and checks the narrowed list. The second pass accepts the unticked box and expects the
// whole list back.
void TestDialogs::dateFilter()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, used);
    QFETCH(QStringList, listed);

    // Before start-up: the date edit builds its mask when the dialog is made.
    kca::shortdate::setSystemPatternOverride(pattern);
    // The day fixed in initTestCase, 15 July 2026, so YESTERDAY.ZIP is dated 14 July whenever the
    // test runs.
    const QDate today = kca::shortdate::today();
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "MARCH4.ZIP", .uploadDate = QDate(2001, 3, 4)},
                  FileRow{.fileName = "MARCH5.ZIP", .uploadDate = QDate(2001, 3, 5)},
                  FileRow{.fileName = "YESTERDAY.ZIP", .uploadDate = today.addDays(-1)},
                  FileRow{.fileName = "TODAY.ZIP", .uploadDate = today}};
    const QStringList all{"MARCH4.ZIP", "MARCH5.ZIP", "TODAY.ZIP", "YESTERDAY.ZIP"};
    h.start();
    // This node outlives the reset: "&Ok" removes its children but not the node itself, so the
    // pointer can still be checked after the dialog. Pointers to nodes below it cannot be kept
    // that long.
    QTreeWidgetItem *files = h.open({"KCA", "Files"});
    QCOMPARE(AppHarness::captions(h.open(SubPath)), all);
    // A file is made current first; otherwise finding the root selected after "&Ok" would prove
    // nothing.
    h.select(h.open(SubPath)->child(0));

    QString shownAtOpen;
    // Starts as the wrong answer, so the check below also fails if the handler never ran.
    bool tickedAtOpen = true;
    QString shownTyped;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *) {
            shownAtOpen = sideControl<kca::DateEdit>("fFilter", "DateEdit1")->text();
            tickedAtOpen = sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->isChecked();
            // A click toggles, and since the box opens unticked this one ticks it. The state is
            // therefore read on the line before.
            sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->click();
            QLineEdit *edit = sideControl<kca::DateEdit>("fFilter", "DateEdit1")->lineEdit();
            // With an input mask, clearing leaves the separators and blanks in place. The cursor
            // goes back to the first position so that bare digits fill the mask from the left:
            // 05032001 becomes 05.03.2001.
            edit->setFocus();
            edit->clear();
            edit->home(false);
            QTest::keyClicks(edit, typed);
            // displayText keeps the mask's blanks, which text() of a QLineEdit drops; the two
            // trailing spaces of the short-year row can only be compared this way.
            shownTyped = edit->displayText();
        },
        QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("kca::DateFilterDialog"));
    QVERIFY(answer.seen().first().answered);
    QCOMPARE(shownAtOpen, kca::DateEdit::dateText(today));
    QVERIFY(!tickedAtOpen);
    QCOMPARE(shownTyped, shown);

    // "&Ok" resets the branch.
    QVERIFY(!files->isExpanded());
    QCOMPARE(files->childCount(), 0);
    // The emptied branch must still be marked as having children, so that it can be opened and
    // built again with the new filter.
    QVERIFY(kca::test::hasChildrenMark(files));
    QCOMPARE(tree()->currentItem(), h.root());

    // The branch is built afresh here, and this is where the chosen filter takes effect. The old
    // category node went with the reset, so the new one has to be fetched.
    QTreeWidgetItem *sub = h.open(SubPath);
    QVERIFY(sub);
    QCOMPARE(AppHarness::captions(sub), listed);
    QCOMPARE(sideControl<kca::DateEdit>("fFilter", "DateEdit1")->text(), used);
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("Files From ") + used);
    h.select(sub->child(0));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), listed.first());

    // An author's list turns the query's filter off: the dialog then opens unticked, and "&Ok" so leaves the
    // next category list whole.
    QVERIFY(h.open({"KCA", "Authors", "Author One"})->childCount() > 0);
    bool tickedAgain = true;
    ModalAnswerer again({ModalAnswer([&](QWidget *) { tickedAgain = sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->isChecked(); },
                                     QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QCOMPARE(again.seen().size(), 1);
    QVERIFY(again.seen().first().answered);
    QVERIFY(!tickedAgain);
    QVERIFY(!files->isExpanded());
    QCOMPARE(tree()->currentItem(), h.root());
    QCOMPARE(AppHarness::captions(h.open(SubPath)), all);
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("All Files"));
}

// A filter choice lasts only until the next "&Ok" if no list is built in between. The second "&Ok"
// accepts an unticked box, so OLD.ZIP of 1997 is listed although the first one had chosen files
// from 1 January 2000.
void TestDialogs::filterUntilListBuilt()
{
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "OLD.ZIP", .uploadDate = QDate(1997, 5, 1)},
                  FileRow{.fileName = "NEW.ZIP", .uploadDate = QDate(2001, 5, 1)}};
    h.start();

    ModalAnswerer first({ModalAnswer(
        [](QWidget *) {
            sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->click();
            sideControl<kca::DateEdit>("fFilter", "DateEdit1")->setDate(QDate(2000, 1, 1));
        },
        QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QCOMPARE(first.seen().size(), 1);
    QVERIFY(first.seen().first().answered);

    // No filtered list has been built since, so the box shows unticked and "&Ok" now keeps it off.
    bool ticked = true;
    ModalAnswerer second({ModalAnswer([&](QWidget *) { ticked = sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->isChecked(); },
                                      QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QCOMPARE(second.seen().size(), 1);
    QVERIFY(!ticked);
    QCOMPARE(AppHarness::captions(h.open(SubPath)), (QStringList{"NEW.ZIP", "OLD.ZIP"}));
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("All Files"));
}

// "ticked" is what the box must show at the next opening, decided by the last entry of "lists"
// alone. An empty list stands for a dialog opened before any list was built.
void TestDialogs::filterTickFollowsLastList_data()
{
    // In turn: "filtered" or "whole" (category lists), "authors" (the heading's names) or "author" (one's files).
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("nothing run yet") << QStringList{} << false;
    QTest::newRow("filtered category list") << QStringList{"filtered"} << true;
    QTest::newRow("whole category list") << QStringList{"whole"} << false;
    QTest::newRow("author list after a filtered one") << QStringList{"filtered", "author"} << false;
    QTest::newRow("authors after a filtered list") << QStringList{"filtered", "authors"} << false;
    QTest::newRow("filtered after whole") << QStringList{"whole", "filtered"} << true;
}

void TestDialogs::filterTickFollowsLastList()
{
    QFETCH(QStringList, lists);
    QFETCH(bool, ticked);

    AppHarness h;
    twoCategories(h.fx);
    h.start();
    // Each category step takes a fresh category, so that it really builds a list. There are two,
    // so a row may hold at most two "filtered" or "whole" steps.
    QStringList categories{"One", "Two"};
    for (const QString &list : lists) {
        // The choice is renewed before every step, and is off for all but "filtered". It must come
        // before the branch is opened, since the list is built with the filter in force at that
        // moment.
        h.chooseDateFilter(list == QLatin1String("filtered"), QDate(1998, 1, 1));
        if (list == QLatin1String("authors")) {
            QCOMPARE(h.open({"KCA", "Authors"})->childCount(), 1);
        } else if (list == QLatin1String("author")) {
            QCOMPARE(h.open({"KCA", "Authors", "Author One"})->childCount(), 2);
        } else {
            QTreeWidgetItem *category = h.open({"KCA", "Files", "Page", categories.takeFirst()});
            QCOMPARE(category->childCount(), list == QLatin1String("filtered") ? 1 : 2);
        }
    }
    // The user's own tick does not survive to the next showing: the list last built decides.
    sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(!ticked);
    // The comparison is between optionals: an empty one equals neither true nor false, so a dialog
    // that did not show fails here in both kinds of row.
    QCOMPARE(filterTickAtOpen(), std::optional<bool>(ticked));
}

// A list that failed to open was narrowed by nothing: the box then opens unticked.
void TestDialogs::filterTickAfterFailedList()
{
    AppHarness h;
    twoCategories(h.fx);
    h.start();
    h.chooseDateFilter(true, QDate(1998, 1, 1));
    // This filtered list succeeds and would by itself leave the box ticked, so the unticked box at
    // the end can only come from the failed list after it.
    QCOMPARE(h.open({"KCA", "Files", "Page", "One"})->childCount(), 1);
    // The node is fetched unopened while the table is still intact. Only the expansion further
    // down then has to read the damaged file, and that raises the one error box expected.
    QTreeWidgetItem *two = h.open({"KCA", "Files", "Page", "Two"}, false);
    kca::test::FixtureCatalogue::damage(h.fx.path("FILES.DB"), kca::test::FixtureCatalogue::Damage::GarbageHeader);
    const auto seen = h.deliver([two] { two->setExpanded(true); }, {"OK"});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().icon, QMessageBox::Critical);
    QCOMPARE(filterTickAtOpen(), std::optional<bool>(false));
}

void TestDialogs::filterButtonsResetFilesBranch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("reset");
    QTest::newRow("Ok") << "&Ok" << int(QDialog::Accepted) << true;
    QTest::newRow("Cancel") << "&Cancel" << int(QDialog::Rejected) << false;
}

// Notes whether the catalogue tree repaints when a widget is hidden.
class HideWatcher : public QObject {
public:
    // The watcher is only an event filter and does not own the widget. Qt drops the filter by
    // itself when the watcher is destroyed.
    explicit HideWatcher(QWidget *watched) { watched->installEventFilter(this); }
    QList<bool> treeRepaints;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event arrives while the widget is being hidden, so this records the tree's state at
        // that very moment; afterwards it would be too late to see. Returning false lets the event
        // go on to the widget.
        if (event->type() == QEvent::Hide)
            treeRepaints.append(tree()->updatesEnabled());
        return false;
    }
};

// Both buttons start from the same state and the same changes in the dialog. "&Ok" must reset the
// Files branch and keep the choice; "&Cancel" must undo the choice and touch nothing in the tree.
void TestDialogs::filterButtonsResetFilesBranch()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(bool, reset);

    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "A.ZIP"}, FileRow{.fileName = "B.ZIP"}};
    h.start();
    QTreeWidgetItem *author = h.open({"KCA", "Authors", "Author One"});
    h.select(h.open(SubPath)->child(1));
    QTreeWidgetItem *files = h.open({"KCA", "Files"}, false);
    // Installed after the file was selected, so that only hides caused by the dialog are counted.
    // Moving from a file to the root hides this panel.
    HideWatcher panel(control("PanelFiles"));

    // The dialog object exists before it is shown and remains after it closes, which is why its
    // result and filter can be read below.
    auto *dialog = sideWindow<kca::DateFilterDialog>("fFilter");
    ModalAnswerer answer({ModalAnswer(
        [](QWidget *) {
            sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(true);
            sideControl<kca::DateEdit>("fFilter", "DateEdit1")->setDate(QDate(1999, 12, 31));
        },
        button)});
    action("mFilter")->trigger();
    // value(0) yields a default entry when no dialog was seen, where first() on an empty list
    // would not be allowed.
    QVERIFY(answer.seen().value(0).answered);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
    if (!reset) {
        // Cancel leaves everything as it was: the tree, the selection and the filter.
        QCOMPARE(files->childCount(), 1);
        QCOMPARE(tree()->currentItem(), h.open(SubPath)->child(1));
        QVERIFY(panel.treeRepaints.isEmpty());
        // The handler had ticked the box and set 31 December 1999; both must be back to what they
        // were at opening, unticked and today.
        QVERIFY(!dialog->isFiltered());
        QCOMPARE(dialog->filterDate(), kca::shortdate::today());
        return;
    }

    // The root was shown while the tree did not repaint; then Files lost its branch and the root is selected.
    QCOMPARE(panel.treeRepaints, QList<bool>{false});
    // Repainting was off during the reset and must be on again, or the tree would stay frozen on
    // screen.
    QVERIFY(tree()->updatesEnabled());
    QCOMPARE(files->childCount(), 0);
    QVERIFY(kca::test::hasChildrenMark(files));
    QVERIFY(!files->isExpanded());
    // Qt's current item and the tree's own current node are separate answers, so both are checked
    // for the root.
    QCOMPARE(tree()->currentItem(), h.root());
    QCOMPARE(tree()->currentNode(), h.root());
    QCOMPARE(control<QLabel>("StatusPanelNodes")->text(), QStringLiteral(" 5 Object(s)"));
    // Author lists are never filtered: left alone.
    QCOMPARE(author->childCount(), 2);
    // The user's choice stays for the next category list.
    QVERIFY(dialog->isFiltered());
    QCOMPARE(dialog->filterDate(), QDate(1999, 12, 31));
}

// A text that gives no date is refused by Ok, saying so, and then Cancel leaves the tree and the filter as they
// were.
void TestDialogs::filterRefusesWhatIsNoDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day first, year blank") << "dd/MM/yyyy" << "0503" << "05.03.    ";
    QTest::newRow("day first, month 13") << "dd/MM/yyyy" << "05132001" << "05.13.2001";
    QTest::newRow("month first, year blank") << "M/d/yy" << "0305" << "03.05.    ";
    // 13.05.2001 would be a good date with the day first. It is refused here because the pattern
    // makes 13 the month.
    QTest::newRow("month first, month 13") << "M/d/yy" << "13052001" << "13.05.2001";
}

// Presses "&Ok" from inside the handler, while the dialog is still open, and leaves "&Cancel" to
// the answerer. One showing of the dialog thus covers both the refusal and the way out.
void TestDialogs::filterRefusesWhatIsNoDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    kca::shortdate::setSystemPatternOverride(pattern);
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "OLD.ZIP", .uploadDate = QDate(1996, 1, 1)}};
    h.start();
    QTreeWidgetItem *file = h.open(SubPath)->child(0);
    h.select(file);
    const QString before = sideControl<kca::DateEdit>("fFilter", "DateEdit1")->text();

    QStringList boxes;
    bool openAfterOk = false;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *window) {
            sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(true);
            QLineEdit *edit = sideControl<kca::DateEdit>("fFilter", "DateEdit1")->lineEdit();
            edit->setFocus();
            edit->clear();
            edit->home(false);
            QTest::keyClicks(edit, typed);
            // Must exist before the button is pressed: the message box opens and is answered
            // during that press. Its texts are copied out because it ends with the handler.
            BoxAnswerer answerer;
            pressButton(window, QStringLiteral("&Ok"));
            boxes = answerer.texts;
            openAfterOk = window->isVisible();
        },
        QStringLiteral("&Cancel"))});
    action("mFilter")->trigger();
    QVERIFY(answer.seen().value(0).answered);
    QCOMPARE(boxes.size(), 1);
    // The message quotes the text as displayed, blanks included, for example "05.03.    " with
    // four spaces for the empty year.
    QVERIFY2(boxes.first().contains(QLatin1Char('"') + shown + QLatin1Char('"')), qPrintable(boxes.first()));
    QVERIFY(openAfterOk);

    QCOMPARE(tree()->currentItem(), file);
    QCOMPARE(sideControl<kca::DateEdit>("fFilter", "DateEdit1")->text(), before);
    QVERIFY(!sideWindow<kca::DateFilterDialog>("fFilter")->isFiltered());
    QCOMPARE(AppHarness::captions(h.open(SubPath)), QStringList{"OLD.ZIP"});
}

void TestDialogs::filterCloseBoxLeavesTreeAlone()
{
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "A.ZIP"}};
    h.start();
    QTreeWidgetItem *file = h.open(SubPath)->child(0);
    h.select(file);

    // No button: the window is closed as its close box does.
    ModalAnswerer answer({ModalAnswer(
        [](QWidget *) { sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(true); }, QString())});
    action("mFilter")->trigger();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(h.open(SubPath)->childCount(), 1);
    // Compares the node itself, not its caption: a rebuilt branch would show the same name under a
    // different node.
    QCOMPARE(tree()->currentItem(), file);
    // As Cancel: the tick made in the dialog went with it.
    QVERIFY(!sideWindow<kca::DateFilterDialog>("fFilter")->isFiltered());
}

void TestDialogs::filterWithoutTree()
{
    // A start-up that failed before the tree was made: the buttons still close the dialog.
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.omit = {QStringLiteral("DIR.DB")};
    // The missing table makes the start-up raise a message box, which is answered here so that
    // start can return. No root node exists afterwards.
    h.start({ModalAnswer(QStringLiteral("OK"))});
    QCOMPARE(tree()->topLevelItemCount(), 0);
    ModalAnswerer answer({ModalAnswer(QStringLiteral("&Ok"))});
    action("mFilter")->trigger();
    QVERIFY(answer.seen().value(0).answered);
    QCOMPARE(answer.seen().size(), 1);
    QVERIFY(!sideWindow<kca::DateFilterDialog>("fFilter")->isVisible());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // With no root to select, the reset must still leave repainting switched on.
    QVERIFY(tree()->updatesEnabled());
}

// A search that finds nothing runs to the end of the list, so those rows end on C.ZIP, the last
// file, with one message quoting the text. A hit stops on its file without a message.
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
    // The description of B.ZIP has "grid" in small letters, so the same word in capitals fails
    // once case counts.
    QTest::newRow("case differs") << "A.ZIP" << "GRID" << "" << true << "C.ZIP"
                                  << QStringList{"\"GRID\" not found!"};
    QTest::newRow("other field") << "A.ZIP" << "b.zip" << "Description" << false << "C.ZIP"
                                 << QStringList{"\"b.zip\" not found!"};
    // A search downwards never goes back above where it began.
    QTest::newRow("earlier file") << "B.ZIP" << "a.zip" << "" << false << "C.ZIP"
                                  << QStringList{"\"a.zip\" not found!"};
    // An empty text matches no file; it is reported like any other text not found.
    QTest::newRow("empty text") << "A.ZIP" << "" << "" << false << "C.ZIP" << QStringList{"\"\" not found!"};
}

// Starts from a selected file, since the search begins there, and runs one "next" inside the
// dialog. The tree's selection and the file panel must have followed the search by the time the
// dialog is closed.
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
    QVERIFY(control<kca::ImageButton>("ctrFind")->isVisible());
    QVERIFY(control<kca::ImageButton>("ctrFind")->isEnabled());

    QStringList boxes;
    // Starts true because rows without a field skip the lookup. findText returns -1 for an unknown
    // field, which turns it false and tells a wrong column name from a failed search.
    bool whereFound = true;
    ModalAnswerer answer({ModalAnswer(
        [&](QWidget *window) {
            // If some other window opened, the handler leaves it alone, and the class name check
            // below then reports it instead of a null pointer being used.
            auto *dialog = qobject_cast<kca::RecordFindDialog *>(window);
            if (!dialog)
                return;
            QTest::keyClicks(dialog->findChild<QLineEdit *>("Findwhat"), text);
            if (!where.isEmpty()) {
                const int index = dialog->findChild<QComboBox *>("CBwhere")->findText(where);
                whereFound = index >= 0;
                dialog->findChild<QComboBox *>("CBwhere")->setCurrentIndex(index);
            }
            dialog->findChild<QCheckBox *>("CBmatchcase")->setChecked(matchCase);
            // Armed before the click, because a "not found" box must be answered before the click
            // can return.
            BoxAnswerer boxAnswerer;
            dialog->findChild<kca::ImageButton *>("ctrNext")->click();
            boxes = boxAnswerer.texts;
        },
        QStringLiteral("&Cancel"))});
    control<kca::ImageButton>("ctrFind")->click();
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().className, QStringLiteral("kca::RecordFindDialog"));
    QVERIFY(answer.seen().first().answered);
    QVERIFY(whereFound);
    QCOMPARE(boxes, messages);

    // Looking the node up by caption is enough here, as the three names differ.
    QTreeWidgetItem *endNode = AppHarness::child(sub, ends);
    QCOMPARE(tree()->currentItem(), endNode);
    QCOMPARE(tree()->currentNode(), endNode);
    QCOMPARE(control<QLineEdit>("oFilename")->text(), ends);
}

void TestDialogs::findSelectsTheRecordFound()
{
    // Two files of one name in one list: the tree follows the record, not the caption.
    AppHarness h;
    baseCatalogue(h.fx);
    h.fx.files = {FileRow{.fileName = "DUP.ZIP", .description = "The first copy."},
                  FileRow{.fileName = "DUP.ZIP", .description = "The second copy."},
                  FileRow{.fileName = "Z.ZIP", .description = "Another file."}};
    h.start();
    QTreeWidgetItem *sub = h.open(SubPath);
    h.select(sub->child(0));
    ModalAnswerer answer({ModalAnswer(
        [](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("Findwhat")->setText("second");
            BoxAnswerer boxes;
            dialog->findChild<kca::ImageButton *>("ctrNext")->click();
        },
        QStringLiteral("&Cancel"))});
    control<kca::ImageButton>("ctrFind")->click();
    QVERIFY(answer.seen().value(0).answered);
    // Checked by position, since both captions read DUP.ZIP. The search began at the first copy,
    // so stopping at the first matching name would leave the wrong node current.
    QCOMPARE(tree()->currentItem(), sub->child(1));
    QCOMPARE(control<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("The second copy."));
}

// Entry point for the caller that runs this group of tests. The result is that of qExec: zero when
// all tests passed.
int runDialogTests(int argc, char *argv[])
{
    TestDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
