/*
 * Runs an SQL statement over the catalogue's tables and serves the result as data set rows.
 * Opening loads the tables the statement names, prepares the translated text and then takes one of
 * two paths: results that are plain table columns are kept as row places and read from the tables,
 * while other results are stepped through and copied into a column store. The cell readers ask
 * inPlace() which path was taken. Text and values can be set only while the query is closed, and
 * setting the text drops the values, so they are bound after it.
 */
#include "catalogue/Query.h"
#include "catalogue/ColumnStore.h"
#include "catalogue/Database.h"
#include "catalogue/SqlDialect.h"
#include "catalogue/TableColumns.h"

#include <QDateTime>
#include <QMap>

#include <sqlite3.h>

#include <charconv>
#include <string_view>

namespace kca {

struct Query::Impl {
    QMap<int, QVariant> bound;
    // The rows' values, held when the statement computes them.
    ColumnStore store;
    // When every result is a column of a table, the rows hold only their places in the tables, and a field is
    // read where its table holds it: no value is copied, and the tables stay as long as the query is open.
    struct Source {
        int table;    // in `tables`
        int column;   // in that table
    };
    std::vector<std::shared_ptr<TableColumns>> tables;
    std::vector<Source> sources;   // by field
    std::vector<int> places;       // row by row, one per table; -1 where an outer join found none
    int rows = 0;

    // The tables are filled in only when readInPlace has succeeded, so they serve as the flag for
    // the path taken, even for a result without rows.
    bool inPlace() const { return !tables.empty(); }
    // Where a field of a row lies: its table, the table's row (-1 when there is none) and column.
    struct Cell {
        const TableColumns &table;
        int row;
        int column;
    };
    Cell cell(int row, int field) const
    {
        const Source &s = sources[size_t(field)];
        // With two tables, the rows (5, 9) and (6, none) lie in places as 5, 9, 6, -1. Row 1 in
        // table 1 is entry 1 * 2 + 1, the -1.
        return {*tables[size_t(s.table)], places[size_t(row) * tables.size() + size_t(s.table)], s.column};
    }
    bool readInPlace(Database &db, sqlite3_stmt *statement, const QString &text, const QVector<FieldKind> &kinds);
    void clear()
    {
        store.clear();
        tables.clear();
        sources.clear();
        places.clear();
        rows = 0;
    }
};

namespace {

// The kind of a result column from the declared type of the table column it reads; none for expressions.
std::optional<std::pair<FieldKind, int>> kindFromDecltype(const char *decl)
{
    if (!decl)
        return std::nullopt;
    // Read for every column of every statement, so plain string work rather than patterns.
    const QByteArray upper = QByteArray(decl).trimmed().toUpper();
    const std::string_view d(upper.constData(), size_t(upper.size()));
    // Cut at the first space or bracket: "LONG INTEGER" gives LONG and "ALPHA TEXT(20)" gives
    // ALPHA. The views point into `upper`, which has to outlive them.
    const std::string_view word = d.substr(0, d.find_first_of(" ("));
    if (word == "ALPHA") {
        int width = 0;
        // "ALPHA TEXT(20)" gives width 20. A number that does not parse, or is not followed
        // directly by the closing bracket, gives 0.
        if (const size_t open = d.find('('); open != std::string_view::npos) {
            const char *last = d.data() + d.size();
            const auto [end, error] = std::from_chars(d.data() + open + 1, last, width);
            if (error != std::errc() || end == last || *end != ')')
                width = 0;
        }
        return std::make_pair(FieldKind::Text, width);
    }
    static constexpr struct {
        std::string_view word;
        FieldKind kind;
        int size;
    } named[] = {
        {"LONG", FieldKind::Integer, 4},        {"SHORT", FieldKind::SmallInt, 2},
        {"AUTOINC", FieldKind::AutoIncrement, 4}, {"LOGICAL", FieldKind::Logical, 1},
        {"DATE", FieldKind::Date, 4},           {"TIME", FieldKind::Time, 4},
        {"TIMESTAMP", FieldKind::Timestamp, 8}, {"CURRENCY", FieldKind::Currency, 8},
        {"NUMBER", FieldKind::Float, 8},        {"MEMO", FieldKind::Memo, 0},
        {"GRAPHIC", FieldKind::Graphic, 0},     {"BYTES", FieldKind::Bytes, 0},
        {"BLOB", FieldKind::Blob, 0},
    };
    for (const auto &n : named) {
        if (word == n.word)
            return std::make_pair(n.kind, n.size);
    }
    // Tried only after the exact words, because "LOGICAL INTEGER" and "DATE INTEGER" contain INT
    // too and would turn into plain integers. Here "VARCHAR(30)" becomes Text with width 0.
    const auto contains = [d](std::string_view part) { return d.find(part) != std::string_view::npos; };
    if (contains("INT")) return std::make_pair(FieldKind::Integer, 4);
    if (contains("CHAR") || contains("TEXT")) return std::make_pair(FieldKind::Text, 0);
    if (contains("REAL") || contains("FLOA") || contains("DOUB"))
        return std::make_pair(FieldKind::Float, 8);
    return std::nullopt;
}

QVariant sqliteValue(sqlite3_stmt *st, int column)
{
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, column));
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the length counts the UTF-16 form; half
        // the bytes are the characters. The QString takes a copy, as SQLite's buffer does not
        // outlast the next step.
        const void *text = sqlite3_column_text16(st, column);
        const int bytes = sqlite3_column_bytes16(st, column);
        return QVariant(QString(static_cast<const QChar *>(text), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_column_blob(st, column);
        return QVariant(QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(st, column)));
    }
    default: return QVariant();
    }
}

