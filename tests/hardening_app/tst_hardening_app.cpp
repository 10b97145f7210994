// The program on damaged catalogues, and a whole session that must leave the catalogue exactly as it found it.
#include "support/AppHarness.h"
#include "support/TestFiles.h"

#include "app/CatalogueTree.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "catalogue/ShortDate.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "windows/DateFilterDialog.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidgetItem>

#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using kca::test::AppHarness;
using kca::test::FileRow;
using kca::test::HtmlRow;
using kca::test::MirrorRow;
using kca::test::ModalSeen;
using kca::test::SiteRow;
using namespace kca::test;

namespace {

// Compared with the whole text of the start-up box, so it has to match the program's message
// character for character, odd spellings included.
const QString MissingTablesText = QStringLiteral(
    "KCA Tables not exists. Clicking the \"Yes\" yo will download kca_db.zip. Then you need to UnZip kca_db.zip "
    "to folder where you have KCA Explorer. After that you can restart KCA Explorer. Download?");

// The session test takes a snapshot of each of these before the program starts and compares it
// after the program ends; a table left out here would lose that check.
const QStringList CatalogueTables{"FILES.DB", "SITES.DB", "MIRRORS.DB", "HTML.DB", "DIR.DB"};

// Fills the fixture with rows whose counts the tests rely on. Even i gives directory 1 and "Author
// One", odd i directory 2 and "Author Two", so each author has six of the twelve files. The year
// runs through 1996 to 1999 with i % 4 and the month is 1 + i: i = 5 gives 1 June 1997. More than
// twelve files would push the month past 12 and make the date invalid.
void catalogue(kca::test::FixtureCatalogue &fx)
{
    fx = kca::test::FixtureCatalogue::minimal();
    fx.sites = {SiteRow{.id = 1, .url = "http://one.example.org/", .contactEmail = "one@example.org"},
                SiteRow{.id = 2, .url = "http://two.example.org/", .contactEmail = "two@example.org"}};
    fx.html = {HtmlRow{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    fx.dirs = {{1, "first"}, {2, "pub"}};
    fx.files.clear();
    for (int i = 0; i < 12; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i, 2, 10, QLatin1Char('0')),
                                   .storedInDir = 1 + i % 2, .uploadDate = QDate(1996 + i % 4, 1 + i, 1),
                                   .authorID = 1 + i % 2, .authorName = i % 2 ? "Author Two" : "Author One"});
    fx.mirrors = {MirrorRow{.continent = "Europe", .country = "Poland", .providerName = "P1",
                            .url = "ftp://p1.example.org/", .providerURL = "http://host-p1.example.org/",
                            .contactEMail = "p1@example.org"}};
}

// Reads an unsigned little-endian number of up to four bytes. The bytes 00 08 give 0x0800, or
// 2048. The step through quint8 matters because a plain char of 0x80 or above may be negative and
// would spread its sign over the higher bits. The caller must make sure that at + width lies
// within the array.
quint32 le(const QByteArray &b, qsizetype at, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

// Spoils a written table the way a bad download or a full disk would.
bool damage(const QString &path, const QString &how)
{
    QByteArray bytes = readBytes(path);
    const quint32 headerSize = le(bytes, 0x02, 2);
    // The file has to go first, because a folder cannot take a name that is in use. This case
    // returns at once, as there is no longer a file for the final write.
    if (how == QLatin1String("folder"))
        return QFile::remove(path) && QDir().mkdir(path);
    // "empty" leaves a file of zero bytes, while "cut" keeps the header and eight bytes more, so
    // the file ends inside its first block. A word in how that matches no case writes the table
    // back unchanged.
    if (how == QLatin1String("empty"))
        bytes.clear();
    else if (how == QLatin1String("cut"))
        bytes.truncate(headerSize + 8);
    else if (how == QLatin1String("count")) {
        // The header then promises five records more than the blocks hold: 12 becomes 17, stored
        // low byte first as 11 00 00 00 in hex.
        const quint32 count = le(bytes, 0x06, 4) + 5;
        for (int i = 0; i < 4; ++i)
            bytes[0x06 + i] = char(count >> (8 * i));
    } else if (how == QLatin1String("loop")) {
        // The first block's next block is itself.
        const quint32 first = le(bytes, 0x0E, 2);
        // Blocks are numbered from 1 and their size is held in units of 1024 bytes. With a header
        // of 2048 bytes, blocks of 2 units and first block 2, the offset is 2048 + 1 * 2 * 1024 =
        // 4096. The table must have at least one block, since a first of 0 would make first - 1
        // wrap round.
        const qsizetype at = headerSize + (first - 1) * le(bytes, 0x05, 1) * 1024;
        bytes[at] = char(first);
        bytes[at + 1] = char(first >> 8);
    }
    // The callers verify this result, so a table that could not be spoiled fails the test instead
    // of letting it run on a good one.
    return writeBytes(path, bytes);
}

// Bytes, modification time (to the nanosecond) and status-change time of a file.
struct FileState {
    QByteArray bytes;
    // The status-change time is kept too because a program can set a modification time back after
    // writing, but doing so itself moves the status-change time.
    qint64 mtime = 0, ctime = 0;
    bool operator==(const FileState &) const = default;
};

// Takes both times and the content in one go, for comparison with ==. When stat fails the times
// stay 0, so a table that has vanished differs from its earlier state.
FileState stateOf(const QString &path)
{
    struct stat st {};
    FileState s;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.ctime = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }
    s.bytes = readBytes(path);
    return s;
}

// Error reports among the windows seen: message boxes with the stop icon.
QStringList errorReports(const QList<ModalSeen> &seen)
{
    QStringList texts;
    for (const ModalSeen &s : seen)
        if (s.icon == QMessageBox::Critical)
            texts << s.text;
    return texts;
}

} // namespace

