/*
 * Drives the real search window key by key and sets its times and results against a plain scan of
 * the same texts. benchSearch fills three rows: first use on a bare catalogue, keystrokes in one
 * Session in this process, and memory in fresh child processes that end up in
 * printResidentAfterSearching. Both paths open the window with openSearch, type with typeKey and
 * then call awaitAnswer, since results are ready only once the window shows its last request. A
 * wrong count or missing window throws, so no figure is recorded for a search that went wrong.
 */
#include "SearchScenarios.h"

#include "Floors.h"
#include "Program.h"
#include "Report.h"

#include "app/MainWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/TableColumns.h"
#include "catalogue/Database.h"
#include "catalogue/SearchTexts.h"
#include "catalogue/paradox/Paradox.h"
#include "search/SearchWindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace bench {

namespace {

// Two words a user looks for: one found in half the descriptions, one in the names of one category's files.
const QString Typed = QStringLiteral("visual grids");
// Used to make the window run a whole search, and so have its texts ready, while leaving the
// result list empty before the timed typing.
const QString NoMatch = QStringLiteral("zq~no such text~qz");

// The five texts the search reads, of every file, as the reader decodes them.
using PlainTexts = std::vector<std::array<QString, 5>>;

// Decodes the texts once, outside all timing, so that plainScan measures the scan alone and not
// the reading.
PlainTexts readPlainTexts(const QString &filesDb)
{
    kca::px::Reader reader(filesDb);
    // The column numbers are looked up once by name here, so the scan below goes by number for
    // each record.
    std::array<int, 5> fields{};
    const char *const names[] = {"FileName", "FileVersion", "AuthorName", "Description", "Condition"};
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = reader.fieldIndex(QLatin1String(names[i]));
    PlainTexts texts;
    // The header's record count sizes the vector up front, which spares moving the arrays while it
    // grows.
    texts.reserve(size_t(reader.header().recordCount));
    reader.scan([&](const kca::px::Reader::Record &r) {
        std::array<QString, 5> record;
        for (size_t i = 0; i < fields.size(); ++i)
            record[i] = r.text(fields[i]);
        texts.push_back(std::move(record));
        // Returned for every record, so the scan runs through the whole table.
        return true;
    });
    return texts;
}

// The floor: every file whose texts hold each word, found by Qt's case-insensitive (case-folding) search.
int plainScan(const PlainTexts &texts, const QStringList &words)
{
    // The words may lie in different fields of one file: "visual" in the description and "grids"
    // in the file name count as a match. With no words every file would count, but the caller
    // passes at least one.
    int found = 0;
    for (const auto &record : texts) {
        bool all = true;
        for (const QString &word : words) {
            bool any = false;
            for (const QString &text : record)
                any = any || text.contains(word, Qt::CaseInsensitive);
            if (!any) {
                all = false;
                // One missing word settles the file, so the remaining words are not looked for.
                break;
            }
        }
        found += all;
    }
    return found;
}

kca::SearchWindow *openSearch(Session &session)
{
    // Opens the window through the menu action, as a user would, and settles before looking for
    // it. The pointer returned belongs to the session's window tree and must not outlive the
    // session.
    session.action(QStringLiteral("mSearch"))->trigger();
    settle();
    auto *window = session.window().findChild<kca::SearchWindow *>(QStringLiteral("fSearch"));
    if (!window || !window->isVisible())
        throw std::runtime_error("the search window did not open");
    return window;
}

QLineEdit *searchField(kca::SearchWindow *window)
{
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("SearchText"));
    if (!field)
        throw std::runtime_error("the search window has no search field");
    return field;
}

// Runs the event loop until the window shows the answer to everything typed, then until it is idle (drawn).
void awaitAnswer(kca::SearchWindow *window)
{
    // The answer comes later than the keystroke, so the loop compares request numbers rather than
    // waiting a fixed time. WaitForMoreEvents sleeps between events instead of spinning, which
    // would take processor time from the work being timed.
    while (window->shownRequest() != window->lastRequest())
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    settle();
}

