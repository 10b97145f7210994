/*
 * Times the program's operations on one catalogue beside a floor, a simpler piece of work over the
 * same data, and files both as samples in the rows of the table. Each bench function asks row()
 * for its rows, then appends to the Pair kept under c.files once per repetition. Work meant to
 * start in a fresh process goes through runFresh, whose child ends in printFirstExpansion or
 * printResidentAfterExpandingAll and hands its figures back on standard output. Set-up, waiting
 * and closing of windows stay outside the clock, and counts are checked along the way, so that a
 * run which did the wrong work throws instead of leaving a sample.
 */
#include "Scenarios.h"

#include "Floors.h"
#include "Program.h"
#include "Report.h"

#include "app/BrowserState.h"
#include "app/CatalogueTree.h"
#include "app/MainWindow.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/Database.h"
#include "catalogue/paradox/Paradox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTreeWidget>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace bench {

namespace {

const QString FilesDb = QStringLiteral("FILES.DB");
const QString SitesDb = QStringLiteral("SITES.DB");
// The find and its floor both search for this text, and both are checked to miss, so it must not
// occur in any record.
const QString NoMatch = QStringLiteral("zq~no such text~qz");
const QString ReaderFloor = QStringLiteral("the reader decoding every field of FILES.DB once");
const QString StatementFloor =
    QStringLiteral("the same statement on plain SQLite tables in memory, plus inserting as many nodes into a bare tree");

// Groups digits the English way whatever the machine's locale: 12345 becomes "12,345".
QString count(qsizetype n)
{
    return QLocale(QLocale::English).toString(qint64(n));
}

// Throws when the control is missing, so callers use the result without a null test. The search
// covers nested children too, not only direct ones.
template <typename T>
T *childControl(QWidget *window, const QString &name)
{
    auto *found = window->findChild<T *>(name);
    if (!found)
        throw std::runtime_error(window->objectName().toStdString() + " has no control " + name.toStdString());
    return found;
}

// The size of the main window's tree, taken from the program once, so that the bare trees of the floors have
// the same.
QSize programTreeSize(const Catalogue &c)
{
    // Filled from the first catalogue passed in; later calls return that size without looking at
    // their argument. The first call opens a whole session, so it belongs before a timed stretch,
    // as in benchExpansions.
    static std::optional<QSize> size;
    if (!size) {
        Session session(c.dir);
        size = session.tree()->size();
    }
    return *size;
}

} // namespace

// The file count comes from the header of FILES.DB, without decoding records. It is also the key
// under which the rows keep samples and notes, so two catalogues with equal counts would share one
// Pair.
Catalogue describeCatalogue(const QString &dir)
{
    Catalogue c;
    kca::Database db(dir);
    c.dir = db.folder();
    c.filesDb = db.tablePath(FilesDb);
    c.files = int(kca::px::Reader(c.filesDb).header().recordCount);
    // A table file that does not exist adds 0 here, since QFileInfo gives size 0 for it. The total
    // is the floor of the memory row.
    qint64 bytes = 0;
    for (const QString &table : {FilesDb, SitesDb, QStringLiteral("MIRRORS.DB"), QStringLiteral("HTML.DB"),
                                 QStringLiteral("DIR.DB")})
        bytes += QFileInfo(db.tablePath(table)).size();
    c.tablesMiB = double(bytes) / (1024.0 * 1024.0);
    return c;
}

// ------------------------------------------------------------------------------------------------ the engine

