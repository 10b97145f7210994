#include "catalogue/Database.h"
#include "catalogue/TableColumns.h"
#include "catalogue/TableModule.h"
#include "catalogue/paradox/BlockHeaderCache.h"
#include "catalogue/paradox/Paradox.h"

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

#include <QCoreApplication>
#include <QStandardPaths>

#include <atomic>
#include <future>
#include <latch>
#include <map>
#include <thread>
#include <vector>

namespace kca {

struct Database::Impl {
    struct Preparation {
        std::future<std::unique_ptr<TableColumns>> columns;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    px::BlockHeaderCache headerCache{Database::headerCacheFolder()};
    std::map<QString, Preparation> preparations;
    sqlite3 *db = nullptr;
    TableRegistry tables;   // outlives the connection: declared first, destroyed last
    std::map<QString, std::future<std::unique_ptr<TableColumns>>> openings;
    std::vector<std::jthread> openers;   // joined when the database goes
    ~Impl()
    {
        // A table still being read is not wanted any more.
        for (auto &[name, p] : preparations)
            p.stop->store(true);
        preparations.clear();
        sqlite3_close(db);
    }
    // The table as read ahead, waiting for it; none when it was not read ahead or failed.
    std::unique_ptr<TableColumns> takePrepared(const QString &name)
    {
        const auto it = preparations.find(name);
        if (it == preparations.end())
            return nullptr;
        std::future<std::unique_ptr<TableColumns>> columns = std::move(it->second.columns);
        preparations.erase(it);
        std::unique_ptr<TableColumns> read = columns.get();
        return read && !read->hasChanged() ? std::move(read) : nullptr;
    }
};

namespace {

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "SQLite error");
        sqlite3_free(error);
        throw CatalogueError(message);
    }
}

} // namespace

Database::Database(QString folder) : m_folder(std::move(folder)), d(std::make_unique<Impl>())
{
    // Nothing reads SQLite's memory statistics, and keeping them locks a mutex at every allocation. Only possible
    // before SQLite starts; refused quietly after.
    static const bool statisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(statisticsOff);
    // One thread uses the connection: its locks would only cost.
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        throw CatalogueError(QStringLiteral("Cannot start the SQL engine"));
    // Texts are QStrings on both sides, so UTF-16 spares a conversion per value.
    exec(d->db, "PRAGMA encoding = 'UTF-16le'");
    // A file list's sort stays in memory: the default lets a large list's ORDER BY spill to temporary files.
    exec(d->db, "PRAGMA temp_store = MEMORY");
    exec(d->db, "PRAGMA cache_size = -65536");
    // A double-quoted name is always an identifier: a misspelt column fails instead of reading as a text.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerTableModule(d->db, &d->tables);
}

Database::~Database() = default;

QString Database::headerCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1String("/tables");
}

QString Database::tablePath(const QString &tableName) const
{
    const QString path = px::findTableFile(m_folder, tableName);
    if (path.isEmpty())
        throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "Table '%1' does not exist").arg(tableName));
    return path;
}

sqlite3 *Database::handle()
{
    return d->db;
}

void Database::ensureLoaded(const QString &tableName)
{
    const QString name = tableName.toUpper();
    if (const auto it = d->tables.find(name); it != d->tables.end()) {
        if (!it->second->hasChanged())
            return;
        // A catalogue unpacked over the folder meanwhile: statements read the new file.
        dropTable(d->db, name);
        d->tables.erase(it);
        d->preparations.erase(name);
    }
    std::shared_ptr<TableColumns> columns = d->takePrepared(name);
    if (!columns)
        columns = takeOpened(name);
    if (!columns)
        columns = std::make_shared<TableColumns>(name, tablePath(name), &d->headerCache);
    TableColumns &registered = *d->tables.emplace(name, std::move(columns)).first->second;
    try {
        createTable(d->db, registered);
    } catch (...) {
        d->tables.erase(name);
        throw;
    }
}

namespace {

std::unique_ptr<TableColumns> readAhead(const QString &name, const QString &path, const QStringList &indexed,
                                        const QStringList &ordered, const px::BlockHeaderCache &headerCache,
                                        const std::atomic<bool> *stop)
{
    try {
        auto columns = std::make_unique<TableColumns>(name, path, &headerCache);
        // Decoded in full: what the statements filter or order by; the rest only read.
        std::vector<int> used;
        for (const QString &field : indexed + ordered)
            if (const int c = columns->fieldIndex(field); c >= 0)
                used.push_back(c);
        columns->decode(used, stop, columns->storedColumns());
        for (const QString &field : indexed)
            if (const int c = columns->fieldIndex(field); c >= 0 && columns->isIndexable(c) && !stop->load())
                columns->buildIndex(c);
        for (const QString &field : ordered)
            if (const int c = columns->fieldIndex(field); c >= 0 && columns->isIndexable(c) && !stop->load())
                columns->placesInOrder(c);
        return stop->load() ? nullptr : std::move(columns);
    } catch (const std::exception &) {
        return nullptr;   // the first statement reads the table itself and reports what is wrong
    }
}

} // namespace