void typeKey(QWidget *field, QChar c)
{
    // Valid for the space and the letters A to Z only: 'v' becomes 'V', 21 places after 'A', hence
    // Key_A + 21 = Key_V. A digit or accented letter in Typed would give a wrong key code.
    const int key = c == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.toUpper().unicode() - u'A');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    // sendEvent delivers at once, so the field has handled the press before the release is sent
    // and before typeKey returns.
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

int shownRows(kca::SearchWindow *window)
{
    auto *table = window->findChild<QTableView *>(QStringLiteral("Results"));
    // -1 stands for a missing table, which no count from plainScan can equal, so the comparison in
    // benchSearch fails instead of passing as an empty result.
    return table ? table->model()->rowCount() : -1;
}

// What the search thread does at its first request, on this thread, in a program that has been idle once: the
// categories read, and FILES.DB as the catalogue read it ahead made into the texts searched.
double firstUse(const QString &folder, int files)
{
    // The opening and the reading ahead come before the clock starts. Waiting for the preparation
    // matters twice: filesAsRead is asked for its result, and no background work runs into the
    // measured time.
    kca::Catalogue catalogue(folder);
    catalogue.open();
    catalogue.prepareFileLists();
    catalogue.database().waitForPreparation();
    const std::shared_ptr<const kca::TableColumns> table = catalogue.filesAsRead();
    if (!table)
        throw std::runtime_error("FILES.DB was not read ahead");
    const auto t = Clock::now();
    const auto texts = kca::CatalogueSearch::readTexts(folder, table.get());
    const double ms = msSince(t);
    // The count is checked after the clock has stopped, so a short read is reported as an error
    // and never as a fast sample.
    if (!texts || texts->count() != files)
        throw std::runtime_error("the search read " + std::to_string(texts ? texts->count() : -1) + " files");
    return ms;
}

// A status figure of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read /proc/self/status");
    // A line such as "VmRSS:   123456 kB" loses its key and colon, is trimmed to "123456 kB" and
    // split at the space, giving 123456. The colon in the prefix keeps a longer key from matching.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    throw std::runtime_error("no " + key.toStdString() + " in /proc/self/status");
}

} // namespace

