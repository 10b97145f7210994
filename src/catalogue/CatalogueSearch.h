#pragma once
// The catalogue search as a window uses it: requests are made on the window's thread and worked on by a thread of
// the search's own, so that typing never waits for one. Only the latest request is worked on: a request made
// while an earlier one runs stops that one, and requests made meanwhile are never started. The texts are read
// from FILES.DB at the first request (or at prepare()), and read again when the file has changed since.
#include "catalogue/SearchQuery.h"

#include <QCollator>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kca {

class SearchTexts;
class TableColumns;

struct SearchResults {
    quint64 request = 0;
    std::shared_ptr<const SearchTexts> texts;   // what the rows index; null when nothing needed reading
    std::vector<int> rows;                      // in the order asked for
    int column = -1;                            // the column they are sorted by (SearchOrder); -1: table order
    Qt::SortOrder order = Qt::AscendingOrder;
};

class CatalogueSearch final : public QObject {
    Q_OBJECT
public:
    // Searches the tables in `folder` (FILES.DB, and HTML.DB for the categories).
    explicit CatalogueSearch(QString folder, QObject *parent = nullptr);
    ~CatalogueSearch() override;   // stops the search thread and waits for it
    Q_DISABLE_COPY_MOVE(CatalogueSearch)

    // Where FILES.DB as the catalogue read it may be had (asked on the window's thread at each request): the
    // texts are then made from it rather than from the file. Without it, or when it gives null, the file is read.
    using TableSource = std::function<std::shared_ptr<const TableColumns>()>;
    void setTableSource(TableSource source) { m_source = std::move(source); }
    // The collation texts are sorted by, from the next request on.
    void setCollator(const QCollator &collator);
    // Reads the texts now unless they are read and the file has not changed; answers with nothing.
    void prepare();
    // Asks for the files that `text` finds, narrowed by `filter`, in the order of `column` (SearchOrder::Column;
    // -1: table order). Returns the request's number; the answer comes as finished() or failed() with it.
    quint64 search(const QString &text, const SearchFilter &filter, int column, Qt::SortOrder order);

    // What the search thread does at the first request: the categories (the category query on a connection of
    // its own) and FILES.DB of `folder` read into the texts searched, from `files` when given and unchanged.
    // Null when `stop` says so; throws CatalogueError.
    static std::unique_ptr<const SearchTexts> readTexts(const QString &folder, const TableColumns *files = nullptr,
                                                        const std::function<bool()> &stop = {});

signals:
    // The texts are being read (at their first use, or because FILES.DB changed); an answer follows.
    void reading(quint64 request);
    void finished(const std::shared_ptr<const kca::SearchResults> &results);
    // The texts could not be read; the message tells why.
    void failed(quint64 request, const QString &message);

private:
    struct Request {
        quint64 number = 0;
        bool prepareOnly = false;
        QString text;
        SearchFilter filter;
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        QCollator collator;
        std::shared_ptr<const TableColumns> files;
    };
    quint64 post(Request request);
    void work();
    void answer(const Request &request);
    bool stale(quint64 request) const { return m_stopping || m_latest.load() != request; }

    const QString m_folder;
    QCollator m_collator;
    TableSource m_source;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Request> m_pending;   // under m_mutex
    std::atomic<bool> m_stopping = false;
    std::atomic<quint64> m_latest = 0;
    quint64 m_requests = 0;             // on the window's thread

    struct Worker;                      // the search thread's own state
    std::unique_ptr<Worker> m_worker;
    std::thread m_thread;               // last: started when everything else is made
};

} // namespace kca
