#include "BlockHeaderCache.h"
#include "Format.h"
#include "Paradox.h"
#include "TextCodec.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif
#ifdef KCA_HAVE_IO_URING
#include <liburing.h>
#endif

namespace kca::px {

using namespace format;

namespace {

struct FieldLayout {
    int offset = 0;
    int size = 0;
    FieldType type = FieldType::Alpha;
    int decimals = 0;
};

struct BlockRef {
    qint64 offset = 0;   // of the first record
    int count = 0;
    quint16 next = 0, lastRecord = 0;   // the block header as checked at open
};

constexpr qint64 kSliceBytes = 256 * 1024;   // read at once while scanning; stays in the processor's cache
constexpr qint64 kWindowBytes = 64 * 1024;   // read at once for a record read alone

qsizetype textLength(const uchar *p, int size)
{
    const void *nul = std::memchr(p, 0, size_t(size));
    return nul ? static_cast<const uchar *>(nul) - p : size;
}

// Writes the decimal text of a 17-byte BCD value into `out` (at least 40 bytes) and returns its length.
// Nibbles that are no digit (values converted from binary floating point leave such tails) end the digits.
int bcdText(const uchar *p, char *out)
{
    const bool negative = !(p[0] & 0x80);
    const int decimals = qMin(int(p[0] & 0x3F), kBcdDigits);
    char digits[kBcdDigits];
    bool valid = true;
    for (int i = 0; i < kBcdDigits; ++i) {
        int nibble = (i % 2 == 0) ? (p[1 + i / 2] >> 4) : (p[1 + i / 2] & 0x0F);
        if (negative)
            nibble = 15 - nibble;
        if (nibble > 9)
            valid = false;
        digits[i] = valid ? char('0' + nibble) : '0';
    }
    const int intDigits = kBcdDigits - decimals;
    int first = 0;
    while (first < intDigits && digits[first] == '0')
        ++first;
    int last = kBcdDigits;
    while (last > intDigits && digits[last - 1] == '0')
        --last;
    const bool zero = first == intDigits && last == intDigits;
    int n = 0;
    if (negative && !zero)
        out[n++] = '-';
    if (first == intDigits)
        out[n++] = '0';
    for (int i = first; i < intDigits; ++i)
        out[n++] = digits[i];
    if (last > intDigits) {
        out[n++] = '.';
        for (int i = intDigits; i < last; ++i)
            out[n++] = digits[i];
    }
    return n;
}

double bcdValue(const uchar *p)
{
    char text[48];
    const int n = bcdText(p, text);
    double value = 0;
    std::from_chars(text, text + n, value);
    return value;
}

// Code pages that a sort order implies, for tables whose header names none: (name, code page).
constexpr std::pair<const char *, int> kSortOrderCodePages[] = {
    {"BLROM800", 1051},   // HP Roman-8
};

int codePageOfSortOrder(const QString &name)
{
    for (const auto &[sortOrder, codePage] : kSortOrderCodePages)
        if (name.compare(QLatin1String(sortOrder), Qt::CaseInsensitive) == 0)
            return codePage;
    return 0;
}

qint32 storedInt32(const uchar *p) { return qint32(be32(p) ^ 0x80000000u); }

// Days 1 to kLastDay (1 Jan 0001 to 31 Dec 9999) are dates; anything else is no date at all (a date before year 1
// would have no text).
bool isDay(qint64 days) { return days >= 1 && days <= kLastDay; }

QDate dateFromDays(qint32 days)
{
    return QDate::fromJulianDay(kJulianDayOfDayZero + days);
}

// Whole milliseconds since day 0, when they fall on a day that is a date; -1 otherwise.
qint64 timestampMs(const uchar *p)
{
    const double ms = decodeDouble(be64(p));
    if (!std::isfinite(ms) || ms < double(kMsPerDay) || ms >= double(kLastDay + 1) * kMsPerDay)
        return -1;
    const qint64 total = qint64(std::llround(ms));
    return isDay(total / kMsPerDay) ? total : -1;
}

QDateTime timestampFromMs(qint64 total)
{
    return QDateTime(QDate::fromJulianDay(kJulianDayOfDayZero + total / kMsPerDay),
                     QTime::fromMSecsSinceStartOfDay(int(total % kMsPerDay)), QTimeZone::utc());
}

// Stored bytes that are not all zero and still hold no value: a BCD with no sign bit and no digit (another tool's
// blank), a date, time or timestamp outside what a date can be.
bool holdsNoValue(FieldType type, const uchar *p)
{
    switch (type) {
    case FieldType::Bcd: return !(p[0] & 0x80) && allZero(p + 1, kBcdBytes - 1);
    case FieldType::Date: return !isDay(storedInt32(p));
    case FieldType::Time: return storedInt32(p) < 0 || storedInt32(p) >= kMsPerDay;
    case FieldType::Timestamp: return timestampMs(p) < 0;
    default: return false;
    }
}

} // namespace

struct Reader::Impl {
    QString displayName;
    QFile file;
    QByteArray buffer;              // the header: the file's first bytes
    const uchar *base = nullptr;
    qint64 size = 0;                // of the file at open
    QDateTime modified;             // of the file at open
    const BlockHeaderCache *cache = nullptr;
    Header header;
    QVector<FieldDef> fields;
    std::vector<FieldLayout> layout;
    std::vector<BlockRef> blocks;
    std::vector<qint64> firstRecords;   // per block: the table-order number of its first record
    // record() reads a few neighbouring blocks at once and keeps them: a list read in table order costs one read
    // per window, and a small table ends up held whole.
    struct Window {
        qint64 index = -1;
        std::vector<uchar> bytes;
    };
    std::array<Window, 64> windows;
    std::unique_ptr<TextCodec> codec;

