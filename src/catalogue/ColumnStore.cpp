/*
 * Keeps each column of a data set in the one array its storage calls for, with a parallel null bit
 * per row, and turns cells back into QVariants by field kind. reset() lays out the columns; after
 * that each row takes one append per column, and endRow() counts it. Nothing here checks that the
 * columns stay equally long, so callers must keep to that: a skipped append would shift the later
 * values of that column up by a row. Typed appends that do not match the storage go through
 * appendVariant(), which converts.
 */
#include "catalogue/ColumnStore.h"

#include <QDateTime>
#include <QTime>

namespace kca {

// Dates and times share Int storage because they are held as a Julian day and as milliseconds
// since midnight; value() turns them back by the column's kind.
ColumnStore::Storage ColumnStore::storageFor(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
    case FieldKind::AutoIncrement:
    case FieldKind::SmallInt:
    case FieldKind::Logical:
    case FieldKind::Date:
    case FieldKind::Time:
        return Storage::Int;
    case FieldKind::Float:
    case FieldKind::Currency:
        return Storage::Real;
    case FieldKind::Text:
    case FieldKind::Memo:
        return Storage::Text;
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes:
        return Storage::Bytes;
    default:
        // Kinds not named above, Timestamp among them, keep their QVariant as it comes.
        return Storage::Variant;
    }
}

void ColumnStore::reset(const QVector<FieldKind> &kinds)
{
    m_columns.clear();
    m_columns.resize(size_t(kinds.size()));
    for (int i = 0; i < kinds.size(); ++i) {
        m_columns[size_t(i)].kind = kinds[i];
        m_columns[size_t(i)].storage = storageFor(kinds[i]);
    }
    m_rows = 0;
}

void ColumnStore::clear()
{
    for (int c = 0; c < columns(); ++c)
        clearColumn(c);
    m_rows = 0;
}

// Assigning a fresh Column also sets `wide` back to false and `chunkUsed` to a full chunk, so the
// next text allocates again; kind and storage must be carried over. The row count stays, so the
// column has to be refilled before its cells are read.
void ColumnStore::clearColumn(int column)
{
    Column &c = m_columns[size_t(column)];
    const FieldKind kind = c.kind;
    const Storage storage = c.storage;
    c = Column();
    c.kind = kind;
    c.storage = storage;
}

void ColumnStore::reserve(int rows)
{
    for (int c = 0; c < columns(); ++c)
        reserveColumn(c, rows);
}

void ColumnStore::reserveColumn(int column, int rows)
{
    Column &c = m_columns[size_t(column)];
    c.nulls.reserve(size_t(rows));
    switch (c.storage) {
    case Storage::Int: c.ints.reserve(size_t(rows)); break;
    case Storage::Real: c.reals.reserve(size_t(rows)); break;
    case Storage::Text: c.starts.reserve(size_t(rows)); c.lengths.reserve(size_t(rows)); break;
    case Storage::Bytes: c.bytes.reserve(size_t(rows)); break;
    case Storage::Variant: c.variants.reserve(size_t(rows)); break;
    }
}

// A null still pushes a placeholder into the value array, since the row number indexes both arrays
// directly.
void ColumnStore::appendNull(int column)
{
    Column &c = m_columns[size_t(column)];
    c.nulls.push_back(true);
    switch (c.storage) {
    case Storage::Int: pushInt(c, 0); break;
    case Storage::Real: c.reals.push_back(0); break;
    case Storage::Text: c.starts.push_back(0); c.lengths.push_back(0); break;
    case Storage::Bytes: c.bytes.emplace_back(); break;
    case Storage::Variant: c.variants.emplace_back(); break;
    }
}

void ColumnStore::appendInt(int column, qint64 value)
{
    Column &c = m_columns[size_t(column)];
    if (c.storage != Storage::Int) {
        appendVariant(column, value);
        return;
    }
    c.nulls.push_back(false);
    pushInt(c, value);
}

void ColumnStore::pushInt(Column &c, qint64 value)
{
    if (c.wide) {
        c.wideInts.push_back(value);
    } else if (value == qint32(value)) {
        c.ints.push_back(qint32(value));
    } else {
        // The first value beyond 32 bits, say 3000000000, moves the earlier ones over: integer()
        // then reads `wideInts` alone, so every row must be in it, in the same order.
        c.wideInts.reserve(c.ints.capacity());
        c.wideInts.assign(c.ints.begin(), c.ints.end());
        c.wideInts.push_back(value);
        c.ints = {};
        c.wide = true;
    }
}

