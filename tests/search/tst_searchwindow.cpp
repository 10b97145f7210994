// "Search Catalogue" in the main window: opened from the View menu, searching as the user types, narrowed by its
// check boxes, sorted by its columns, telling its count to screen readers, and going to the file in the tree.
#include "SearchTestSupport.h"

#include "support/AppHarness.h"

#include "app/CatalogueTree.h"
#include "catalogue/ShortDate.h"
#include "search/SearchResultModel.h"
#include "search/SearchWindow.h"
#include "widgets/DateEdit.h"
#include "widgets/FieldEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "windows/DateFilterDialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidgetItem>

using namespace kca::test;

namespace {

// Three categories' worth of files: two of one name told apart by their version, one of a category HTML.DB does
// not list, one whose author SITES.DB does not know.
void searchCatalogue(FixtureCatalogue &fx)
{
    // Starts from a small complete catalogue and then replaces its sites, pages and files with
    // those the tests count on.
    fx = FixtureCatalogue::minimal();
    // Only site 1 exists, so the author ID 77 of NOSITE.ZIP leads nowhere.
    fx.sites = {SiteRow{.id = 1}};
    // Categories 1 and 2 are listed; the 9 of ORPHAN.ZIP is not.
    fx.html = {HtmlRow{.pageTitle = "Delphi 3.0", .pageSubTitle = "Grids", .category = 1, .d30 = true},
               HtmlRow{.pageTitle = "Delphi 3.0", .pageSubTitle = "Dialogs", .category = 2, .d30 = true}};
    // All five files contain "grid", only the two GRID.ZIP contain "visual". NOSITE.ZIP gets its
    // date and size from FileRow's defaults, which the sorting test expects as 01.05.1997 and
    // 1000.
    fx.files = {FileRow{.fileName = "GRID.ZIP", .d30 = true, .category = 1, .description = "A visual grid.",
                        .fileVersion = "1.0", .uploadDate = QDate(1998, 3, 5), .fileSize = 2000,
                        .authorName = QString::fromUtf8("Jörn Ünal")},
                FileRow{.fileName = "GRID.ZIP", .d30 = true, .category = 1, .description = "A faster visual grid.",
                        .fileVersion = "2.0", .uploadDate = QDate(1999, 7, 1), .fileSize = 300,
                        .authorName = QString::fromUtf8("Jörn Ünal")},
                FileRow{.fileName = "DIALOG.ZIP", .d30 = true, .category = 2, .description = "Dialogs with a grid.",
                        .uploadDate = QDate(1996, 1, 2), .fileSize = 10000, .authorName = "Ann"},
                FileRow{.fileName = "ORPHAN.ZIP", .d30 = true, .category = 9, .description = "A grid of its own.",
                        .uploadDate = QDate(1997, 1, 1), .fileSize = 50, .authorName = "Ann"},
                FileRow{.fileName = "NOSITE.ZIP", .d30 = true, .category = 1, .description = "An unknown grid.",
                        .authorID = 77, .authorName = "Nobody"}};
}

kca::SearchWindow *searchWindow()
{
    // Looked up anew at each call, because every test starts its own application and a kept
    // pointer would outlive its window.
    return sideWindow<kca::SearchWindow>(QStringLiteral("fSearch"));
}

template <typename T = QWidget>
T *searchControl(const char *name)
{
    // Controls are found by object name and type; renaming one in the window makes this return
    // null.
    return searchWindow()->findChild<T *>(QLatin1String(name));
}

QTableView *results()
{
    return searchControl<QTableView>("Results");
}

QLineEdit *searchText()
{
    return searchControl<QLineEdit>("SearchText");
}

// Waits until the window shows the answer to everything asked of it.
bool settled()
{
    // The window numbers its requests. When the one shown is the last one asked for, nothing is
    // pending; if nothing new was asked, this is true at once. After 10 seconds it gives up and
    // returns false.
    kca::SearchWindow *window = searchWindow();
    return QTest::qWaitFor([window] { return window->shownRequest() == window->lastRequest(); }, 10000);
}

void openSearch()
{
    action(QStringLiteral("mSearch"))->trigger();
    // A failed QVERIFY leaves only this helper. The test is marked as failed but carries on after
    // the call.
    QVERIFY(QTest::qWaitForWindowExposed(searchWindow()));
}

void type(const QString &text)
{
    // Empties the field and lets the window settle first, so that each search begins from no text
    // and no results rather than from the previous ones.
    searchText()->clear();
    QVERIFY(settled());
    // Sends one key after another, so the window searches at each letter as it would for a user.
    QTest::keyClicks(searchText(), text);
    QVERIFY(settled());
}

// The column's texts, row by row.
QStringList column(int c)
{
    QStringList texts;
    // Reads the model behind the view, so the texts come in the order the user sees.
    QAbstractItemModel *model = results()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, c).data().toString());
    return texts;
}