    [[noreturn]] void damaged(const QString &what, Error::Kind kind = Error::Kind::Damaged) const
    {
        throw Error(QCoreApplication::translate("kca::px::Reader", "%1 is damaged: %2").arg(displayName, what), kind, what);
    }
    // The file ends before what its header or its blocks say it holds.
    [[noreturn]] void cutShort(const QString &what) const { damaged(what, Error::Kind::CutShort); }
    [[noreturn]] void notTable(const QString &what) const
    {
        throw Error(QCoreApplication::translate("kca::px::Reader", "%1 is not a Paradox table: %2").arg(displayName, what), Error::Kind::NotATable,
                    what);
    }
    void load();
    void readBlockChain(int firstBlock, quint32 recordCount);
    // `headers`: block b's at [b * kBlockHeader], or empty to read each from the file.
    void walkBlockChain(int firstBlock, quint32 recordCount, const std::vector<uchar> &headers);
    // Reads n bytes at `offset`; false when the file ends sooner (it was cut short since it was opened).
    bool readAt(qint64 offset, uchar *out, qint64 n);
    bool readBlockHeaders(qint64 count, int headerSize, int blockSize, std::vector<uchar> &out);
    QString decode(const uchar *p, qsizetype n) const { return codec->decode(reinterpret_cast<const char *>(p), n); }
};

Reader::Reader(const QString &path, const BlockHeaderCache *cache) : d(std::make_unique<Impl>())
{
    d->cache = cache;
    d->displayName = QFileInfo(path).fileName();
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(QCoreApplication::translate("kca::px::Reader", "Cannot open %1: %2").arg(QDir::toNativeSeparators(path), d->file.errorString()),
                    Error::Kind::CannotOpen, d->file.errorString());
    // Read, not mapped: records are scanned long after opening, and a mapped file cut short meanwhile (a catalogue
    // archive unpacked over the folder) faults on the first page past its new end. Nor is the whole file copied at
    // open: the header is read now, the blocks in slices while scanning, each check repeated on what is read then.
    d->size = d->file.size();
    d->modified = QFileInfo(d->file).lastModified();
    d->buffer = d->file.read(qMin<qint64>(d->size, 0x10000));   // the header size is a 16-bit number
    if (d->buffer.size() != qMin<qint64>(d->size, 0x10000))
        d->cutShort(QStringLiteral("the file is cut short"));
    d->base = reinterpret_cast<const uchar *>(d->buffer.constData());
    d->load();
}

bool Reader::Impl::readAt(qint64 offset, uchar *out, qint64 n)
{
#ifdef Q_OS_UNIX
    // One system call where seek and read take two: the block chain is walked a block header at a time.
    qint64 done = 0;
    while (done < n) {
        const ssize_t got = ::pread(file.handle(), out + done, size_t(n - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
#else
    return file.seek(offset) && file.read(reinterpret_cast<char *>(out), n) == n;
#endif
}

// The headers of blocks 1 to `count`, block b's at out[b * kBlockHeader], read in batches through io_uring: walking
// a large table's chain a header at a time spends more on system calls than on reading. False when the kernel
// offers no io_uring or a header could not be read whole; the chain is then read a header at a time, which finds
// and names what is wrong.
bool Reader::Impl::readBlockHeaders(qint64 count, int headerSize, int blockSize, std::vector<uchar> &out)
{
#ifdef KCA_HAVE_IO_URING
    constexpr unsigned kDepth = 256;
    io_uring ring;
    if (io_uring_queue_init(kDepth, &ring, 0) != 0)
        return false;
    out.assign(size_t(count + 1) * kBlockHeader, 0);
    qint64 queued = 0, completed = 0;
    bool whole = true;
    // Every read queued is waited for, failed or not: the kernel writes into `out` until it completes.
    while (completed < queued || (whole && queued < count)) {
        while (whole && queued < count && queued - completed < kDepth) {
            io_uring_sqe *sqe = io_uring_get_sqe(&ring);
            if (!sqe)
                break;
            const qint64 block = queued + 1;
            io_uring_prep_read(sqe, file.handle(), out.data() + block * kBlockHeader, kBlockHeader,
                               quint64(headerSize + (block - 1) * qint64(blockSize)));
            ++queued;
        }
        const int submitted = io_uring_submit_and_wait(&ring, 1);
        if (submitted < 0 && submitted != -EINTR) {
            // Nothing more can be reaped safely; the ring is dropped with what the kernel still holds.
            io_uring_queue_exit(&ring);
            return false;
        }
        io_uring_cqe *cqe = nullptr;
        unsigned head = 0, seen = 0;
        io_uring_for_each_cqe(&ring, head, cqe) {
            whole = whole && cqe->res == kBlockHeader;
            ++seen;
        }
        io_uring_cq_advance(&ring, seen);
        completed += seen;
    }
    io_uring_queue_exit(&ring);
    return whole;
#else
    Q_UNUSED(count);
    Q_UNUSED(headerSize);
    Q_UNUSED(blockSize);
    Q_UNUSED(out);
    return false;
#endif
}

Reader::~Reader() = default;

void Reader::Impl::load()
{
    const uchar *b = base;
    if (size < kMinHeader)
        notTable(QStringLiteral("the file is too short"));
    const int recordSize = le16(b);
    const int headerSize = le16(b + 0x02);
    const int fileType = b[0x04];
    const int blockKB = b[0x05];
    const quint32 recordCount = le32(b + 0x06);
    const int firstBlock = le16(b + 0x0E);
    const int numFields = le16(b + 0x21);
    const int keyFields = le16(b + 0x23);
    const int version = b[0x39];

    if (version < 3 || version > 12)
        notTable(QStringLiteral("unknown file version %1").arg(version));
    if (fileType != 0 && fileType != 2)
        notTable(QStringLiteral("file type %1 is no data table").arg(fileType));
    const bool extended = version >= 5;
    const int fieldInfo = extended ? kExtendedHeader : kMinHeader;
    if (size < fieldInfo)
        cutShort(QStringLiteral("the header is cut short"));
    if ((extended ? le32(b + 0x5C) : le32(b + 0x25)) != 0)
        throw Error(QCoreApplication::translate("kca::px::Reader", "%1 is encrypted").arg(displayName), Error::Kind::Encrypted);
    if (headerSize < fieldInfo || headerSize > size)
        damaged(QStringLiteral("header size %1 does not fit the file").arg(headerSize));
    if (!isValidBlockSizeKB(blockKB))
        damaged(QStringLiteral("invalid block size %1 KiB").arg(blockKB));
    const int blockSize = blockKB * 1024;
    if (recordSize == 0 || recordSize > blockSize - kBlockHeader)
        damaged(QStringLiteral("record size %1 does not fit a block").arg(recordSize));
    if (numFields == 0 || numFields > 255)
        damaged(QStringLiteral("invalid field count %1").arg(numFields));
    if (keyFields > numFields)
        damaged(QStringLiteral("%1 key fields of %2 fields").arg(keyFields).arg(numFields));
    const int tableNameSize = version >= 12 ? 261 : 79;
    const qint64 namesAt = qint64(fieldInfo) + 2 * numFields + 4 + 4 * numFields + tableNameSize;
    if (namesAt > headerSize)
        damaged(QStringLiteral("the field descriptors do not fit the header"));

    header.fileVersion = version;
    header.keyed = fileType == 0;
    header.keyFieldCount = keyFields;
    header.codePage = extended ? le16(b + 0x6A) : 0;
    header.sortOrder = b[0x29];
    header.recordCount = recordCount;
    header.recordSize = recordSize;
    header.blockSize = blockSize;

    layout.reserve(size_t(numFields));
    fields.reserve(numFields);
    int offset = 0;
    for (int i = 0; i < numFields; ++i) {
        const quint8 code = b[fieldInfo + 2 * i];
        const int sizeByte = b[fieldInfo + 2 * i + 1];
        if (!isKnownType(code))
            damaged(QStringLiteral("field %1 has unknown type 0x%2").arg(i + 1).arg(code, 2, 16, QLatin1Char('0')));
        const FieldType type = FieldType(code);
        const int bytes = recordBytes(type, sizeByte);
        if (bytes == 0)
            damaged(QStringLiteral("field %1 has invalid size %2").arg(i + 1).arg(sizeByte));
        layout.push_back({offset, bytes, type, type == FieldType::Bcd ? sizeByte : 0});
        FieldDef def;
        def.type = type;
        def.size = bytes;
        def.decimals = type == FieldType::Bcd ? sizeByte : 0;
        fields.push_back(def);
        offset += bytes;
    }
    if (offset != recordSize)
        damaged(QStringLiteral("the fields take %1 bytes, the records %2").arg(offset).arg(recordSize));

    // The names are decoded once the code page is known, which may take the sort order that follows them.
    std::vector<std::pair<qint64, qsizetype>> names;
    names.reserve(size_t(numFields));
    qint64 p = namesAt;
    for (int i = 0; i < numFields; ++i) {
        const qsizetype n = textLength(b + p, int(headerSize - p));
        if (p + n >= headerSize)
            cutShort(QStringLiteral("the field names are cut short"));
        names.emplace_back(p, n);
        p += n + 1;
    }
    // 4.x and later follow the names with the field numbers and the name of the sort order.
    if (extended && p + 2 * numFields < headerSize) {
        p += 2 * numFields;
        const qsizetype n = textLength(b + p, int(qMin<qint64>(headerSize - p, 32)));
        bool printable = n > 0 && p + n < headerSize;
        for (qsizetype i = 0; printable && i < n; ++i)
            printable = b[p + i] > 0x20 && b[p + i] < 0x7F;
        if (printable)
            header.sortOrderName = QString::fromLatin1(reinterpret_cast<const char *>(b + p), n);
    }
    if (header.sortOrderName.isEmpty() && header.sortOrder == 0)
        header.sortOrderName = QStringLiteral("ascii");
    if (header.codePage == 0)
        header.codePage = codePageOfSortOrder(header.sortOrderName);
    codec = std::make_unique<TextCodec>(header.codePage);
    for (int i = 0; i < numFields; ++i)
        fields[i].name = decode(b + names[size_t(i)].first, names[size_t(i)].second);

    readBlockChain(firstBlock, recordCount);
}

void Reader::Impl::readBlockChain(int firstBlock, quint32 recordCount)
{
    if (firstBlock == 0) {
        if (recordCount != 0)
            damaged(QStringLiteral("%1 records but no data block").arg(recordCount));
        return;
    }
    const int headerSize = le16(base + 0x02);
    // The last block may stop short of the block size once its records end.
    const qint64 blocksInFile = (size - headerSize + header.blockSize - 1) / header.blockSize;
    // Tables of a few blocks are read a header at a time: a ring costs more to set up than that, and keeping
    // their headers would too.
    constexpr qint64 kBatchedFrom = 32;
    if (blocksInFile < kBatchedFrom) {
        walkBlockChain(firstBlock, recordCount, {});
        return;
    }
    // Of the file as opened; one grown or cut since has no kept headers.
    std::optional<FileStamp> stamp = cache ? FileStamp::of(file.handle()) : std::nullopt;
    if (stamp && stamp->size != size)
        stamp.reset();
    if (stamp) {
        const std::vector<uchar> kept = cache->find(file.fileName(), *stamp, blocksInFile);
        if (!kept.empty()) {
            try {
                walkBlockChain(firstBlock, recordCount, kept);
                return;
            } catch (const Error &) {
                // Kept for a state of the file its stamp does not tell apart: the file's own headers decide.
            }
        }
    }
    std::vector<uchar> headers;
    if (!readBlockHeaders(blocksInFile, headerSize, header.blockSize, headers))
        headers.clear();
    walkBlockChain(firstBlock, recordCount, headers);
    if (stamp && !headers.empty())
        cache->keep(file.fileName(), *stamp, headers);
}

// Walks the data-block chain once, so that a scan never meets damage: every block lies inside the file, no block
// is visited twice, every block holds at most what fits, and the blocks hold exactly the header's record count.
void Reader::Impl::walkBlockChain(int firstBlock, quint32 recordCount, const std::vector<uchar> &headers)
{
    const int headerSize = le16(base + 0x02);
    const int blockSize = header.blockSize;
    const int recordSize = header.recordSize;
    const qint64 blocksInFile = (size - headerSize + blockSize - 1) / blockSize;
    const int perBlock = (blockSize - kBlockHeader) / recordSize;
    blocks.clear();
    firstRecords.clear();
    std::vector<bool> seen(size_t(blocksInFile) + 1);
    qint64 total = 0;
    int block = firstBlock;
    while (block != 0) {
        if (block > blocksInFile)
            cutShort(QStringLiteral("block %1 lies beyond the end of the file").arg(block));
        if (seen[size_t(block)])
            damaged(QStringLiteral("the block chain returns to block %1").arg(block));
        seen[size_t(block)] = true;
        const qint64 at = headerSize + qint64(block - 1) * blockSize;
        uchar read[kBlockHeader];
        const uchar *h = headers.empty() ? read : headers.data() + size_t(block) * kBlockHeader;
        if (at + kBlockHeader > size || (headers.empty() && !readAt(at, read, kBlockHeader)))
            cutShort(QStringLiteral("block %1 is cut short").arg(block));
        const int next = le16(h);
        const int lastRecord = qint16(le16(h + 4));
        if (lastRecord < -recordSize || (lastRecord + recordSize) % recordSize != 0)
            damaged(QStringLiteral("block %1 has an invalid record offset").arg(block));
        const int count = (lastRecord + recordSize) / recordSize;
        if (count > perBlock)
            damaged(QStringLiteral("block %1 claims more records than it can hold").arg(block));
        if (at + kBlockHeader + qint64(count) * recordSize > size)
            cutShort(QStringLiteral("block %1 is cut short").arg(block));
        total += count;
        if (total > recordCount)
            damaged(QStringLiteral("the blocks hold more than the %1 records the header counts").arg(recordCount));
        if (count > 0)
            blocks.push_back({at + kBlockHeader, count, quint16(next), quint16(le16(h + 4))});
        block = next;
    }
    if (total != recordCount)
        damaged(QStringLiteral("the blocks hold %1 records, the header counts %2").arg(total).arg(recordCount));
    firstRecords.reserve(blocks.size());
    qint64 first = 0;
    for (const BlockRef &b : blocks) {
        firstRecords.push_back(first);
        first += b.count;
    }
}

const Header &Reader::header() const { return d->header; }
const QVector<FieldDef> &Reader::fields() const { return d->fields; }
const TextCodec &Reader::textCodec() const { return *d->codec; }

int Reader::fieldIndex(const QString &name) const
{
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Reader::scanRecords(bool (*fn)(void *, const Record &), void *ctx) const
{
    Record record;
    record.m_reader = this;
    if (d->blocks.empty())
        return;
    checkUnchanged();
    const int recordSize = d->header.recordSize;
    const qint64 blockSize = d->header.blockSize;
    std::vector<uchar> slice;
    size_t first = 0;
    while (first < d->blocks.size()) {
        // One read takes the blocks that follow each other in the file, headers included, up to a slice.
        const qint64 start = d->blocks[first].offset - kBlockHeader;
        size_t last = first;
        while (last + 1 < d->blocks.size() && d->blocks[last + 1].offset == d->blocks[last].offset + blockSize
               && d->blocks[last + 1].offset + blockSize - start <= kSliceBytes)
            ++last;
        const qint64 bytes = d->blocks[last].offset + qint64(d->blocks[last].count) * recordSize - start;
        slice.resize(size_t(bytes));
        if (!d->readAt(start, slice.data(), bytes))
            d->cutShort(QStringLiteral("the file was cut short since it was opened"));
        for (size_t b = first; b <= last; ++b) {
            const BlockRef &block = d->blocks[b];
            const uchar *h = slice.data() + (block.offset - kBlockHeader - start);
            if (le16(h) != block.next || le16(h + 4) != block.lastRecord)
                d->damaged(QStringLiteral("the file changed since it was opened"));
            const uchar *p = h + kBlockHeader;
            for (int i = 0; i < block.count; ++i, p += recordSize) {
                record.m_data = p;
                if (!fn(ctx, record))
                    return;
            }
        }
        first = last + 1;
    }
}

void Reader::checkUnchanged() const
{
    const QFileInfo now(d->file);
    if (now.size() != d->size || now.lastModified() != d->modified)
        d->damaged(QStringLiteral("the file changed since it was opened"));
}

Reader::Record Reader::record(qint64 index) const
{
    if (index < 0 || index >= d->header.recordCount || d->blocks.empty())
        throw Error(QStringLiteral("%1: no record %2").arg(d->displayName).arg(index));
    const auto block = std::upper_bound(d->firstRecords.cbegin(), d->firstRecords.cend(), index) - 1;
    const BlockRef &ref = d->blocks[size_t(block - d->firstRecords.cbegin())];
    const int recordSize = d->header.recordSize;
    const qint64 at = ref.offset + (index - *block) * recordSize;
    // Windows are whole blocks, so a record never straddles two.
    const qint64 headerSize = le16(d->base + 0x02);
    const qint64 windowBytes = qMax<qint64>(1, kWindowBytes / d->header.blockSize) * d->header.blockSize;
    const qint64 window = (at - headerSize) / windowBytes;
    Impl::Window &w = d->windows[size_t(window % qint64(d->windows.size()))];
    const qint64 start = headerSize + window * windowBytes;
    if (w.index != window) {
        w.index = -1;
        w.bytes.resize(size_t(qMin(windowBytes, d->size - start)));
        if (!d->readAt(start, w.bytes.data(), qint64(w.bytes.size())))
            d->cutShort(QStringLiteral("the file was cut short since it was opened"));
        w.index = window;
    }
    if (at + recordSize - start > qint64(w.bytes.size()))
        d->cutShort(QStringLiteral("the file was cut short since it was opened"));
    // As a scan does: the block still says what it said at open.
    const uchar *h = w.bytes.data() + (ref.offset - kBlockHeader - start);
    if (le16(h) != ref.next || le16(h + 4) != ref.lastRecord)
        d->damaged(QStringLiteral("the file changed since it was opened"));
    Record r;
    r.m_reader = this;
    r.m_data = w.bytes.data() + (at - start);
    return r;
}

// ---- Record ----

bool Reader::Record::isBlank(int field) const
{
    const auto &layout = m_reader->d->layout;
    if (field < 0 || size_t(field) >= layout.size())
        return true;
    const FieldLayout &f = layout[size_t(field)];
    const uchar *p = m_data + f.offset;
    if (f.type == FieldType::Alpha)
        return p[0] == 0;
    return allZero(p, f.size) || holdsNoValue(f.type, p);
}

QVariant Reader::Record::value(int field) const
{
    if (isBlank(field))
        return {};
    const Impl &d = *m_reader->d;
    const FieldLayout &f = d.layout[size_t(field)];
    const uchar *p = m_data + f.offset;
    switch (f.type) {
    case FieldType::Alpha:
        return d.decode(p, textLength(p, f.size));
    case FieldType::Date:
        return dateFromDays(storedInt32(p));
    case FieldType::Short:
        return int(qint16(be16(p) ^ 0x8000u));
    case FieldType::Long:
    case FieldType::AutoIncrement:
        return int(storedInt32(p));
    case FieldType::Currency:
    case FieldType::Number:
        return decodeDouble(be64(p));
    case FieldType::Logical:
        return (p[0] ^ 0x80) != 0;
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return d.decode(p, textLength(p, f.size - kMemoTail));
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
        return QByteArray(reinterpret_cast<const char *>(p), f.size - kMemoTail);
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(int(storedInt32(p)));
    case FieldType::Timestamp:
        return timestampFromMs(timestampMs(p));
    case FieldType::Bcd:
        return bcdValue(p);
    case FieldType::Bytes:
        return QByteArray(reinterpret_cast<const char *>(p), f.size);
    }
    return {};
}

QString Reader::Record::text(int field) const
{
    if (isBlank(field))
        return QString(QLatin1String(""));
    const Impl &d = *m_reader->d;
    const FieldLayout &f = d.layout[size_t(field)];
    const uchar *p = m_data + f.offset;
    switch (f.type) {
    case FieldType::Alpha:
        return d.decode(p, textLength(p, f.size));
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return d.decode(p, textLength(p, f.size - kMemoTail));
    case FieldType::Bcd: {
        char out[48];
        return QString::fromLatin1(out, bcdText(p, out));
    }
    case FieldType::Currency:
    case FieldType::Number:
        return QString::number(decodeDouble(be64(p)), 'g', QLocale::FloatingPointShortest);
    case FieldType::Date:
        return dateFromDays(storedInt32(p)).toString(Qt::ISODate);
    case FieldType::Time:
        return value(field).toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case FieldType::Timestamp:
        return value(field).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case FieldType::Logical:
        return logical(field) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
    case FieldType::Bytes:
        return QString::fromLatin1(value(field).toByteArray().toHex());
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
        return QString::number(integer(field));
    }
    return {};
}

QByteArrayView Reader::Record::encodedText(int field) const
{
    if (isBlank(field))
        return {};
    const FieldLayout &f = m_reader->d->layout[size_t(field)];
    const uchar *p = m_data + f.offset;
    switch (f.type) {
    case FieldType::Alpha:
        return QByteArrayView(p, textLength(p, f.size));
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return QByteArrayView(p, textLength(p, f.size - kMemoTail));
    default:
        return {};
    }
}

qint32 Reader::Record::integer(int field) const
{
    if (isBlank(field))
        return 0;
    const FieldLayout &f = m_reader->d->layout[size_t(field)];
    const uchar *p = m_data + f.offset;
    switch (f.type) {
    case FieldType::Short: return qint16(be16(p) ^ 0x8000u);
    case FieldType::Long:
    case FieldType::AutoIncrement: return storedInt32(p);
    case FieldType::Logical: return logical(field) ? 1 : 0;
    default: return value(field).toInt();
    }
}

bool Reader::Record::logical(int field) const
{
    if (isBlank(field))
        return false;
    const FieldLayout &f = m_reader->d->layout[size_t(field)];
    if (f.type == FieldType::Logical)
        return (m_data[f.offset] ^ 0x80) != 0;
    return value(field).toBool();
}

QDate Reader::Record::date(int field) const
{
    if (isBlank(field))
        return {};
    const FieldLayout &f = m_reader->d->layout[size_t(field)];
    if (f.type == FieldType::Date)
        return dateFromDays(storedInt32(m_data + f.offset));
    if (f.type == FieldType::Timestamp)
        return value(field).toDateTime().date();
    return {};
}

// ---- sort order, file lookup ----

bool isAsciiSortOrder(const Header &h)
{
    if (!h.sortOrderName.isEmpty())
        return h.sortOrderName.compare(QLatin1String("ascii"), Qt::CaseInsensitive) == 0;
    return h.sortOrder == 0;
}

namespace {

int sign(qsizetype v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int compareAscii(const QString &a, const QString &b, int codePage)
{
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i == n)
        return sign(a.size() - b.size());
    thread_local std::unique_ptr<TextCodec> codec;
    thread_local int cachedPage = -1;
    if (!codec || cachedPage != codePage) {
        codec = std::make_unique<TextCodec>(codePage);
        cachedPage = codePage;
    }
    QByteArray x, y;
    if (!codec->encode(a.mid(i), x) || !codec->encode(b.mid(i), y))
        return sign(QStringView(a).mid(i).compare(QStringView(b).mid(i), Qt::CaseSensitive));
    const qsizetype m = qMin(x.size(), y.size());
    const int c = m ? std::memcmp(x.constData(), y.constData(), size_t(m)) : 0;
    return c ? (c < 0 ? -1 : 1) : sign(x.size() - y.size());
}

} // namespace

int compareKeys(const QString &a, const QString &b, const Header &h)
{
    if (isAsciiSortOrder(h))
        return compareAscii(a, b, h.codePage);
    thread_local const QCollator letters = [] {
        QCollator c{QLocale(QStringLiteral("en"))};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    thread_local const QCollator withCase = [] {
        QCollator c{QLocale(QStringLiteral("en"))};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    if (const int c = letters.compare(a, b))
        return c < 0 ? -1 : 1;
    if (const int c = withCase.compare(a, b))
        return c < 0 ? -1 : 1;
    return compareAscii(a, b, h.codePage);
}

QString findTableFile(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (entries.contains(name))
        return dir.filePath(name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

} // namespace kca::px