void bind(sqlite3 *db, sqlite3_stmt *st, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QDate:
            // Tables give their dates as julian days, so a bound date must be the same number to
            // compare equal: 1 January 2000 is bound as 2451545.
            rc = sqlite3_bind_int64(st, index, v.toDate().toJulianDay());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before
            // the statement runs. The text below needs it for the same reason.
            rc = sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString s = v.toString();
            rc = sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc == SQLITE_RANGE)
        throw CatalogueError(QStringLiteral("Parameter %1 not found in the statement").arg(index));
    if (rc != SQLITE_OK)
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db)));
}

using StatementHandle = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

StatementHandle prepare(sqlite3 *db, const QString &text, const QMap<int, QVariant> &bound)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare16_v2(db, text.utf16(), int(text.size() * 2), &st, nullptr) != SQLITE_OK)
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db)));
    // Owned before anything is bound, so a bind that throws still finalizes the statement.
    StatementHandle handle(st, sqlite3_finalize);
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        bind(db, st, it.key(), it.value());
    return handle;
}

} // namespace

// Answers the statement by its rows' places when its results are columns the tables hold decoded, as the
// statement would have read them; false, with nothing run, for anything else.
bool Query::Impl::readInPlace(Database &db, sqlite3_stmt *statement, const QString &text,
                              const QVector<FieldKind> &kinds)
{
    // Besides the text that fetches the row numbers, this tells which qualifier each result column
    // belongs to. If it counts other columns than SQLite does, the two cannot be matched and the
    // values are copied instead.
    const std::optional<sql::RowSelect> select = sql::rowSelect(text);
    const int columns = sqlite3_column_count(statement);
    if (!select || select->qualifierOf.size() != columns)
        return false;
    const QStringList named = sql::tableNames(text);
    // One slot per qualifier, not per table: a table joined to itself takes two slots and has two
    // places in each row.
    std::vector<std::shared_ptr<TableColumns>> found(size_t(select->qualifiers.size()));
    std::vector<Source> fieldSources;
    for (int c = 0; c < columns; ++c) {
        const char *tableName = sqlite3_column_table_name(statement, c);
        const char *origin = sqlite3_column_origin_name(statement, c);
        // SQLite names no table or column for an expression, so one computed result sends the
        // whole statement to the copying path.
        if (!tableName || !origin || !named.contains(QString::fromUtf8(tableName)))
            return false;
        std::shared_ptr<TableColumns> &table = found[size_t(select->qualifierOf[c])];
        const std::shared_ptr<TableColumns> t = db.loadedTable(QString::fromUtf8(tableName));
        // Columns of one qualifier share one place per row, so they must all come from the same
        // table object.
        if (!t || (table && table != t))
            return false;
        table = t;
        const int column = t->fieldIndex(QString::fromUtf8(origin));
        // The fields are built from `kinds`; a table column of another kind would deliver values
        // that do not fit the kind its field announces.
        if (column < 0 || !t->isRead(column) || t->store().kind(column) != kinds[c])
            return false;
        fieldSources.push_back({select->qualifierOf[c], column});
    }
    // A field named like the rowid would answer for it.
    for (const std::shared_ptr<TableColumns> &t : found)
        if (t->fieldIndex(QStringLiteral("rowid")) >= 0)
            return false;

    // Takes the same bound values as the caller's statement, which is not stepped when this path
    // succeeds.
    const StatementHandle rowids = prepare(db.handle(), select->text, bound);
    sqlite3_stmt *st = rowids.get();
    const int width = int(found.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int t = 0; t < width; ++t)
            places.push_back(sqlite3_column_type(st, t) == SQLITE_NULL ? -1 : int(sqlite3_column_int64(st, t)));
        ++rows;
    }
    if (rc != SQLITE_DONE) {
        // Drops the places gathered before the failure, so no partial result remains.
        clear();
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    }
    tables = std::move(found);
    sources = std::move(fieldSources);
    return true;
}

