/*
 * Does the bare work that the program's operations are measured against: summing a file's bytes,
 * decoding Paradox tables through kca::px::Reader or pxlib, running SQL on plain in-memory tables,
 * searching strings and filling an empty tree. The functions that decode or query fold what they
 * read into an unsigned 64-bit digest, where overflow simply wraps. A BareTables has to be loaded
 * before its handle is given to runStatement. A BareTree does its first layout in its constructor,
 * so that fill covers only the new nodes. A table, file or statement that cannot be opened or
 * prepared ends in std::runtime_error.
 */
#include "Floors.h"
#include "Measure.h"

#include "catalogue/paradox/Paradox.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#ifdef KCA_HAVE_PXLIB
extern "C" {   // a C header without C++ guards
#include <paradox.h>
}
#endif

namespace bench {

std::uint64_t checksumFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    struct stat st {};
    ::fstat(fd, &st);
    const size_t size = size_t(st.st_size);
    // MAP_POPULATE reads the pages in during this call, so the loops below do not fault them in
    // one by one. The mapping outlives the descriptor, which can be closed at once. An empty file
    // ends in the "cannot map" error, because mmap refuses a length of 0.
    void *map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        throw std::runtime_error("cannot map " + path.toStdString());
    const auto *bytes = static_cast<const unsigned char *>(map);
    std::uint64_t sum = 0;
    size_t i = 0;
    // Whole words first, then the tail byte by byte: with 19 bytes this loop runs for i = 0 and 8
    // and stops at 16, as 24 > 19, and the next loop adds bytes 16, 17 and 18.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copying avoids reading through a cast pointer, which would break the aliasing rules.
        std::memcpy(&word, bytes + i, 8);
        sum += word;
    }
    for (; i < size; ++i)
        sum += bytes[i];
    ::munmap(map, size);
    return sum;
}

std::uint64_t decodeAllFields(const QString &path)
{
    using kca::px::FieldType;
    kca::px::Reader reader(path);
    const QVector<kca::px::FieldDef> &fields = reader.fields();
    const int n = int(fields.size());
    std::uint64_t digest = 0;
    reader.scan([&](const kca::px::Reader::Record &r) {
        for (int i = 0; i < n; ++i) {
            if (r.isBlank(i))
                continue;
            // Texts add their length and numbers their value: "abc" adds 3, and a Short of -1
            // wraps round and so takes 1 off the digest. Blank fields were skipped above and add
            // nothing.
            switch (fields[i].type) {
            case FieldType::Alpha:
            case FieldType::Memo:
            case FieldType::FormattedMemo:
                digest += std::uint64_t(r.text(i).size());
                break;
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoIncrement:
                digest += std::uint64_t(r.integer(i));
                break;
            case FieldType::Logical:
                digest += r.logical(i);
                break;
            case FieldType::Date:
                digest += std::uint64_t(r.date(i).toJulianDay());
                break;
            default:
                // Kinds without a case of their own are still decoded through the generic value,
                // but add only 1 or 0 for its validity.
                digest += r.value(i).isValid();
                break;
            }
        }
        return true;
    });
    return digest;
}

std::uint64_t decodeDateField(const QString &path, const QString &field)
{
    kca::px::Reader reader(path);
    const int index = reader.fieldIndex(field);
    if (index < 0)
        throw std::runtime_error("no field " + field.toStdString());
    // One counter for each month of the six years 1995 to 2000, the years of one month side by
    // side. March 1997 lands at 2 * 6 + 2 = 14, and December 2000 at 11 * 6 + 5 = 71, the last
    // slot.
    std::uint64_t months[12 * 6] = {};
    reader.scan([&](const kca::px::Reader::Record &r) {
        const QDate date = r.date(index);
        // The range test keeps the index inside the array. It also drops invalid dates, whose year
        // and month QDate gives as 0.
        if (date.year() >= 1995 && date.year() <= 2000)
            ++months[(date.month() - 1) * 6 + (date.year() - 1995)];
        return true;
    });
    std::uint64_t digest = 0;
    // Multiplying before adding makes the position of a count matter: counts 1 then 2 give 33,
    // while 2 then 1 give 63.
    for (std::uint64_t m : months)
        digest = digest * 31 + m;
    return digest;
}

#ifdef KCA_HAVE_PXLIB

bool pxlibAvailable()
{
    return true;
}