void Database::prepare(const QString &tableName, const QStringList &indexed, const QStringList &ordered)
{
    const QString name = tableName.toUpper();
    if (d->tables.count(name) || d->preparations.count(name))
        return;
    const QString path = px::findTableFile(m_folder, name);
    if (path.isEmpty())
        return;
    Impl::Preparation p;
    p.stop = std::make_shared<std::atomic<bool>>(false);
    p.columns = std::async(std::launch::async, [name, path, indexed, ordered, cache = d->headerCache, stop = p.stop] {
        return readAhead(name, path, indexed, ordered, cache, stop.get());
    });
    d->preparations.emplace(name, std::move(p));
}

namespace {

// Linux queues a new thread on the processor of the thread that made it, and the two may then share it for
// milliseconds while another processor stays idle. So an opener is placed on the other processors before it
// starts, where there are others, and once started may run wherever the program may.
class Placement {
public:
    Placement()
    {
#ifdef Q_OS_LINUX
        m_here = sched_getcpu();
        m_known = m_here >= 0 && sched_getaffinity(0, sizeof m_allowed, &m_allowed) == 0;
#endif
    }
    // On the thread that made `thread`, before it starts.
    void placeElsewhere(std::jthread &thread) const
    {
#ifdef Q_OS_LINUX
        if (!m_known)
            return;
        cpu_set_t others = m_allowed;
        CPU_CLR(m_here, &others);
        if (CPU_COUNT(&others) > 0)
            pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
#else
        Q_UNUSED(thread);
#endif
    }
    // On the new thread, once started.
    void release() const
    {
#ifdef Q_OS_LINUX
        if (m_known)
            pthread_setaffinity_np(pthread_self(), sizeof m_allowed, &m_allowed);
#endif
    }

private:
#ifdef Q_OS_LINUX
    cpu_set_t m_allowed{};
    int m_here = -1;
    bool m_known = false;
#endif
};

} // namespace

void Database::openAhead(const QStringList &tableNames)
{
    struct Opening {
        QString name, path;
        std::promise<std::unique_ptr<TableColumns>> columns;
    };
    std::vector<Opening> openings;
    for (const QString &tableName : tableNames) {
        const QString name = tableName.toUpper();
        if (d->tables.count(name) || d->preparations.count(name) || d->openings.count(name))
            continue;
        const QString path = px::findTableFile(m_folder, name);
        if (path.isEmpty())
            continue;
        Opening &opening = openings.emplace_back(Opening{name, path, {}});
        d->openings.emplace(name, opening.columns.get_future());
    }
    if (openings.empty())
        return;
    const Placement placement;
    auto placed = std::make_shared<std::latch>(1);
    std::jthread &opener = d->openers.emplace_back([openings = std::move(openings), cache = d->headerCache, placement,
                                                    placed]() mutable {
        placed->wait();
        placement.release();
        for (Opening &opening : openings) {
            try {
                opening.columns.set_value(std::make_unique<TableColumns>(opening.name, opening.path, &cache));
            } catch (...) {
                opening.columns.set_exception(std::current_exception());
            }
        }
    });
    placement.placeElsewhere(opener);
    placed->count_down();
}

std::shared_ptr<TableColumns> Database::takeOpened(const QString &tableName)
{
    const auto it = d->openings.find(tableName.toUpper());
    if (it == d->openings.end())
        return nullptr;
    std::future<std::unique_ptr<TableColumns>> opening = std::move(it->second);
    d->openings.erase(it);
    try {
        std::unique_ptr<TableColumns> opened = opening.get();
        return opened->hasChanged() ? nullptr : std::shared_ptr<TableColumns>(std::move(opened));
    } catch (const std::exception &) {
        return nullptr;
    }
}

std::shared_ptr<TableColumns> Database::readTable(const QString &tableName)
{
    const QString name = tableName.toUpper();
    const auto preparation = d->preparations.find(name);
    if (preparation != d->preparations.end()
        && preparation->second.columns.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    const auto loaded = d->tables.find(name);
    if (preparation == d->preparations.end() && loaded == d->tables.end())
        return nullptr;
    try {
        ensureLoaded(name);
    } catch (const CatalogueError &) {
        return nullptr;   // the statements that read it report what is wrong
    }
    const auto it = d->tables.find(name);
    return it == d->tables.end() ? nullptr : it->second;
}

std::shared_ptr<TableColumns> Database::loadedTable(const QString &tableName) const
{
    const auto it = d->tables.find(tableName.toUpper());
    return it == d->tables.end() ? nullptr : it->second;
}

bool Database::preparing() const
{
    for (const auto &[name, p] : d->preparations)
        if (p.columns.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;
    return false;
}

void Database::waitForPreparation()
{
    for (auto &[name, p] : d->preparations)
        p.columns.wait();
}

} // namespace kca