Query::Query(Database &db, QObject *parent) : DataSet(parent), m_db(db), d(std::make_unique<Impl>()) {}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    if (isOpen())
        throw CatalogueError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_sql = sql;
    d->bound.clear();
}

void Query::bindValue(int index, const QVariant &value)
{
    if (isOpen())
        throw CatalogueError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // Binding an index again replaces its value. An index the statement does not have is noticed
    // only at opening, when SQLite refuses it.
    d->bound[index] = value;
}

void Query::run(const Statement &statement, const std::optional<RowCondition> &condition)
{
    // Closing comes first because setSql and bindValue refuse an open query. The filter stays off
    // while its condition is exchanged.
    close();
    setFiltered(false);
    setCondition(condition);
    setFiltered(condition.has_value());
    setSql(statement.text);
    // The list counts from 0 and SQL parameters from 1, so values.at(0) goes to parameter 1.
    for (int i = 0; i < statement.values.size(); ++i)
        bindValue(i + 1, statement.values.at(i));
    open();
}

void Query::doOpen()
{
    if (m_sql.trimmed().isEmpty())
        throw CatalogueError(QStringLiteral("No SQL statement available"));
    // Must come before the statement is prepared: SQLite looks up table names while preparing and
    // fails on one not yet created. It also replaces a table whose file has changed.
    for (const QString &table : sql::tableNames(m_sql))
        m_db.ensureLoaded(table);

    sqlite3 *db = m_db.handle();
    const QString text = sql::toSqlite(m_sql);
    const StatementHandle statement = prepare(db, text, d->bound);
    sqlite3_stmt *st = statement.get();

    const int columns = sqlite3_column_count(st);
    QVector<FieldKind> kinds;
    QVector<int> sizes;
    QVector<bool> declared;
    for (int c = 0; c < columns; ++c) {
        const auto kind = kindFromDecltype(sqlite3_column_decltype(st, c));
        kinds << (kind ? kind->first : FieldKind::Other);   // Other: a Variant column, kind settled below
        sizes << (kind ? kind->second : 0);
        declared << bool(kind);
    }
    // Captures by reference, so it uses the kinds as they stand when called; on the copying path
    // that is after the computed columns have been settled.
    auto setFieldsOf = [&] {
        QVector<Field> fields;
        for (int c = 0; c < columns; ++c) {
            const void *name = sqlite3_column_name16(st, c);
            fields.append(Field(this, c, QString(static_cast<const QChar *>(name)), kinds[c], sizes[c]));
        }
        setFields(std::move(fields));
    };
    // Removes what an earlier opening left, so that inPlace() is false unless readInPlace succeeds
    // now.
    d->clear();
    if (d->readInPlace(m_db, st, text, kinds)) {
        setFieldsOf();
        return;
    }

    d->store.reset(kinds);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(st, c);
            if (type == SQLITE_NULL) {
                d->store.appendNull(c);
                continue;
            }
            switch (d->store.storage(c)) {
            // SQLite types each value, not the column, so an integer column may still yield a
            // text. Such a value is kept as a variant rather than forced into the column's
            // storage.
            case ColumnStore::Storage::Int:
                if (type == SQLITE_INTEGER)
                    d->store.appendInt(c, sqlite3_column_int64(st, c));
                else
                    d->store.appendVariant(c, sqliteValue(st, c));
                break;
            case ColumnStore::Storage::Text:
                if (type == SQLITE_TEXT)
                    d->store.appendText(c, static_cast<const char16_t *>(sqlite3_column_text16(st, c)),
                                        sqlite3_column_bytes16(st, c) / 2);
                else
                    d->store.appendVariant(c, sqliteValue(st, c));
                break;
            case ColumnStore::Storage::Real:
                d->store.appendReal(c, sqlite3_column_double(st, c));
                break;
            default:
                d->store.appendVariant(c, sqliteValue(st, c));
                break;
            }
        }
        // Each column has received exactly one value or null by now, which keeps the columns
        // equally long.
        d->store.endRow();
    }
    // Stepping can fail after some rows have been read; those are dropped so that a failed opening
    // does not leave half a result.
    if (rc != SQLITE_DONE) {
        d->store.clear();
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db)));
    }

    // A computed column takes the kind of its first value.
    for (int c = 0; c < columns; ++c) {
        if (declared[c])
            continue;
        FieldKind kind = FieldKind::Text;
        // Nulls are passed over: null, 7, "x" makes an Integer column. With no rows, or nothing
        // but nulls, it stays Text.
        for (int r = 0; r < d->store.rows(); ++r) {
            if (d->store.isNull(r, c))
                continue;
            const QVariant v = d->store.value(r, c);
            kind = v.typeId() == QMetaType::LongLong ? FieldKind::Integer
                 : v.typeId() == QMetaType::Double ? FieldKind::Float
                 : v.typeId() == QMetaType::QByteArray ? FieldKind::Bytes : FieldKind::Text;
            break;
        }
        kinds[c] = kind;
        d->store.setKind(c, kind);
    }

    setFieldsOf();
}