std::uint64_t pxlibDecodeAllFields(const QString &path)
{
    pxdoc_t *doc = PX_new();
    if (!doc)
        throw std::runtime_error("pxlib: PX_new failed");
    // From here on each way out releases the document by hand: PX_delete alone while no file is
    // open, PX_close before it once one is.
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        PX_delete(doc);
        throw std::runtime_error("pxlib cannot open " + path.toStdString());
    }
    // Texts come out as UTF-8, as our reader's come out as UTF-16: both convert from the code page.
    PX_set_targetencoding(doc, "UTF-8");
    const int records = PX_get_num_records(doc);
    const int fields = PX_get_num_fields(doc);
    std::uint64_t digest = 0;
    for (int rec = 0; rec < records; ++rec) {
        // The record comes as an array of pointers to values, released from the inside out: a
        // text's buffer, then its value, then the array. All of it goes back through the
        // document's own free function.
        pxval_t **values = PX_retrieve_record(doc, rec);
        if (!values) {
            PX_close(doc);
            PX_delete(doc);
            throw std::runtime_error("pxlib cannot read record " + std::to_string(rec));
        }
        for (int f = 0; f < fields; ++f) {
            pxval_t *v = values[f];
            // A null value adds nothing, like a blank field in decodeAllFields, but its structure
            // is still freed below.
            if (!v->isnull) {
                switch (v->type) {
                case pxfAlpha:
                case pxfMemoBLOb:
                case pxfFmtMemoBLOb:
                case pxfBLOb:
                case pxfOLE:
                case pxfGraphic:
                case pxfBytes:
                case pxfBCD:
                    digest += std::uint64_t(v->value.str.len);
                    doc->free(doc, v->value.str.val);
                    break;
                case pxfCurrency:
                case pxfNumber:
                case pxfTimestamp:
                    digest += std::uint64_t(v->value.dval);
                    break;
                default:
                    digest += std::uint64_t(v->value.lval);
                    break;
                }
            }
            doc->free(doc, v);
        }
        doc->free(doc, values);
    }
    PX_close(doc);
    PX_delete(doc);
    return digest;
}

#else

bool pxlibAvailable()
{
    return false;
}

std::uint64_t pxlibDecodeAllFields(const QString &)
{
    // Throws instead of returning a digest of 0, so callers ask pxlibAvailable() first.
    throw std::runtime_error("built without pxlib");
}

#endif

// The database is private to this connection and vanishes with it, so statements have to run on
// handle(). The encoding is set here, before load() creates a table, because SQLite fixes it once
// the database has content.
BareTables::BareTables()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open an in-memory SQLite database");
    // Texts are read back as UTF-16, so they are kept that way.
    exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
}

BareTables::~BareTables()
{
    // A statement not yet finalized would make sqlite3_close return SQLITE_BUSY and keep the
    // connection open, so whoever uses handle() finalizes first.
    sqlite3_close(m_db);
}

void BareTables::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before it is freed and the copy goes into
        // the exception.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("bare tables: " + message);
    }
}

