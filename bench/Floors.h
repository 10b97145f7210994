#pragma once
// The bare work each measured operation cannot avoid, written as plainly as possible. Each returns a value
// derived from everything it read, so that none of it can be skipped.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <cstdint>

struct sqlite3;

namespace bench {

// Maps the file and adds up its bytes, 8 at a time.
std::uint64_t checksumFile(const QString &path);

// Opens the table with kca::px::Reader and decodes every field of every record by its kind.
std::uint64_t decodeAllFields(const QString &path);

// Opens the table with kca::px::Reader and decodes one date field of every record, counting by month.
std::uint64_t decodeDateField(const QString &path, const QString &field);

// The same decoding done by pxlib, when the benchmark was built with it.
bool pxlibAvailable();
std::uint64_t pxlibDecodeAllFields(const QString &path);   // throws std::runtime_error when pxlib fails

// The tables as plain SQLite tables in memory, each record decoded once by kca::px::Reader, a keyed table
// indexed on its first field: what a bare statement runs on, apart from the program's own engine, so that the
// floor stays the same whatever that engine does.
class BareTables {
public:
    BareTables();
    ~BareTables();
    BareTables(const BareTables &) = delete;
    BareTables &operator=(const BareTables &) = delete;
    // Under `name` (e.g. "FILES.DB"), with the field names as column names.
    void load(const QString &path, const QString &name);
    sqlite3 *handle() const { return m_db; }

private:
    void exec(const QString &sql);
    sqlite3 *m_db = nullptr;
};

// Runs one statement on `db` and reads every column of every row by its type; returns a digest.
std::uint64_t runStatement(sqlite3 *db, const QString &sql, int *rows = nullptr);

// How many of `texts` contain `needle`, ignoring case.
int countContaining(const QStringList &texts, const QString &needle);

// A shown tree like the catalogue's, with one collapsed node to fill: made and idle before the timing starts.
class BareTree {
public:
    explicit BareTree(QSize size);
    // Adds a node per text under the collapsed one in one go, expands it, and waits until the tree is idle.
    void fill(const QStringList &texts);

private:
    QTreeWidget m_tree;
    QTreeWidgetItem *m_parent;
};

} // namespace bench