// Each test builds its own AppHarness, fills its fixture through catalogue() and only then starts
// the program. QTest runs a slot ending in _data first and calls the slot of the same name once
// for each row it adds.
class TestHardeningApp : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that the date pattern does not hang on the settings of
    // the machine.
    void initTestCase() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }
    void damagedTableAtStartUp_data();
    void damagedTableAtStartUp();
    void damagedDirectoryTable_data();
    void damagedDirectoryTable();
    void filesDamagedAfterStartUp();
    void errorDuringClickedSelection();
    void sessionNeverWritesTheCatalogue();
};

// DIR.DB has no row here because damage to it has another outcome: the program reports an error
// and keeps running, as damagedDirectoryTable() expects.
void TestHardeningApp::damagedTableAtStartUp_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("how");
    QTest::newRow("FILES.DB cut short") << "FILES.DB" << "cut";
    QTest::newRow("FILES.DB a folder") << "FILES.DB" << "folder";
    QTest::newRow("FILES.DB block chain loops") << "FILES.DB" << "loop";
    QTest::newRow("SITES.DB empty") << "SITES.DB" << "empty";
    QTest::newRow("SITES.DB record count lies") << "SITES.DB" << "count";
    QTest::newRow("HTML.DB block chain loops") << "HTML.DB" << "loop";
    QTest::newRow("HTML.DB cut short") << "HTML.DB" << "cut";
    QTest::newRow("MIRRORS.DB record count lies") << "MIRRORS.DB" << "count";
    QTest::newRow("MIRRORS.DB empty") << "MIRRORS.DB" << "empty";
}

void TestHardeningApp::damagedTableAtStartUp()
{
    QFETCH(QString, table);
    QFETCH(QString, how);

    AppHarness h;
    catalogue(h.fx);
    // The order is fixed: the tables must be on disk before damage() can spoil them, and spoiled
    // before start() lets the program read them.
    h.writeCatalogue();
    QVERIFY(damage(h.fx.path(table), how));
    h.start({"&No"}, false);

    QCOMPARE(h.startBoxes.size(), 1);
    QCOMPARE(h.startBoxes.first().text, MissingTablesText);
    QVERIFY(mainWindow()->startFailed());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // The box offers a download, so answering No must not have opened anything.
    QVERIFY(h.launcher.opened.isEmpty());
}