QString status()
{
    return searchControl<QLabel>("ResultCount")->text();
}

void clickHeader(int section)
{
    QHeaderView *header = results()->horizontalHeader();
    // The viewport of the header takes the mouse events. The position is that of the section as
    // scrolled, a few pixels in from its left edge.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    // Sorting is asked of the search as a request of its own, so the new order has to be waited
    // for too.
    QVERIFY(settled());
}

// What a screen reader reads of a control.
QString accessibleText(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    // A visible placeholder makes a missing interface fail the comparison instead of crashing the
    // test.
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

} // namespace

// init() gives each test a new application and fixture. A test may still change m_app->fx, but has
// to do so before m_app->start().
class SearchWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searchesAsTheUserTypes();
    void countIsLocaleFormattedAndAnnounced();
    void eachMarkBoxNarrows_data();
    void eachMarkBoxNarrows();
    void dateFilterBoxNarrows();
    void sortsByDateAndBySize();
    void enterSelectsTheFileInTheTree();
    void fileOfNoListedCategoryIsSelectedUnderItsAuthor();
    void fileInNoListIsToldOf();
    void damagedFilesTableIsReported();
    void placementIsKeptInItsOwnSection();

private:
    std::unique_ptr<AppHarness> m_app;
};

void SearchWindowTest::init()
{
    // Counts and dates are shown by the locale and the system's date pattern. Both are fixed
    // before the application is made, so the expected texts hold on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy"));
    m_app = std::make_unique<AppHarness>();
    // Only fills the fixture; starting is left to the test, which may want other files first.
    searchCatalogue(m_app->fx);
}

void SearchWindowTest::cleanup()
{
    // The application goes first, so that it does not see the locale and pattern change while it
    // closes. Resetting the locale also undoes the German one set by
    // countIsLocaleFormattedAndAnnounced().
    m_app.reset();
    kca::shortdate::setSystemPatternOverride(QString());
    QLocale::setDefault(QLocale::c());
}

