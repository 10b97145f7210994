// Browsing the catalogue: the tree's branches, the file lists, the selection and the file details.
#include "support/AppHarness.h"
#include "support/TreeMarks.h"

#include "app/CatalogueTree.h"
#include "app/Application.h"
#include "app/TreeUtils.h"
#include "app/MainWindow.h"
#include "catalogue/ShortDate.h"
#include "widgets/FieldEdit.h"
#include "widgets/FieldMemo.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"
#include "windows/DateFilterDialog.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>

// Runs the whole application against small made-up catalogues and checks what its tree, status
// text and detail controls show. A test fills the harness's fixture, calls start(), opens nodes by
// their path of captions and then compares captions, images, counts and control contents. The
// fixture is filled before start(); where a test alters the tables later, it does so on purpose to
// see the running program follow them. Tests with a _data partner get their rows from QTest's
// table, and the harness is local to the test function, so every row begins with a new one.
Q_DECLARE_METATYPE(kca::test::HtmlRow)
Q_DECLARE_METATYPE(QList<kca::test::FileRow>)

using kca::test::AppHarness;
using kca::test::FileRow;
using kca::test::HtmlRow;
using kca::test::MirrorRow;
using kca::test::SiteRow;
using namespace kca::test;

namespace {

// Counts the events of one type a watched object receives.
class EventCounter final : public QObject {
public:
    // Installs itself as an event filter on the watched object, so it sees events before that
    // object does. The count is held by reference, so the caller's variable has to outlive the
    // counter; declaring the int first ensures that, because locals are destroyed in reverse
    // order.
    EventCounter(QObject *watched, QEvent::Type type, int &count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    // Returning false passes the event on, so the watched widget still paints and the counting
    // does not alter what is counted. The comparison binds tighter than +=, so a matching event
    // adds 1 and any other adds 0.
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

// Reads the label afresh at each call. The text begins with a blank, which is why the expected
// strings do too, as in " 5 Object(s)".
QString status()
{
    return control<QLabel>("StatusPanelNodes")->text();
}

// Gives a braced list of designated initialisers a type: a bare braced list cannot stand to the
// right of << in the data tables.
QList<FileRow> rows(std::initializer_list<FileRow> list)
{
    return QList<FileRow>(list);
}

// Two pages of categories, a few authors and files, two sites, three mirrors.
void browseCatalogue(kca::test::FixtureCatalogue &fx)
{
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"},
                SiteRow{.id = 2, .url = "", .contactEmail = ""}};
    // "Grids" occurs under both "Delphi" and "Builder", so a category is identified by page and
    // subtitle together. The page and category counts in panels_data() rest on these rows: two
    // pages, and two categories under "Delphi".
    fx.html = {HtmlRow{.pageTitle = "Delphi", .pageSubTitle = "Grids", .category = 1, .d30 = true},
               HtmlRow{.pageTitle = "Delphi", .pageSubTitle = "Dialogs", .category = 2, .d30 = true},
               HtmlRow{.pageTitle = "Builder", .pageSubTitle = "Grids", .category = 1, .d30 = false,
                       .c10 = true}};
    fx.dirs = {{1, "pub"}, {2, "incoming"}, {3, "docs"}};
    // Delphi's Grids gets the three category 1 files and Dialogs gets DLG.ZIP. The authors cut
    // across that: Ann has GRIDA and GRIDC, Bob has DLG and GRIDB, so an author's list spans
    // categories. Tests that select by child index depend on these names and their sorted order.
    fx.files = {
        FileRow{.fileName = "GRIDA.ZIP", .storedInDir = 1, .d30 = true, .category = 1, .authorName = "Ann"},
        FileRow{.fileName = "GRIDB.ZIP", .storedInDir = 2, .d30 = true, .category = 1, .authorName = "Bob"},
        FileRow{.fileName = "GRIDC.ZIP", .storedInDir = 3, .d30 = true, .c10 = true, .category = 1,
                .authorName = "Ann"},
        FileRow{.fileName = "DLG.ZIP", .storedInDir = 1, .d30 = true, .category = 2, .authorName = "Bob"}};
    // The European rows are split by an American one, and neither continents nor countries are in
    // alphabetical order. The tree therefore has to gather both European rows under one node while
    // keeping the order of first appearance.
    fx.mirrors = {MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P1",
                            .url = "ftp://p1.example.org/"},
                  MirrorRow{.continent = "America", .country = "USA", .providerName = "U1",
                            .url = "ftp://u1.example.org/"},
                  MirrorRow{.continent = "Europe", .country = "Germany", .providerName = "G1",
                            .url = "ftp://g1.example.org/"}};
}

} // namespace

// Qt Test runs these slots in the order declared. Before a test it calls the slot of the same name
// ending in _data, if there is one, and then runs the test once per row that slot added.
class TestBrowse : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test and pins the short date pattern, so that the date texts
    // compared below do not depend on the settings of the machine.
    void initTestCase() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void headings();
    void categoryPages();
    void mirrorsInTableOrder();
    void categoryLists_data();
    void categoryLists();
    void emptyCategoryLosesMark();
    void dateFilter();
    void authorsAndJoin();
    void firstClickWhileReadingAhead_data();
    void firstClickWhileReadingAhead();
    void authorsReadAheadFollowTheFile_data();
    void authorsReadAheadFollowTheFile();
    void longListDrawsOnce();
    void duplicateFileNames();
    void listErrorRestoresGuards();
    void queryNodeRerun();
    void markedFilesBranch_data();
    void markedFilesBranch();
    void markedFileSelection_data();
    void markedFileSelection();
    void panels_data();
    void panels();
    void fillsOncePerSelection();
    void detailFields();
    void markedGlyph_data();
    void markedGlyph();
    void navigationStates_data();
    void navigationStates();
};

void TestBrowse::headings()
{
    AppHarness h;
    browseCatalogue(h.fx);
    h.start();
    QTreeWidgetItem *root = h.root();
    QCOMPARE(AppHarness::imageName(root), QStringLiteral("archive"));
    root->setExpanded(true);
    QCOMPARE(AppHarness::captions(root),
             (QStringList{"Authors", "Files", "Main Site", "Marked Files", "Mirrors"}));
    QCOMPARE(status(), QStringLiteral(" 5 Object(s)"));
    // In the same order as the captions above, so index i pairs an image with its heading; index 2
    // is "Main Site".
    const QStringList images{"people", "folder", "globe", "marked-folder", "globe-folder"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(AppHarness::imageName(root->child(i)), images.at(i));
        // Every heading but "Main Site" offers to expand before it has children.
        QCOMPARE(kca::test::hasChildrenMark(root->child(i)), i != 2);
    }
}

