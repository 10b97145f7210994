// The catalogue search as its window uses it: answers on the window's thread, the latest request last, damage
// told, a changed table read again.
#include "SearchTestSupport.h"

#include "support/FixtureCatalogue.h"

#include "catalogue/CatalogueSearch.h"
#include "catalogue/SearchTexts.h"

#include <QSignalSpy>
#include <QTest>

using kca::CatalogueSearch;
using kca::SearchResults;
using kca::test::FileRow;
using kca::test::FixtureCatalogue;

namespace {

using Results = std::shared_ptr<const SearchResults>;

// Waits for the answer to `request` and returns it; null when failed() answered instead.
Results answerTo(CatalogueSearch &search, quint64 request, QString *failure = nullptr)
{
    // Stays null after a timeout as well as after a failure; a test that expects a failure must
    // look at the message to tell the two apart.
    Results answer;
    bool failed = false;
    // The request was made before this connection, since its number is an argument here. That
    // works only because the answer arrives through the event loop and not from inside search().
    const auto finished = QObject::connect(&search, &CatalogueSearch::finished, [&](const Results &results) {
        if (results->request == request)
            answer = results;
    });
    const auto failing = QObject::connect(&search, &CatalogueSearch::failed, [&](quint64 number, const QString &message) {
        if (number == request) {
            failed = true;
            if (failure)
                *failure = message;
        }
    });
    // Waiting runs the event loop, which is what lets the two signals arrive on this thread.
    if (!QTest::qWaitFor([&] { return answer || failed; }, 10000))
        qWarning("no answer to request %llu", request);
    // Both lambdas hold references to locals of this function. Left connected, they would write to
    // dead variables when `search` answers a later request.
    QObject::disconnect(finished);
    QObject::disconnect(failing);
    return answer;
}

// The rows are numbers into the texts of the same answer, so both must come from one result.
// `results` must not be null.
QStringList names(const Results &results)
{
    QStringList list;
    for (int row : results->rows)
        list.append(results->texts->fileName(row));
    return list;
}

} // namespace

// Each test writes its own catalogue and makes its own searches on it, so the tests share no state
// and can run in any order.
class CatalogueSearchTest : public QObject {
    Q_OBJECT
private slots:
    void answersInTheOrderAskedFor();
    void onlyTheLatestRequestIsAnsweredLast();
    void typingOnFindsWhatASearchAfreshFinds();
    void emptySearchFindsNothingAndReadsNothing();
    void changedTableIsReadAgain();
    void damagedTableIsToldAndReadAgainOnceRepaired();
};

void CatalogueSearchTest::answersInTheOrderAskedFor()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "B.ZIP", .fileSize = 5}, FileRow{.fileName = "A.ZIP", .fileSize = 7},
                FileRow{.fileName = "C.ZIP", .fileSize = 6}};
    CatalogueSearch search(fx.write());
    // Column 5 is ordered by file size here: 7, 6, 5 descending gives A, C, B.
    Results results = answerTo(search, search.search(QStringLiteral("zip"), {}, 5, Qt::DescendingOrder));
    QVERIFY(results);
    QCOMPARE(names(results), (QStringList{"A.ZIP", "C.ZIP", "B.ZIP"}));
    QCOMPARE(results->column, 5);
    // Column -1 asks for the table's own order. The rows were handed over as B, A, C, but the
    // table keeps them by key, hence A, B, C.
    results = answerTo(search, search.search(QStringLiteral("zip"), {}, -1, Qt::AscendingOrder));
    QCOMPARE(names(results), (QStringList{"A.ZIP", "B.ZIP", "C.ZIP"}));
}

void CatalogueSearchTest::onlyTheLatestRequestIsAnsweredLast()
{
    FixtureCatalogue fx;
    // Enough files that reading them outlasts the requests that follow.
    for (int i = 0; i < 20000; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i, 5, 10, QLatin1Char('0'))});
    CatalogueSearch search(fx.write());
    QList<quint64> answered;
    connect(&search, &CatalogueSearch::finished, this, [&](const Results &results) { answered.append(results->request); });
    // The spy has to be in place before the first search, or the signal could be missed.
    QSignalSpy reading(&search, &CatalogueSearch::reading);
    search.search(QStringLiteral("f"), {}, -1, Qt::AscendingOrder);
    // Once reading() has come, the first request is surely under way, and the next ones overtake
    // it instead of replacing a request not yet begun.
    QVERIFY(reading.wait(10000));
    quint64 last = 0;
    // The loop does not go back to the event loop, so no answer can be delivered between these
    // four requests.
    for (const char *text : {"f0", "f00", "f001", "f00010"})
        last = search.search(QString::fromLatin1(text), {}, -1, Qt::AscendingOrder);
    const Results results = answerTo(search, last);
    QVERIFY(results);
    // Numbers are padded to five digits, so the names run from F00000 to F19999 and "f00010" fits
    // only the one made from i = 10.
    QCOMPARE(names(results), QStringList{"F00010.ZIP"});
    // The first request was reading the texts when the others came; only the last of them is still wanted.
    QTest::qWait(50);
    // An answer to an overtaken request would have shown up during the wait and made this list
    // longer.
    QCOMPARE(answered, QList<quint64>{last});
}

