#pragma once
// The statements of the program are written in the Paradox engine's dialect; SQLite runs them after one
// rewrite: an empty pair of double quotes outside any identifier or string is that dialect's empty text
// constant, and becomes '' (SQLite would read "" as an identifier).

#include <QString>
#include <QStringList>

namespace kca::sql {

QString toSqlite(const QString &statement);
// The table files a statement names as double-quoted identifiers ending in ".DB", upper-cased, each once.
QStringList tableNames(const QString &statement);

} // namespace kca::sql