void TestBrowse::categoryPages()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // Seven rows yield three pages. The repeated Tools/A row collapses into one category, and
    // neither the "Kestrel Component Archive" row nor the two "News" rows, with either spelling of
    // the subtitle, give a page.
    h.fx.html = {HtmlRow{.pageTitle = "Tools", .pageSubTitle = "A"},
                 HtmlRow{.pageTitle = "Components", .pageSubTitle = "B"},
                 HtmlRow{.pageTitle = "Tools", .pageSubTitle = "A"},
                 HtmlRow{.pageTitle = "tools", .pageSubTitle = "C"},
                 HtmlRow{.pageTitle = "Kestrel Component Archive", .pageSubTitle = "X"},
                 HtmlRow{.pageTitle = "News", .pageSubTitle = "New Files"},
                 HtmlRow{.pageTitle = "News", .pageSubTitle = "New files"}};
    h.start();
    QTreeWidgetItem *files = h.open({"KCA", "Files"});
    const QStringList pages = AppHarness::captions(files);
    // Checked before first() and begin() + 1 are used, since a failing QCOMPARE leaves the
    // function. Just the first page is pinned by position; the rest are compared as a set, which
    // leaves the order of "Tools" and "tools" open.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.first(), QStringLiteral("Components"));
    // Letter case makes separate pages.
    QCOMPARE(QSet<QString>(pages.begin() + 1, pages.end()), (QSet<QString>{"Tools", "tools"}));
    QCOMPARE(status(), QStringLiteral(" 3 Object(s)"));
    QCOMPARE(AppHarness::captions(AppHarness::child(files, "Tools")), QStringList{"A"});
    QCOMPARE(AppHarness::captions(AppHarness::child(files, "tools")), QStringList{"C"});
    QCOMPARE(AppHarness::captions(AppHarness::child(files, "Components")), QStringList{"B"});
    QTreeWidgetItem *category = AppHarness::child(AppHarness::child(files, "Tools"), "A");
    QCOMPARE(AppHarness::imageName(category), QStringLiteral("folder"));
    // The category has not been opened yet, so the mark stands for files still to be listed.
    // emptyCategoryLosesMark() shows it going once a list turns out empty.
    QVERIFY(kca::test::hasChildrenMark(category));

    // Expanding again builds nothing.
    files->setExpanded(false);
    files->setExpanded(true);
    // Pages appended a second time would make six here.
    QCOMPARE(files->childCount(), 3);
    QCOMPARE(status(), QStringLiteral(" 3 Object(s)"));
}

void TestBrowse::mirrorsInTableOrder()
{
    AppHarness h;
    browseCatalogue(h.fx);
    h.start();
    QTreeWidgetItem *mirrors = h.open({"KCA", "Mirrors"});
    QCOMPARE(AppHarness::captions(mirrors), (QStringList{"Europe", "America"}));
    QTreeWidgetItem *europe = AppHarness::child(mirrors, "Europe");
    QCOMPARE(AppHarness::captions(europe), (QStringList{"Poland", "Germany"}));
    QCOMPARE(status(), QStringLiteral(" 2 Object(s)"));
    // The second argument, false, leaves the last node itself unexpanded; the nodes above it are
    // still opened to reach it. A mirror has no children to expand.
    QTreeWidgetItem *g1 = h.open({"KCA", "Mirrors", "Europe", "Germany", "G1"}, false);
    QVERIFY(g1);
    QCOMPARE(AppHarness::imageName(g1), QStringLiteral("globe"));
    QCOMPARE(AppHarness::imageName(europe), QStringLiteral("globe-folder"));
    // Each mirror node designates its own row.
    h.select(g1);
    // G1 is in Europe's second country but is the third row of the table, after U1. A row number
    // taken from the position in the tree would show another mirror's address.
    QCOMPARE(control<QLineEdit>("oKCAURL")->text(), QStringLiteral("ftp://g1.example.org/"));
    h.select(h.open({"KCA", "Mirrors", "Europe", "Poland", "P1"}, false));
    QCOMPARE(control<QLineEdit>("oKCAURL")->text(), QStringLiteral("ftp://p1.example.org/"));
}

void TestBrowse::categoryLists_data()
{
    // HtmlRow and the list of FileRow can be columns because they are declared as metatypes at the
    // top; QTest keeps its table cells by metatype.
    QTest::addColumn<HtmlRow>("category");
    QTest::addColumn<QList<FileRow>>("files");
    QTest::addColumn<QStringList>("expected");

    // The first true flag of C10, D10, D20, D30 decides; the others play no part.
    QTest::newRow("C10 and D20 true")
        << HtmlRow{.category = 1, .d20 = true, .d30 = false, .c10 = true}
        << rows({{.fileName = "C.ZIP", .d20 = false, .c10 = true}, {.fileName = "D.ZIP", .d20 = true},
                 {.fileName = "CD.ZIP", .d20 = true, .c10 = true}, {.fileName = "BLANK.ZIP", .c10 = QVariant()}})
        << QStringList{"C.ZIP", "CD.ZIP"};
    // With no flag set on the category, the files' own flags do not restrict the list: B.ZIP stays
    // although its D10 and C10 are true. C.ZIP drops out on its category, 2 against 1.
    QTest::newRow("no flag") << HtmlRow{.category = 1, .d30 = false}
                             << rows({{.fileName = "A.ZIP"}, {.fileName = "B.ZIP", .d10 = true, .c10 = true},
                                      {.fileName = "C.ZIP", .category = 2}})
                             << QStringList{"A.ZIP", "B.ZIP"};
    // A blank category matches files of any category, here 1 and 7. The file type still applies,
    // so S.ZIP is left out even though its category would pass.
    QTest::newRow("blank category") << HtmlRow{.category = QVariant(), .d30 = false}
                                    << rows({{.fileName = "A.ZIP", .category = 1},
                                             {.fileName = "B.ZIP", .category = 7},
                                             {.fileName = "S.ZIP", .fileType = "share", .category = 7}})
                                    << QStringList{"A.ZIP", "B.ZIP"};
    // The three files differ in type alone, so the expected single name shows that the type is
    // compared and that a "share" category does not also take in the rest.
    QTest::newRow("file type") << HtmlRow{.category = 1, .d30 = false, .fileType = "share"}
                               << rows({{.fileName = "F.ZIP"}, {.fileName = "S.ZIP", .fileType = "share"},
                                        {.fileName = "D.ZIP", .fileType = "docs"}})
                               << QStringList{"S.ZIP"};
    // A file needs an author number that matches a site. NOID.ZIP has none and GONE.ZIP carries
    // 99, which matches nothing, so both vanish from the list without an error.
    QTest::newRow("blank or unknown author") << HtmlRow{.category = 1, .d30 = false}
                                             << rows({{.fileName = "A.ZIP"},
                                                      {.fileName = "NOID.ZIP", .authorID = QVariant()},
                                                      {.fileName = "GONE.ZIP", .authorID = 99}})
                                             << QStringList{"A.ZIP"};
    // The rows are stored in descending order, so a list left in table order would fail here.
    QTest::newRow("sorted by name") << HtmlRow{.category = 1, .d30 = false}
                                    << rows({{.fileName = "Z.ZIP"}, {.fileName = "M.ZIP"}, {.fileName = "B.ZIP"}})
                                    << QStringList{"B.ZIP", "M.ZIP", "Z.ZIP"};
}