void BareTables::load(const QString &path, const QString &name)
{
    using kca::px::FieldType;
    // Quoting is needed because FILES.DB unquoted would mean table DB in schema FILES. A quote
    // inside a name is doubled: a"b becomes "a""b".
    auto quoted = [](QString identifier) {
        return u'"' + identifier.replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    kca::px::Reader reader(path);
    const QVector<kca::px::FieldDef> &fields = reader.fields();
    QStringList columns, parameters;
    for (const kca::px::FieldDef &field : fields) {
        columns.append(quoted(field.name));
        parameters.append(QStringLiteral("?"));
    }
    // The columns get no declared type, so SQLite converts nothing and each value keeps the
    // storage class it is bound with below.
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), columns.join(u',')));
    // One transaction spans the rows and the index; otherwise each INSERT would be a transaction
    // of its own.
    exec(QStringLiteral("BEGIN"));
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted(name), parameters.join(u','));
    sqlite3_stmt *st = nullptr;
    // The length is in bytes, while QString counts 16-bit units, hence the doubling.
    if (sqlite3_prepare16_v2(m_db, insert.utf16(), int(insert.size() * 2), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("bare tables: ") + sqlite3_errmsg(m_db));
    const int n = int(fields.size());
    reader.scan([&](const kca::px::Reader::Record &r) {
        for (int i = 0; i < n; ++i) {
            if (r.isBlank(i)) {
                // SQLite numbers parameters from 1 and the fields count from 0, hence i + 1 here
                // and below.
                sqlite3_bind_null(st, i + 1);
                continue;
            }
            switch (fields[i].type) {
            case FieldType::Alpha:
            case FieldType::Memo:
            case FieldType::FormattedMemo: {
                const QString text = r.text(i);
                // SQLITE_TRANSIENT makes SQLite take a copy: `text` is gone at the end of this
                // case, before the statement is stepped.
                sqlite3_bind_text16(st, i + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            case FieldType::Short:
            case FieldType::Long:
            case FieldType::AutoIncrement:
                sqlite3_bind_int(st, i + 1, r.integer(i));
                break;
            case FieldType::Logical:
                sqlite3_bind_int(st, i + 1, r.logical(i));
                break;
            case FieldType::Date:
                // Dates are stored as Julian day numbers, so they compare as integers: 1 January
                // 2000 is 2451545.
                sqlite3_bind_int64(st, i + 1, r.date(i).toJulianDay());
                break;
            default:
                sqlite3_bind_double(st, i + 1, r.value(i).toDouble());
                break;
            }
        }
        const bool inserted = sqlite3_step(st) == SQLITE_DONE;
        // The statement must be reset before it can be bound again. Every parameter is bound anew
        // for each row, so no value carries over from the one before.
        sqlite3_reset(st);
        return inserted;
    });
    sqlite3_finalize(st);
    // Indexing after the inserts builds the index once over all rows. Its name derives from the
    // table's, because tables and indexes share one namespace in SQLite.
    if (reader.header().keyed && !fields.isEmpty())
        exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quoted(name + QStringLiteral(" key")), quoted(name), quoted(fields.first().name)));
    exec(QStringLiteral("COMMIT"));
    sqlite3_stmt *count = nullptr;
    const QString counting = QStringLiteral("SELECT count(*) FROM %1").arg(quoted(name));
    sqlite3_prepare16_v2(m_db, counting.utf16(), int(counting.size() * 2), &count, nullptr);
    // The count is compared with the table header's own, which also reveals an insert that failed
    // during the scan. A failed prepare leaves `count` null and the test stops there; finalizing
    // null does nothing.
    const bool complete = count && sqlite3_step(count) == SQLITE_ROW
                          && sqlite3_column_int64(count, 0) == reader.header().recordCount;
    sqlite3_finalize(count);
    if (!complete)
        throw std::runtime_error("bare tables: " + name.toStdString() + " was not loaded whole");
}

std::uint64_t runStatement(sqlite3 *db, const QString &sql, int *rows)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("statement: ") + sqlite3_errmsg(db));
    const int columns = sqlite3_column_count(st);
    std::uint64_t digest = 0;
    int count = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++count;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: digest += std::uint64_t(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: digest += std::uint64_t(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                // The text is fetched before its size, so that any conversion to UTF-16 is done
                // when the bytes are counted: "abc" adds 1 + 6 = 7.
                digest += sqlite3_column_text16(st, c) != nullptr;
                digest += std::uint64_t(sqlite3_column_bytes16(st, c));
                break;
            case SQLITE_BLOB: digest += std::uint64_t(sqlite3_column_bytes(st, c)); break;
            // A NULL adds nothing to the digest, though its row is still counted.
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    if (rows)
        *rows = count;
    return digest;
}

int countContaining(const QStringList &texts, const QString &needle)
{
    int found = 0;
    // Each text counts at most once however often it holds the needle, and an empty needle is
    // found in all of them.
    for (const QString &text : texts)
        found += text.contains(needle, Qt::CaseInsensitive);
    return found;
}

BareTree::BareTree(QSize size)
{
    m_tree.setHeaderHidden(true);
    // As the catalogue's: rows of one height are laid out without asking each item its size.
    m_tree.setUniformRowHeights(true);
    m_tree.resize(size);
    m_parent = new QTreeWidgetItem(&m_tree, QStringList{QStringLiteral("Authors")});
    // The node has no children yet, so the expand button has to be asked for explicitly.
    m_parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    m_tree.show();
    quiesce();
}

void BareTree::fill(const QStringList &texts)
{
    // Made apart and added in one go: an item added to a shown tree tells the view each time.
    QList<QTreeWidgetItem *> items;
    items.reserve(texts.size());
    for (const QString &text : texts)
        items.append(new QTreeWidgetItem(QStringList{text}));
    // Ownership of the items passes to m_parent, which belongs to the tree. The node is still
    // collapsed on a first fill; a second call would add to the nodes already there.
    m_parent->addChildren(items);
    m_tree.expandItem(m_parent);
    settle();
}

} // namespace bench