void benchReader(const Catalogue &c, int reps)
{
    Row &bytesRow = row(QStringLiteral("reader: decode every field of every row of FILES.DB"),
                        QStringLiteral("checksum over the mapped file"), Goal::RatioAtMost, 4);
    // With this goal the ratio is turned round: a peer at 500 ms against a decode at 50 ms gives
    // 10, which just meets the target.
    Row &peerRow = row(QStringLiteral("reader, as above, beside the peer"), QStringLiteral("pxlib decoding the same fields"),
                       Goal::PeerSlowerBy, 10);
    // References into a std::map stay valid while other keys are added, so a and b can be held
    // through the whole loop.
    Pair &a = bytesRow.bySize[c.files];
    Pair &b = peerRow.bySize[c.files];
    for (int i = 0; i < reps; ++i) {
        auto t = Clock::now();
        // Adding the result to sink gives the decode a use; otherwise its value would be thrown
        // away and the work could be optimised out of the timing.
        sink = sink + decodeAllFields(c.filesDb);
        const double decode = msSince(t);
        // One decode serves both rows, so they judge the same sample against two different floors.
        a.op.push_back(decode);
        b.op.push_back(decode);
        t = Clock::now();
        sink = sink + checksumFile(c.filesDb);
        a.floor.push_back(msSince(t));
        if (pxlibAvailable()) {
            t = Clock::now();
            sink = sink + pxlibDecodeAllFields(c.filesDb);
            b.floor.push_back(msSince(t));
        }
    }
    // Without pxlib the peer row has operation samples but an empty floor, and this text stands
    // for the reason.
    if (!pxlibAvailable())
        peerRow.missingFloor = QStringLiteral("n/a: built without pxlib (make bench installs pxlib-dev)");
}

void benchLoad(const Catalogue &c, int reps)
{
    Row &r = row(QStringLiteral("open FILES.DB and load it for statements"), ReaderFloor, Goal::RatioAtMost, 1.5);
    Pair &p = r.bySize[c.files];
    for (int i = 0; i < reps; ++i) {
        // A new Database in each round keeps one round from finding the tables the last one
        // loaded. The optional is declared outside the timed stretch, so construction is timed by
        // emplace, while destruction comes at the end of the round, after both samples are taken.
        std::optional<kca::Database> db;
        auto t = Clock::now();
        db.emplace(c.dir);
        db->ensureLoaded(FilesDb);
        p.op.push_back(msSince(t));
        t = Clock::now();
        sink = sink + decodeAllFields(c.filesDb);
        p.floor.push_back(msSince(t));
    }
}

// ------------------------------------------------------------------------------------------------ the program

namespace {

// The five tables with their fields and no record, in a folder of their own.
QString emptyCatalogue()
{
    // Static, so the folder lasts until the process ends and is then removed with its tables. It
    // must be declared before the flag below, whose initialiser writes into it.
    static QTemporaryDir folder;
    // A static's initialiser runs once, so the tables are written on the first call and later
    // calls only return the path.
    static const bool written = [] {
        for (const kca::schema::TableDef &table : {kca::schema::files(), kca::schema::sites(), kca::schema::mirrors(),
                                                   kca::schema::html(), kca::schema::dirs()}) {
            kca::px::Writer::Options options;
            options.keyFieldCount = table.keyFieldCount;
            kca::px::Writer(table.fields, options).save(folder.filePath(table.name));
        }
        return true;
    }();
    Q_UNUSED(written);
    return folder.path();
}

} // namespace

void benchStartup(const Catalogue &c, int reps)
{
    Row &r = row(QStringLiteral("start-up to an idle main window"),
                 QStringLiteral("the same main window on the same tables holding no record: its panels, headings "
                                "and menu, no catalogue read"),
                 Goal::RatioAtMost, 1.5);
    // The row above starts on block headers kept by an earlier start; the first start on a catalogue walks them.
    Row &walking = row(QStringLiteral("start-up, a catalogue new to the program (block headers walked)"), r.floor,
                       Goal::NoRatio, 0);
    const QString empty = emptyCatalogue();
    // All repetitions of one row finish before the other begins, because the second clears the
    // header cache that the first relies on.
    for (Row *measured : {&r, &walking}) {
        Pair &p = measured->bySize[c.files];
        for (int i = 0; i < reps; ++i) {
            // Repeated before each start, as the start before it may have filled the cache again.
            // It comes ahead of the clock, so the deletion is not counted.
            if (measured == &walking)
                QDir(kca::Database::headerCacheFolder()).removeRecursively();
            quiesce();
            auto t = Clock::now();
            std::optional<Session> session;
            session.emplace(c.dir);
            p.op.push_back(msSince(t));
            // The first window is gone before the one on empty tables is timed, so the two never
            // exist together, and closing falls in neither sample.
            session.reset();
            quiesce();
            t = Clock::now();
            session.emplace(empty);
            p.floor.push_back(msSince(t));
            session.reset();
        }
    }
}