void SearchWindowTest::searchesAsTheUserTypes()
{
    m_app->start();
    // The window exists from the start and is only hidden, which is why it can be looked up before
    // it is opened.
    QVERIFY(!searchWindow()->isVisible());
    // Opened by its shortcut here; the other tests trigger the menu action through openSearch().
    QTest::keyClick(mainWindow(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QTest::qWaitForWindowExposed(searchWindow()));
    QCOMPARE(searchWindow()->windowTitle(), QStringLiteral("Search Catalogue"));
    QCOMPARE(action(QStringLiteral("mSearch"))->text(), QStringLiteral("&Search Catalogue..."));
    // Not modal: the main window still takes the user's clicks.
    QVERIFY(!searchWindow()->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The user can type at once, without clicking into the field.
    QVERIFY(searchText()->hasFocus());

    // The descriptions have the words the other way round, and the other three files lack
    // "visual".
    type(QStringLiteral("grid visual"));
    QCOMPARE(column(kca::SearchResultModel::FileName), (QStringList{"GRID.ZIP", "GRID.ZIP"}));
    QCOMPARE(column(kca::SearchResultModel::Version), (QStringList{"1.0", "2.0"}));
    // Page titles can share a category name, so the page is given in brackets.
    QCOMPARE(column(kca::SearchResultModel::Category), (QStringList{"Grids (Delphi 3.0)", "Grids (Delphi 3.0)"}));
    QCOMPARE(column(kca::SearchResultModel::Author).first(), QString::fromUtf8("Jörn Ünal"));
    QCOMPARE(column(kca::SearchResultModel::UploadDate), (QStringList{"05.03.1998", "01.07.1999"}));
    // Sizes are shown without a thousands separator, unlike the count in the status line.
    QCOMPARE(column(kca::SearchResultModel::Size), (QStringList{"2000", "300"}));
    QCOMPARE(status(), QStringLiteral("2 files"));

    // "unal" meets the author Ünal of both files; the phrase is only in the description of version
    // 2.0.
    type(QStringLiteral("unal \"faster visual\""));
    QCOMPARE(column(kca::SearchResultModel::Version), QStringList{"2.0"});
    QCOMPARE(status(), QStringLiteral("1 file"));
    type(QStringLiteral("grid"));
    QCOMPARE(status(), QStringLiteral("5 files"));

    // The arrows move through the results from the search field too.
    QCOMPARE(results()->currentIndex().row(), 0);
    // Row 0 is current after a search, so two steps down lead to row 2 and one up to row 1.
    QTest::keyClick(searchText(), Qt::Key_Down);
    QTest::keyClick(searchText(), Qt::Key_Down);
    QCOMPARE(results()->currentIndex().row(), 2);
    QTest::keyClick(searchText(), Qt::Key_Up);
    QCOMPARE(results()->currentIndex().row(), 1);
    QVERIFY(searchText()->hasFocus());

    type(QString());
    // An empty field shows no files and no count, not "0 files".
    QCOMPARE(results()->model()->rowCount(), 0);
    QCOMPARE(status(), QString());

    // Escape closes it.
    QTest::keyClick(searchText(), Qt::Key_Escape);
    QVERIFY(!searchWindow()->isVisible());
}

void SearchWindowTest::countIsLocaleFormattedAndAnnounced()
{
    // The files are replaced before start(), so that the application opens the catalogue with all
    // 1234 of them.
    m_app->fx.files.clear();
    for (int i = 0; i < 1234; ++i)
        m_app->fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i)});
    m_app->start();
    openSearch();
    type(QStringLiteral("zip"));
    QCOMPARE(status(), QStringLiteral("1,234 files"));
    // The status line is read by its text; the search field, which keeps the focus, is described by it: a screen
    // reader is told when either changes (QLabel::setText and setAccessibleDescription send the events).
    QCOMPARE(accessibleText(searchControl("ResultCount"), QAccessible::Name), QStringLiteral("1,234 files"));
    // The focus stays in the field while results change, so the count has to be on the field
    // itself to reach the user there.
    QCOMPARE(accessibleText(searchText(), QAccessible::Description), QStringLiteral("1,234 files"));
    QCOMPARE(accessibleText(searchText(), QAccessible::Name), QStringLiteral("Search"));
    QCOMPARE(accessibleText(results(), QAccessible::Name), QStringLiteral("Results"));
    // The default locale changes while the window is open. The count is formatted at each answer,
    // so the next search must use the new one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The added blank changes nothing in what is found: the same 1234 files, now counted with a
    // point.
    type(QStringLiteral("zip "));
    QCOMPARE(status(), QStringLiteral("1.234 files"));
}

void SearchWindowTest::eachMarkBoxNarrows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("found");
    // Each row names a check box by its object name and the one file that carries its mark.
    QTest::newRow("Delphi 1.0x") << "MarkD10" << "D1.ZIP";
    QTest::newRow("Delphi 2.0x") << "MarkD20" << "D2.ZIP";
    QTest::newRow("Delphi 3.0") << "MarkD30" << "D3.ZIP";
    QTest::newRow("C++ Builder") << "MarkC10" << "CB.ZIP";
    QTest::newRow("Source") << "MarkSource" << "SRC.ZIP";
    QTest::newRow("Demo") << "MarkDemo" << "DEMO.ZIP";
}

