// kca-bench CATALOGUE...: times what a user waits for in KCA Explorer, each beside the bare work it cannot
// avoid, on one or more sample catalogues (smallest first), and prints one table.
#include "Floors.h"
#include "Measure.h"

#include "Program.h"
#include "Report.h"

#include "app/Application.h"
#include "app/BrowserState.h"
#include "app/MainWindow.h"
#include "catalogue/Database.h"
#include "catalogue/paradox/Paradox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTreeWidget>

#include <sqlite3.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace bench {

volatile std::uint64_t sink = 0;

namespace {

// The menu of the main window, copied once so that the bare window carries the same one.
struct MenuCopy {
    QString title;
    QStringList items;   // empty text: separator
};
std::vector<MenuCopy> mainMenu;

void copyMainMenu(Session &session)
{
    mainMenu.clear();
    for (QAction *top : session.window().menuBar()->actions()) {
        MenuCopy menu{top->text(), {}};
        if (QMenu *sub = top->menu())
            for (QAction *item : sub->actions())
                menu.items.append(item->isSeparator() ? QString() : item->text());
        mainMenu.push_back(menu);
    }
}

QSize treeSize(200, 400);

// ------------------------------------------------------------------------------------------------ the table

struct Catalogue {
    QString dir;
    int files = 0;
    QString filesDb() const { return QDir(dir).filePath(QStringLiteral("FILES.DB")); }
};

int reps = 5;
const QString NoMatch = QStringLiteral("zq~no such text~qz");

// ------------------------------------------------------------------------------------------------ scenarios

void benchReader(const Catalogue &c)
{
    Row &bytesRow = row(QStringLiteral("reader: decode every field of every row of FILES.DB"),
                        QStringLiteral("checksum over the mapped file"), Goal::RatioAtMost, 4);
    Row &peerRow = row(QStringLiteral("reader, as above, beside the peer"), QStringLiteral("pxlib decoding the same fields"), Goal::PeerSlowerBy, 10);
    Pair &a = bytesRow.bySize[c.files];
    Pair &b = peerRow.bySize[c.files];
    for (int i = 0; i < reps; ++i) {
        auto t = Clock::now();
        sink = sink + checksumFile(c.filesDb());
        a.floor.push_back(msSince(t));
        t = Clock::now();
        sink = sink + decodeAllFields(c.filesDb());
        const double decode = msSince(t);
        a.op.push_back(decode);
        b.op.push_back(decode);
        if (pxlibAvailable()) {
            t = Clock::now();
            sink = sink + pxlibDecodeAllFields(c.filesDb());
            b.floor.push_back(msSince(t));
        }
    }
    if (!pxlibAvailable())
        peerRow.missingFloor = QStringLiteral("n/a: built without pxlib (make bench installs pxlib-dev)");
}

void benchLoad(const Catalogue &c)
{
    Row &r = row(QStringLiteral("open FILES.DB and load it for statements"),
                 QStringLiteral("the reader's bare scan decoding every field once"), Goal::RatioAtMost, 1.5);
    Pair &p = r.bySize[c.files];
    for (int i = 0; i < reps; ++i) {
        auto t = Clock::now();
        sink = sink + decodeAllFields(c.filesDb());
        p.floor.push_back(msSince(t));
        std::optional<kca::Database> db;
        t = Clock::now();
        db.emplace(c.dir);
        db->ensureLoaded(QStringLiteral("FILES.DB"));
        p.op.push_back(msSince(t));
    }
}

void benchStartup(const Catalogue &c)
{
    Row &r = row(QStringLiteral("start-up to an idle main window"),
                 QStringLiteral("an empty QMainWindow shown with the same menu"), Goal::RatioAtMost, 1.5);
    Pair &p = r.bySize[c.files];
    for (int i = 0; i < reps; ++i) {
        quiesce();
        {
            auto t = Clock::now();
            QMainWindow window;
            for (const MenuCopy &menu : mainMenu) {
                QMenu *m = window.menuBar()->addMenu(menu.title);
                for (const QString &item : menu.items) {
                    if (item.isEmpty())
                        m->addSeparator();
                    else
                        m->addAction(item);
                }
            }
            window.resize(603, 498);
            window.show();
            settle();
            p.floor.push_back(msSince(t));
        }
        quiesce();
        auto t = Clock::now();
        std::optional<Session> session;
        session.emplace(c.dir);
        p.op.push_back(msSince(t));
    }
}

void benchAuthors(const Catalogue &c)
{
    Row &r = row(QStringLiteral("expand \"Authors\""),
                 QStringLiteral("inserting as many QTreeWidgetItems into a bare tree"), Goal::RatioAtMost, 2);
    Pair &p = r.bySize[c.files];
    kca::Database bareDb(c.dir);
    bareDb.ensureLoaded(QStringLiteral("FILES.DB"));
    std::vector<double> statementMs;
    qsizetype authorCount = 0;
    for (int i = 0; i < reps; ++i) {
        QStringList names;
        QString statement;
        {
            Session session(c.dir);
            session.state().catalogue().db.ensureLoaded(QStringLiteral("FILES.DB"));
            QTreeWidgetItem *authors = session.heading(QStringLiteral("Authors"));
            reveal(authors);
            {
                StatementTrace trace(session.database());
                const auto t = Clock::now();
                expand(authors);
                p.op.push_back(msSince(t));
                statement = trace.only("expanding Authors");
            }
            modals().check("expand Authors");
            names = captions(authors);
        }
        authorCount = names.size();
        BareTree bare(treeSize);
        auto t = Clock::now();
        bare.fill(names);
        p.floor.push_back(msSince(t));
        // Not part of the floor, shown to tell the statement's share from the tree's.
        t = Clock::now();
        sink = sink + runStatement(bareDb.handle(), statement);
        statementMs.push_back(msSince(t));
    }
    r.notes[c.files] = QStringLiteral("%1 authors; the bare statement alone takes %2 ms")
                           .arg(authorCount)
                           .arg(median(statementMs), 0, 'f', 2);
}

struct Largest {
    QString page, category;
    int files = 0;
};

// The category with the longest file list, looked for once through the program's own statement.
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
            const int n = page->child(k)->childCount();
            if (n > best.files)
                best = {page->text(0), page->child(k)->text(0), n};
        }
    }
    modals().check("looking for the largest category");
    if (best.files < 2)
        throw std::runtime_error("no category with two files or more");
    return best;
}