void TestBrowse::categoryLists()
{
    QFETCH(HtmlRow, category);
    QFETCH(QList<FileRow>, files);
    QFETCH(QStringList, expected);

    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // The titles are set here so that one path opens the category for every data row, and the rows
    // need to state just the columns that matter to them.
    category.pageTitle = QStringLiteral("Page");
    category.pageSubTitle = QStringLiteral("Sub");
    h.fx.html = {category};
    h.fx.files.assign(files.begin(), files.end());
    h.start();
    QTreeWidgetItem *node = h.open({"KCA", "Files", "Page", "Sub"});
    QVERIFY(node);
    QCOMPARE(AppHarness::captions(node), expected);
    QCOMPARE(status(), QStringLiteral(" %1 Object(s)").arg(expected.size()));
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("All Files"));
    // The list stays open on its first row for the file details.
    QVERIFY(state().fileList().isOpen());
    // first() needs at least one expected name, so a row that expects an empty list cannot go into
    // this table. emptyCategoryLosesMark() covers that case.
    QCOMPARE(state().fileList().fieldByName("FileName").asString(), expected.first());
}

void TestBrowse::emptyCategoryLosesMark()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // Category 5 has no file, as the one file below is in category 1. The category is still
    // offered in the tree, and that it is empty comes out when it is opened.
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 5, .d30 = false}};
    h.fx.files = {FileRow{.fileName = "A.ZIP", .category = 1}};
    h.start();
    QTreeWidgetItem *node = h.open({"KCA", "Files", "Page", "Sub"});
    QCOMPARE(node->childCount(), 0);
    QVERIFY(!kca::test::hasChildrenMark(node));
    QCOMPARE(status(), QStringLiteral(" 0 Object(s)"));
}

void TestBrowse::dateFilter()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "One", .category = 1, .d30 = false},
                 HtmlRow{.pageTitle = "Page", .pageSubTitle = "Two", .category = 2, .d30 = false}};
    // Three dates straddle the chosen day, 1 May 1997: the day before, the day itself and the day
    // after. The day itself has to stay in the list, so the comparison is "greater or equal".
    h.fx.files = {FileRow{.fileName = "APRIL.ZIP", .category = 1, .uploadDate = QDate(1997, 4, 30)},
                  FileRow{.fileName = "MAY1.ZIP", .category = 1, .uploadDate = QDate(1997, 5, 1)},
                  FileRow{.fileName = "MAY2.ZIP", .category = 1, .uploadDate = QDate(1997, 5, 2)},
                  FileRow{.fileName = "OLD.ZIP", .category = 2, .uploadDate = QDate(1996, 1, 1)}};
    h.start();
    // Chosen before the category is opened, because the filter is expected to shape the list as it
    // is made.
    h.chooseDateFilter(true, QDate(1997, 5, 1));

    QTreeWidgetItem *one = h.open({"KCA", "Files", "Page", "One"});
    QCOMPARE(AppHarness::captions(one), (QStringList{"MAY1.ZIP", "MAY2.ZIP"}));
    QVERIFY(state().fileList().condition()
            == kca::RowCondition("UploadDate", kca::RowCondition::Comparison::GreaterOrEqual, QDate(1997, 5, 1)));
    // The condition and the switch that applies it are separate properties, so both are checked; a
    // condition that is set but not applied would still list APRIL.ZIP.
    QVERIFY(state().fileList().filtered());
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("Files From ") + sideControl<kca::DateEdit>("fFilter", "DateEdit1")->text());
    // The line before compares the label with the date edit, which would also hold if both were
    // wrong alike. The literal text pins the format: day, month, four-digit year, with dots.
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("Files From 01.05.1997"));

    // Unticked: the next list is whole again and says so.
    h.chooseDateFilter(false);
    // Opens a category not listed before, so its list is made after the filter was switched off.
    // OLD.ZIP, from 1996, would be missing if the May 1997 limit still applied.
    QTreeWidgetItem *two = h.open({"KCA", "Files", "Page", "Two"});
    QCOMPARE(AppHarness::captions(two), QStringList{"OLD.ZIP"});
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("All Files"));
    QVERIFY(!state().fileList().filtered());
}

void TestBrowse::authorsAndJoin()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // One name holds a single quote and another double quotes, so both kinds have to survive the
    // way from the tree's caption into the search for that author's files. O'Brien has two files
    // but must appear once among the authors.
    h.fx.files = {FileRow{.fileName = "Q1.ZIP", .authorName = "O'Brien"},
                  FileRow{.fileName = "Q2.ZIP", .authorName = "Say \"Hi\""},
                  FileRow{.fileName = "Q3.ZIP", .authorName = "O'Brien"},
                  FileRow{.fileName = "NOID.ZIP", .authorID = QVariant(), .authorName = "Lost"},
                  FileRow{.fileName = "NONAME.ZIP", .authorName = ""}};
    h.start();
    QTreeWidgetItem *authors = h.open({"KCA", "Authors"});
    // Blank names are left out; names come from FILES.DB alone, so a file without a site still names one.
    QCOMPARE(AppHarness::captions(authors), (QStringList{"Lost", "O'Brien", "Say \"Hi\""}));
    QCOMPARE(AppHarness::imageName(authors->child(0)), QStringLiteral("person"));
    // The authors are read by a statement of their own.
    QCOMPARE(h.queryOpens, 0);
    // Opening "Authors" must not open the shared file list, which belongs to the branch whose
    // files are being browsed.
    QVERIFY(!state().fileList().isOpen());

    QCOMPARE(AppHarness::captions(h.open({"KCA", "Authors", "O'Brien"})), (QStringList{"Q1.ZIP", "Q3.ZIP"}));
    QCOMPARE(AppHarness::captions(h.open({"KCA", "Authors", "Say \"Hi\""})), QStringList{"Q2.ZIP"});
    // The join drops a file whose author has no site.
    QCOMPARE(h.open({"KCA", "Authors", "Lost"})->childCount(), 0);
}