void SearchWindowTest::eachMarkBoxNarrows()
{
    QFETCH(QString, box);
    QFETCH(QString, found);
    // NONE.ZIP has no mark, so it is found only while no box is ticked.
    m_app->fx.files = {FileRow{.fileName = "D1.ZIP", .d10 = true},  FileRow{.fileName = "D2.ZIP", .d20 = true},
                       FileRow{.fileName = "D3.ZIP", .d30 = true},  FileRow{.fileName = "CB.ZIP", .c10 = true},
                       FileRow{.fileName = "SRC.ZIP", .withSource = true},
                       FileRow{.fileName = "DEMO.ZIP", .withDemo = true}, FileRow{.fileName = "NONE.ZIP"}};
    m_app->start();
    openSearch();
    type(QStringLiteral("zip"));
    QCOMPARE(status(), QStringLiteral("7 files"));
    // Found by name at run time, so a misspelt name in the data gives null, which the next line
    // catches.
    auto *check = searchWindow()->findChild<QCheckBox *>(box);
    QVERIFY(check);
    // The box needs a name that a screen reader can say.
    QVERIFY(!check->accessibleName().isEmpty());
    check->click();
    QVERIFY(settled());
    QCOMPARE(column(kca::SearchResultModel::FileName), QStringList{found});
    // Unticking must bring all seven files back, not just keep the narrowed answer.
    check->click();
    QVERIFY(settled());
    QCOMPARE(status(), QStringLiteral("7 files"));
}

void SearchWindowTest::dateFilterBoxNarrows()
{
    m_app->start();
    // Chosen before the search window is opened, so the window has to pick the date up when it
    // shows.
    m_app->chooseDateFilter(true, QDate(1998, 1, 1));
    openSearch();
    auto *box = searchControl<QCheckBox>("DateFiltered");
    QCOMPARE(box->text(), QStringLiteral("&Date filter: files from 01.01.1998 on"));
    type(QStringLiteral("grid"));
    // The filter of the main window does not narrow the search by itself; the box has to be ticked
    // as well.
    QCOMPARE(status(), QStringLiteral("5 files"));
    // From 1 January 1998 on, the files of March 1998 and July 1999 remain, which are the two
    // versions of GRID.ZIP.
    box->click();
    QVERIFY(settled());
    QCOMPARE(column(kca::SearchResultModel::Version), (QStringList{"1.0", "2.0"}));
    // The filter switched off in its dialog leaves every file again.
    m_app->chooseDateFilter(false);
    // The box was not clicked again: switching the filter off is enough to start a new search.
    QVERIFY(settled());
    QCOMPARE(status(), QStringLiteral("5 files"));
    QCOMPARE(box->text(), QStringLiteral("&Date filter: off"));
}

