/*
 * Holds one table file by columns: a pass over the file fills whole columns, either decoded into
 * the store or kept as encoded bytes, and value indexes and row orders are built from decoded
 * columns at first use. index() and rowsInOrder() decode what they need themselves,
 * placesInOrder() builds on rowsInOrder(), and textInOrder() reads what placesInOrder() laid out.
 * Other values are reached through record(), one row at a time. Indexes and orders are kept as
 * long as the object lives and are not altered once filled, so the references handed out stay
 * valid that long.
 */
#include "catalogue/TableColumns.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/paradox/TextCodec.h"

#include <QFileInfo>
#include <QTime>

#include <algorithm>

namespace kca {

FieldKind fieldKind(px::FieldType type)
{
    using px::FieldType;
    switch (type) {
    case FieldType::Alpha: return FieldKind::Text;
    case FieldType::Date: return FieldKind::Date;
    case FieldType::Short: return FieldKind::SmallInt;
    case FieldType::Long: return FieldKind::Integer;
    case FieldType::AutoIncrement: return FieldKind::AutoIncrement;
    case FieldType::Currency: return FieldKind::Currency;
    case FieldType::Number:
    case FieldType::Bcd: return FieldKind::Float;
    case FieldType::Logical: return FieldKind::Logical;
    case FieldType::Memo:
    case FieldType::FormattedMemo: return FieldKind::Memo;
    case FieldType::Blob:
    case FieldType::Ole: return FieldKind::Blob;
    case FieldType::Graphic: return FieldKind::Graphic;
    case FieldType::Time: return FieldKind::Time;
    case FieldType::Timestamp: return FieldKind::Timestamp;
    case FieldType::Bytes: return FieldKind::Bytes;
    }
    // The switch has no default label, so a compiler that warns of unhandled enumerators can point
    // out a new field type; until it gets a case, it ends up here as Other.
    return FieldKind::Other;
}

// Each path appends exactly one value, blank or not. The store's columns are addressed by row
// number, so records have to arrive in table order and none may be skipped or appended twice.
void appendField(ColumnStore &store, int column, px::FieldType type, const px::Reader::Record &record)
{
    using px::FieldType;
    if (record.isBlank(column)) {
        store.appendNull(column);
        return;
    }
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        store.appendText(column, record.text(column));
        break;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
        store.appendInt(column, record.integer(column));
        break;
    case FieldType::Logical:
        store.appendInt(column, record.logical(column) ? 1 : 0);
        break;
    // As plain numbers, dates and times compare and hash like integers: 1 January 2000 becomes
    // 2451545, and one o'clock in the morning becomes 3600000.
    case FieldType::Date:
        store.appendInt(column, record.date(column).toJulianDay());
        break;
    case FieldType::Time:
        store.appendInt(column, record.value(column).toTime().msecsSinceStartOfDay());
        break;
    // Kinds without a case of their own, such as Currency, Number, Timestamp and Blob, are held as
    // variants.
    default:
        store.appendVariant(column, record.value(column));
        break;
    }
}

TableColumns::TableColumns(QString tableName, const QString &path, const px::BlockHeaderCache *headerCache)
    : m_tableName(std::move(tableName)), m_path(path)
{
    try {
        m_reader = std::make_unique<px::Reader>(path, headerCache);
    } catch (const px::Error &e) {
        fail(e);
    }
    // Row numbers are int throughout this class, so the count is capped at what an int can hold.
    m_rows = int(qMin<qint64>(m_reader->header().recordCount, INT_MAX));
    QVector<FieldKind> kinds;
    for (const px::FieldDef &f : fields())
        kinds << fieldKind(f.type);
    // The store has to know the column kinds before anything is appended, and the per-column lists
    // below are sized once here: other methods index them by field number without checking the
    // range.
    m_store.reset(kinds);
    m_asciiOrder = px::isAsciiSortOrder(header());
    m_decoded.assign(size_t(kinds.size()), false);
    m_indexes.resize(size_t(kinds.size()));
    m_orders.resize(size_t(kinds.size()));
    m_compact.resize(size_t(kinds.size()));
}

TableColumns::~TableColumns() = default;

void TableColumns::fail(const px::Error &error) const
{
    throw CatalogueError(QStringLiteral("%1: %2").arg(m_tableName, error.message()));
}

// A px::Error of whatever cause counts as a change, so a check that cannot be completed also
// answers true.
bool TableColumns::hasChanged() const
{
    try {
        m_reader->checkUnchanged();
        return false;
    } catch (const px::Error &) {
        return true;
    }
}

bool TableColumns::isIndexable(int column) const
{
    switch (fields()[column].type) {
    case px::FieldType::Alpha:
    case px::FieldType::Short:
    case px::FieldType::Long:
    case px::FieldType::AutoIncrement:
    case px::FieldType::Logical:
    case px::FieldType::Date:
        return true;
    default:
        return false;
    }
}