void TestHardeningApp::damagedDirectoryTable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("empty") << "empty";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("record count lies") << "count";
    QTest::newRow("block chain loops") << "loop";
}

void TestHardeningApp::damagedDirectoryTable()
{
    QFETCH(QString, how);

    AppHarness h;
    catalogue(h.fx);
    h.writeCatalogue();
    QVERIFY(damage(h.fx.path(QStringLiteral("DIR.DB")), how));
    h.start({"OK"});

    // The general error report, then a running program with an empty tree.
    QCOMPARE(h.startBoxes.size(), 1);
    const ModalSeen &box = h.startBoxes.first();
    QCOMPARE(box.title, QStringLiteral("KCA Explorer"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The report has to name the damaged table, which tells the user which file to replace.
    QVERIFY2(box.text.contains(QStringLiteral("DIR.DB")) && box.text.endsWith(u'.'), qPrintable(box.text));
    QVERIFY(!mainWindow()->startFailed());
    QVERIFY(mainWindow()->isVisible());
    QCOMPARE(tree()->topLevelItemCount(), 0);
}

// FILES.DB replaced by a cut copy while the program runs (an archive unpacked over the folder): the program
// reports the damage when it next reads the table, or goes on with what it read at start-up; it never crashes,
// and the other branches keep working.
void TestHardeningApp::filesDamagedAfterStartUp()
{
    AppHarness h;
    catalogue(h.fx);
    h.start();
    QVERIFY(h.startBoxes.isEmpty());
    const QString path = h.fx.path(QStringLiteral("FILES.DB"));
    // The cut must come after start(), since a FILES.DB cut short beforehand ends in the missing
    // tables message and a failed start.
    QVERIFY(writeBytes(path, readBytes(path).left(3000)));

    // Each build that reads FILES.DB stops with one error report naming it, and builds nothing more.
    const QList<std::function<void()>> builds{[&h] { h.open({"KCA", "Files", "Page", "Sub"}); },
                                              [&h] { h.open({"KCA", "Authors"}); }};
    for (const auto &build : builds) {
        // Three answers are on offer though one box is expected, so that further reports can be
        // answered and then show up as a wrong count.
        const QList<ModalSeen> seen = h.deliver(build, {"OK", "OK", "OK"});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().icon, QMessageBox::Critical);
        QVERIFY2(seen.first().text.contains(QStringLiteral("FILES.DB")), qPrintable(seen.first().text));
    }
    // Opening the branches again shows that the failed builds left no half-filled lists behind.
    QCOMPARE(h.open({"KCA", "Files", "Page", "Sub"}, false)->childCount(), 0);
    QCOMPARE(h.open({"KCA", "Authors"}, false)->childCount(), 0);
    // A build that stops on an error must also take back any override cursor, or the whole program
    // would go on showing it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    QVERIFY(mainWindow()->isVisible());
    QTreeWidgetItem *p1 = h.open({"KCA", "Mirrors", "Europe", "Poland", "P1"}, false);
    QVERIFY(p1);
    h.select(p1);
    QVERIFY(control<QWidget>("PanelMirrors")->isVisible());
}

void TestHardeningApp::errorDuringClickedSelection()
{
    AppHarness h;
    catalogue(h.fx);
    h.writeSetting(QStringLiteral("Settings"), QStringLiteral("Version"), QStringLiteral("1.1"));
    // The stored list holds one marked file, F00.ZIP, which gives the Marked Files branch the
    // child that is clicked later. It must be written before start() for the program to find it.
    h.writeSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count"), QStringLiteral("1"));
    h.writeSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Item0"), QStringLiteral("F00.ZIP,1,1"));
    h.start();
    const QString path = h.fx.path(QStringLiteral("FILES.DB"));
    QVERIFY(writeBytes(path, readBytes(path).left(3000)));
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"})->child(0);
    QVERIFY(marked);
    QTreeWidgetItem *mainSite = h.open({"KCA", "Main Site"}, false);

    // The click's selection reads the damaged table; the error is reported where it arose.
    QTreeWidget *view = tree();
    // Has to exist before the click: a modal box runs its own event loop inside mouseClick(),
    // which would not return until something answers the box.
    ModalAnswerer answer({"OK"});
    // visualItemRect() gives viewport coordinates, hence the click on the viewport and not on the
    // tree itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(marked).center());
    QCOMPARE(answer.seen().size(), 1);
    QCOMPARE(answer.seen().first().icon, QMessageBox::Critical);
    QVERIFY2(answer.seen().first().text.contains(QStringLiteral("FILES.DB")), qPrintable(answer.onlyText()));

    // The tree goes on as before: it scrolls to what is selected, and the next click selects.
    QVERIFY(view->hasAutoScroll());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(mainSite).center());
    QCOMPARE(view->currentItem(), mainSite);
    QVERIFY(mainSite->isSelected());
    QVERIFY(control<QWidget>("PanelMasterSite")->isVisible());
}