void benchSearch(const Catalogue &c, int reps)
{
    Row &keystroke = row(QStringLiteral("search: \"%1\" typed, per keystroke until shown").arg(Typed),
                         QStringLiteral("a plain case-folded substring scan (QString::contains) of the same texts held "
                                        "in memory"),
                         Goal::RatioAtMost, 2);
    Row &first = row(QStringLiteral("search: its texts read at first use"),
                     QStringLiteral("the reader decoding every field of FILES.DB once"), Goal::RatioAtMost, 1.0);
    Row &memory = row(QStringLiteral("resident memory, everything expanded and the search used"),
                      QStringLiteral("the five table files' size on disk"), Goal::RatioAtMost, 2, Unit::Mebibytes);

    for (int i = 0; i < reps; ++i) {
        // Operation and floor take turns within each repetition, so a slow spell of the machine
        // tends to touch both sides of the ratio.
        first.bySize[c.files].op.push_back(firstUse(c.dir, c.files));
        const auto t = Clock::now();
        // Adding the result to the volatile sink keeps the compiler from dropping the decoding as
        // unused.
        sink = sink + decodeAllFields(c.filesDb);
        first.bySize[c.files].floor.push_back(msSince(t));
    }

    const PlainTexts plain = readPlainTexts(c.filesDb);
    std::vector<double> slowest;
    {
        // The session lives only in this block, so its window and catalogue are gone before the
        // memory children run.
        Session session(c.dir);
        kca::SearchWindow *window = openSearch(session);
        QLineEdit *field = searchField(window);
        // The texts are read when the window first opens; a first search waits for them.
        field->setText(NoMatch);
        awaitAnswer(window);
        for (int i = 0; i < reps; ++i) {
            // Each repetition starts from an empty field. The answer to the clearing is awaited
            // and the program left to go quiet, so none of that work is charged to the first
            // letter.
            field->clear();
            awaitAnswer(window);
            quiesce();
            std::vector<double> ops, floors;
            for (qsizetype k = 0; k < Typed.size(); ++k) {
                // The prefix the field should now hold, "v", "vi" and so on to the full text.
                // Comparing it with the field proves that the key arrived, since a lost key would
                // look like a very fast search.
                const QString typed = Typed.left(k + 1);
                auto t = Clock::now();
                typeKey(field, Typed.at(k));
                awaitAnswer(window);
                ops.push_back(msSince(t));
                if (field->text() != typed)
                    throw std::runtime_error("the search field holds \"" + field->text().toStdString() + '"');
                // Split as the floor needs it: after "visual " there is still one word, after
                // "visual g" there are two. The splitting stays outside the floor's time.
                const QStringList words = typed.split(u' ', Qt::SkipEmptyParts);
                t = Clock::now();
                const int found = plainScan(plain, words);
                floors.push_back(msSince(t));
                // Comparing the counts after every key, outside both timings, ensures that the
                // window and the floor did the same job.
                if (found != shownRows(window))
                    throw std::runtime_error("the search showed " + std::to_string(shownRows(window))
                                             + " files for \"" + typed.toStdString() + "\", the plain scan found "
                                             + std::to_string(found));
            }
            // One median over the twelve keystrokes becomes one sample, so five repetitions give
            // five samples. The slowest key is kept apart because a median would hide it.
            keystroke.bySize[c.files].op.push_back(median(ops));
            keystroke.bySize[c.files].floor.push_back(median(floors));
            slowest.push_back(*std::max_element(ops.begin(), ops.end()));
        }
        modals().check("searching");
    }
    // The other target is absolute: a keystroke's results within a frame at 60 Hz.
    const double perKeystroke = keystroke.bySize[c.files].opMedian();
    keystroke.notes[c.files] = QStringLiteral("within 16 ms: %1; the slowest keystroke: %2 ms")
                                   .arg(perKeystroke <= 16.0 ? QStringLiteral("ok") : QStringLiteral("MISSED"))
                                   .arg(median(slowest), 0, 'f', 1);

    std::vector<double> peaks;
    for (int i = 0; i < reps; ++i) {
        // A fresh process per sample keeps the plain texts and the heap of this one out of the
        // figure. The child prints two numbers in kB, the current size and then the peak; dividing
        // by 1024 turns 204800 into 200 MiB.
        const QList<QByteArray> figures = runFresh({QStringLiteral("--resident-search"), c.dir});
        if (figures.size() != 2)
            throw std::runtime_error("the memory run printed no figures");
        memory.bySize[c.files].op.push_back(figures[0].toDouble() / 1024.0);
        memory.bySize[c.files].floor.push_back(c.tablesMiB);
        peaks.push_back(figures[1].toDouble() / 1024.0);
    }
    memory.notes[c.files] = QStringLiteral("peak %1 MiB").arg(median(peaks), 0, 'f', 1);
}

int printResidentAfterSearching(const QString &catalogue)
{
    try {
        Session session(catalogue);
        QTreeWidgetItem *files = session.heading(QStringLiteral("Files"));
        expand(files);
        // Goes two levels down, the pages under Files and then the nodes under each page. Child
        // counts are read after the parent's expansion, as expanding may be what fills it.
        for (int i = 0; i < files->childCount(); ++i) {
            QTreeWidgetItem *page = files->child(i);
            expand(page);
            for (int k = 0; k < page->childCount(); ++k)
                expand(page->child(k));
        }
        expand(session.heading(QStringLiteral("Authors")));
        kca::SearchWindow *window = openSearch(session);
        QLineEdit *field = searchField(window);
        for (const QChar ch : Typed) {
            typeKey(field, ch);
            awaitAnswer(window);
        }
        // Sorted by name: the order that takes the most to work out.
        auto *table = window->findChild<QTableView *>(QStringLiteral("Results"));
        table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        awaitAnswer(window);
        // Catches both no rows and the -1 of a missing table, so memory is not reported for a
        // search that held no results.
        if (shownRows(window) <= 0)
            throw std::runtime_error("the search found nothing");
        modals().check("expanding everything and searching");
        // The figures are read while the session is still alive, and they are the two numbers
        // benchSearch expects on standard output. Errors go to stderr, so they can't be mistaken
        // for figures.
        std::printf("%lld %lld\n", statusKB("VmRSS"), statusKB("VmHWM"));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kca-bench --resident-search: %s\n", error.what());
        return 1;
    }
}

} // namespace bench