// Typing on narrows the last answer; what it gives must be what the same text gives searched afresh.
void CatalogueSearchTest::typingOnFindsWhatASearchAfreshFinds()
{
    FixtureCatalogue fx;
    // GRIDS.ZIP has "Visual" only in its condition, and VIS.ZIP alone carries the source mark, so
    // the steps depend on several fields and on the filter.
    fx.files = {FileRow{.fileName = "GRID.ZIP", .description = "Visual grid", .authorName = "Vis Ual"},
                FileRow{.fileName = "GRIDS.ZIP", .description = "Grids", .condition = "Visual use only."},
                FileRow{.fileName = "VIS.ZIP", .description = "A visual editor", .withSource = true},
                FileRow{.fileName = "GRAPH.ZIP", .description = "Visual graph"},
                FileRow{.fileName = "OTHER.ZIP", .description = "Other"}};
    CatalogueSearch typed(fx.write());
    const kca::SearchFilter none;
    const kca::SearchFilter source{.marks = kca::FileMark::Source};
    // Some steps narrow and some widen. Going from "visual gri" back to "visual gr" must bring
    // GRAPH.ZIP back, and going from "visu" with the source mark to "visual" without it must bring
    // back files that lack the mark. Rows taken only from the previous answer would miss them,
    // although the text of the last step merely grows.
    const std::pair<const char *, kca::SearchFilter> steps[] = {
        {"v", none},         {"vi", none},      {"vis", none},           {"visual", none}, {"visual ", none},
        {"visual g", none},  {"visual gr", none}, {"visual gri", none},  {"visual gr", none},
        {"visual \"gr", none}, {"grid visual", none}, {"vis", source},  {"visu", source}, {"visual", none}};
    for (const auto &[text, filter] : steps) {
        const QString typedText = QString::fromLatin1(text);
        // The one `typed` search serves every step, so it may build on the answer to the step
        // before.
        const QStringList got = names(answerTo(typed, typed.search(typedText, filter, -1, Qt::AscendingOrder)));
        // A search of its own for each: its answer owes nothing to an earlier one.
        CatalogueSearch afresh(fx.folder());
        const QStringList expected = names(answerTo(afresh, afresh.search(typedText, filter, -1, Qt::AscendingOrder)));
        // Two empty lists would compare equal and prove nothing.
        QVERIFY2(!expected.isEmpty(), text);
        QCOMPARE(got, expected);
    }
}

void CatalogueSearchTest::emptySearchFindsNothingAndReadsNothing()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "A.ZIP"}};
    fx.write();
    // With its header ruined the table can't be read, so an answer without failure shows that it
    // was not opened for this search.
    FixtureCatalogue::damage(fx.path(QStringLiteral("FILES.DB")), FixtureCatalogue::Damage::GarbageHeader);
    CatalogueSearch search(fx.folder());
    QSignalSpy reading(&search, &CatalogueSearch::reading);
    // Only blanks and a quoted blank: no term is left to look for, and that must find nothing
    // rather than every file.
    const Results results = answerTo(search, search.search(QStringLiteral(" \" \" "), {}, -1, Qt::AscendingOrder));
    QVERIFY(results);
    QVERIFY(results->rows.empty());
    QCOMPARE(reading.count(), 0);
}

void CatalogueSearchTest::changedTableIsReadAgain()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "OLD.ZIP"}};
    CatalogueSearch search(fx.write());
    QSignalSpy reading(&search, &CatalogueSearch::reading);
    QCOMPARE(names(answerTo(search, search.search(QStringLiteral("zip"), {}, -1, Qt::AscendingOrder))),
             QStringList{"OLD.ZIP"});
    QCOMPARE(reading.count(), 1);
    // "old" does not continue "zip", yet it is answered from the texts already held: the count of
    // readings stays at 1.
    QCOMPARE(names(answerTo(search, search.search(QStringLiteral("old"), {}, -1, Qt::AscendingOrder))),
             QStringList{"OLD.ZIP"});
    QCOMPARE(reading.count(), 1);
    fx.files.clear();
    // 300 files make the table grow, so the change shows even if the file time does not differ.
    for (int i = 0; i < 300; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("NEW%1.ZIP").arg(i)});
    fx.write();
    // Nothing tells the search that the table was rewritten; it has to notice by itself when asked
    // again.
    const Results results = answerTo(search, search.search(QStringLiteral("new299"), {}, -1, Qt::AscendingOrder));
    QCOMPARE(names(results), QStringList{"NEW299.ZIP"});
    QCOMPARE(reading.count(), 2);
}

void CatalogueSearchTest::damagedTableIsToldAndReadAgainOnceRepaired()
{
    FixtureCatalogue fx;
    for (int i = 0; i < 300; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i)});
    CatalogueSearch search(fx.write());
    // This first answer leaves the texts in memory. The next search must notice the damaged file
    // instead of answering from them.
    QVERIFY(answerTo(search, search.search(QStringLiteral("f1"), {}, -1, Qt::AscendingOrder)));
    FixtureCatalogue::damage(fx.path(QStringLiteral("FILES.DB")), FixtureCatalogue::Damage::Truncate);
    QString failure;
    QVERIFY(!answerTo(search, search.search(QStringLiteral("f2"), {}, -1, Qt::AscendingOrder), &failure));
    // The message proves that failed() was emitted; a mere timeout would leave it empty.
    QVERIFY2(failure.contains(QLatin1String("FILES.DB")), qPrintable(failure));
    fx.write();
    // The same CatalogueSearch must recover from the failure: 299 exists only once, as the last
    // file written.
    const Results results = answerTo(search, search.search(QStringLiteral("f299"), {}, -1, Qt::AscendingOrder));
    QVERIFY(results);
    QCOMPARE(names(results), QStringList{"F299.ZIP"});
}

int runCatalogueSearchTests(int argc, char **argv)
{
    CatalogueSearchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cataloguesearch.moc"