// Guards the catalogue in two ways: a folder watch catches passing changes, even ones undone
// later, and a comparison of content, times and folder entries catches what remains at the end.
// The session between them uses the program's commands through its real controls.
void TestHardeningApp::sessionNeverWritesTheCatalogue()
{
    AppHarness h;
    catalogue(h.fx);
    // Written before the watch is set up, otherwise the fixture's own writing would count as a
    // change.
    const QString folder = h.writeCatalogue();
    h.writeSetting(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("ftp://p1.example.org/"));

    QHash<QString, FileState> before;
    for (const QString &table : CatalogueTables)
        before.insert(table, stateOf(h.fx.path(table)));
    // Hidden entries are included so that a leftover lock or temporary file with a leading dot is
    // noticed as well.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Any change in the folder, and any table opened for writing even if nothing was written, is seen.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The mask leaves out plain opening, reading and closing after reading, so the program may
    // read its tables freely without raising an event.
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                              IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                  | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) >= 0);

    QList<ModalSeen> seen;
    // Gathers the windows of every action into one list, so that error reports can be judged for
    // the session as a whole.
    const auto run = [&](const std::function<void()> &action, QList<kca::test::ModalAnswer> answers = {}) {
        seen += h.deliver(action, std::move(answers));
    };
    // A hidden button fails the test, but QVERIFY returns only from this lambda, so the session
    // carries on with its next step.
    const auto click = [&](kca::ImageButton *button, QList<kca::test::ModalAnswer> answers = {}) {
        QVERIFY(button->isVisible());
        run([button] { button->click(); }, std::move(answers));
    };

    h.start();
    // Files: a category list, every move, mark and unmark, the addresses, the finder.
    QTreeWidgetItem *sub = h.open({"KCA", "Files", "Page", "Sub"});
    QVERIFY(sub && sub->childCount() == 12);
    h.select(sub->child(0));
    for (kca::ImageButton *b : {control<kca::ImageButton>("ctrNext"), control<kca::ImageButton>("ctrLast"), control<kca::ImageButton>("ctrPrior"), control<kca::ImageButton>("ctrFirst")})
        click(b);
    // Three clicks go on, off and on again, which leaves the file marked. Together with the
    // author's file marked below, that makes the two children expected under Marked Files.
    click(control<kca::ImageButton>("ctrFileMark"));
    click(control<kca::ImageButton>("ctrFileMark"));
    click(control<kca::ImageButton>("ctrFileMark"));
    for (kca::ImageButton *b : {control<kca::ImageButton>("ctrFile"), control<kca::ImageButton>("ctrEMail"), control<kca::ImageButton>("ctrURL")})
        click(b);
    click(control<kca::ImageButton>("ctrFind"), {""});
    // Authors, marked files.
    QTreeWidgetItem *author = h.open({"KCA", "Authors", "Author Two"});
    QVERIFY(author && author->childCount() == 6);
    h.select(author->child(5));
    click(control<kca::ImageButton>("ctrFileMark"));
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    QVERIFY(marked && marked->childCount() == 2);
    h.select(marked->child(1));
    // A mirror and the main site, with their addresses and the download site.
    h.select(h.open({"KCA", "Mirrors", "Europe", "Poland", "P1"}, false));
    for (kca::ImageButton *b : {control<kca::ImageButton>("ctrKCAURL"), control<kca::ImageButton>("ctrProviderURL"), control<kca::ImageButton>("ctrProviderEMail"), control<kca::ImageButton>("ctrDefaultSite")})
        click(b);
    h.select(h.open({"KCA", "Main Site"}, false));
    for (kca::ImageButton *b : {control<kca::ImageButton>("ctrKCAURL2"), control<kca::ImageButton>("ctrProviderURL2"), control<kca::ImageButton>("ctrProviderEMail2"), control<kca::ImageButton>("ctrDefaultSite2")})
        click(b);
    // The menu: the date filter and a filtered list, removing the marks, the archive, statistics, about.
    run([] { action("mFilter")->trigger(); },
        {kca::test::ModalAnswer(
            [](QWidget *) {
                // The fields are set while the dialog is open, before its Ok button is pressed.
                sideControl<kca::GlyphCheckBox>("fFilter", "BitCheckBox1")->setChecked(true);
                sideControl<kca::DateEdit>("fFilter", "DateEdit1")->setDate(QDate(1998, 1, 1));
            },
            QStringLiteral("&Ok"))});
    // The item is fetched again because the filter changes the list, and the earlier pointer need
    // not have outlived that.
    sub = h.open({"KCA", "Files", "Page", "Sub"});
    // Six uploads date from 1996 and 1997 and six from 1998 and 1999, so a limit at the start of
    // 1998 must leave some files but not all twelve.
    QVERIFY(sub && sub->childCount() > 0 && sub->childCount() < 12);
    h.select(sub->child(0));
    for (QAction *a : {action("mRemove"), action("mdbDown"), action("mUploadStat"), action("mAbout")})
        run([a] { a->trigger(); }, {""});
    run([] { action("mExit")->trigger(); });
    // The program is ended before anything is checked, so that writes made while shutting down are
    // caught too.
    h.stop();

    QVERIFY2(errorReports(seen).isEmpty(), qPrintable(errorReports(seen).join(u'\n')));
    // Without this lower bound, a session whose buttons did nothing would pass the checks for an
    // untouched folder.
    QVERIFY(h.launcher.opened.size() >= 8);   // the commands did run

    char buffer[4096];
    // The watch does not block, so with no events read() returns -1 at once and the loop below is
    // skipped. One read is enough, as a single event already fails the test.
    const ssize_t n = read(watch, buffer, sizeof buffer);
    QString touched;
    for (ssize_t at = 0; n > 0 && at < n;) {
        const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
        // An event on the folder itself carries no name, hence the len test. The mask is shown in
        // hex: a table closed after being opened for writing appears as "FILES.DB (0x8)".
        touched += QStringLiteral("%1 (0x%2) ").arg(QString::fromLocal8Bit(event->len ? event->name : "folder"))
                       .arg(event->mask, 0, 16);
        // Events vary in length because len counts the name with its zero padding. A 16-byte event
        // with a name field of 16 bytes puts the next one 32 bytes on.
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    close(watch);
    QVERIFY2(touched.isEmpty(), qPrintable(QStringLiteral("catalogue folder touched: ") + touched));
    for (const QString &table : CatalogueTables)
        QVERIFY2(stateOf(h.fx.path(table)) == before.value(table), qPrintable(table));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
}

// Test mode is switched on before the application exists, so that standard paths looked up from
// its constructor onwards already point away from the user's own settings. The main function is
// written out because the tests need a kca::Application, not the plain one that QTEST_MAIN would
// create.
int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    kca::Application app(argc, argv);
    TestHardeningApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hardening_app.moc"
