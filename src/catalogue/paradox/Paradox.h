#pragma once
// Paradox table files (.DB): our own reader and writer. Every file is untrusted input: all header facts are
// checked against the file before use, and damage is reported as px::Error, never by crashing or looping.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace kca::px {

class BlockHeaderCache;
class TextCodec;

class Error final : public std::runtime_error {
public:
    // What kind of failure, so that a user can be told why a table cannot be read without parsing the text.
    enum class Kind { Other, CannotOpen, NotATable, CutShort, Damaged, Encrypted };
    explicit Error(const QString &message, Kind kind = Kind::Other, const QString &reason = QString())
        : std::runtime_error(message.toStdString()), m_kind(kind), m_reason(reason) {}
    QString message() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_kind; }
    // The message without the file's name ("block 3 is cut short"); empty when the kind says it all.
    const QString &reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_reason;
};

// Field type codes as stored in the file.
enum class FieldType : quint8 {
    Alpha = 0x01, Date = 0x02, Short = 0x03, Long = 0x04, Currency = 0x05, Number = 0x06,
    Logical = 0x09, Memo = 0x0C, Blob = 0x0D, FormattedMemo = 0x0E, Ole = 0x0F, Graphic = 0x10,
    Time = 0x14, Timestamp = 0x15, AutoIncrement = 0x16, Bcd = 0x17, Bytes = 0x18,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Alpha;
    int size = 0;      // bytes in the record (for Alpha: the width in characters)
    int decimals = 0;  // Bcd only: digits after the decimal point (0..32); the record holds 17 bytes
};

struct Header {
    int fileVersion = 0;     // 3 = 3.0, 4 = 3.5, 5..9 = 4.x, 10..11 = 5.x, 12 = 7
    bool keyed = false;
    int keyFieldCount = 0;
    int codePage = 0;        // of the text: the header's, else the one the sort order's name implies (BLROM800:
                             // 1051, HP Roman-8); 0 when neither names one (read as cp1252)
    int sortOrder = 0;       // the header's sort order byte
    QString sortOrderName;   // e.g. "ascii", "ANSII850"; empty when unknown (see isAsciiSortOrder)
    qint64 recordCount = 0;
    int recordSize = 0;
    int blockSize = 0;       // bytes
};

// A read-only view of one table. Opening reads the header, validates it and the field descriptors and walks the
// data-block chain (every block inside the file, none visited twice, record counts within the block and in sum
// equal to the header's); a scan then reads those blocks a few at a time, and fails as damage when the file no
// longer holds what was checked. Text is decoded
// from the table's code page (cp1252 when it names none or one this system cannot convert). Not for use by
// several threads at once.
class Reader final {
public:
    // Walks the block chain from the headers `cache` kept for the file when they are of its present state and
    // pass the checks, and keeps the ones it walks there otherwise.
    explicit Reader(const QString &path, const BlockHeaderCache *cache = nullptr);    // throws Error
    ~Reader();
    Q_DISABLE_COPY_MOVE(Reader)

    const Header &header() const;
    const QVector<FieldDef> &fields() const;
    int fieldIndex(const QString &name) const;   // case-insensitive; -1 when absent