// Expanding the largest category, then in the same window: selecting its files one after another, and a
// find over the list that matches nothing.
void benchCategory(const Catalogue &c)
{
    const Largest largest = findLargestCategory(c);
    Row &expandRow = row(QStringLiteral("expand the largest category"),
                         QStringLiteral("the same bare insert, plus the bare SQLite statement"), Goal::RatioAtMost, 2);
    Row &selectRow = row(QStringLiteral("select one file after another in that list (per file)"),
                         QStringLiteral("a bare data-set move to a record position"), Goal::NoRatio, 0,
                         Unit::Microseconds);
    Row &findRow = row(QStringLiteral("\"(All columns)\" find that matches nothing, over that list"),
                       QStringLiteral("a plain case-folded substring scan over the same joined texts"),
                       Goal::RatioAtMost, 3);
    expandRow.notes[c.files] = QStringLiteral("%1 files in \"%2\"").arg(largest.files).arg(largest.category);
    Pair &pe = expandRow.bySize[c.files];
    Pair &ps = selectRow.bySize[c.files];
    Pair &pf = findRow.bySize[c.files];

    kca::Database bareDb(c.dir);   // the floor's own copy of the tables, for the bare statement
    bareDb.ensureLoaded(QStringLiteral("FILES.DB"));
    bareDb.ensureLoaded(QStringLiteral("SITES.DB"));

    for (int i = 0; i < reps; ++i) {
        QStringList names;
        QString statement;
        QStringList joined;
        std::vector<double> selections;
        {
            Session session(c.dir);
            session.state().catalogue().db.ensureLoaded(QStringLiteral("FILES.DB"));
            session.state().catalogue().db.ensureLoaded(QStringLiteral("SITES.DB"));
            QTreeWidgetItem *category = session.categoryNode(largest.page, largest.category);
            Clock::time_point t;
            {
                StatementTrace trace(session.database());
                t = Clock::now();
                expand(category);
                pe.op.push_back(msSince(t));
                statement = trace.only("expanding a category");
            }
            modals().check("expand the largest category");
            names = captions(category);

            // Selection: the first file shows the panel; the ones after it only change the record.
            QTreeWidget *tree = session.tree();
            tree->setCurrentItem(category->child(0));
            quiesce();
            const int steps = std::min(200, category->childCount() - 1);
            // Spread over the whole list, so that a cost growing with the position would show.
            std::vector<QTreeWidgetItem *> picked;
            for (int k = 1; k <= steps; ++k)
                picked.push_back(category->child(int(qint64(k) * (category->childCount() - 1) / steps)));
            for (QTreeWidgetItem *node : picked) {
                t = Clock::now();
                tree->setCurrentItem(node);
                settle();
                selections.push_back(msSince(t));
            }
            modals().check("selecting files");
            if (session.state().currentNode() != picked.back())
                throw std::runtime_error("the last selection did not reach the window");

            // The find, through the file panel's button and the dialog it shows.
            kca::DataSet &list = session.state().fileList();
            const kca::RecordPosition current = list.position();
            list.disableControls();
            for (list.first(); !list.eof(); list.next()) {
                QString text;
                for (int f = 0; f < list.fieldCount(); ++f)
                    if (!list.field(f).isPicture())
                        text += list.field(f).asString();
                joined.append(text);
            }
            list.gotoPosition(current);
            list.enableControls();
            settle();

            modals().onWindow(QStringLiteral("DBFinddialog3"), [&](QWidget *dialog) {
                if (dialog->findChild<QComboBox *>(QStringLiteral("CBwhere"))->currentText() != u"(All columns)")
                    throw std::runtime_error("the find dialog does not start on all columns");
                dialog->findChild<QLineEdit *>(QStringLiteral("Findwhat"))->setText(NoMatch);
                quiesce();
                modals().expectBox(QLatin1Char('"') + NoMatch + QStringLiteral("\" not found!"));
                const auto start = Clock::now();
                dialog->findChild<QAbstractButton *>(QStringLiteral("ctrFirst"))->click();
                if (!modals().boxSeenAt())
                    throw std::runtime_error("the find did not report \"not found\"");
                pf.op.push_back(std::chrono::duration<double, std::milli>(*modals().boxSeenAt() - start).count());
                dialog->findChild<QAbstractButton *>(QStringLiteral("ctrCancel"))->click();
            });
            session.control<QAbstractButton>(QStringLiteral("ctrFind"))->click();
            settle();
            modals().check("find");

            // The floor of a selection: the same moves on the list with nobody listening.
            session.state().fileSource().setDataSet(nullptr);
            std::vector<kca::RecordPosition> positions;
            for (QTreeWidgetItem *node : picked)
                positions.push_back(kca::positionFromVariant(node->data(0, Qt::UserRole)));
            t = Clock::now();
            for (int round = 0; round < 100; ++round)
                for (const kca::RecordPosition &position : positions)
                    list.gotoPosition(position);
            ps.floor.push_back(msSince(t) / (100.0 * double(positions.size())));
        }
        ps.op.push_back(median(selections));

        int rowsRead = 0;
        BareTree bare(treeSize);
        // Run once untimed: the session left these tables cold in the processor's caches, and the program's own
        // statement found its tables warm.
        sink = sink + runStatement(bareDb.handle(), statement);
        auto t = Clock::now();
        sink = sink + runStatement(bareDb.handle(), statement, &rowsRead);
        bare.fill(names);
        pe.floor.push_back(msSince(t));
        if (rowsRead != names.size())
            throw std::runtime_error("the bare statement read " + std::to_string(rowsRead) + " rows, the tree has "
                                     + std::to_string(names.size()));

        t = Clock::now();
        const int found = countContaining(joined, NoMatch);
        pf.floor.push_back(msSince(t));
        if (found != 0 || joined.size() != names.size())
            throw std::runtime_error("the find's floor did not scan the list it should");
    }
}

