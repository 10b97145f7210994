#pragma once
// The catalogue's tables as SQLite virtual tables: statements read the table files in place through their
// TableColumns instead of a copy of every row. Equality on an indexed kind is served from the column's index
// and an order by one column from its kept order; SQLite still checks every condition itself, so an index
// only narrows what is read and never changes a result.

#include <QString>

#include <map>
#include <memory>

struct sqlite3;

namespace kca {

class TableColumns;

// The tables a connection can make, by upper-case name ("FILES.DB").
using TableRegistry = std::map<QString, std::shared_ptr<TableColumns>>;

// Registers the module "paradox" on the connection; `tables` outlives it.
void registerTableModule(sqlite3 *db, const TableRegistry *tables);

// Makes the registered `columns` a table of the connection under its name, its texts ordered by the table's
// sort order (a collation of its own). Throws CatalogueError.
void createTable(sqlite3 *db, TableColumns &columns);
// Drops the table again (its TableColumns can go afterwards).
void dropTable(sqlite3 *db, const QString &tableName);

} // namespace kca
