/*
 * Turns rows of QVariant values into a Paradox table file. The constructor checks the field
 * definitions and fixes the byte position of every column. addRecord() then encodes each row
 * straight into its stored form, in zero-filled memory where zero bytes stand for a blank. save()
 * orders the rows by comparing their leading key bytes, builds the header and writes linked
 * blocks. That comparison works only because the encodings place smaller values before larger ones
 * bytewise, so a change to an encoding also affects the sort. Errors are reported by throwing
 * Error.
 */
#include "Format.h"
#include "Paradox.h"
#include "TextCodec.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

namespace kca::px {

using namespace format;

namespace {

constexpr int kVersion = 12;
// Includes the terminating zero, which is why save() cuts the name to 260 bytes.
constexpr int kTableNameSize = 261;
// Counted in encoded bytes, not characters.
constexpr int kMaxFieldName = 25;
constexpr int kHeaderUnit = 0x800;

// Where one field lies in a record. size and sizeByte differ only for Bcd, which always takes
// kBcdBytes in the record while its descriptor stores the number of decimals.
struct Column {
    int offset = 0;
    int size = 0;        // bytes in the record
    int sizeByte = 0;    // as the descriptor stores it
    FieldType type = FieldType::Alpha;
    int decimals = 0;
};

// Gives 0 for types whose size is not fixed here; the constructor deals with text, bytes, memo
// kinds and Bcd before it asks.
int fixedSize(FieldType type)
{
    switch (type) {
    case FieldType::Date: case FieldType::Long: case FieldType::Time: case FieldType::AutoIncrement: return 4;
    case FieldType::Short: return 2;
    case FieldType::Currency: case FieldType::Number: case FieldType::Timestamp: return 8;
    case FieldType::Logical: return 1;
    default: return 0;
    }
}

bool isMemoKind(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob || type == FieldType::FormattedMemo
        || type == FieldType::Ole || type == FieldType::Graphic;
}

// Accepts integers, and floating-point values without a fraction. Strings and booleans are
// refused, so "12" never passes silently as a number. On false, `out` is left untouched.
bool integerOf(const QVariant &v, qint64 &out)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar:
    case QMetaType::UChar:
        out = v.toLongLong();
        return true;
    case QMetaType::ULongLong:
        // A larger value would wrap to a negative number in toLongLong().
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        out = v.toLongLong();
        return true;
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // The limit lies just under 2^53 (about 9.007e15), below which a double holds every
        // integer exactly. So 3.0 passes as 3, while 3.5, NaN and infinities are refused.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
            return false;
        out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

// The stored day of a date; the reader knows no date outside the years 1 to 9999.
qint64 dayOf(const QDate &date, const QString &field)
{
    const qint64 days = date.toJulianDay() - kJulianDayOfDayZero;
    if (days < 1)
        throw Error(QStringLiteral("Field %1 cannot hold a date before the year 1").arg(field));
    if (days > kLastDay)
        throw Error(QStringLiteral("Field %1 cannot hold a date after the year 9999").arg(field));
    return days;
}

// Widens integers as well; beyond 2^53 they round to the nearest double. Non-finite doubles are
// passed on, so a caller that cannot store them has to test for them, as the Bcd case does.
bool doubleOf(const QVariant &v, double &out)
{
    qint64 i;
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        out = v.toDouble();
        return true;
    }
    if (integerOf(v, i)) {
        out = double(i);
        return true;
    }
    return false;
}

} // namespace

// The state shared by adding and saving. fields and columns run in parallel, and recordSize and
// perChunk must not change once a record exists, since record() computes addresses from them.
struct Writer::Impl {
    QVector<FieldDef> fields;
    Options options;
    std::vector<Column> columns;
    int recordSize = 0;
    // Length of the record prefix that holds the key fields; 0 for a table without a key, which
    // save() then leaves in insertion order.
    int keyBytes = 0;
    std::unique_ptr<TextCodec> codec;
    // Records are kept in chunks of about 1 MiB, so that adding never moves what was added before.
    std::vector<std::unique_ptr<uchar[]>> chunks;
    qint64 perChunk = 1;
    qint64 count = 0;