std::vector<int> TableColumns::storedColumns() const
{
    std::vector<int> columns;
    for (int c = 0; c < int(fields().size()); ++c) {
        const ColumnStore::Storage storage = m_store.storage(c);
        if (storage == ColumnStore::Storage::Int || storage == ColumnStore::Storage::Text)
            columns.push_back(c);
    }
    return columns;
}

void TableColumns::decode(const std::vector<int> &columns, const std::atomic<bool> *stop,
                          const std::vector<int> &onlyRead)
{
    const bool singleByte = m_reader->textCodec().isSingleByte();
    std::vector<std::pair<int, px::FieldType>> wanted;
    std::vector<int> compact;
    // A column counts as taken when it is decoded or already listed for this pass. Without the
    // second test, a column named twice would get two values per record and its rows would no
    // longer line up. Being compact does not count: a column kept as bytes can still be asked for
    // decoded, and is then held both ways.
    auto taken = [&](int c) {
        return m_decoded[size_t(c)] || std::count(compact.cbegin(), compact.cend(), c)
            || std::any_of(wanted.cbegin(), wanted.cend(), [c](auto &w) { return w.first == c; });
    };
    for (int c : columns)
        if (!taken(c))
            wanted.emplace_back(c, fields()[c].type);
    // These come second, so a column named in both lists is decoded rather than kept as bytes.
    for (int c : onlyRead) {
        if (taken(c) || m_compact[size_t(c)])
            continue;
        // Only Alpha texts in a single-byte encoding are kept as bytes; anything else in this list
        // is decoded like the columns above.
        if (singleByte && fields()[c].type == px::FieldType::Alpha)
            compact.push_back(c);
        else
            wanted.emplace_back(c, fields()[c].type);
    }
    scanInto(wanted, compact, stop);
}

// Fills the listed columns in one pass. They are marked as read only after the whole pass has
// succeeded, so a failed or stopped one leaves them unread and decode() can be called again.
void TableColumns::scanInto(const std::vector<std::pair<int, px::FieldType>> &wanted, const std::vector<int> &compact,
                            const std::atomic<bool> *stop)
{
    if (wanted.empty() && compact.empty())
        return;
    for (const auto &w : wanted)
        m_store.reserveColumn(w.first, m_rows);
    std::vector<std::unique_ptr<Compact>> texts;
    // Room for every text at its declared width (no more than the file holds), so the bytes are never moved as
    // they grow; what stays unused is never touched and takes address space, not memory.
    const size_t fileBytes = size_t(qMax<qint64>(0, QFileInfo(m_path).size()));
    for (int column : compact) {
        texts.push_back(std::make_unique<Compact>());
        texts.back()->starts.reserve(size_t(m_rows) + 1);
        texts.back()->bytes.reserve(std::min(size_t(m_rows) * size_t(fields()[column].size), fileBytes));
    }
    qint64 rows = 0;
    try {
        m_reader->scan([&](const px::Reader::Record &r) {
            for (const auto &[column, type] : wanted)
                appendField(m_store, column, type, r);
            for (size_t k = 0; k < compact.size(); ++k) {
                // A blank text is the empty one: an Alpha value starts with a non-zero byte.
                const QByteArrayView bytes = r.encodedText(compact[k]);
                Compact &t = *texts[k];
                // Places are kept in 32 bits: a column whose texts outgrow them is refused, not wrapped around.
                if (t.bytes.size() + size_t(bytes.size()) > UINT32_MAX)
                    throw px::Error(QStringLiteral("the table is too large to read"));
                t.bytes.insert(t.bytes.end(), bytes.begin(), bytes.end());
                t.starts.push_back(quint32(t.bytes.size()));
            }
            ++rows;
            // Returning false ends the scan after the current record, which has been stored and
            // counted by then.
            return !(stop && stop->load(std::memory_order_relaxed));
        });
        // This test comes before the count check, or a stopped pass would be reported as a damaged
        // table. A stop that arrives once every record has been read is ignored, as the columns
        // are complete.
        if (stop && stop->load() && rows < m_rows)
            throw px::Error(QStringLiteral("reading stopped"));
        if (rows != m_rows)
            throw px::Error(QStringLiteral("the table is damaged (%1 records found, %2 announced)").arg(rows).arg(m_rows));
    } catch (const px::Error &e) {
        // The columns of this pass start again from nothing at a retry; those decoded before stay as they are,
        // as other threads may be reading them.
        for (const auto &w : wanted)
            m_store.clearColumn(w.first);
        m_recordRow = -1;
        fail(e);
    }
    for (const auto &w : wanted)
        m_decoded[size_t(w.first)] = true;
    // The bytes were gathered in local objects and are handed over only now; on failure they
    // simply go away with `texts`, which is why the handler above clears only the store's columns.
    for (size_t k = 0; k < compact.size(); ++k)
        m_compact[size_t(compact[k])] = std::move(texts[k]);
}

