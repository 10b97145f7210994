#pragma once
// The statements of the program are written in the Paradox engine's dialect; SQLite runs them after one
// rewrite: an empty pair of double quotes outside any identifier or string is that dialect's empty text
// constant, and becomes '' (SQLite would read "" as an identifier).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kca::sql {

QString toSqlite(const QString &statement);
// The table files a statement names as double-quoted identifiers ending in ".DB", upper-cased, each once.
QStringList tableNames(const QString &statement);

// A statement (SQLite's text) whose results are plain columns ("F."Name" , S."URL" ...") of the tables it joins
// can be answered by their rows alone: the same statement selecting each table's rowid in place of its columns
// gives the same rows in the same order. None for anything a changed select list could change: DISTINCT,
// grouping, aggregates, compound or nested selects, ordering by a column's number, expressions in the list.
struct RowSelect {
    QString text;                // "SELECT F.rowid , S.rowid FROM ..."
    QStringList qualifiers;      // as written, each once, in the order of the rowid columns
    QList<int> qualifierOf;      // of each column of the original statement, its index in `qualifiers`
};
std::optional<RowSelect> rowSelect(const QString &statement);

} // namespace kca::sql
