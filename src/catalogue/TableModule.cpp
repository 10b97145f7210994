/*
 * Serves Paradox tables to SQLite through the callbacks of one virtual table module.
 * registerTableModule has to run before createTable, which registers the table's collation and
 * then issues the CREATE VIRTUAL TABLE that reaches connect. For a statement, bestIndex picks the
 * conditions and the order to serve, decodes the columns concerned and packs the plan into idxNum
 * and idxStr; filter unpacks it into a list of row numbers, and next, eof and column walk that
 * list. Tables and cursors hold only positions and borrowed pointers: the data stays in the
 * TableColumns shared by all of them.
 */
#include "catalogue/TableModule.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/TableColumns.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace kca {

namespace {

// Doubling the inner quotes keeps a name with a quote in it one identifier: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The name of the table's own collation, "FILES.DB order" for FILES.DB. connect, bestIndex and
// createTable must all build it here, or the declared columns would name a collation that is not
// registered.
QString orderName(const QString &tableName)
{
    return tableName + QStringLiteral(" order");
}

// The declared type keeps the Paradox kind visible to statement results (sqlite3_column_decltype); the last
// word gives SQLite the affinity that keeps the value as it is.
QString declaredType(const px::FieldDef &f)
{
    using px::FieldType;
    switch (f.type) {
    case FieldType::Alpha: return QStringLiteral("ALPHA TEXT(%1)").arg(f.size);
    case FieldType::Date: return QStringLiteral("DATE INTEGER");
    case FieldType::Short: return QStringLiteral("SHORT INTEGER");
    case FieldType::Long: return QStringLiteral("LONG INTEGER");
    case FieldType::AutoIncrement: return QStringLiteral("AUTOINC INTEGER");
    case FieldType::Logical: return QStringLiteral("LOGICAL INTEGER");
    case FieldType::Time: return QStringLiteral("TIME INTEGER");
    case FieldType::Timestamp: return QStringLiteral("TIMESTAMP INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY REAL");
    case FieldType::Number:
    case FieldType::Bcd: return QStringLiteral("NUMBER REAL");
    case FieldType::Memo:
    case FieldType::FormattedMemo: return QStringLiteral("MEMO TEXT");
    case FieldType::Graphic: return QStringLiteral("GRAPHIC BLOB");
    case FieldType::Bytes: return QStringLiteral("BYTES BLOB");
    case FieldType::Blob:
    case FieldType::Ole: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// Decides three things that must agree: which columns connect gives the table's collation, where
// bestIndex checks the collation, and whether filter looks up a text or an integer.
bool isText(const px::FieldDef &f)
{
    return f.type == px::FieldType::Alpha || f.type == px::FieldType::Memo || f.type == px::FieldType::FormattedMemo;
}

// The length is in bytes, so 5 UTF-16 units are passed as 10. SQLite makes its own copy, which
// lets callers pass a temporary.
void resultText(sqlite3_context *ctx, QStringView text)
{
    sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

// One value read from its record, as the decoded columns would hold it.
void resultField(sqlite3_context *ctx, const px::Reader::Record &r, int i, px::FieldType type)
{
    if (r.isBlank(i))
        return;   // NULL
    using px::FieldType;
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        resultText(ctx, r.text(i));
        break;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
        sqlite3_result_int(ctx, r.integer(i));
        break;
    case FieldType::Logical:
        sqlite3_result_int(ctx, r.logical(i) ? 1 : 0);
        break;
    // Dates are Julian day numbers, so that they compare as integers: 1 January 2000 is 2451545.
    case FieldType::Date:
        sqlite3_result_int64(ctx, r.date(i).toJulianDay());
        break;
    // Milliseconds since midnight: 01:00 is 3600000.
    case FieldType::Time:
        sqlite3_result_int(ctx, r.value(i).toTime().msecsSinceStartOfDay());
        break;
    case FieldType::Timestamp: {
        const QDateTime dt = r.value(i).toDateTime();
        // The date and time read are relabelled as UTC without conversion, so the number does not
        // depend on the machine's time zone: midnight on 2 January 1970 is 86400000 everywhere.
        sqlite3_result_int64(ctx, QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch());
        break;
    }
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Bcd:
        sqlite3_result_double(ctx, r.value(i).toDouble());
        break;
    // The remaining kinds go out as raw bytes; the array dies with this block, hence the copy by
    // SQLite.
    default: {
        const QByteArray bytes = r.value(i).toByteArray();
        sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Derives from SQLite's struct so that the pointer SQLite hands back can be cast to it. The
// columns are borrowed from the registry, and disconnect leaves them alone.
struct VirtualTable : sqlite3_vtab {
    TableColumns *columns = nullptr;
};

// One scan of a table. `at` counts steps of the scan, not table rows, and runs from 0 to `count`.
struct Cursor : sqlite3_vtab_cursor {
    bool allRows = true;      // every row in table order, else `rows`
    std::vector<int> rows;
    int orderColumn = -1;     // `rows` are every row in this column's order
    bool descending = false;
    qsizetype at = 0;
    qsizetype count = 0;
    // Turns the step into a table row: with rows {7, 2, 9} and at = 1 it is row 2. It may only be
    // called before the end of the scan.
    int row() const { return allRows ? int(at) : rows[size_t(at)]; }
};

TableColumns &columnsOf(sqlite3_vtab *vtab)
{
    return *static_cast<VirtualTable *>(vtab)->columns;
}

// Runs `f`; an error becomes the statement's error message.
template <class F> int guarded(sqlite3_vtab *vtab, F &&f)
{
    // The callbacks are called from C code, which an exception must not cross.
    try {
        f();
        return SQLITE_OK;
    } catch (const std::exception &e) {
        // SQLite releases this message with sqlite3_free, so it has to come from sqlite3_mprintf,
        // and an earlier one is freed first. The "%s" keeps percent signs in the error text from
        // being read as formats.
        sqlite3_free(vtab->zErrMsg);
        vtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

// Serves both CREATE VIRTUAL TABLE and later connections, since creating a table stores nothing.
// The table's name alone, argv[2], selects its TableColumns.
int connect(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **out, char **error)
{
    const auto *tables = static_cast<const TableRegistry *>(aux);
    // The registry's keys are upper case and the find is exact, so the name is raised first.
    const QString name = argc > 2 ? QString::fromUtf8(argv[2]).toUpper() : QString();
    const auto it = tables->find(name);
    if (it == tables->end()) {
        *error = sqlite3_mprintf("Table '%s' does not exist", argc > 2 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    TableColumns &columns = *it->second;
    QStringList declared;
    // Columns are declared in field order, which is why the column numbers SQLite passes to the
    // other callbacks serve directly as field indexes.
    for (const px::FieldDef &f : columns.fields()) {
        QString column = quoted(f.name) + u' ' + declaredType(f);
        if (isText(f))
            column += QStringLiteral(" COLLATE ") + quoted(orderName(columns.tableName()));
        declared << column;
    }
    // SQLite ignores the name x and takes only the columns from this statement.
    const QByteArray schema = QStringLiteral("CREATE TABLE x (%1)").arg(declared.join(QLatin1String(", "))).toUtf8();
    if (const int rc = sqlite3_declare_vtab(db, schema.constData()); rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return rc;
    }
    auto *vtab = new VirtualTable;
    vtab->columns = &columns;
    *out = vtab;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    delete static_cast<VirtualTable *>(vtab);
    return SQLITE_OK;
}

// idxNum: bit 0 = rows in the order of column idxNum >> 2, bit 1 = descending. idxStr: the columns whose
// equality values come as xFilter's arguments, in order.
int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    TableColumns &t = columnsOf(vtab);
    // At least 1, so that an empty table still has a cost above zero.
    const double rows = qMax(1, t.rowCount());
    return guarded(vtab, [&] {
        std::vector<int> wanted;   // decoded in one pass, whatever plan is chosen
        QByteArray plan;
        int arguments = 0;
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto &c = info->aConstraint[i];
            // A negative column is the rowid, which has no index here. Conditions passed over are
            // left entirely to SQLite.
            if (c.op != SQLITE_INDEX_CONSTRAINT_EQ || c.iColumn < 0 || !t.isIndexable(c.iColumn))
                continue;
            // Under a collation other than the table's own (or plain binary) an exact index could miss rows.
            if (isText(t.fields()[c.iColumn])) {
                const QString collation = QString::fromUtf8(sqlite3_vtab_collation(info, i));
                if (collation.compare(orderName(t.tableName()), Qt::CaseInsensitive) != 0
                    && collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                    continue;
            }
            // Noted before the test for usability: SQLite may ask again with other conditions
            // usable, and the column is then already decoded.
            wanted.push_back(c.iColumn);
            if (!c.usable)
                continue;
            // argvIndex counts from 1 and follows the order of the plan: "3,0," means that
            // filter's first argument is for column 3 and its second for column 0. `omit` stays
            // unset, so SQLite tests the condition again on each row returned.
            info->aConstraintUsage[i].argvIndex = ++arguments;
            plan += QByteArray::number(c.iColumn) + ',';
        }
        // Only with a single key field does equality on column 0 cover the whole key.
        const bool keyed = t.header().keyed && t.header().keyFieldCount == 1;
        if (arguments > 0) {
            // No uniqueness is promised even on the key: a damaged table may repeat one.
            info->estimatedRows = keyed && plan == "0," ? 1 : qMax<sqlite3_int64>(1, sqlite3_int64(rows / 100));
            // With 5000 rows an indexed equality is put at 50 rows and a cost of 60, against 5000
            // for the full scan.
            info->estimatedCost = 10.0 + double(info->estimatedRows);
            info->idxStr = sqlite3_mprintf("%s", plan.constData());
            // Hands the plan string over to SQLite to free.
            info->needToFreeIdxStr = 1;
        } else {
            info->estimatedRows = sqlite3_int64(rows);
            info->estimatedCost = rows;
        }
        // The rows come in the column's order, the ones an index found too: sorted by their places in it, they
        // spare the statement a sort of every value it selected.
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn >= 0 && t.isIndexable(info->aOrderBy[0].iColumn)) {
            const int column = info->aOrderBy[0].iColumn;
            wanted.push_back(column);
            // Column 5 descending gives 1 | 2 | 20 = 23, and filter gets the column back as 23 >>
            // 2 = 5.
            info->idxNum = 1 | (info->aOrderBy[0].desc ? 2 : 0) | column << 2;
            // From here SQLite no longer sorts, so filter must deliver this order on every path it
            // takes.
            info->orderByConsumed = 1;
        }
        // The columns the statement reads come in the same pass: a list then reads no record of its own.
        std::vector<int> read;
        // colUsed has 64 bits, and the top one stands for column 63 and all after it; if it is
        // set, each stored column from 63 on is read.
        for (int column : t.storedColumns())
            if (info->colUsed & (sqlite3_uint64(1) << qMin(column, 63)))
                read.push_back(column);
        t.decode(wanted, nullptr, read);
    });
}

// Each cursor has its own position, so several scans of one table can run at once. It yields rows
// only after filter has set it up.
int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = new Cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

// Carries out bestIndex's plan. The shortest list among the equality matches becomes the scan;
// without one it is the whole table, in a column's order if the plan asks for it.
int filter(sqlite3_vtab_cursor *base, int idxNum, const char *idxStr, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<Cursor *>(base);
    TableColumns &t = columnsOf(base->pVtab);
    return guarded(base->pVtab, [&] {
        // SQLite may call filter repeatedly on one cursor, as for the inner table of a join, so
        // the previous scan's state is cleared first.
        cursor->at = 0;
        cursor->allRows = true;
        cursor->rows.clear();
        cursor->orderColumn = -1;
        const std::vector<int> *narrowest = nullptr;
        const char *plan = idxStr ? idxStr : "";
        for (int i = 0; i < argc && *plan; ++i) {
            char *end = nullptr;
            const int column = int(std::strtol(plan, &end, 10));
            // Steps over the comma to the next column number, keeping the plan in step with argv.
            plan = *end == ',' ? end + 1 : end;
            sqlite3_value *value = argv[i];
            const std::vector<int> *match = nullptr;
            // The value's type is known only now, not while planning: a text column's index takes
            // only a text, the others only an integer. Otherwise `match` stays null and the
            // condition narrows nothing.
            const int type = sqlite3_value_type(value);
            // Static, because `narrowest` may point to it after the loop turn that chose it.
            static const std::vector<int> none;
            if (type == SQLITE_NULL)
                match = &none;   // equal to nothing
            else if (isText(t.fields()[column]) ? type == SQLITE_TEXT : type == SQLITE_INTEGER)
                match = type == SQLITE_TEXT
                    ? &t.rowsEqualTo(column, QStringView(static_cast<const char16_t *>(sqlite3_value_text16(value)),
                                                         sqlite3_value_bytes16(value) / 2))
                    : &t.rowsEqualTo(column, qint64(sqlite3_value_int64(value)));
            // Any other kind of value is compared after SQLite's conversions: the scan reads every row.
            if (match && (!narrowest || match->size() < narrowest->size()))
                narrowest = match;
        }
        // No equality narrowed the scan, so the column's complete order is the list. Only here is
        // orderColumn set, because a step number is a place in that order only when every row is
        // present.
        if (!narrowest && (idxNum & 1)) {
            narrowest = &t.rowsInOrder(idxNum >> 2);
            // A copy, since the kept order is shared with other cursors and the reversal below
            // changes the list.
            cursor->rows = *narrowest;
            cursor->descending = idxNum & 2;
            if (cursor->descending)
                std::reverse(cursor->rows.begin(), cursor->rows.end());
            cursor->allRows = false;
            cursor->orderColumn = idxNum >> 2;
        } else if (narrowest) {
            cursor->rows = *narrowest;
            cursor->allRows = false;
            if (idxNum & 1) {
                // Gives each row's place in the column's order, so the values need no comparing:
                // rows 2, 5 and 9 with places 30, 4 and 11 come out as 5, 9, 2.
                const std::vector<int> &place = t.placesInOrder(idxNum >> 2);
                std::sort(cursor->rows.begin(), cursor->rows.end(),
                          [&place](int a, int b) { return place[size_t(a)] < place[size_t(b)]; });
                if (idxNum & 2)
                    std::reverse(cursor->rows.begin(), cursor->rows.end());
            }
        }
        // Must follow the choice of list, as eof relies on it; an empty list ends the scan before
        // its first row.
        cursor->count = cursor->allRows ? t.rowCount() : qsizetype(cursor->rows.size());
    });
}

int next(sqlite3_vtab_cursor *cursor)
{
    ++static_cast<Cursor *>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = static_cast<Cursor *>(base);
    return cursor->at >= cursor->count;
}

// Takes the value from the cheapest source that has it: the decoded store, then the compact texts,
// then the record itself. Returning without setting a result gives NULL.
int column(sqlite3_vtab_cursor *base, sqlite3_context *ctx, int i)
{
    const auto *cursor = static_cast<Cursor *>(base);
    TableColumns &t = columnsOf(base->pVtab);
    const int row = cursor->row();
    return guarded(base->pVtab, [&] {
        if (t.isDecoded(i)) {
            const ColumnStore &store = t.store();
            if (store.isNull(row, i))
                return;
            switch (store.storage(i)) {
            case ColumnStore::Storage::Int: sqlite3_result_int64(ctx, store.integer(row, i)); return;
            case ColumnStore::Storage::Text: {
                // A decoded text never moves or changes while its table lives, which outlasts every statement
                // step: SQLite reads it where it lies instead of copying it; from the column's order when the
                // rows come in it.
                std::optional<QStringView> inOrder;
                // The order is kept ascending, so a descending scan counts from its end: with 5
                // rows, step 0 reads place 4.
                if (i == cursor->orderColumn)
                    inOrder = t.textInOrder(i, cursor->descending ? cursor->count - 1 - cursor->at : cursor->at);
                const QStringView text = inOrder ? *inOrder : store.textView(row, i);
                sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
                return;
            }
            // Other kinds of storage fall through to the sources below.
            default: break;
            }
        }
        if (t.isCompact(i)) {
            // An empty text is left unset and so reads as NULL.
            const QString text = t.compactText(row, i);
            if (!text.isEmpty())
                resultText(ctx, text);
            return;
        }
        resultField(ctx, t.record(row), i, t.fields()[i].type);
    });
}

// The row's number in the table, counted from 0 and the same whatever order the scan runs in.
int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *out)
{
    *out = static_cast<Cursor *>(base)->row();
    return SQLITE_OK;
}

// connect stands for both xCreate and xConnect, and disconnect for both xDisconnect and xDestroy,
// so dropping a table frees only its VirtualTable. The null xUpdate makes the tables read-only.
const sqlite3_module Module = {
    /* iVersion */ 0, connect, connect, bestIndex, disconnect, disconnect, open, close, filter, next, eof, column,
    rowid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// SQLite gives lengths in bytes, and the texts need not end in a zero: 10 bytes make a view of 5
// units.
int compareInOrder(void *columns, int n1, const void *s1, int n2, const void *s2)
{
    return static_cast<const TableColumns *>(columns)->compareText(
        QStringView(static_cast<const char16_t *>(s1), n1 / 2), QStringView(static_cast<const char16_t *>(s2), n2 / 2));
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed, and the buffer is freed before
        // the throw, which would otherwise leak it.
        const QString message = QString::fromUtf8(error ? error : "SQLite error");
        sqlite3_free(error);
        throw CatalogueError(message);
    }
}

} // namespace

void registerTableModule(sqlite3 *db, const TableRegistry *tables)
{
    // The cast only fits the untyped parameter; connect turns the pointer back into a const one.
    if (sqlite3_create_module_v2(db, "paradox", &Module, const_cast<TableRegistry *>(tables), nullptr) != SQLITE_OK)
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db)));
}

void createTable(sqlite3 *db, TableColumns &columns)
{
    const QByteArray collation = orderName(columns.tableName()).toUtf8();
    // Registered before the table whose columns name it. SQLite keeps the bare pointer to
    // `columns` for its comparisons and takes no ownership. The aligned form lets compareInOrder
    // read the texts as char16_t.
    if (sqlite3_create_collation_v2(db, collation.constData(), SQLITE_UTF16_ALIGNED, &columns, compareInOrder, nullptr)
        != SQLITE_OK)
        throw CatalogueError(QString::fromUtf8(sqlite3_errmsg(db)));
    exec(db, QStringLiteral("CREATE VIRTUAL TABLE %1 USING paradox").arg(quoted(columns.tableName())));
}

void dropTable(sqlite3 *db, const QString &tableName)
{
    // A table that does not exist is no error here.
    exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(tableName)));
}

} // namespace kca
