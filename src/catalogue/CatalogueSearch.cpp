/*
 * Answers catalogue searches on one thread of its own, so that the caller never waits for reading
 * or sorting. post() numbers a request and leaves it in a single slot under the mutex; work()
 * takes it out and answer() reads the texts if need be, finds the rows, sorts them and reports by
 * signal. A newer search replaces one still waiting, and one already running gives up when it
 * finds itself stale. Signals are sent through queued calls, so they are emitted on the thread
 * this object lives in, not on the search thread.
 */
#include "catalogue/CatalogueSearch.h"

#include "catalogue/CatalogueSchema.h"
#include "catalogue/Database.h"
#include "catalogue/Query.h"
#include "catalogue/SearchOrder.h"
#include "catalogue/SearchTexts.h"
#include "catalogue/TableColumns.h"
#include "catalogue/TextFolder.h"

#include <algorithm>

namespace kca {

namespace {

// The categories as the Files branch lists them: the category query, on a connection of this thread's own.
std::vector<SearchCategory> readCategories(Database &database)
{
    Query query(database);
    query.setSql(schema::categoryStatement());
    query.open();
    std::vector<SearchCategory> categories;
    // Fetched once, before the loop; the same references are then read for every record the query
    // moves to.
    Field &page = query.fieldByName(QStringLiteral("PageTitle"));
    Field &name = query.fieldByName(QStringLiteral("PageSubTitle"));
    Field &number = query.fieldByName(QStringLiteral("Category"));
    Field &fileType = query.fieldByName(QStringLiteral("FileType"));
    // The order decides when a record has several flags set, as the loop below stops at the first:
    // C10 and D30 both true give CppBuilder.
    const std::pair<const char *, FileMark> environments[] = {{"C10", FileMark::CppBuilder}, {"D10", FileMark::Delphi1},
                                                              {"D20", FileMark::Delphi2}, {"D30", FileMark::Delphi3}};
    for (query.first(); !query.eof(); query.next()) {
        SearchCategory c;
        c.page = page.asString();
        c.name = name.asString();
        if (!number.isNull())
            c.number = number.asInteger();
        for (const auto &[field, mark] : environments) {
            Field &flag = query.fieldByName(QLatin1String(field));
            if (!flag.isNull() && flag.asBoolean()) {
                c.environment = mark;
                break;
            }
        }
        c.fileType = fileType.asString();
        categories.push_back(std::move(c));
    }
    return categories;
}

// Whether every term of `before` lies in one of `now`: then what `now` finds lies among what `before` found.
bool narrows(const std::vector<std::string> &now, const std::vector<std::string> &before)
{
    // With "gri" before, "grid" and "sort" now narrow it, since "grid" contains "gri"; with "tree"
    // before they do not, and the whole table must be searched again.
    return std::all_of(before.cbegin(), before.cend(), [&now](const std::string &old) {
        return std::any_of(now.cbegin(), now.cend(), [&old](const std::string &term) {
            return term.find(old) != std::string::npos;
        });
    });
}

} // namespace

// Belongs to the search thread once that has started, so it needs no lock. The order is built on
// the texts and is declared after them, so that it is destroyed first.
struct CatalogueSearch::Worker {
    std::shared_ptr<const SearchTexts> texts;
    std::unique_ptr<SearchOrder> order;
    TextFolder folder;
    // The last search answered, its files in table order: typing on at the end of a word, or another word, only
    // narrows it, and the search then looks among those files for the terms it did not have.
    struct Answered {
        std::vector<std::string> terms;
        SearchFilter filter;
        std::vector<int> rows;
    };
    // Its rows are positions in the current texts and mean nothing in others, so it must be
    // dropped whenever the texts are.
    std::optional<Answered> last;
};

std::unique_ptr<const SearchTexts> CatalogueSearch::readTexts(const QString &folder, const TableColumns *files,
                                                              const std::function<bool()> &stop)
{
    Database database(folder);
    std::vector<SearchCategory> categories = readCategories(database);
    // Columns read ahead serve only while they are unchanged; otherwise FILES.DB is read again
    // from disk.
    if (files && !files->hasChanged())
        return SearchTexts::read(*files, std::move(categories), stop);
    return SearchTexts::read(database.tablePath(QStringLiteral("FILES.DB")), std::move(categories), stop);
}

CatalogueSearch::CatalogueSearch(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_worker(std::make_unique<Worker>())
{
    // Started in the body, when the worker and the other members are already built, because work()
    // uses them at once.
    m_thread = std::thread([this] { work(); });
}

CatalogueSearch::~CatalogueSearch()
{
    {
        // Set under the lock, or the thread could test the condition, miss the change and then
        // sleep through the notification.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CatalogueSearch::setCollator(const QCollator &collator)
{
    // Holds for requests posted from now on; one already posted keeps the collator it was given.
    m_collator = collator;
}

void CatalogueSearch::prepare()
{
    Request request;
    // Such a request ends once the texts are loaded, and no finished signal follows it.
    request.prepareOnly = true;
    post(std::move(request));
}

quint64 CatalogueSearch::search(const QString &text, const SearchFilter &filter, int column, Qt::SortOrder order)
{
    Request request;
    request.text = text;
    request.filter = filter;
    request.column = column;
    request.order = order;
    return post(std::move(request));
}

quint64 CatalogueSearch::post(Request request)
{
    request.number = ++m_requests;
    if (m_source)
        request.files = m_source();
    // The search thread's own copy: a copied collator shares its workings with the original.
    request.collator = QCollator(m_collator.locale());
    request.collator.setCaseSensitivity(m_collator.caseSensitivity());
    const quint64 number = request.number;
    {
        const std::lock_guard lock(m_mutex);
        // A preparation never replaces a search still to do.
        if (!request.prepareOnly || !m_pending)
            m_pending = std::move(request);
        // Takes the number of whatever is waiting, not of this request: with search 7 waiting, a
        // preparation numbered 8 is dropped and the latest stays 7.
        m_latest = m_pending->number;
    }
    m_wake.notify_one();
    return number;
}

void CatalogueSearch::work()
{
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            // The condition also covers wake-ups without cause and a request posted before the
            // thread got here.
            m_wake.wait(lock, [this] { return m_stopping || m_pending; });
            if (m_stopping)
                break;
            request = std::move(*m_pending);
            // Moving out of an optional leaves it engaged, so without the reset the same slot
            // would be taken again.
            m_pending.reset();
        }
        // Called after the lock is released, so that post() is not held up by a long search.
        answer(request);
    }
    // The texts go on this thread, with the order made of them.
    m_worker.reset();
}

void CatalogueSearch::answer(const Request &request)
{
    Worker &w = *m_worker;
    auto results = std::make_shared<SearchResults>();
    results->request = request.number;
    results->column = request.column;
    results->order = request.order;
    try {
        const std::vector<std::string> terms = searchTerms(request.text, w.folder);
        // A search without terms loads nothing and finishes with no rows.
        const bool needsTexts = request.prepareOnly || !terms.empty();
        if (needsTexts && (!w.texts || w.texts->isStale())) {
            const quint64 number = request.number;
            QMetaObject::invokeMethod(this, [this, number] { emit reading(number); }, Qt::QueuedConnection);
            // All three go before the new read: the order and the last rows depend on the old
            // texts, and a read that throws or is stopped then leaves nothing half valid.
            w.order.reset();
            w.last.reset();
            w.texts.reset();
            w.texts = readTexts(m_folder, request.files.get(), [this] { return bool(m_stopping); });
            // No texts means the reading was stopped, so nothing is reported.
            if (!w.texts)
                return;
        }
        if (request.prepareOnly)
            return;
        if (!terms.empty()) {
            results->texts = w.texts;
            const std::vector<int> *within = nullptr;
            std::vector<std::string> unchecked = terms;
            // With "grid" answered last and "grid" and "sort" asked now under the same filter,
            // only the earlier rows are searched, and only for "sort". Another filter could admit
            // files that the earlier rows lack.
            if (w.last && w.last->filter == request.filter && narrows(terms, w.last->terms)) {
                within = &w.last->rows;
                std::erase_if(unchecked, [&w](const std::string &term) {
                    return std::find(w.last->terms.cbegin(), w.last->terms.cend(), term) != w.last->terms.cend();
                });
            }
            std::vector<int> rows = w.texts->find(unchecked, request.filter, within,
                                                  [this, &request] { return stale(request.number); });
            // A search broken off may have only part of its rows, which must not be kept as the
            // last answer.
            if (stale(request.number))
                return;
            // Copies the rows before sort() rearranges them for display.
            w.last = Worker::Answered{terms, request.filter, rows};
            // The order is kept from search to search and made anew only when the texts or the way
            // of collating have changed.
            if (!w.order || &w.order->texts() != w.texts.get() || !w.order->ordersAs(request.collator))
                w.order = std::make_unique<SearchOrder>(*w.texts, request.collator);
            w.order->sort(rows, request.column, request.order);
            results->rows = std::move(rows);
        }
    } catch (const std::exception &error) {
        // After a failure nothing is kept, so the next search with terms reads the texts afresh.
        w.order.reset();
        w.last.reset();
        w.texts.reset();
        const quint64 number = request.number;
        const QString message = QString::fromUtf8(error.what());
        QMetaObject::invokeMethod(this, [this, number, message] { emit failed(number, message); }, Qt::QueuedConnection);
        return;
    }
    if (stale(request.number))
        return;
    std::shared_ptr<const SearchResults> done = std::move(results);
    // Another search may still be posted before this call is delivered; the results carry their
    // request number, by which a receiver can tell them apart.
    QMetaObject::invokeMethod(this, [this, done] { emit finished(done); }, Qt::QueuedConnection);
}

} // namespace kca