namespace {

// Captions rather than item pointers, because the tree they were found in is deleted with its
// session and later sessions and processes must find the node again by name.
struct Largest {
    QString page, category;
    int files = 0;
};

// The category with the longest file list, looked for once by expanding every category.
Largest findLargestCategory(const Catalogue &c)
{
    Session session(c.dir);
    QTreeWidgetItem *files = session.heading(QStringLiteral("Files"));
    expand(files);
    Largest best;
    for (int i = 0; i < files->childCount(); ++i) {
        QTreeWidgetItem *page = files->child(i);
        expand(page);
        for (int k = 0; k < page->childCount(); ++k) {
            expand(page->child(k));
            // Strictly greater, so of categories with equal counts the first in tree order is
            // kept, and one without files is never chosen.
            if (page->child(k)->childCount() > best.files)
                best = {page->text(0), page->child(k)->text(0), page->child(k)->childCount()};
        }
    }
    modals().check("looking for the largest category");
    // selectFiles starts on the first file and then moves on to others; with a single file it
    // would have no moves to time.
    if (best.files < 2)
        throw std::runtime_error("no category with two files or more");
    return best;
}

// Lets the program go idle until what it prepares for a first click then is done, as a user's first click
// comes after the window is seen.
void waitUntilPrepared(Session &session)
{
    // The loop ends only when the window reports that it is prepared. WaitForMoreEvents sleeps
    // until something happens, so the 5 ms timer makes sure there is an event to wake it and the
    // flag is read again even if the program has gone quiet.
    while (!session.window().firstUsePrepared()) {
        QTimer::singleShot(5, [] {});
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// The first expansion of the node at `path` (captions under the root) in a freshly started program: once it
// is idle, what it prepares when first idle done, as for a user's first click; or `atOnce`, before the program
// was ever idle.
double firstExpansion(const Catalogue &c, const QStringList &path, qsizetype expectedChildren, bool atOnce = false)
{
    // For a category the child gets --first-expansion, the folder, then --node Files, --node and
    // the page, --node and the category. One --node per level keeps captions with spaces or
    // slashes whole.
    QStringList arguments{QStringLiteral("--first-expansion"), c.dir};
    for (const QString &caption : path)
        arguments << QStringLiteral("--node") << caption;
    if (atOnce)
        arguments << QStringLiteral("--at-once");
    const QList<QByteArray> figures = runFresh(arguments);
    // The child prints the milliseconds and the number of children. A wrong count means that
    // another node, or only part of the list, was timed. The size is tested first so that
    // figures[1] is not read when it is absent; value(1) in the message copes with a missing
    // entry.
    if (figures.size() != 2 || figures[1].toLongLong() != expectedChildren)
        throw std::runtime_error("the first expansion of " + path.join(u'/').toStdString() + " made "
                                 + figures.value(1).toStdString() + " nodes instead of "
                                 + std::to_string(expectedChildren));
    return figures[0].toDouble();
}

// A time is worth keeping only if the expansion built the expected number of nodes, so a mismatch
// ends the run.
void requireChildren(QTreeWidgetItem *node, qsizetype expected, const char *what)
{
    if (node->childCount() != expected)
        throw std::runtime_error(std::string(what) + " made " + std::to_string(node->childCount())
                                 + " nodes instead of " + std::to_string(expected));
}

// What an expansion ran and showed, for its floor to run and insert the same.
struct Expansion {
    // Held by value, because the floor runs after the session that produced the statement and the
    // captions has been closed.
    QString statement;
    QStringList names;
};

// Expands the node (its tables already loaded, so that the one statement is all the engine runs) and times it.
Expansion expandTraced(Session &session, QTreeWidgetItem *node, std::vector<double> &times, const char *what)
{
    // Scrolling to the node comes before the clock and reading the captions after it, so the
    // sample covers the expansion alone. The trace lives only in the inner block and so sees no
    // statement from the steps around it; its text is taken before the block ends.
    Expansion done;
    reveal(node);
    {
        StatementTrace trace(session.database());
        const auto t = Clock::now();
        expand(node);
        times.push_back(msSince(t));
        done.statement = trace.only(what);
    }
    modals().check(what);
    done.names = captions(node);
    return done;
}

// Times the statement on the bare tables together with filling a bare tree with the captions the
// program showed. The tree is built before the clock starts, as the program's own tree already
// existed when its expansion was timed.
double bareStatementAndTree(BareTables &db, const Expansion &expansion, QSize treeSize)
{
    BareTree bare(treeSize);
    int rowsRead = 0;
    // Run once untimed: the session left these tables cold in the processor's caches, and the program's own
    // statement found its tables warm.
    sink = sink + runStatement(db.handle(), expansion.statement);
    const auto t = Clock::now();
    sink = sink + runStatement(db.handle(), expansion.statement, &rowsRead);
    bare.fill(expansion.names);
    const double ms = msSince(t);
    // The floor is a fair comparison only if it read as many rows as the program inserted nodes.
    if (rowsRead != expansion.names.size())
        throw std::runtime_error("the bare statement read " + std::to_string(rowsRead) + " rows, the tree has "
                                 + std::to_string(expansion.names.size()));
    return ms;
}

// Selecting the list's files one after another (the first shows the file panel, the ones after it only change
// the record), spread over the whole list so that a cost growing with the position would show. The floor: the
// same moves on the file list with its display held back, so that nobody follows them.
void selectFiles(Session &session, QTreeWidgetItem *list, Pair &p)
{
    QTreeWidget *tree = session.tree();
    // The first selection also has to bring up the file panel, so it is made and left to finish
    // before timing begins.
    tree->setCurrentItem(list->child(0));
    quiesce();
    // At most 200 moves, and never more than there are files after the first.
    const int steps = std::min(200, list->childCount() - 1);
    std::vector<QTreeWidgetItem *> picked;
    // Spreads the picks evenly and ends on the last file. With 1001 files there are 200 steps and
    // the indexes are 5, 10, up to 1000; with 5 files they are 1, 2, 3, 4. As steps never exceeds
    // the count less one, no index comes twice. The product is taken in 64 bits because 200 times
    // a very long list would not fit an int.
    for (int k = 1; k <= steps; ++k)
        picked.push_back(list->child(int(qint64(k) * (list->childCount() - 1) / steps)));
    std::vector<double> times;
    for (QTreeWidgetItem *node : picked) {
        const auto t = Clock::now();
        tree->setCurrentItem(node);
        settle();
        times.push_back(msSince(t));
    }
    modals().check("selecting files");
    if (qobject_cast<kca::CatalogueTree *>(tree)->currentNode() != picked.back())
        throw std::runtime_error("the last selection did not reach the window");
    // One pass over the picks gives one sample, their median, so a single slow selection does not
    // colour the repetition.
    p.op.push_back(median(times));

    kca::DataSet &files = session.state().fileList();
    std::vector<kca::RecordPosition> positions;
    // The positions are read from the items beforehand, so the floor's loop holds nothing but
    // moves.
    for (QTreeWidgetItem *node : picked)
        positions.push_back(kca::positionFromVariant(node->data(0, Qt::UserRole)));
    // The record on display is remembered and gone back to before the controls are enabled again,
    // so the window does not end up on the last position of the loop.
    const kca::RecordPosition shown = files.position();
    files.disableControls();
    const auto t = Clock::now();
    for (int round = 0; round < 100; ++round)
        for (const kca::RecordPosition &position : positions)
            files.gotoPosition(position);
    // One move is too short to time alone, so the total is shared out: 250 ms over 100 rounds of
    // 200 positions is 0.0125 ms a move. The sample stays in milliseconds like the others; the
    // row's unit is for display.
    p.floor.push_back(msSince(t) / (100.0 * double(positions.size())));
    files.gotoPosition(shown);
    files.enableControls();
    settle();
}

// Each record's fields as the find joins them for "(All columns)".
QStringList joinedTexts(kca::DataSet &list)
{
    // Walks the whole list with its display held back, then returns to the record that was shown.
    // Field texts are joined with nothing between them and pictures are left out, which gives one
    // string per record for the floor to scan.
    QStringList joined;
    const kca::RecordPosition shown = list.position();
    list.disableControls();
    for (list.first(); !list.eof(); list.next()) {
        QString text;
        for (int f = 0; f < list.fieldCount(); ++f)
            if (!list.field(f).isPicture())
                text += list.field(f).asString();
        joined.append(text);
    }
    list.gotoPosition(shown);
    list.enableControls();
    settle();
    return joined;
}

// The find through the file panel's button and the dialog it shows, from the first record, over all columns, for
// a text no record holds: the time from the click until the program says so.
double findNothing(Session &session)
{
    double ms = -1;
    // The handler is set before the button is clicked, since it must be there when the dialog
    // appears. It writes to ms by reference and so has to run before this function returns; ms
    // still at -1 at the end shows that it did not.
    modals().onWindow(QStringLiteral("DBFinddialog3"), [&ms](QWidget *dialog) {
        if (childControl<QComboBox>(dialog, QStringLiteral("CBwhere"))->currentText() != u"(All columns)")
            throw std::runtime_error("the find dialog does not start on all columns");
        childControl<QLineEdit>(dialog, QStringLiteral("Findwhat"))->setText(NoMatch);
        // Whatever typing the text set off is finished before the clock starts.
        quiesce();
        // The expected message must be announced before the click that brings it up; a box nobody
        // expects could not be told from a failure.
        modals().expectBox(QLatin1Char('"') + NoMatch + QStringLiteral("\" not found!"));
        const auto start = Clock::now();
        childControl<QAbstractButton>(dialog, QStringLiteral("ctrFirst"))->click();
        if (!modals().boxSeenAt())
            throw std::runtime_error("the find did not report \"not found\"");
        // Uses the moment the box was seen rather than the return of click(), which would also
        // count the closing of the box.
        ms = std::chrono::duration<double, std::milli>(*modals().boxSeenAt() - start).count();
        childControl<QAbstractButton>(dialog, QStringLiteral("ctrCancel"))->click();
    });
    session.control<QAbstractButton>(QStringLiteral("ctrFind"))->click();
    settle();
    modals().check("find");
    if (ms < 0)
        throw std::runtime_error("the find was not timed");
    return ms;
}

} // namespace

void benchExpansions(const Catalogue &c, int reps)
{
    const Largest largest = findLargestCategory(c);
    const QSize treeSize = programTreeSize(c);
    Row &firstCategory = row(QStringLiteral("first expansion of the largest category, program just started"),
                             ReaderFloor, Goal::RatioAtMost, 1.0);
    Row &firstAuthors = row(QStringLiteral("first expansion of \"Authors\", program just started"), ReaderFloor,
                            Goal::RatioAtMost, 1.0);
    // A first click is as quick at the catalogue's real size as on the largest.
    firstCategory.judgedAtEverySize = firstAuthors.judgedAtEverySize = true;
    Row &againAuthors = row(QStringLiteral("expand \"Authors\" again (tables loaded by the category before)"),
                            StatementFloor, Goal::RatioAtMost, 2);
    Row &againCategory = row(QStringLiteral("expand the largest category again (after Files Filtering, Ok)"),
                             StatementFloor, Goal::RatioAtMost, 2);
    Row &selectRow = row(QStringLiteral("select one file after another in that list (per file)"),
                         QStringLiteral("a bare data-set move to a record position"), Goal::NoRatio, 0,
                         Unit::Microseconds);
    Row &findRow = row(QStringLiteral("\"(All columns)\" find that matches nothing, over that list, again"),
                       QStringLiteral("a plain case-folded substring scan over the same joined texts"),
                       Goal::RatioAtMost, 3);
    // The captions go in through one call with several arguments, so a caption that itself
    // contains a percent sign and a digit is not taken for a placeholder.
    const QString where = QStringLiteral("%1 files in \"%2 / %3\"").arg(count(largest.files), largest.page,
                                                                          largest.category);
    againCategory.notes[c.files] = where;

    // Loaded once, outside the repetitions, and shared by the floors of both repeated expansions.
    BareTables bare;
    bare.load(c.filesDb, FilesDb);
    bare.load(kca::Database(c.dir).tablePath(SitesDb), SitesDb);

    qsizetype authorCount = 0;
    std::vector<double> inProcess, firstFinds, atOnceCategory, atOnceAuthors;
    for (int i = 0; i < reps; ++i) {
        // Declared outside the session's block because the floors below need them after its window
        // is closed.
        Expansion category, authors;
        QStringList joined;
        firstCategory.bySize[c.files].op.push_back(
            firstExpansion(c, {QStringLiteral("Files"), largest.page, largest.category}, largest.files));
        atOnceCategory.push_back(
            firstExpansion(c, {QStringLiteral("Files"), largest.page, largest.category}, largest.files, true));
        auto t = Clock::now();
        sink = sink + decodeAllFields(c.filesDb);
        firstCategory.bySize[c.files].floor.push_back(msSince(t));
        {
            // The first expansion again, in a new main window of this process: it loads the tables for what
            // follows, and its time is noted for comparison.
            Session session(c.dir);
            waitUntilPrepared(session);
            QTreeWidgetItem *node = session.categoryNode(largest.page, largest.category);
            t = Clock::now();
            expand(node);
            inProcess.push_back(msSince(t));
            modals().check("the first expansion of the category");
            requireChildren(node, largest.files, "the first expansion of the category");

            session.confirmDateFilter();
            // Looked up again instead of reusing the pointer from before the filter was confirmed,
            // as the tree may have been rebuilt.
            node = session.categoryNode(largest.page, largest.category);
            category = expandTraced(session, node, againCategory.bySize[c.files].op, "expanding the category again");
            requireChildren(node, largest.files, "expanding the category again");

            // These steps depend on their order: the expansion before them sets the list, the
            // selections move through it, and the texts and finds below read that same list.
            selectFiles(session, node, selectRow.bySize[c.files]);
            joined = joinedTexts(session.state().fileList());
            // The first find on a list builds its texts; every later one reads them.
            firstFinds.push_back(findNothing(session));
            findRow.bySize[c.files].op.push_back(findNothing(session));

            // The first expansion of "Authors" takes the list the program read while idle; the one timed here
            // reads it, after its branch was emptied.
            QTreeWidgetItem *authorsHeading = session.heading(QStringLiteral("Authors"));
            expand(authorsHeading);
            authorsHeading->setExpanded(false);
            // takeChildren removes the items from the tree and hands over their ownership, so they
            // have to be deleted here. With the branch empty, the next expansion must fill it
            // again.
            qDeleteAll(authorsHeading->takeChildren());
            settle();
            authors = expandTraced(session, authorsHeading, againAuthors.bySize[c.files].op,
                                   "expanding Authors after the category");
        }
        againCategory.bySize[c.files].floor.push_back(bareStatementAndTree(bare, category, treeSize));
        againAuthors.bySize[c.files].floor.push_back(bareStatementAndTree(bare, authors, treeSize));
        t = Clock::now();
        const int found = countContaining(joined, NoMatch);
        findRow.bySize[c.files].floor.push_back(msSince(t));
        // A hit would mean the sought text exists in the data, and a different length that the
        // floor scanned another list than the find; either would make the ratio meaningless.
        if (found != 0 || joined.size() != largest.files)
            throw std::runtime_error("the find's floor did not scan the list it should");

        // The count seen in this process is what the two fresh programs below must reproduce, so
        // they can only run after the session above.
        authorCount = authors.names.size();
        firstAuthors.bySize[c.files].op.push_back(firstExpansion(c, {QStringLiteral("Authors")}, authorCount));
        atOnceAuthors.push_back(firstExpansion(c, {QStringLiteral("Authors")}, authorCount, true));
        t = Clock::now();
        sink = sink + decodeAllFields(c.filesDb);
        firstAuthors.bySize[c.files].floor.push_back(msSince(t));
    }
    // The placeholder is filled separately for the category and the authors, before the text is
    // put into their notes; otherwise its %1 would clash with theirs.
    const QString idle = QStringLiteral("clicked once the program has been idle and done what it prepares then "
                                        "(tables read ahead, tree pictures drawn, heap reserved); clicked before it "
                                        "was ever idle: %1 ms");
    firstCategory.notes[c.files] = QStringLiteral("%1; %2; in a new main window of this process, whose heap earlier "
                                                  "runs grew: %3 ms")
                                       .arg(where, idle.arg(median(atOnceCategory), 0, 'f', 1))
                                       .arg(median(inProcess), 0, 'f', 1);
    findRow.notes[c.files] = QStringLiteral("%1; a second find on the list; the first, which builds its texts: %2 ms")
                                 .arg(where)
                                 .arg(median(firstFinds), 0, 'f', 1);
    againAuthors.notes[c.files] = QStringLiteral("%1 authors").arg(count(authorCount));
    firstAuthors.notes[c.files] = QStringLiteral("%1 authors; %2")
                                      .arg(count(authorCount), idle.arg(median(atOnceAuthors), 0, 'f', 1));
}

void benchUploadStatistics(const Catalogue &c, int reps)
{
    Row &r = row(QStringLiteral("upload statistics: the window shown, counted and drawn"),
                 QStringLiteral("the reader's bare scan of UploadDate"), Goal::RatioAtMost, 1.5);
    Pair &p = r.bySize[c.files];
    Session session(c.dir);
    // Opened once the window has been seen and the program idle, as the first clicks are.
    waitUntilPrepared(session);
    // The repetitions share one session, so what the program keeps after the first showing is
    // there for the later ones.
    for (int i = 0; i < reps; ++i) {
        // Shown through its menu command; the time runs until the window is drawn and the program idle.
        Clock::time_point t;
        double shown = -1;
        // Runs while the window is open. Settling first lets it finish drawing before the time is
        // read, and rejecting it afterwards closes it so that the command can return. The start
        // time is captured by reference because it is set only after this handler is in place.
        modals().onWindow(QStringLiteral("fUploadStat"), [&](QWidget *window) {
            settle();
            shown = msSince(t);
            static_cast<QDialog *>(window)->reject();
        });
        quiesce();
        t = Clock::now();
        session.action(QStringLiteral("mUploadStat"))->trigger();
        settle();
        modals().check("upload statistics");
        // Still -1 means the handler never ran; without this test a negative time would be stored
        // as a sample.
        if (shown < 0)
            throw std::runtime_error("the upload statistics did not show");
        p.op.push_back(shown);
        t = Clock::now();
        sink = sink + decodeDateField(c.filesDb, QStringLiteral("UploadDate"));
        p.floor.push_back(msSince(t));
    }
}

// ------------------------------------------------------------------------------------------------ fresh programs

int printFirstExpansion(const QString &catalogue, const QStringList &path, bool atOnce)
{
    // The child's side of firstExpansion. Standard output carries just the two figures its caller
    // splits and counts; an error goes to standard error and gives exit code 1.
    try {
        Session session(catalogue);
        QTreeWidgetItem *node = session.heading(path.value(0));
        // Opens the ancestors and leaves the last node closed. For Files, a page and a category,
        // the first two are expanded here, and the category waits for the clock.
        for (int i = 1; i < path.size(); ++i) {
            expand(node);
            node = childNamed(node, path.at(i));
        }
        // In this branch the wait for preparation is left out, so the click finds the program
        // without what it would have got ready while idle.
        if (atOnce) {
            node->treeWidget()->scrollToItem(node);
        } else {
            waitUntilPrepared(session);
            reveal(node);
        }
        const auto t = Clock::now();
        expand(node);
        const double ms = msSince(t);
        modals().check("the first expansion");
        std::printf("%.4f %d\n", ms, node->childCount());
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kca-bench --first-expansion: %s\n", error.what());
        return 1;
    }
}

// ------------------------------------------------------------------------------------------------ memory

namespace {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    // The colon is part of the match, so a longer name that begins with the key is not taken for
    // it. From "VmRSS:   204800 kB" the text after the colon is trimmed, cut at the space, and
    // 204800 is returned.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    throw std::runtime_error("no " + key.toStdString() + " in /proc/self/status");
}

} // namespace

int printResidentAfterExpandingAll(const QString &catalogue)
{
    try {
        Session session(catalogue);
        QTreeWidgetItem *files = session.heading(QStringLiteral("Files"));
        expand(files);
        for (int i = 0; i < files->childCount(); ++i) {
            QTreeWidgetItem *page = files->child(i);
            expand(page);
            for (int k = 0; k < page->childCount(); ++k)
                expand(page->child(k));
        }
        expand(session.heading(QStringLiteral("Authors")));
        modals().check("expanding every category and the authors");
        // Read while the session is still open, so the expanded tree and the loaded tables count
        // as resident. The order, current then peak, is the one benchMemory reads.
        std::printf("%lld %lld\n", statusKB("VmRSS"), statusKB("VmHWM"));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kca-bench --resident: %s\n", error.what());
        return 1;
    }
}

void benchMemory(const Catalogue &c, int reps)
{
    Row &r = row(QStringLiteral("resident memory, every category and \"Authors\" expanded"),
                 QStringLiteral("the five table files' size on disk"), Goal::RatioAtMost, 2, Unit::Mebibytes);
    Pair &p = r.bySize[c.files];
    std::vector<double> peaks;
    for (int i = 0; i < reps; ++i) {
        // A process of its own for each sample, because this one still holds heap from earlier
        // benchmarks and its peak never goes down.
        const QList<QByteArray> figures = runFresh({QStringLiteral("--resident"), c.dir});
        if (figures.size() != 2)
            throw std::runtime_error("the memory run printed no figures");
        // From kB to MiB: 204800 becomes 200. Against tables of 120 MiB that is a ratio of about
        // 1.67, within the target of 2.
        p.op.push_back(figures[0].toDouble() / 1024.0);
        // The size on disk does not change between repetitions; it is added each time so that
        // operation and floor have equally many samples.
        p.floor.push_back(c.tablesMiB);
        peaks.push_back(figures[1].toDouble() / 1024.0);
    }
    r.notes[c.files] = QStringLiteral("peak %1 MiB").arg(median(peaks), 0, 'f', 1);
}

} // namespace bench