    // Visits the records in table order. `visit` gets a view of one record that is valid only during the
    // call; return false from it to stop early. Throws Error when the block chain is damaged.
    class Record {
    public:
        // Blank: the bytes are all zero (an Alpha: its first byte), or hold no value of the kind (a BCD with no
        // sign bit and no digit; a date, time or timestamp outside 1 Jan 0001 to 31 Dec 9999 or a day).
        bool isBlank(int field) const;
        // Invalid QVariant when blank. Alpha: QString; Short, Long, AutoIncrement: int; Logical: bool; Date: QDate;
        // Number, Currency, Bcd: double; Time: QTime; Timestamp: QDateTime in UTC (the file names no zone, UTC
        // keeps every stored time as it is); Bytes: QByteArray of the field's full width.
        // Memo and FormattedMemo: the text kept in the record (the start of the memo; the .MB file is not read);
        // Blob, Ole, Graphic: those bytes of the record as QByteArray.
        QVariant value(int field) const;
        // Alpha and memo text; Bcd as its exact decimal text; dates as yyyy-MM-dd, times as HH:mm:ss.zzz,
        // logicals as True/False, binary kinds as hex; "" when blank.
        QString text(int field) const;
        qint32 integer(int field) const;  // Short, Long, AutoIncrement; 0 when blank
        bool logical(int field) const;
        QDate date(int field) const;      // invalid when blank
        // Alpha and memo text as stored: the bytes in the table's code page up to the first zero byte, valid
        // while the record is; empty when blank or of another kind. For readers that take the bytes apart
        // themselves (textCodec() tells what they stand for).
        QByteArrayView encodedText(int field) const;
    private:
        friend class Reader;
        const Reader *m_reader = nullptr;
        const uchar *m_data = nullptr;
    };
    template <class F> void scan(F &&visit) const
    {
        scanRecords([](void *ctx, const Record &r) { return (*static_cast<F *>(ctx))(r); }, &visit);
    }
    // Reads the record `index` (0-based, in table order) alone. The view is valid until the next call. Throws
    // Error when the index is out of range or the file was cut short since it was opened; the blocks read are
    // kept, so a record read again reads what it read the first time.
    Record record(qint64 index) const;
    // Throws Error when the file's size or time of change differ from when it was opened.
    void checkUnchanged() const;
    // The code page the texts are decoded from.
    const TextCodec &textCodec() const;

private:
    void scanRecords(bool (*fn)(void *, const Record &), void *ctx) const;
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Record;
};

// A field's bytes as they are to be stored, for a table as other tools write it: text in a code page this writer
// does not encode, values it refuses (a date before year 1). At most the field's width; the rest stays zero.
struct RawValue {
    QByteArray bytes;
};

// Writes a Paradox 7 table (no .PX index), by default with the "ascii" sort order. Records of a keyed table are
// stored in primary-key order: the bytes of the key fields compared in order, which is ascending by value for
// every kind, blanks first; equal keys keep the order they were added in. The output is the same bytes for the
// same input and file name. Memo and binary kinds (Memo..Graphic) can be declared but hold only blanks. A Bcd
// field takes its scale from FieldDef::decimals and a number or a decimal text. Any field takes a RawValue
// (QVariant::fromValue).
class Writer final {
public:
    struct Options {
        int codePage = 1252;      // 0 writes none
        int keyFieldCount = 0;    // the first N fields form the primary key; 0 = unkeyed
        int blockSizeKB = 4;
        QByteArray sortOrderName = "ascii";   // 1 to 31 printable ASCII characters; the key order stays by bytes
    };
    Writer(QVector<FieldDef> fields, Options options);
    ~Writer();
    Q_DISABLE_COPY_MOVE(Writer)
    // One value per field: an invalid QVariant is blank. Throws Error for a text longer than its field, a value of
    // the wrong kind, or a date outside the years 1 to 9999.
    void addRecord(const QVector<QVariant> &values);
    void save(const QString &path) const;    // throws Error
private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whether alpha keys of the table sort by the bytes of their encoded text ("ascii" order) rather than by an
// international, case-insensitive-first order.
bool isAsciiSortOrder(const Header &h);

// Orders two alpha key values as the table's sort order does: <0, 0 or >0.
// ASCII order compares the text encoded in the table's code page byte by byte (a shorter prefix first).
// Any other order is approximated with the "en" collation: letters compared without case and accents first,
// accents break ties next, then case (lower case first), then the ASCII order, so only equal texts give 0.
int compareKeys(const QString &a, const QString &b, const Header &h);

// Finds `name` in `folder` without regard to letter case; the exact spelling wins when several match.
// Returns the path, or an empty string when no file matches.
QString findTableFile(const QString &folder, const QString &name);

} // namespace kca::px
