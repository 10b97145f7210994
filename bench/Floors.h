#pragma once
// The bare work each measured operation cannot avoid, written as plainly as possible. Each returns a value
// derived from everything it read, so that none of it can be skipped.
#include <QString>
#include <QStringList>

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

// Runs one statement on `db` and reads every column of every row by its type; returns a digest.
std::uint64_t runStatement(sqlite3 *db, const QString &sql, int *rows = nullptr);

// How many of `texts` contain `needle`, ignoring case.
int countContaining(const QStringList &texts, const QString &needle);

} // namespace bench