void ColumnStore::appendReal(int column, double value)
{
    Column &c = m_columns[size_t(column)];
    if (c.storage != Storage::Real) {
        appendVariant(column, value);
        return;
    }
    c.nulls.push_back(false);
    c.reals.push_back(value);
}

void ColumnStore::appendText(int column, const char16_t *text, qsizetype length)
{
    Column &c = m_columns[size_t(column)];
    if (c.storage != Storage::Text) {
        appendVariant(column, QString(reinterpret_cast<const QChar *>(text), length));
        return;
    }
    c.nulls.push_back(false);
    pushText(c, text, length);
}

void ColumnStore::pushText(Column &c, const char16_t *text, qsizetype length)
{
    // Empty texts take no room in a chunk; textView() returns on length 0 before it looks at the
    // start, as there may be no chunk yet.
    if (length == 0) {
        c.starts.push_back(0);
        c.lengths.push_back(0);
        return;
    }
    // With 32000 characters used, a text of 1000 does not fit the 768 left, so a new chunk is
    // begun and the rest stays unused; a text is never split, as textView() returns one contiguous
    // view.
    if (length > kChunk - c.chunkUsed) {
        // A text longer than a chunk gets a chunk of its own size.
        const qsizetype size = qMax(kChunk, length);
        c.chunks.emplace_back(new char16_t[size_t(size)]);
        c.chunkUsed = size == kChunk ? 0 : size;
        if (size != kChunk) {
            std::copy(text, text + length, c.chunks.back().get());
            c.starts.push_back(quint64(c.chunks.size() - 1) << 32);
            c.lengths.push_back(quint32(length));
            c.chunkUsed = kChunk;                 // nothing else goes there
            return;
        }
    }
    std::copy(text, text + length, c.chunks.back().get() + c.chunkUsed);
    // Chunk 2 at offset 100 gives 8589934692: the chunk in the high 32 bits, the offset in the low
    // ones.
    c.starts.push_back(quint64(c.chunks.size() - 1) << 32 | quint64(c.chunkUsed));
    c.lengths.push_back(quint32(length));
    c.chunkUsed += length;
}

// A value that does not fit the column's storage (a statement column of mixed types) is converted; a
// Variant column takes anything.
void ColumnStore::appendVariant(int column, const QVariant &value)
{
    Column &c = m_columns[size_t(column)];
    // appendNull() pushes the null bit itself, so this must return before the switch pushes
    // another.
    if (!value.isValid() || value.isNull()) {
        appendNull(column);
        return;
    }
    switch (c.storage) {
    case Storage::Variant:
        c.nulls.push_back(false);
        c.variants.push_back(value);
        break;
    case Storage::Int:
        c.nulls.push_back(false);
        pushInt(c, value.toLongLong());
        break;
    case Storage::Real:
        c.nulls.push_back(false);
        c.reals.push_back(value.toDouble());
        break;
    case Storage::Text: {
        const QString s = value.toString();
        c.nulls.push_back(false);
        pushText(c, reinterpret_cast<const char16_t *>(s.utf16()), s.size());
        break;
    }
    case Storage::Bytes:
        c.nulls.push_back(false);
        c.bytes.push_back(value.toByteArray());
        break;
    }
}

QStringView ColumnStore::textView(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const quint32 length = c.lengths[size_t(row)];
    if (length == 0)
        return QStringView();
    const quint64 start = c.starts[size_t(row)];
    return QStringView(c.chunks[size_t(start >> 32)].get() + (start & 0xFFFFFFFFu), qsizetype(length));
}

qint64 ColumnStore::integer(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    return c.wide ? c.wideInts[size_t(row)] : c.ints[size_t(row)];
}

QVariant ColumnStore::value(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    // The null bit must be tested first: the value array holds only a placeholder for such a row.
    if (c.nulls[size_t(row)])
        return QVariant();
    switch (c.storage) {
    case Storage::Int: {
        const qint64 v = integer(row, column);
        switch (c.kind) {
        case FieldKind::Logical: return QVariant(v != 0);
        case FieldKind::Date: return QVariant(QDate::fromJulianDay(v));
        case FieldKind::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(int(v)));
        default: return QVariant(int(v));
        }
    }
    case Storage::Real: return QVariant(c.reals[size_t(row)]);
    case Storage::Text: return QVariant(text(row, column));
    case Storage::Bytes: return QVariant(c.bytes[size_t(row)]);
    case Storage::Variant: return c.variants[size_t(row)];
    }
    return QVariant();
}

} // namespace kca
