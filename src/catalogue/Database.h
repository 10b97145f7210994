#pragma once
// The catalogue folder and the SQLite connection that statements run on. Each table file becomes a virtual
// table the first time a statement names it, read in place: opening the data sets reads no record of FILES.DB.

#include "catalogue/CatalogueError.h"

#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace kca {

class TableColumns;

class Database final {
public:
    explicit Database(QString folder);   // the folder the tables are read from (the working folder)
    ~Database();
    Q_DISABLE_COPY_MOVE(Database)

    const QString &folder() const { return m_folder; }
    // Where the walked block chains of large tables are kept between runs (px::BlockHeaderCache).
    static QString headerCacheFolder();
    // The file for a bare table name (e.g. "FILES.DB"), found without regard to letter case;
    // throws CatalogueError when there is none.
    QString tablePath(const QString &tableName) const;
    // Makes the table (once, and again when its file changed) a table of the connection under its bare upper-case
    // name, e.g. "FILES.DB", with the field names as column names. Declared column types name the Paradox kind
    // ("ALPHA TEXT(20)", "LONG INTEGER", "LOGICAL INTEGER", "DATE INTEGER"...), so statement results know their
    // kinds; dates read as julian days; texts order as the table's sort order does. Throws CatalogueError.
    void ensureLoaded(const QString &tableName);
    // Reads the table ahead on a thread of its own, every field decoded and the named columns indexed (and
    // `ordered` put in order), so that the first statement naming it finds it read; that statement waits for the
    // reading when it is not done yet. Nothing when the table is loaded or being read already; a failure here
    // leaves the table to be read by its first statement, which reports it.
    void prepare(const QString &tableName, const QStringList &indexed, const QStringList &ordered = {});
    // Opens the table files one after another on a thread of its own, kept off the caller's processor (each
    // header read and blocks walked), for the first data set or statement on each to take (takeOpened). Skips a
    // table loaded, read ahead or opened ahead already.
    void openAhead(const QStringList &tableNames);
    // The table opened ahead, waiting for the opening; null when it was not, or the opening failed or the file
    // changed since: the caller then opens it and meets whatever is wrong itself.
    std::shared_ptr<TableColumns> takeOpened(const QString &tableName);
    // The table as statements read it when it is loaded or read ahead by now (loading it then), unchanged since;
    // null otherwise. Never waits. Its decoded columns may be read from any thread (TableColumns); anything
    // else is for this thread.
    std::shared_ptr<TableColumns> readTable(const QString &tableName);
    // The table statements read now, as ensureLoaded left it; null when it is not loaded. Whoever holds it keeps
    // it after its file changes and the statements read the new one.
    std::shared_ptr<TableColumns> loadedTable(const QString &tableName) const;
    // True while a table is being read ahead.
    bool preparing() const;
    // Waits until every table being read ahead is read.
    void waitForPreparation();
    sqlite3 *handle();
private:
    QString m_folder;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kca
