#pragma once
// Byte layout shared by the reader and the writer. Header integers are little-endian; field values are
// big-endian with the sign bit flipped, so that the bytes of two values compare like the values.

#include "Paradox.h"

#include <QtGlobal>

#include <cstring>

namespace kca::px::format {

constexpr int kMinHeader = 0x58;          // the header of versions 3.0 and 3.5
constexpr int kExtendedHeader = 0x78;     // 4.x and later add 32 bytes
constexpr int kBlockHeader = 6;           // next block, previous block, offset of the last record
constexpr qint64 kJulianDayOfDayZero = 1721425;   // Julian day of 31 Dec 0000: day 1 is 1 Jan 0001
constexpr qint64 kLastDay = 3652059;           // 31 Dec 9999
constexpr qint64 kMsPerDay = 86400000;
constexpr int kBcdBytes = 17;
constexpr int kBcdDigits = 32;
constexpr int kMemoTail = 10;             // offset, length and modification number in the .MB file

inline quint16 le16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 le32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
inline void putLe16(uchar *p, quint32 v) { p[0] = uchar(v); p[1] = uchar(v >> 8); }
inline void putLe32(uchar *p, quint32 v) { p[0] = uchar(v); p[1] = uchar(v >> 8); p[2] = uchar(v >> 16); p[3] = uchar(v >> 24); }

inline quint16 be16(const uchar *p) { return quint16((p[0] << 8) | p[1]); }
inline quint32 be32(const uchar *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]); }
inline quint64 be64(const uchar *p) { return (quint64(be32(p)) << 32) | be32(p + 4); }
inline void putBe16(uchar *p, quint16 v) { p[0] = uchar(v >> 8); p[1] = uchar(v); }
inline void putBe32(uchar *p, quint32 v) { p[0] = uchar(v >> 24); p[1] = uchar(v >> 16); p[2] = uchar(v >> 8); p[3] = uchar(v); }
inline void putBe64(uchar *p, quint64 v) { putBe32(p, quint32(v >> 32)); putBe32(p + 4, quint32(v)); }

inline bool allZero(const uchar *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// Positive doubles have their sign bit set, negative ones are stored with every bit inverted.
inline double decodeDouble(quint64 raw)
{
    raw = (raw & 0x8000000000000000ULL) ? (raw & ~0x8000000000000000ULL) : ~raw;
    double d;
    std::memcpy(&d, &raw, sizeof d);
    return d;
}
inline quint64 encodeDouble(double d)
{
    if (d == 0)
        d = 0;   // -0.0 is stored as 0.0
    quint64 raw;
    std::memcpy(&raw, &d, sizeof raw);
    return (raw & 0x8000000000000000ULL) ? ~raw : (raw | 0x8000000000000000ULL);
}

// Bytes in the record for a field descriptor's type and size byte; 0 when the pair is not valid.
inline int recordBytes(FieldType type, int sizeByte)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Bytes: return sizeByte >= 1 ? sizeByte : 0;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoIncrement: return sizeByte == 4 ? 4 : 0;
    case FieldType::Short: return sizeByte == 2 ? 2 : 0;
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp: return sizeByte == 8 ? 8 : 0;
    case FieldType::Logical: return sizeByte == 1 ? 1 : 0;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic: return sizeByte >= kMemoTail ? sizeByte : 0;
    case FieldType::Bcd: return sizeByte <= kBcdDigits ? kBcdBytes : 0;
    }
    return 0;
}

inline bool isKnownType(quint8 code)
{
    switch (FieldType(code)) {
    case FieldType::Alpha: case FieldType::Date: case FieldType::Short: case FieldType::Long:
    case FieldType::Currency: case FieldType::Number: case FieldType::Logical: case FieldType::Memo:
    case FieldType::Blob: case FieldType::FormattedMemo: case FieldType::Ole: case FieldType::Graphic:
    case FieldType::Time: case FieldType::Timestamp: case FieldType::AutoIncrement: case FieldType::Bcd:
    case FieldType::Bytes: return true;
    }
    return false;
}

inline bool isValidBlockSizeKB(int kb)
{
    return kb == 1 || kb == 2 || kb == 3 || kb == 4 || kb == 8 || kb == 16 || kb == 32;
}

} // namespace kca::px::format