// The column must be compact, as the pointer is not checked. `starts` holds one entry more than
// there are rows: the texts "ab", "" and "c" give the bytes "abc" and the starts 0, 2, 2, 3, so
// row 1 is the empty range from 2 to 2. The view points into the kept bytes and copies nothing.
QByteArrayView TableColumns::encodedText(int row, int column) const
{
    const Compact &t = *m_compact[size_t(column)];
    const quint32 start = t.starts[size_t(row)];
    return QByteArrayView(t.bytes.data() + start, qsizetype(t.starts[size_t(row) + 1] - start));
}

// Each call decodes the text anew and nothing is remembered, so a caller that needs it repeatedly
// should keep the result.
QString TableColumns::compactText(int row, int column) const
{
    const Compact &t = *m_compact[size_t(column)];
    const quint32 start = t.starts[size_t(row)];
    return m_reader->textCodec().decode(t.bytes.data() + start, qsizetype(t.starts[size_t(row) + 1] - start));
}

namespace {

// The rows of a text, found without making a string: a new one is made only for a value not seen before.
std::vector<int> &rowsOf(QHash<QString, std::vector<int>> &texts, QStringView value)
{
    // The key used for the search only borrows the characters of `value`. A new entry is made from
    // toString() instead, so that the map's keys own their text.
    const auto it = texts.find(QString::fromRawData(value.constData(), value.size()));
    return it != texts.end() ? *it : texts[value.toString()];
}

} // namespace

// Returns the column's index, building it at the first call. The column must be one that
// isIndexable() accepts; this is not checked here. Rows are visited in ascending order, so each
// value's list stands in table order, which rowsInOrder() relies on for its ties.
TableColumns::Index &TableColumns::index(int column)
{
    std::unique_ptr<Index> &slot = m_indexes[size_t(column)];
    if (slot)
        return *slot;
    decode({column});
    auto index = std::make_unique<Index>();
    const bool text = m_store.storage(column) == ColumnStore::Storage::Text;
    for (int row = 0; row < m_rows; ++row) {
        if (m_store.isNull(row, column))
            index->blanks.push_back(row);
        else if (text)
            rowsOf(index->texts, m_store.textView(row, column)).push_back(row);
        else
            index->numbers[m_store.integer(row, column)].push_back(row);
    }
    // The index is stored only when complete: if decoding throws, the slot stays empty and the
    // next call starts over.
    slot = std::move(index);
    return *slot;
}

const std::vector<int> &TableColumns::rowsEqualTo(int column, qint64 value)
{
    // The result is a reference, so a value without rows needs an empty list that outlives the
    // call.
    static const std::vector<int> none;
    const Index &i = index(column);
    const auto it = i.numbers.constFind(value);
    return it == i.numbers.cend() ? none : *it;
}

const std::vector<int> &TableColumns::rowsEqualTo(int column, QStringView value)
{
    static const std::vector<int> none;
    const Index &i = index(column);
    const auto it = i.texts.constFind(QString::fromRawData(value.constData(), value.size()));
    return it == i.texts.cend() ? none : *it;
}

// Each distinct value of an indexed column is ordered once, not each row: a hundred thousand author names hold a
// few thousand. A column without an index (file names, nearly one per row) is ordered row by row instead of
// holding an index it would not use.
const std::vector<int> &TableColumns::rowsInOrder(int column)
{
    std::unique_ptr<Order> &slot = m_orders[size_t(column)];
    if (!slot)
        slot = std::make_unique<Order>();
    // An empty list means not yet built, except in a table without rows, where it is already the
    // answer.
    if (!slot->rows.empty() || m_rows == 0)
        return slot->rows;
    std::vector<int> order;
    order.reserve(size_t(m_rows));
    if (!m_indexes[size_t(column)]) {
        decode({column});
        for (int row = 0; row < m_rows; ++row)
            order.push_back(row);
        const bool text = m_store.storage(column) == ColumnStore::Storage::Text;
        // The sort is stable and starts from ascending row numbers, which keeps equal values and
        // blanks in table order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const bool blankA = m_store.isNull(a, column), blankB = m_store.isNull(b, column);
            if (blankA || blankB)
                return blankA && !blankB;   // blanks first
            if (text)
                return compareText(m_store.textView(a, column), m_store.textView(b, column)) < 0;
            return m_store.integer(a, column) < m_store.integer(b, column);
        });
        slot->rows = std::move(order);
        return slot->rows;
    }
    const Index &i = *m_indexes[size_t(column)];
    // With an index, the blank rows go first and each value's rows follow as a block. For the
    // values B, blank, A, B in rows 0 to 3 the order is 1, 2, 0, 3, the same as the row by row
    // sort gives.
    order = i.blanks;
    if (!i.texts.isEmpty()) {
        std::vector<const QString *> keys;
        keys.reserve(size_t(i.texts.size()));
        for (auto it = i.texts.cbegin(); it != i.texts.cend(); ++it)
            keys.push_back(&it.key());
        // The keys are distinct and compareText() gives 0 only for equal texts, so no two keys tie
        // and a plain sort is enough.
        std::sort(keys.begin(), keys.end(), [this](const QString *a, const QString *b) { return compareText(*a, *b) < 0; });
        for (const QString *key : keys) {
            const std::vector<int> &rows = *i.texts.constFind(*key);
            order.insert(order.end(), rows.cbegin(), rows.cend());
        }
    } else {
        std::vector<qint64> keys(i.numbers.keyBegin(), i.numbers.keyEnd());
        std::sort(keys.begin(), keys.end());
        for (qint64 key : keys) {
            const std::vector<int> &rows = *i.numbers.constFind(key);
            order.insert(order.end(), rows.cbegin(), rows.cend());
        }
    }
    slot->rows = std::move(order);
    return slot->rows;
}