    // With 100-byte records a chunk holds 1048576 / 100 = 10485 of them, so record 10500 is slot
    // 15 of chunk 1. The chunk must already exist.
    uchar *record(qint64 i) const { return chunks[size_t(i / perChunk)].get() + (i % perChunk) * recordSize; }
    qint64 lastAutoIncrement = 0;

    // Writes one valid value at `p`, the start of its column. The bytes there must be zero
    // beforehand: short values leave their tail as it is, and Bcd digits are merged in with OR.
    void encode(int field, const QVariant &v, uchar *p);
    [[noreturn]] void wrongKind(int field, const QVariant &v) const
    {
        throw Error(QStringLiteral("Field %1 cannot hold a value of type %2")
                        .arg(fields[field].name, QString::fromLatin1(v.typeName())));
    }
};

// Nothing is laid out until the options have passed their checks; a failed check throws, so a
// constructed Writer has a usable layout.
Writer::Writer(QVector<FieldDef> fields, Options options) : d(std::make_unique<Impl>())
{
    d->fields = std::move(fields);
    d->options = options;
    if (d->fields.isEmpty() || d->fields.size() > 255)
        throw Error(QStringLiteral("A table needs 1 to 255 fields, not %1").arg(d->fields.size()));
    if (!isValidBlockSizeKB(options.blockSizeKB))
        throw Error(QStringLiteral("Invalid block size of %1 KiB").arg(options.blockSizeKB));
    if (options.keyFieldCount < 0 || options.keyFieldCount > d->fields.size())
        throw Error(QStringLiteral("Invalid key field count %1").arg(options.keyFieldCount));
    d->codec = std::make_unique<TextCodec>(options.codePage);
    // The codec may settle on another code page when it does not know the one asked for; comparing
    // the two turns that into an error. 0 accepts whichever page the codec chose.
    if (options.codePage != 0 && d->codec->codePage() != options.codePage)
        throw Error(QStringLiteral("Code page %1 is not supported").arg(options.codePage));
    const QByteArray &sortOrder = options.sortOrderName;
    // Only visible ASCII without spaces is allowed. A byte from 0x80 up fails whether char is
    // signed (it is negative) or unsigned (it exceeds 0x7E).
    if (sortOrder.isEmpty() || sortOrder.size() > 31
        || !std::all_of(sortOrder.begin(), sortOrder.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
        throw Error(QStringLiteral("Invalid sort order name \"%1\"").arg(QString::fromLatin1(sortOrder)));

    int offset = 0;
    for (int i = 0; i < d->fields.size(); ++i) {
        const FieldDef &f = d->fields[i];
        QByteArray name;
        // encode() appends, hence the fresh `name` for each field. A zero byte is refused because
        // the names are stored one after another, each ended by a zero.
        if (f.name.isEmpty() || !d->codec->encode(f.name, name) || name.size() > kMaxFieldName || name.contains('\0'))
            throw Error(QStringLiteral("Invalid field name \"%1\"").arg(f.name));
        Column c;
        c.type = f.type;
        c.offset = offset;
        if (!isKnownType(quint8(f.type)))
            throw Error(QStringLiteral("Field %1 has an unknown type").arg(f.name));
        if (f.type == FieldType::Alpha || f.type == FieldType::Bytes) {
            if (f.size < 1 || f.size > 255)
                throw Error(QStringLiteral("Field %1 needs a size of 1 to 255").arg(f.name));
            c.size = c.sizeByte = f.size;
        } else if (isMemoKind(f.type)) {
            // A memo column may be declared although encode() refuses ordinary values for it; its
            // rows can still be blank.
            if (f.size < kMemoTail + 1 || f.size > 250)
                throw Error(QStringLiteral("Field %1 needs a size of 11 to 250").arg(f.name));
            c.size = c.sizeByte = f.size;
        } else if (f.type == FieldType::Bcd) {
            if ((f.size != 0 && f.size != kBcdBytes) || f.decimals < 0 || f.decimals > kBcdDigits)
                throw Error(QStringLiteral("Field %1 needs 0 to 32 decimals").arg(f.name));
            c.size = kBcdBytes;
            c.sizeByte = c.decimals = f.decimals;
        } else {
            const int fixed = fixedSize(f.type);
            // A size of 0 means the caller left it out; any other size must agree with the type.
            if (f.size != 0 && f.size != fixed)
                throw Error(QStringLiteral("Field %1 has size %2, not %3").arg(f.name).arg(f.size).arg(fixed));
            c.size = c.sizeByte = fixed;
        }
        offset += c.size;
        // Ends up as the end of the last key column. Key fields Short and Long give 2, then 6, so
        // save() compares the first 6 bytes.
        if (i < options.keyFieldCount)
            d->keyBytes = offset;
        d->columns.push_back(c);
    }
    d->recordSize = offset;
    d->perChunk = qMax<qint64>(1, (1 << 20) / offset);
    // At least one record must fit a block, as save() divides by the number per block. The header
    // also keeps the record size in 16 bits.
    if (offset > options.blockSizeKB * 1024 - kBlockHeader || offset > 0xFFFF)
        throw Error(QStringLiteral("Records of %1 bytes do not fit a block of %2 KiB").arg(offset).arg(options.blockSizeKB));
}

Writer::~Writer() = default;

void Writer::addRecord(const QVector<QVariant> &values)
{
    if (values.size() != d->fields.size())
        throw Error(QStringLiteral("A record needs %1 values, not %2").arg(d->fields.size()).arg(values.size()));
    // True when every slot is taken, including at the start, when there are no chunks. make_unique
    // zero-fills the new chunk, which blanks and padding depend on.
    if (d->count == qint64(d->chunks.size()) * d->perChunk)
        d->chunks.push_back(std::make_unique<uchar[]>(size_t(d->perChunk * d->recordSize)));
    uchar *record = d->record(d->count);
    try {
        // An invalid QVariant is skipped, so its column keeps the zero bytes of a blank.
        for (int i = 0; i < values.size(); ++i)
            if (values[i].isValid())
                d->encode(i, values[i], record + d->columns[size_t(i)].offset);
    } catch (...) {
        // `count` has not moved yet, so the next call reuses this slot. Without the clearing,
        // bytes of the failed row would show through its blanks and corrupt Bcd digits.
        std::memset(record, 0, size_t(d->recordSize));
        throw;
    }
    ++d->count;
}

void Writer::Impl::encode(int field, const QVariant &v, uchar *p)
{
    const Column &c = columns[size_t(field)];
    const QString &name = fields[field].name;
    // Raw bytes go in unchanged for any column type, ahead of the type checks below. Fewer bytes
    // than the column holds leave zeros at its end.
    if (v.metaType() == QMetaType::fromType<RawValue>()) {
        const QByteArray bytes = v.value<RawValue>().bytes;
        if (bytes.size() > c.size)
            throw Error(QStringLiteral("%1 bytes do not fit the %2 bytes of field %3").arg(bytes.size()).arg(c.size).arg(name));
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        return;
    }
    qint64 i = 0;
    double x = 0;
    switch (c.type) {
    case FieldType::Alpha: {
        const int id = v.metaType().id();
        // Whole numbers are accepted too and written as their decimal text.
        if (id != QMetaType::QString && id != QMetaType::QByteArray && id != QMetaType::QChar && !integerOf(v, i))
            wrongKind(field, v);
        const QString text = v.toString();
        // The limit is the column's size in bytes, so in a multi-byte code page fewer characters
        // may fit.
        const qsizetype n = codec->encodeInto(text, reinterpret_cast<char *>(p), c.size);
        if (n == TextCodec::kUnmappable)
            throw Error(QStringLiteral("\"%1\" cannot be written in code page %2").arg(text).arg(codec->codePage()));
        if (n == TextCodec::kTooLong)
            throw Error(QStringLiteral("\"%1\" is longer than the %2 characters of field %3").arg(text).arg(c.size).arg(name));
        return;
    }
    case FieldType::Short:
        // -32768 is refused because flipping its sign bit gives 0x0000, the bytes of a blank.
        if (!integerOf(v, i) || i < -32767 || i > 32767)
            wrongKind(field, v);
        // Flipping the sign bit makes the bytes sort in numeric order: -1 becomes 0x7FFF, 0
        // becomes 0x8000 and 1 becomes 0x8001.
        putBe16(p, quint16(i) ^ 0x8000u);
        return;
    case FieldType::Long:
    case FieldType::AutoIncrement:
        // The lowest 32-bit value is left out for the same reason as in Short: it would be stored
        // as all zeros.
        if (!integerOf(v, i) || i < -2147483647LL || i > 2147483647LL)
            wrongKind(field, v);
        putBe32(p, quint32(qint32(i)) ^ 0x80000000u);
        // Keeps the highest number seen, whatever the order of adding; save() puts it in the
        // header.
        if (c.type == FieldType::AutoIncrement)
            lastAutoIncrement = qMax(lastAutoIncrement, i);
        return;
    case FieldType::Currency:
    case FieldType::Number:
        if (!doubleOf(v, x))
            wrongKind(field, v);
        putBe64(p, encodeDouble(x));
        return;
    case FieldType::Logical:
        if (v.metaType().id() != QMetaType::Bool)
            wrongKind(field, v);
        // False is 0x80 rather than 0, which keeps it apart from a blank.
        p[0] = v.toBool() ? 0x81 : 0x80;
        return;
    case FieldType::Date: {
        const QDate date = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if ((v.metaType().id() != QMetaType::QDate && v.metaType().id() != QMetaType::QDateTime) || !date.isValid())
            wrongKind(field, v);
        const qint64 days = dayOf(date, name);
        putBe32(p, quint32(days) ^ 0x80000000u);
        return;
    }
    case FieldType::Time: {
        if (v.metaType().id() != QMetaType::QTime || !v.toTime().isValid())
            wrongKind(field, v);
        // Midnight is 0 milliseconds and is stored as 0x80000000, so it differs from a blank.
        putBe32(p, quint32(v.toTime().msecsSinceStartOfDay()) ^ 0x80000000u);
        return;
    }
    case FieldType::Timestamp: {
        QDate date;
        QTime time(0, 0);
        if (v.metaType().id() == QMetaType::QDateTime) {
            date = v.toDateTime().date();
            time = v.toDateTime().time();
        } else if (v.metaType().id() == QMetaType::QDate) {
            date = v.toDate();
        }
        // A value of any other type leaves `date` invalid and is refused here. A plain QDate
        // counts as midnight.
        if (!date.isValid() || !time.isValid())
            wrongKind(field, v);
        const qint64 days = dayOf(date, name);
        // Day and time are joined as one count of milliseconds in 64-bit arithmetic; dates up to
        // the year 9999 stay far below 2^53, so the double is exact.
        putBe64(p, encodeDouble(double(days * kMsPerDay + time.msecsSinceStartOfDay())));
        return;
    }
    case FieldType::Bcd: {
        QString text;
        // Text keeps its exact digits, while numbers are rounded to the column's decimals. With 2
        // decimals the double 1.239 becomes "1.24", but the string "1.239" is refused below.
        if (v.metaType().id() == QMetaType::QString)
            text = v.toString().trimmed();
        else if (doubleOf(v, x) && std::isfinite(x))
            text = QString::number(x, 'f', c.decimals);
        else
            wrongKind(field, v);
        static const QRegularExpression number(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
        const QRegularExpressionMatch m = number.match(text);
        // The pattern lets both digit groups be empty, so "", "-" and "." match it and are turned
        // away here; "5." and ".5" pass.
        if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
            wrongKind(field, v);
        QString whole = m.captured(2), fraction = m.captured(3);
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        // Only surplus zeros are dropped: with 2 decimals "1.2300" keeps "23", and no digit that
        // matters is lost.
        while (fraction.size() > c.decimals && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (fraction.size() > c.decimals || whole.size() > kBcdDigits - c.decimals)
            throw Error(QStringLiteral("%1 does not fit field %2").arg(text, name));
        fraction = fraction.leftJustified(c.decimals, QLatin1Char('0'));
        // Always kBcdDigits digits with the decimal point implied. With 2 decimals "-12.5" ends in
        // the digits 1250.
        const QString digits = whole.rightJustified(kBcdDigits - c.decimals, QLatin1Char('0')) + fraction;
        // "-0.00" is stored as plain zero, so zero has a single encoding and equal keys compare
        // equal.
        const bool negative = !m.captured(1).isEmpty() && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
        // The top bit is set for values that are not negative, which places them after the
        // negative ones in a bytewise comparison.
        p[0] = uchar((negative ? 0 : 0x80) | 0x40 | c.decimals);
        for (int k = 0; k < kBcdDigits; ++k) {
            int nibble = digits.at(k).unicode() - '0';
            if (negative)
                nibble = 15 - nibble;
            p[1 + k / 2] |= uchar(k % 2 == 0 ? nibble << 4 : nibble);
        }
        return;
    }
    case FieldType::Bytes: {
        if (v.metaType().id() != QMetaType::QByteArray)
            wrongKind(field, v);
        const QByteArray bytes = v.toByteArray();
        if (bytes.size() > c.size)
            throw Error(QStringLiteral("%1 bytes do not fit the %2 bytes of field %3").arg(bytes.size()).arg(c.size).arg(name));
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        return;
    }
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        throw Error(QStringLiteral("Field %1: memo and binary values cannot be written, only blanks").arg(name));
    }
}

// Leaves the collected records unchanged, so more can be added and the table saved again.
void Writer::save(const QString &path) const
{
    const int nf = int(d->fields.size());
    const int blockSize = d->options.blockSizeKB * 1024;
    const int recordSize = d->recordSize;
    const qint64 perBlock = (blockSize - kBlockHeader) / recordSize;
    // Rounds up: with 40 records to a block, 81 records need (81 + 39) / 40 = 3 blocks. No records
    // give 0 blocks and a file holding just the header.
    const qint64 blocks = (d->count + perBlock - 1) / perBlock;
    // Block numbers and counts are 16-bit fields.
    if (blocks > 0xFFFF)
        throw Error(QStringLiteral("%1 records do not fit a table with %2 KiB blocks").arg(d->count).arg(d->options.blockSizeKB));

    // Records of a keyed table go in key order; equal keys keep the order they were added in.
    std::vector<qint64> order(size_t(d->count));
    // Row numbers are sorted instead of the records, which stay in their chunks.
    std::iota(order.begin(), order.end(), 0);
    if (d->keyBytes > 0) {
        const size_t keyBytes = size_t(d->keyBytes);
        std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) {
            return std::memcmp(d->record(a), d->record(b), keyBytes) < 0;
        });
    }

    // The header: fixed part, field descriptors, pointer slots (left zero: they are addresses in memory), the
    // table name, the field names, the field numbers and the sort order.
    QByteArray tableName;
    d->codec->encode(QFileInfo(path).fileName(), tableName);
    tableName = tableName.left(kTableNameSize - 1).replace('\0', '_');
    QByteArray names;
    for (const FieldDef &f : d->fields) {
        d->codec->encode(f.name, names);
        names += '\0';
    }
    const QByteArray &sortOrder = d->options.sortOrderName;
    // Each offset follows from the one before, so a part that changes in length moves all later
    // ones. The terms are descriptors of 2 bytes per field, 4 bytes plus 4 per field for the
    // slots, and the table name.
    const int namesAt = kExtendedHeader + 2 * nf + 4 + 4 * nf + kTableNameSize;
    const int numbersAt = namesAt + int(names.size());
    const int sortAt = numbersAt + 2 * nf;
    const int used = sortAt + int(sortOrder.size()) + 1;
    // Rounds up to a whole unit: 2048 used bytes give 2048, and 2049 give 4096.
    const int headerSize = (used + kHeaderUnit - 1) / kHeaderUnit * kHeaderUnit;

    QByteArray header(headerSize, '\0');
    uchar *h = reinterpret_cast<uchar *>(header.data());
    putLe16(h + 0x00, quint32(recordSize));
    putLe16(h + 0x02, quint32(headerSize));
    h[0x04] = d->options.keyFieldCount > 0 ? 0 : 2;
    h[0x05] = uchar(d->options.blockSizeKB);
    putLe32(h + 0x06, quint32(d->count));
    putLe16(h + 0x0A, quint32(blocks));
    putLe16(h + 0x0C, quint32(blocks));
    // Blocks are numbered from 1, so 0 says there is none.
    putLe16(h + 0x0E, blocks ? 1 : 0);
    putLe16(h + 0x10, quint32(blocks));
    putLe16(h + 0x21, quint32(nf));
    putLe16(h + 0x23, quint32(d->options.keyFieldCount));
    putLe32(h + 0x25, 0xFF00FF00u);   // 4.x and later keep the password check at 0x5C
    h[0x29] = 0;                      // sort order number of "ascii"; another order is known by its name
    h[0x39] = kVersion;
    putLe16(h + 0x3A, quint32(blocks));
    h[0x3E] = 0x1F;
    h[0x3F] = 0x0F;
    putLe32(h + 0x49, quint32(d->lastAutoIncrement));
    // Offset of the zero that ends the sort order name, the last byte in use.
    putLe16(h + 0x51, quint32(used - 1));
    h[0x56] = 0x20;
    putLe16(h + 0x58, 0x0100 | kVersion);
    putLe16(h + 0x5A, 0x0100 | kVersion);
    putLe16(h + 0x64, quint32(nf + 1));
    putLe16(h + 0x6A, quint32(d->options.codePage));
    h[0x6C] = 1;
    h[0x6D] = 1;
    putLe16(h + 0x70, 1);
    for (int i = 0; i < nf; ++i) {
        h[kExtendedHeader + 2 * i] = quint8(d->columns[size_t(i)].type);
        h[kExtendedHeader + 2 * i + 1] = uchar(d->columns[size_t(i)].sizeByte);
    }
    // The name area ends where the field names begin, hence the step back from namesAt.
    std::memcpy(h + namesAt - kTableNameSize, tableName.constData(), size_t(tableName.size()));
    std::memcpy(h + namesAt, names.constData(), size_t(names.size()));
    for (int i = 0; i < nf; ++i)
        putLe16(h + numbersAt + 2 * i, quint32(i + 1));
    std::memcpy(h + sortAt, sortOrder.constData(), size_t(sortOrder.size()));

    // Several whole blocks go out with each write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    bool ok = file.write(header) == header.size();
    // Blocks of 4 KiB go out 16 at a time; a block above 64 KiB would go alone.
    const qint64 blocksPerWrite = qMax(1, (64 * 1024) / blockSize);
    QByteArray buffer(int(qMin(blocks, blocksPerWrite) * blockSize), '\0');
    qint64 next = 0;
    for (qint64 first = 1; ok && first <= blocks; first += blocksPerWrite) {
        const qint64 last = qMin(blocks, first + blocksPerWrite - 1);
        // Clears what the previous round left, so the unused end of a partly filled block is zero.
        std::memset(buffer.data(), 0, size_t(buffer.size()));
        for (qint64 n = first; n <= last; ++n) {
            uchar *b = reinterpret_cast<uchar *>(buffer.data()) + (n - first) * blockSize;
            // Full blocks except perhaps the last. Because the block count was rounded up exactly,
            // each block gets at least one record.
            const qint64 inBlock = qMin(perBlock, d->count - next);
            // Blocks form a chain in both directions, with 0 marking either end: of three blocks,
            // the second stores 3 and 1.
            putLe16(b, n < blocks ? quint32(n + 1) : 0);
            putLe16(b + 2, quint32(n - 1));
            // Offset of the last record from the first, not a count: three records of 20 bytes
            // give 40, and a single one gives 0.
            putLe16(b + 4, quint32(quint16(qint16((inBlock - 1) * recordSize))));
            for (qint64 k = 0; k < inBlock; ++k)
                std::memcpy(b + kBlockHeader + k * recordSize, d->record(order[size_t(next + k)]), size_t(recordSize));
            next += inBlock;
        }
        // The final round may hold fewer blocks than the buffer, and only those are written.
        const qint64 bytes = (last - first + 1) * blockSize;
        ok = file.write(buffer.constData(), bytes) == bytes;
    }
    // commit() is reached only when every write succeeded in full, and its own failure is reported
    // the same way.
    if (!ok || !file.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace kca::px