// The window reads the tables ahead once it is up; a click before that reading starts, or while it runs, shows
// the same lists as one after it, and the reading ending later changes nothing shown.
void TestBrowse::firstClickWhileReadingAhead_data()
{
    QTest::addColumn<QString>("when");   // the click, against the reading ahead
    QTest::newRow("before the reading starts") << "before";
    QTest::newRow("while it runs") << "while";
    QTest::newRow("after it") << "after";
}

void TestBrowse::firstClickWhileReadingAhead()
{
    QFETCH(QString, when);
    AppHarness h;
    browseCatalogue(h.fx);
    // Begins with the three Grids files of browseCatalogue(); the loop adds the generated names
    // that fall into the same category.
    QStringList grids{"GRIDA.ZIP", "GRIDB.ZIP", "GRIDC.ZIP"};
    int writer4 = 0;
    // Enough records that the click finds the reading under way.
    for (int i = 0; i < 4000; ++i) {
        // Padding to four digits makes text order equal number order. Odd numbers go to category 1
        // and even ones to category 2, so Grids gains 2000 files and ends with 2003.
        h.fx.files.push_back(FileRow{.fileName = QString("G%1.ZIP").arg(i, 4, 10, QChar('0')), .d30 = true,
                                     .category = i % 2 ? 1 : 2, .authorName = QString("Writer %1").arg(i % 9)});
        if (i % 2)
            grids.append(h.fx.files.back().fileName);
        // Counts the files of "Writer 4": numbers 4, 13, 22 and so on up to 3991, which makes 444,
        // drawn from both categories.
        writer4 += i % 9 == 4;
    }
    // Digits sort before letters, so the generated names such as G0001.ZIP move ahead of
    // GRIDA.ZIP, which was put into the list first.
    std::sort(grids.begin(), grids.end());
    h.start({}, false);
    h.main()->show();
    // One turn of the event loop. WaitForMoreEvents blocks until something arrives, so the 1 ms
    // timer guarantees an event and the turn ends even when the program has nothing to do.
    auto idleTurn = [] {
        QTimer::singleShot(1, [] {});
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    const kca::Database &database = state().catalogue().database();
    // Turns the loop until the database reports that it is preparing. The limit of 1000 turns
    // makes a reading that is not caught end in a failed check instead of a hang.
    if (when == "while") {
        for (int turn = 0; turn < 1000 && !database.preparing(); ++turn)
            idleTurn();
        QVERIFY(database.preparing());
    }
    // The case is tested first, so the other two rows skip this loop without a turn.
    while (when == "after" && !h.main()->firstUsePrepared())
        idleTurn();
    // Confirms the premise of the row: in the "before" and "while" cases the reading must not have
    // ended yet, or the click would test nothing new.
    QCOMPARE(h.main()->firstUsePrepared(), when == "after");
    QCOMPARE(AppHarness::captions(h.open({"KCA", "Files", "Delphi", "Grids"})), grids);
    QCOMPARE(status(), QStringLiteral(" %1 Object(s)").arg(grids.size()));
    // Lets the reading finish with the Grids list already shown, so the checks below run after its
    // late end whichever row this is.
    while (!h.main()->firstUsePrepared())
        idleTurn();
    // The names are already in sorted order: Ann, Bob, then Writer 0 to Writer 8, as i % 9 gives
    // nine different numbers.
    QStringList authors{"Ann", "Bob"};
    for (int i = 0; i < 9; ++i)
        authors.append(QString("Writer %1").arg(i));
    QCOMPARE(AppHarness::captions(h.open({"KCA", "Authors"})), authors);
    QCOMPARE(AppHarness::captions(h.open({"KCA", "Authors", "Ann"})), (QStringList{"GRIDA.ZIP", "GRIDC.ZIP"}));
    QCOMPARE(h.open({"KCA", "Authors", "Writer 4"})->childCount(), writer4);
    // Opening the author left the file list on its first row, which is number 4, the lowest number
    // whose remainder by 9 is 4.
    QCOMPARE(state().fileList().fieldByName("FileName").asString(), QStringLiteral("G0004.ZIP"));
}

// The authors' list read while the program was idle is not what "Authors" shows once FILES.DB has changed,
// whether or not another list has read the new file meanwhile.
void TestBrowse::authorsReadAheadFollowTheFile_data()
{
    QTest::addColumn<bool>("listBetween");
    QTest::newRow("Authors next") << false;
    QTest::newRow("a category list between") << true;
}

void TestBrowse::authorsReadAheadFollowTheFile()
{
    QFETCH(bool, listBetween);
    AppHarness h;
    browseCatalogue(h.fx);
    h.start({}, false);
    h.main()->show();
    // Each turn waits for at least one event, which the 1 ms timer supplies. The bound lets a
    // reading that does not finish fail at the check after the loop.
    for (int turn = 0; turn < 10000 && !h.main()->firstUsePrepared(); ++turn) {
        QTimer::singleShot(1, [] {});
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QVERIFY(h.main()->firstUsePrepared());
    // Replaces all the files by one with a new author, after the reading ahead has ended. Showing
    // Ann or Bob below would mean that the names read earlier were used again.
    h.fx.files = {FileRow{.fileName = "NEW.ZIP", .d30 = true, .category = 1, .authorID = 1,
                          .authorName = "Newcomer"}};
    // Writes the changed tables while the program is running; altering the fixture in memory would
    // not by itself reach the files the program reads.
    h.fx.write();
    // In this row the category list meets the changed file first. "Authors" must still notice the
    // change afterwards, although the new file has by then been read once.
    if (listBetween)
        QCOMPARE(AppHarness::captions(h.open({"KCA", "Files", "Delphi", "Grids"})), QStringList{"NEW.ZIP"});
    QCOMPARE(AppHarness::captions(h.open({"KCA", "Authors"})), QStringList{"Newcomer"});
}

// A long list is laid out and its column sized as its branch opens, before the view sets its scroll bars: the tree
// and the scroll bar the list brings are drawn once, not once before the layout and again after it.
void TestBrowse::longListDrawsOnce()
{
    AppHarness h;
    browseCatalogue(h.fx);
    // With the three Grids files this makes 303 rows, enough to need the vertical scroll bar that
    // the closed tree does without.
    for (int i = 0; i < 300; ++i)
        h.fx.files.push_back(FileRow{.fileName = QString("L%1.ZIP").arg(i, 3, 10, QChar('0')), .d30 = true,
                                     .category = 1, .authorName = "Ann"});
    h.start();
    // Paint events reach the widgets once the window is exposed, so counting before that would say
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(h.main()));
    QScrollBar *bar = tree()->verticalScrollBar();
    // Lets paints left over from start-up pass before the counters are installed. The bar must
    // still be hidden, so that its first paint can be put down to the list.
    QTest::qWait(20);
    QVERIFY(!bar->isVisible());
    int barPaints = 0, treePaints = 0;
    EventCounter barCounter(bar, QEvent::Paint, barPaints);
    // A scroll area's contents are painted on its viewport, so the counter watches that and not
    // the tree widget.
    EventCounter treeCounter(tree()->viewport(), QEvent::Paint, treePaints);
    h.open({"KCA", "Files", "Delphi", "Grids"});
    QTRY_VERIFY(barPaints > 0);
    // The wait above ends at the first paint. This further time gives a second one the chance to
    // arrive; without it a count of 1 would prove little.
    QTest::qWait(20);
    QCOMPARE(barPaints, 1);
    QCOMPARE(treePaints, 1);
    QVERIFY(bar->maximum() > 250);
    // Fitting the column again must change nothing, which shows that it was already sized to its
    // contents when the branch opened.
    const int width = tree()->columnWidth(0);
    tree()->resizeColumnToContents(0);
    QCOMPARE(width, tree()->columnWidth(0));
}

void TestBrowse::duplicateFileNames()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    // The two rows share their name and differ in directory and version. A selection that looked
    // its row up by name alone would show the same version twice.
    h.fx.files = {FileRow{.fileName = "DUP.ZIP", .storedInDir = 1, .fileVersion = "1.0"},
                  FileRow{.fileName = "DUP.ZIP", .storedInDir = 2, .fileVersion = "2.0"}};
    h.fx.dirs = {{1, "a"}, {2, "b"}};
    h.start();
    QTreeWidgetItem *node = h.open({"KCA", "Files", "Page", "Sub"});
    QCOMPARE(AppHarness::captions(node), (QStringList{"DUP.ZIP", "DUP.ZIP"}));
    QStringList versions;
    for (int i = 0; i < 2; ++i) {
        h.select(node->child(i));
        versions.append(control<QLineEdit>("DBEdit6")->text());
    }
    // The order of two equal names is left open, so the versions are sorted before they are
    // compared.
    versions.sort();
    QCOMPARE(versions, (QStringList{"1.0", "2.0"}));
}