void SearchWindowTest::sortsByDateAndBySize()
{
    m_app->start();
    openSearch();
    type(QStringLiteral("grid"));
    using M = kca::SearchResultModel;
    // The first click on a column sorts it ascending, the second one turns the order round.
    clickHeader(M::UploadDate);
    // In order of time, not of text: compared as texts, 02.01.1996 would come last.
    const QStringList days{"02.01.1996", "01.01.1997", "01.05.1997", "05.03.1998", "01.07.1999"};
    QCOMPARE(column(M::UploadDate), days);
    clickHeader(M::UploadDate);
    QCOMPARE(column(M::UploadDate), QStringList(days.crbegin(), days.crend()));
    // The file current before a new order stays current.
    results()->setCurrentIndex(results()->model()->index(1, 0));
    // A different column starts ascending again, although the last order was descending. The
    // current file was in row 1 by date and moves to row 3 by size, 2000, and the selection must
    // move with it.
    clickHeader(M::Size);
    QCOMPARE(column(M::Size), (QStringList{"50", "300", "1000", "2000", "10000"}));
    QCOMPARE(results()->currentIndex().siblingAtColumn(M::UploadDate).data(), QVariant("05.03.1998"));
    // The keyboard's way: the sort box and its order.
    searchControl<QCheckBox>("SortDescending")->click();
    QVERIFY(settled());
    QCOMPARE(column(M::Size), (QStringList{"10000", "2000", "1000", "300", "50"}));
    // Header and sort controls show one shared state: the check box turns the header's arrow, and
    // the header click above has set the combo box.
    QCOMPARE(results()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    auto *sortBy = searchControl<QComboBox>("SortColumn");
    QCOMPARE(sortBy->currentText(), QStringLiteral("Size"));
    // What is typed next comes in the order chosen.
    type(QStringLiteral("grid a"));
    // All five files also contain an "a", so the same sizes are expected. The order has outlasted
    // the empty field that type() leaves in between.
    QCOMPARE(column(M::Size), (QStringList{"10000", "2000", "1000", "300", "50"}));
}

void SearchWindowTest::enterSelectsTheFileInTheTree()
{
    m_app->start();
    openSearch();
    type(QStringLiteral("faster"));
    QCOMPARE(column(kca::SearchResultModel::Version), QStringList{"2.0"});
    // Enter is pressed in the table here; the next test presses it in the search field.
    results()->setFocus();
    QTest::keyClick(results(), Qt::Key_Return);
    QTreeWidgetItem *file = tree()->currentItem();
    QVERIFY(file);
    QCOMPARE(file->text(0), QStringLiteral("GRID.ZIP"));
    // The path is checked upwards from the file: category, page, and the Files branch at the top.
    QTreeWidgetItem *category = file->parent();
    QCOMPARE(category->text(0), QStringLiteral("Grids"));
    QCOMPARE(category->parent()->text(0), QStringLiteral("Delphi 3.0"));
    QCOMPARE(category->parent()->parent()->text(0), QStringLiteral("Files"));
    // Selecting a file must open the whole path to it, or the user would not see the selected
    // node.
    for (QTreeWidgetItem *node = category; node; node = node->parent())
        QVERIFY2(node->isExpanded(), qPrintable(node->text(0)));
    // Of the two files of that name, the one found; the panel shows its record.
    QCOMPARE(category->indexOfChild(file), 1);
    QVERIFY(control(QStringLiteral("PanelFiles"))->isVisible());
    QCOMPARE(control<kca::FieldEdit>(QStringLiteral("oFilename"))->text(), QStringLiteral("GRID.ZIP"));
    // The panel's field for the version confirms that the record shown belongs to the same file.
    QCOMPARE(control<kca::FieldEdit>(QStringLiteral("DBEdit6"))->text(), QStringLiteral("2.0"));
    QVERIFY(searchWindow()->isVisible());

    // And the other one by a double click, the window still open.
    type(QStringLiteral("visual 1.0"));
    // Taken after type(), since the new answer has replaced the earlier results.
    const QModelIndex first = results()->model()->index(0, 0);
    // As the desktop reports a double click: a click, then the second press as a double click.
    const QPoint at = results()->visualRect(first).center();
    QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, at);
    // Compared with a child of the node found before, so the file must be in the same category.
    QCOMPARE(tree()->currentItem(), category->child(0));
    QCOMPARE(control<kca::FieldEdit>(QStringLiteral("DBEdit6"))->text(), QStringLiteral("1.0"));
    QVERIFY(searchWindow()->isVisible());
}

void SearchWindowTest::fileOfNoListedCategoryIsSelectedUnderItsAuthor()
{
    m_app->start();
    openSearch();
    type(QStringLiteral("orphan"));
    // No listed category has the number 9, so the column stays empty.
    QCOMPARE(column(kca::SearchResultModel::Category), QStringList{QString()});
    QTest::keyClick(searchText(), Qt::Key_Return);
    QTreeWidgetItem *file = tree()->currentItem();
    QVERIFY(file);
    QCOMPARE(file->text(0), QStringLiteral("ORPHAN.ZIP"));
    // Without a category the file is still reachable under its author, and that is where the
    // window must go.
    QCOMPARE(file->parent()->text(0), QStringLiteral("Ann"));
    QCOMPARE(file->parent()->parent()->text(0), QStringLiteral("Authors"));
    QCOMPARE(control<kca::FieldEdit>(QStringLiteral("oFilename"))->text(), QStringLiteral("ORPHAN.ZIP"));

    // A file the date filter leaves out of its category is found under its author too.
    m_app->chooseDateFilter(true, QDate(1999, 1, 1));
    type(QStringLiteral("visual 1.0"));
    QTest::keyClick(searchText(), Qt::Key_Return);
    QCOMPARE(tree()->currentItem()->parent()->text(0), QString::fromUtf8("Jörn Ünal"));
    QCOMPARE(control<kca::FieldEdit>(QStringLiteral("DBEdit6"))->text(), QStringLiteral("1.0"));
}