void benchUploadStat(const Catalogue &c)
{
    Row &r = row(QStringLiteral("upload statistics count (showing the window)"),
                 QStringLiteral("the reader's bare scan of UploadDate"), Goal::RatioAtMost, 1.5);
    Pair &p = r.bySize[c.files];
    Session session(c.dir);
    for (int i = 0; i < reps; ++i) {
        auto t = Clock::now();
        sink = sink + decodeDateField(c.filesDb(), QStringLiteral("UploadDate"));
        p.floor.push_back(msSince(t));
        // Shown through its menu command; the time runs until the window is drawn and the program idle.
        double shown = -1;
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
        if (shown < 0)
            throw std::runtime_error("the upload statistics did not show");
        p.op.push_back(shown);
    }
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

} // namespace
} // namespace bench

int main(int argc, char **argv)
{
    using namespace bench;
    // Widgets repaint at once instead of on the platform's 5 ms update timer, so that "idle" means done.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QStandardPaths::setTestModeEnabled(true);
    // The offscreen platform's remark on every dialog shown would bury the table.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            previous(type, context, message);
    });
    kca::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times KCA Explorer's operations beside their floors."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("CATALOGUE"), QStringLiteral("Sample catalogue folders, smallest first."));
    const QCommandLineOption repsOption(QStringLiteral("reps"), QStringLiteral("Repetitions (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Run only these scenarios (reader, load, startup, authors, "
                                                       "category, uploadstat), comma-separated."),
                                        QStringLiteral("LIST"));
    parser.addOption(repsOption);
    parser.addOption(onlyOption);
    parser.process(app);
    reps = qMax(1, parser.value(repsOption).toInt());
    const QStringList only = parser.value(onlyOption).split(u',', Qt::SkipEmptyParts);
    auto wanted = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    std::vector<Catalogue> catalogues;
    for (const QString &dir : parser.positionalArguments()) {
        Catalogue c{QDir(dir).absolutePath(), 0};
        kca::Database db(c.dir);
        c.files = int(kca::px::Reader(db.tablePath(QStringLiteral("FILES.DB"))).header().recordCount);
        catalogues.push_back(c);
    }
    if (catalogues.empty()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    installModals();

    RunInfo info;
    info.reps = reps;
    info.loadBefore = loadAverage();
    for (const Catalogue &c : catalogues)
        info.sizes.push_back(c.files);
    try {
        {
            Session session(catalogues.front().dir);
            copyMainMenu(session);
            treeSize = session.tree()->size();
        }
        for (const Catalogue &c : catalogues) {
            std::fprintf(stderr, "kca-bench: %s (%d files)\n", qPrintable(c.dir), c.files);
            if (wanted("reader"))
                benchReader(c);
            if (wanted("load"))
                benchLoad(c);
            if (wanted("startup"))
                benchStartup(c);
            if (wanted("authors"))
                benchAuthors(c);
            if (wanted("category"))
                benchCategory(c);
            if (wanted("uploadstat"))
                benchUploadStat(c);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kca-bench: %s\n", error.what());
        return 1;
    }
    info.loadAfter = loadAverage();
    printTable(info);
    return 0;
}