void TestBrowse::listErrorRestoresGuards()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    h.fx.files = {FileRow{.fileName = "A.ZIP"}};
    h.start();
    QTreeWidgetItem *page = h.open({"KCA", "Files", "Page"});
    // Fetched while the tables are still readable and not expanded yet, so that the list is first
    // attempted inside deliver() below.
    QTreeWidgetItem *sub = AppHarness::child(page, "Sub");
    // FILES.DB is first read by a statement; spoilt now, the category's list cannot be made.
    kca::test::FixtureCatalogue::damage(h.fx.path("FILES.DB"), kca::test::FixtureCatalogue::Damage::GarbageHeader);
    const QString before = status();

    // deliver() runs the action, answers the message boxes with the given buttons and returns what
    // it saw. The box would otherwise wait for a click and the test would not go on.
    const auto seen = h.deliver([sub] { sub->setExpanded(true); }, {"OK"});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().icon, QMessageBox::Critical);
    QVERIFY(seen.first().text.endsWith(QLatin1Char('.')));
    QCOMPARE(sub->childCount(), 0);
    // The rest of the expansion was skipped, and every guard was undone.
    QCOMPARE(status(), before);
    // These four states outlast the call that sets them. If the error left one behind, the tree
    // would stay frozen or silent, the detail fields would stop following the list, or the wait
    // cursor would remain.
    QVERIFY(tree()->updatesEnabled());
    QVERIFY(!tree()->signalsBlocked());
    QVERIFY(!state().fileList().controlsDisabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestBrowse::queryNodeRerun()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "A", .category = 1, .d30 = false},
                 HtmlRow{.pageTitle = "Page", .pageSubTitle = "B", .category = 2, .d30 = false}};
    // The version repeats the file's name in small letters, so the version field tells which row
    // of which list is being shown.
    h.fx.files = {FileRow{.fileName = "A1.ZIP", .category = 1, .fileVersion = "a1"},
                  FileRow{.fileName = "A2.ZIP", .category = 1, .fileVersion = "a2"},
                  FileRow{.fileName = "A3.ZIP", .category = 1, .fileVersion = "a3"},
                  FileRow{.fileName = "B1.ZIP", .category = 2, .fileVersion = "b1"},
                  FileRow{.fileName = "B2.ZIP", .category = 2, .fileVersion = "b2"}};
    h.start();
    QTreeWidgetItem *a = h.open({"KCA", "Files", "Page", "A"});
    QCOMPARE(h.queryOpens, 1);
    h.select(a->child(0));
    QCOMPARE(h.queryOpens, 1);   // A's list is loaded already
    // queryNode() is the node whose list is held. Comparing it with the parent of a selected file
    // decides whether that list has to run again.
    QCOMPARE(tree()->queryNode(), a);

    QTreeWidgetItem *b = h.open({"KCA", "Files", "Page", "B"});
    QCOMPARE(h.queryOpens, 2);
    QCOMPARE(tree()->queryNode(), b);

    // B's list is held at this point, so a file of A needs A's list back: the third opening. The
    // two selections that follow stay inside A and leave the count at 3.
    h.select(a->child(1));
    QCOMPARE(h.queryOpens, 3);   // back to A: its list runs again, once
    QCOMPARE(control<QLineEdit>("DBEdit6")->text(), QStringLiteral("a2"));
    QCOMPARE(tree()->queryNode(), a);
    h.select(a->child(2));
    h.select(a->child(0));
    QCOMPARE(h.queryOpens, 3);
    QCOMPARE(control<QLineEdit>("DBEdit6")->text(), QStringLiteral("a1"));

    h.select(b->child(0));
    QCOMPARE(h.queryOpens, 4);
    QCOMPARE(control<QLineEdit>("DBEdit6")->text(), QStringLiteral("b1"));

    // Reading the authors leaves the list held alone.
    QVERIFY(h.open({"KCA", "Authors"})->childCount() > 0);
    // The held list is still B's, so this selection needs no new opening. Had reading the authors
    // replaced it, the count would rise to 5.
    h.select(b->child(1));
    QCOMPARE(h.queryOpens, 4);
    QCOMPARE(control<QLineEdit>("DBEdit6")->text(), QStringLiteral("b2"));
    QCOMPARE(tree()->queryNode(), b);
}