void SearchWindowTest::fileInNoListIsToldOf()
{
    m_app->start();
    openSearch();
    // Only the description of NOSITE.ZIP contains "unknown". Its category is listed, but its
    // author is not in SITES.DB, and it is expected in neither branch of the tree.
    type(QStringLiteral("unknown"));
    QCOMPARE(status(), QStringLiteral("1 file"));
    QTest::keyClick(searchText(), Qt::Key_Return);
    // The search finds the file all the same; pressing Enter replaces the count with this message
    // instead of moving the selection.
    QCOMPARE(status(), QStringLiteral("NOSITE.ZIP is in no list of the catalogue tree."));
    // Given to the search field as well, since that has the focus and a screen reader follows it.
    QCOMPARE(searchText()->accessibleDescription(), status());
}

void SearchWindowTest::damagedFilesTableIsReported()
{
    m_app->start();
    openSearch();
    type(QStringLiteral("grid"));
    QCOMPARE(status(), QStringLiteral("5 files"));
    // The damage comes after a good answer, so the window holds results that the next key must not
    // leave standing.
    FixtureCatalogue::damage(m_app->fx.path(QStringLiteral("FILES.DB")), FixtureCatalogue::Damage::Truncate);
    QList<ModalSeen> seen;
    {
        // Has to exist before the key is pressed: the message box is modal and would wait for a
        // click that nobody makes.
        ModalAnswerer answer({"OK"});
        // Makes the text "grids", a new request that meets the damaged table.
        QTest::keyClick(searchText(), Qt::Key_S);
        QVERIFY(QTest::qWaitFor([&answer] { return !answer.seen().isEmpty(); }, 10000));
        // Copied out because the answerer ends with this block, while the checks follow after it.
        seen = answer.seen();
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().icon, QMessageBox::Critical);
    QVERIFY2(seen.first().text.contains(QLatin1String("FILES.DB")), qPrintable(seen.first().text));
    // A failure counts as an answer too: the window must not be left waiting for the request that
    // failed.
    QVERIFY(settled());
    // The old five files are gone from the list, so nobody takes them for the result of the new
    // text.
    QCOMPARE(results()->model()->rowCount(), 0);
    QVERIFY2(status().contains(QLatin1String("FILES.DB")), qPrintable(status()));
    // Typing on: the window says so again, without another box.
    {
        ModalAnswerer answer({"OK"});
        // Back to "grid", which was answered before the damage but must now report the failure
        // too.
        QTest::keyClick(searchText(), Qt::Key_Backspace);
        QVERIFY(settled());
        // Gives a second box the time to appear, so that counting none afterwards means something.
        QTest::qWait(100);
        QCOMPARE(answer.seen().size(), 0);
    }
    QVERIFY(status().contains(QLatin1String("FILES.DB")));
    QVERIFY(searchWindow()->isVisible());
}

void SearchWindowTest::placementIsKeptInItsOwnSection()
{
    m_app->start();
    openSearch();
    // A client area 600 wide and 380 high, with its corner at 150, 160.
    searchWindow()->setGeometry(QRect(150, 160, 600, 380));
    QTest::keyClick(searchText(), Qt::Key_Escape);
    // Written on closing as left, top, right, bottom: 150 + 600 = 750 and 160 + 380 = 540.
    QCOMPARE(m_app->readSetting(QStringLiteral("fSearch"), QStringLiteral("NormPos")), QStringLiteral("150,160,750,540"));
    QCOMPARE(m_app->readSetting(QStringLiteral("fSearch"), QStringLiteral("Visible")), QStringLiteral("0"));
    QCOMPARE(m_app->readSetting(QStringLiteral("fSearch"), QStringLiteral("ShowCmd")), QStringLiteral("1"));
    // Nothing else is written when it closes.
    QCOMPARE(m_app->readSetting(QStringLiteral("fMain"), QStringLiteral("NormPos")), QStringLiteral("<none>"));
    openSearch();
    // Closing and opening again must not shift or resize the window, so the stored edges have to
    // turn back into the same width and height.
    QCOMPARE(searchWindow()->geometry(), QRect(150, 160, 600, 380));
}

int runSearchWindowTests(int argc, char **argv)
{
    SearchWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchwindow.moc"
