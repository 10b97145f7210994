#include "catalogue/Database.h"
#include "catalogue/TableColumns.h"
#include "catalogue/TableModule.h"
#include "catalogue/paradox/Paradox.h"

#include <sqlite3.h>

#include <QCoreApplication>

namespace kca {

struct Database::Impl {
    sqlite3 *db = nullptr;
    TableRegistry tables;   // outlives the connection: declared first, destroyed last
    ~Impl() { sqlite3_close(db); }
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
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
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
    }
    auto columns = std::make_unique<TableColumns>(name, tablePath(name));
    TableColumns &registered = *d->tables.emplace(name, std::move(columns)).first->second;
    try {
        createTable(d->db, registered);
    } catch (...) {
        d->tables.erase(name);
        throw;
    }
}

} // namespace kca