void TestBrowse::markedFilesBranch_data()
{
    // An entry reads name, directory number, category number, parted by commas. captions and
    // images have one item per node and must be of equal length, since the test uses the index of
    // one for the other.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("images");   // "" for none
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{} << "";
    // Directory 3 gives "book" whatever the category: category 2 under directory 4 gives
    // "red-blue-blocks" in the next row.
    QTest::newRow("directory 3 wins") << QStringList{"abc.zip,3,2"} << QStringList{"abc.zip"} << QStringList{"book"}
                                      << "";
    QTest::newRow("by category") << QStringList{"abc.zip,4,2", "def.zip,1,16"}
                                 << QStringList{"abc.zip", "def.zip"} << (QStringList{"red-blue-blocks", "bulb"}) << "";
    // The node is there with its caption but without an image, so it is added before its numbers
    // are converted and stays when that fails.
    QTest::newRow("bad category") << QStringList{"abc.zip,4,x"} << QStringList{"abc.zip"} << QStringList{""}
                                  << "'x' is not a valid integer value.";
    // Both numbers are bad and the message names 'y', so the directory is converted before the
    // category.
    QTest::newRow("bad directory first") << QStringList{"abc.zip,y,x"} << QStringList{"abc.zip"}
                                         << QStringList{""} << "'y' is not a valid integer value.";
    // Without a comma the caption is empty as well, and the text that fails to convert is the
    // empty one.
    QTest::newRow("no comma") << QStringList{"abc.zip"} << QStringList{""} << QStringList{""}
                              << "'' is not a valid integer value.";
    QTest::newRow("blank after a number") << QStringList{"abc.zip,3 ,2"} << QStringList{"abc.zip"} << QStringList{""}
                                          << "'3 ' is not a valid integer value.";
    // The category is converted even under directory 3, where the image does not depend on it.
    // Blanks are not trimmed on either side of a number.
    QTest::newRow("blank before a number") << QStringList{"abc.zip,3, 2"} << QStringList{"abc.zip"}
                                           << QStringList{""} << "' 2' is not a valid integer value.";
    // The caption and the message must show the tags as typed; the test also checks that the
    // message box is set to plain text.
    QTest::newRow("markup in an entry") << QStringList{"<b>a</b>.zip,4,<i>x</i>"} << QStringList{"<b>a</b>.zip"}
                                        << QStringList{""} << "'<i>x</i>' is not a valid integer value.";
    // Signs are accepted, so no error appears. No image belongs to category -2, and the node
    // simply has none.
    QTest::newRow("signed numbers") << QStringList{"abc.zip,+4,-2"} << QStringList{"abc.zip"} << QStringList{""}
                                    << "";
    // a.zip keeps its finished node and image, b.zip is left without an image, and c.zip is not
    // reached.
    QTest::newRow("stops at the bad entry") << QStringList{"a.zip,1,1", "b.zip,1,q", "c.zip,1,1"}
                                            << QStringList{"a.zip", "b.zip"} << (QStringList{"torch", ""})
                                            << "'q' is not a valid integer value.";
}

void TestBrowse::markedFilesBranch()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, images);
    QFETCH(QString, error);

    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.start();
    // Found but not expanded, because the branch takes its nodes from the list at the moment of
    // expansion and the entries are set on the next line.
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"}, false);
    state().markedFiles().setEntries(entries);
    const auto seen = h.deliver([marked] { marked->setExpanded(true); }, {"OK"});
    if (error.isEmpty()) {
        QVERIFY(seen.isEmpty());
        QCOMPARE(status(), QStringLiteral(" %1 Object(s)").arg(captions.size()));
    } else {
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().text, error);
        QVERIFY(seen.first().plainText);
    }
    // Also guards the loop below: once the captions agree, child(i) exists for every image.
    QCOMPARE(AppHarness::captions(marked), captions);
    for (int i = 0; i < images.size(); ++i)
        QCOMPARE(AppHarness::imageName(marked->child(i)), images.at(i));
    // Holds for the empty list too, unlike an empty category. The branch is rebuilt at every
    // expansion, so it has to remain expandable for entries added later.
    QVERIFY(kca::test::hasChildrenMark(marked));
    // The build's guards were undone on the error path too.
    QVERIFY(tree()->updatesEnabled());
    QVERIFY(!tree()->signalsBlocked());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // Rebuilt from the list at every expansion.
    state().markedFiles().setEntries(QStringList{"new.zip,1,1"});
    marked->setExpanded(false);
    marked->setExpanded(true);
    // The nodes of the first build are gone, including those left by a build that stopped at a bad
    // entry.
    QCOMPARE(AppHarness::captions(marked), QStringList{"new.zip"});
}

void TestBrowse::markedFileSelection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");

    // The three rows cover the ways a name is looked up among B, D and F: an exact match, the next
    // name in order (C leads to D), and the last file when nothing follows (Z leads to F).
    QTest::newRow("in the catalogue") << "B.ZIP,1,1" << "B.ZIP";
    QTest::newRow("gone, one follows") << "C.ZIP,1,1" << "D.ZIP";
    QTest::newRow("gone, none follows") << "Z.ZIP,1,1" << "F.ZIP";
}

void TestBrowse::markedFileSelection()
{
    QFETCH(QString, entry);
    QFETCH(QString, shown);

    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // F.ZIP has no author number, so a list joined with the sites would drop it. It can still be
    // shown here, because marked files are looked up in the file table itself.
    h.fx.files = {FileRow{.fileName = "B.ZIP", .fileVersion = "b"}, FileRow{.fileName = "D.ZIP", .fileVersion = "d"},
                  FileRow{.fileName = "F.ZIP", .fileVersion = "f", .authorID = QVariant()}};
    h.start();
    state().markedFiles().setEntries(QStringList{entry});
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    h.select(marked->child(0));
    // The details now come from the file table and not from the list query that serves the
    // category and author branches.
    QCOMPARE((&state().fileSource())->dataSet(), &state().catalogue().files());
    QVERIFY((&state().fileSource())->isEnabled());
    QCOMPARE(control<QLineEdit>("oFilename")->text(), shown);
    QVERIFY(control<QWidget>("PanelFiles")->isVisible());
    // The find button is hidden for a marked file, while navigationStates() expects it visible for
    // a file under a category, even when disabled.
    QVERIFY(!control<kca::ImageButton>("ctrFind")->isVisible());
    QCOMPARE(control<QLabel>("LabelFilter")->text(), QStringLiteral("All Files"));
    QCOMPARE(status(), QStringLiteral(" 0 Object(s)"));
}