// Turns the order around: the order 1, 2, 0, 3 gives the places 2, 0, 1, 3, so row 0 stands at
// place 2. Comparing two places then stands in for comparing two values, except that rows with
// equal values still have different places.
const std::vector<int> &TableColumns::placesInOrder(int column)
{
    const std::vector<int> &order = rowsInOrder(column);
    Order &o = *m_orders[size_t(column)];
    if (o.places.empty() && !order.empty()) {
        o.places.resize(order.size());
        for (size_t place = 0; place < order.size(); ++place)
            o.places[size_t(order[place])] = int(place);
        if (m_store.storage(column) == ColumnStore::Storage::Text) {
            // Laid out like the compact texts, but by place instead of by row: the texts of places
            // 0 to 3, "", "A", "B" and "B", give the starts 0, 0, 1, 2, 3. A blank takes up no
            // characters, so it cannot be told from an empty text here.
            o.starts.reserve(order.size() + 1);
            o.starts.push_back(0);
            for (const int row : order) {
                const QStringView text = m_store.textView(row, column);
                o.texts.insert(o.texts.end(), text.utf16(), text.utf16() + text.size());
                o.starts.push_back(quint32(o.texts.size()));
            }
        }
    }
    return o.places;
}

// `place` is a position in the order, not a row number, and must be below the row count. A column
// that is not text has no starts and gives nullopt even after placesInOrder().
std::optional<QStringView> TableColumns::textInOrder(int column, qsizetype place) const
{
    const Order *o = m_orders[size_t(column)].get();
    if (!o || o->starts.empty())
        return std::nullopt;
    const quint32 start = o->starts[size_t(place)];
    return QStringView(o->texts.data() + start, qsizetype(o->starts[size_t(place) + 1] - start));
}

px::Reader::Record TableColumns::record(int row)
{
    if (row != m_recordRow) {
        // The kept row is forgotten before the read, so that after a failure the next call reads
        // again instead of returning a record that was never filled.
        m_recordRow = -1;
        try {
            m_record = m_reader->record(row);
        } catch (const px::Error &e) {
            fail(e);
        }
        m_recordRow = row;
    }
    return m_record;
}

int TableColumns::compareText(QStringView a, QStringView b) const
{
    if (a == b)
        return 0;
    if (m_asciiOrder) {
        // ASCII text encodes as itself in every code page: up to a difference between two ASCII characters,
        // the code units decide.
        const qsizetype n = qMin(a.size(), b.size());
        qsizetype i = 0;
        while (i < n && a[i] == b[i] && a[i].unicode() < 0x80)
            ++i;
        // One text is the beginning of the other, and the shorter goes first: "Ann" stands before
        // "Anna".
        if (i == n)
            return a.size() < b.size() ? -1 : 1;
        // "Abc" and "Abd" are settled here at their third character. "Zoe" and "Zoë" are not,
        // since ë lies outside ASCII, and go on to the table's own comparison.
        if (a[i].unicode() < 0x80 && b[i].unicode() < 0x80)
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    const QString x = QString::fromRawData(a.constData(), a.size());
    const QString y = QString::fromRawData(b.constData(), b.size());
    if (const int c = px::compareKeys(x, y, header()))
        return c;
    // Two different texts can be equal to the table's sort order. Their code units then decide, so
    // the result is never 0 here and sorting gives the same order each time.
    return a.compare(b, Qt::CaseSensitive) < 0 ? -1 : 1;
}

} // namespace kca