void Query::doClose()
{
    // The text and the bound values are kept, so the query can be opened again without setting
    // them anew.
    d->clear();
}

int Query::rowCount() const
{
    return d->inPlace() ? d->rows : d->store.rows();
}

// A field read in place answers as the statement's own result would: a compact text that is empty is blank.
bool Query::cellIsNull(int row, int field) const
{
    if (!d->inPlace())
        return d->store.isNull(row, field);
    const auto [table, place, column] = d->cell(row, field);
    if (place < 0)
        return true;
    // Asked at each read, so a column that gets decoded while the query is open is read from the
    // store from then on.
    return table.isDecoded(column) ? table.store().isNull(place, column) : table.compactText(place, column).isEmpty();
}

QVariant Query::cellValue(int row, int field) const
{
    if (!d->inPlace())
        return d->store.value(row, field);
    const auto [table, place, column] = d->cell(row, field);
    if (place < 0)
        return QVariant();
    if (table.isDecoded(column))
        return table.store().value(place, column);
    const QString text = table.compactText(place, column);
    // An empty compact text becomes an invalid value, in step with cellIsNull, which calls the
    // same cell blank.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString Query::cellText(int row, int field) const
{
    if (!d->inPlace()) {
        if (d->store.storage(field) == ColumnStore::Storage::Text)
            return d->store.text(row, field);
        return DataSet::cellText(row, field);
    }
    const auto [table, place, column] = d->cell(row, field);
    // The place is tested first, since -1 is no row of the table. Texts are returned directly
    // without passing through a QVariant; other storages are left to the base class.
    if (place >= 0 && table.store().storage(column) == ColumnStore::Storage::Text)
        return table.isDecoded(column) ? table.store().text(place, column) : table.compactText(place, column);
    return DataSet::cellText(row, field);
}

} // namespace kca