void TestBrowse::panels_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("panel");      // "" = none
    QTest::addColumn<bool>("filesOn");
    // The number of children of the selected node, as the status text gives it; files, mirrors and
    // the main site have none and count 0.
    QTest::addColumn<int>("count");

    QTest::newRow("root") << QStringList{"KCA"} << "" << false << 5;
    QTest::newRow("files heading") << QStringList{"KCA", "Files"} << "" << false << 2;
    QTest::newRow("category page") << QStringList{"KCA", "Files", "Delphi"} << "" << false << 2;
    QTest::newRow("category") << QStringList{"KCA", "Files", "Delphi", "Grids"} << "" << false << 3;
    QTest::newRow("category file") << QStringList{"KCA", "Files", "Delphi", "Grids", "GRIDB.ZIP"}
                                   << "PanelFiles" << true << 0;
    QTest::newRow("author") << QStringList{"KCA", "Authors", "Bob"} << "" << false << 2;
    QTest::newRow("author file") << QStringList{"KCA", "Authors", "Bob", "DLG.ZIP"} << "PanelFiles" << true << 0;
    QTest::newRow("continent") << QStringList{"KCA", "Mirrors", "Europe"} << "" << false << 2;
    QTest::newRow("country") << QStringList{"KCA", "Mirrors", "Europe", "Poland"} << "" << false << 1;
    // A mirror has a panel of its own that does not draw on the file source, so that source is
    // expected to be off although a panel is visible.
    QTest::newRow("mirror") << QStringList{"KCA", "Mirrors", "Europe", "Poland", "P1"} << "PanelMirrors" << false
                            << 0;
    QTest::newRow("main site") << QStringList{"KCA", "Main Site"} << "PanelMasterSite" << false << 0;
    QTest::newRow("marked files heading") << QStringList{"KCA", "Marked Files"} << "" << false << 1;
    QTest::newRow("marked file") << QStringList{"KCA", "Marked Files", "DLG.ZIP"} << "PanelFiles" << true << 0;
}

void TestBrowse::panels()
{
    QFETCH(QStringList, path);
    QFETCH(QString, panel);
    QFETCH(bool, filesOn);
    QFETCH(int, count);

    AppHarness h;
    browseCatalogue(h.fx);
    h.start();
    // Has to come before the path is opened, since "Marked Files" builds its nodes from this list
    // when it expands.
    state().markedFiles().setEntries(QStringList{"DLG.ZIP,1,2"});
    // Nodes without a panel are expanded, so that their children exist to be counted.
    QTreeWidgetItem *node = h.open(path, panel.isEmpty());
    QVERIFY(node);
    // A file panel first, so that every row shows whether the selection hides it again.
    h.select(h.open({"KCA", "Files", "Delphi", "Grids", "GRIDA.ZIP"}, false));
    QVERIFY(control<QWidget>("PanelFiles")->isVisible());

    h.select(node);
    QCOMPARE(tree()->currentNode(), node);
    QCOMPARE(control<QWidget>("PanelFiles")->isVisible(), panel == QLatin1String("PanelFiles"));
    QCOMPARE(control<QWidget>("PanelMirrors")->isVisible(), panel == QLatin1String("PanelMirrors"));
    QCOMPARE(control<QWidget>("PanelMasterSite")->isVisible(), panel == QLatin1String("PanelMasterSite"));
    // The source of the file details is on just for nodes that show the file panel, so hidden
    // fields do not keep following a list.
    QCOMPARE((&state().fileSource())->isEnabled(), filesOn);
    QCOMPARE(status(), QStringLiteral(" %1 Object(s)").arg(count));
    if (filesOn)
        QCOMPARE(control<QLineEdit>("oFilename")->text(), path.last());
}

void TestBrowse::fillsOncePerSelection()
{
    AppHarness h;
    browseCatalogue(h.fx);
    h.start();
    state().markedFiles().setEntries(QStringList{"GRIDB.ZIP,2,1"});
    QTreeWidgetItem *grids = h.open({"KCA", "Files", "Delphi", "Grids"});
    QTreeWidgetItem *dialogs = h.open({"KCA", "Files", "Delphi", "Dialogs"});
    QTreeWidgetItem *bob = h.open({"KCA", "Authors", "Bob"});
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    // Created after the branches are open, so the signals of making the lists are not counted.
    QSignalSpy fills((&state().fileSource()), &kca::DataSource::dataChanged);

    // The steps cover a move within one list, a change to another category, to an author, to the
    // marked files and back. The last three all show GRIDB.ZIP, reached through three different
    // sources, so the details must be filled again though the name is the same.
    const QList<QTreeWidgetItem *> steps{grids->child(2), grids->child(0), dialogs->child(0), bob->child(1),
                                         marked->child(0), grids->child(1)};
    for (QTreeWidgetItem *node : steps) {
        fills.clear();
        h.select(node);
        // A step can both change the data set and move to another row. Together they must still
        // announce a single change, or the fields would be filled twice.
        QCOMPARE(fills.size(), 1);
        QCOMPARE(control<QLineEdit>("oFilename")->text(), node->text(0));
    }
}

void TestBrowse::detailFields()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    // File A belongs to site 1, B to site 2 and C to site 3, so the three selections meet a site
    // with both addresses, one without a web address and one without a mail address.
    h.fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"},
                  SiteRow{.id = 2, .url = "", .contactEmail = "two@example.org"},
                  SiteRow{.id = 3, .url = "http://three.example.org/", .contactEmail = ""}};
    // The blank category takes in all three files, though theirs are 1, 2 and 3, so one list is
    // enough for the whole test.
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = QVariant(), .d30 = false,
                         .fileType = "share"}};
    h.fx.files = {
        FileRow{.fileName = "A.ZIP", .fileType = "share", .d10 = true, .d20 = QVariant(), .d30 = true,
                .c10 = false, .category = 1, .description = "First file", .fileVersion = "1.5",
                .uploadDate = QDate(1998, 3, 5), .fileSize = 123456, .withSource = true, .withDemo = QVariant(),
                .condition = "Free to use", .authorID = 1, .authorName = "Ann"},
        FileRow{.fileName = "B.ZIP", .fileType = "share", .d10 = QVariant(), .d20 = true, .d30 = false,
                .c10 = true, .category = 2, .fileSize = 7, .withSource = false, .withDemo = true, .authorID = 2},
        FileRow{.fileName = "C.ZIP", .fileType = "share", .category = 3, .fileSize = 0, .authorID = 3}};
    h.start();
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    QCOMPARE(AppHarness::captions(sub), (QStringList{"A.ZIP", "B.ZIP", "C.ZIP"}));

    h.select(sub->child(0));
    QCOMPARE(control<QLineEdit>("oFilename")->text(), QStringLiteral("A.ZIP"));
    QCOMPARE(control<QLineEdit>("DBEdit6")->text(), QStringLiteral("1.5"));
    // The size appears as plain digits, without grouping or a unit.
    QCOMPARE(control<QLabel>("oSize")->text(), QStringLiteral("123456"));
    // The stored code "share" is shown as a word for the reader.
    QCOMPARE(control<QLabel>("oFileType")->text(), QStringLiteral("Shareware"));
    QCOMPARE(control<QLineEdit>("DBEdit5")->text(), QStringLiteral("05.03.1998"));
    QCOMPARE(control<QLineEdit>("DBEdit2")->text(), QStringLiteral("Ann"));
    QCOMPARE(control<QLineEdit>("oEMail")->text(), QStringLiteral("one@example.org"));
    QCOMPARE(control<QLineEdit>("oURL")->text(), QStringLiteral("http://one.example.org/"));
    QCOMPARE(control<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("First file"));
    QCOMPARE(control<QPlainTextEdit>("DBMemo2")->toPlainText(), QStringLiteral("Free to use"));
    // The order here is the order of the values in the expected lists below: D10, D20, D30, C10,
    // source, demo.
    const QList<kca::GlyphCheckBox *> marks{control<kca::GlyphCheckBox>("oD10"), control<kca::GlyphCheckBox>("oD20"), control<kca::GlyphCheckBox>("oD30"),
                                            control<kca::GlyphCheckBox>("oC10"), control<kca::GlyphCheckBox>("oWithSource"), control<kca::GlyphCheckBox>("oWithDemo")};
    // Reads the boxes anew at each call, because the same widgets are filled again for the next
    // file.
    auto ticks = [&marks] {
        QList<bool> list;
        for (kca::GlyphCheckBox *mark : marks)
            list.append(mark->isChecked());
        return list;
    };
    QCOMPARE(ticks(), (QList<bool>{true, false, true, false, true, false}));   // blank D20, WithDemo: unticked
    QVERIFY(control<kca::ImageButton>("ctrEMail")->isEnabled());
    QVERIFY(control<kca::ImageButton>("ctrURL")->isEnabled());
    QVERIFY(control<kca::ImageButton>("ctrFile")->isEnabled());

    h.select(sub->child(1));
    // Each mark is the opposite of what A.ZIP showed, so a box that kept its earlier state would
    // be noticed.
    QCOMPARE(ticks(), (QList<bool>{false, true, false, true, false, true}));
    QCOMPARE(control<QLabel>("oSize")->text(), QStringLiteral("7"));
    // Site 2 has a mail address but no web address, so just the web button goes off. C.ZIP below
    // has it the other way round, which also shows that a disabled button comes back on.
    QVERIFY(control<kca::ImageButton>("ctrEMail")->isEnabled());
    QVERIFY(!control<kca::ImageButton>("ctrURL")->isEnabled());
    QVERIFY(control<kca::ImageButton>("ctrFile")->isEnabled());

    h.select(sub->child(2));
    QVERIFY(!control<kca::ImageButton>("ctrEMail")->isEnabled());
    QVERIFY(control<kca::ImageButton>("ctrURL")->isEnabled());
    // Zero is a size like any other and must not be shown as blank.
    QCOMPARE(control<QLabel>("oSize")->text(), QStringLiteral("0"));
    QVERIFY(control<kca::GlyphCheckBox>("oD30")->isDisplayOnly());
}

void TestBrowse::markedGlyph_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("marked");

    // The match stands second in the list, so the search has to go past the first entry. Name,
    // directory and category must all agree with B.ZIP in directory 2, category 12; the next three
    // rows each spoil one of them.
    QTest::newRow("its entry") << QStringList{"a.zip,1,1", "B.ZIP,2,12"} << true;
    QTest::newRow("other directory") << QStringList{"B.ZIP,1,12"} << false;
    QTest::newRow("other category") << QStringList{"B.ZIP,2,1"} << false;
    QTest::newRow("other letter case") << QStringList{"b.zip,2,12"} << false;
    QTest::newRow("empty list") << QStringList{} << false;
}

void TestBrowse::markedGlyph()
{
    QFETCH(QStringList, list);
    QFETCH(bool, marked);

    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 12, .d30 = false}};
    h.fx.files = {FileRow{.fileName = "B.ZIP", .storedInDir = 2, .category = 12}};
    h.start();
    state().markedFiles().setEntries(list);
    h.select(h.open({"KCA", "Files", "Page", "Sub", "B.ZIP"}, false));
    // pictureState() is optional, so comparing it with a filled optional also fails when no state
    // has been set, which a plain false could hide.
    QCOMPARE(control<kca::ImageButton>("ctrFileMark")->pictureState(), std::optional<bool>(marked));
    // Equal cache keys mean the button holds the very pixmap that the glyph function hands out,
    // without comparing pixels.
    QCOMPARE(control<kca::ImageButton>("ctrFileMark")->picture().cacheKey(),
             (marked ? kca::glyphMarked() : kca::glyphUnmarked()).cacheKey());
}

void TestBrowse::navigationStates_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("find");

    // A single file is both first and last, so neither direction is open, and there is nothing
    // else to find.
    QTest::newRow("only file") << 1 << 0 << false << false << false;
    QTest::newRow("first") << 3 << 0 << false << true << true;
    QTest::newRow("middle") << 3 << 1 << true << true << true;
    QTest::newRow("last") << 3 << 2 << true << false << true;
}

void TestBrowse::navigationStates()
{
    QFETCH(int, files);
    QFETCH(int, selected);
    QFETCH(bool, back);
    QFETCH(bool, forward);
    QFETCH(bool, find);

    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    // Drops whatever files the minimal catalogue brings, so the list holds exactly the number the
    // row asks for. The names F0, F1, F2 sort in index order, which lets the selected index name
    // the position.
    h.fx.files.clear();
    for (int i = 0; i < files; ++i)
        h.fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i)});
    h.start();
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    h.select(sub->child(selected));
    // First and Prior share one condition, a row before the current one; Next and Last share the
    // other, a row after it.
    QCOMPARE(control<kca::ImageButton>("ctrFirst")->isEnabled(), back);
    QCOMPARE(control<kca::ImageButton>("ctrPrior")->isEnabled(), back);
    QCOMPARE(control<kca::ImageButton>("ctrNext")->isEnabled(), forward);
    QCOMPARE(control<kca::ImageButton>("ctrLast")->isEnabled(), forward);
    QCOMPARE(control<kca::ImageButton>("ctrFind")->isEnabled(), find);
    QVERIFY(control<kca::ImageButton>("ctrFind")->isVisible());
}

int main(int argc, char *argv[])
{
    // Set before the application object is made, so that standard locations asked for during its
    // start already lead to Qt's test folders and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Has to exist before any widget is created, and outlives the test object because it is
    // declared first.
    kca::Application app(argc, argv);
    TestBrowse test;
    // The result is the number of failed tests, so the process ends with 0 when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browse.moc"
