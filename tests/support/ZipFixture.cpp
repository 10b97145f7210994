/*
 * Builds zip archives through libzip and then, where a test wants it, patches the headers of a
 * finished one byte by byte. The usual path is tableEntries() to load the tables, writeZip() to
 * pack them, and declareSize() on the written file. declareSize() reads the archive into memory,
 * rebuilds it there with new offsets and only then truncates the file, so an entry that is not
 * found leaves the file as it was.
 */
#include "ZipFixture.h"

#include "catalogue/CatalogueCheck.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <zip.h>

namespace kca::test {

namespace {

// Zip numbers are little-endian whatever the machine. None of these four checks a range: the
// caller makes sure that the bytes from `at` on exist.
quint32 get32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 get16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
QByteArray le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// An extra field is a two-byte id, a two-byte length of the values alone, then the values: 8 bytes
// of values give a field of 12, 16 give one of 20.
QByteArray zip64Field(const QByteArray &values)
{
    QByteArray field(4, '\0');
    put16(field, 0, 0x0001);
    put16(field, 2, quint16(values.size()));
    return field + values;
}

} // namespace

bool writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        qWarning("writeZip: cannot create %s (%d)", qPrintable(path), error);
        return false;
    }
    for (const ZipEntry &entry : entries) {
        // libzip copies nothing until it closes: each buffer must live until then, so it gets its own copy, which
        // libzip frees.
        void *copy = nullptr;
        if (!entry.data.isEmpty()) {
            copy = malloc(size_t(entry.data.size()));
            memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
        }
        // The last argument hands the buffer to libzip to free; an empty entry has no buffer, so
        // nothing is handed over.
        zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(entry.data.size()), copy ? 1 : 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.name.constData(), source, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            qWarning("writeZip: cannot add %s: %s", entry.name.constData(), zip_strerror(zip));
            // A source belongs to the archive only once zip_file_add() succeeds; until then it
            // must be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (!entry.password.isEmpty()
            && zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256, entry.password.constData()) != 0) {
            qWarning("writeZip: cannot encrypt %s: %s", entry.name.constData(), zip_strerror(zip));
            zip_discard(zip);
            return false;
        }
    }
    // The archive is written here, so errors in reading or packing the entries can first show now.
    // A failed close leaves the handle open, hence the discard.
    if (zip_close(zip) != 0) {
        qWarning("writeZip: cannot write %s: %s", qPrintable(path), zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    return true;
}

QList<ZipEntry> tableEntries(const QString &folder, const QByteArray &prefix, bool lowerCase)
{
    QList<ZipEntry> entries;
    for (const QString &name : kca::CatalogueCheck::tableNames()) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qWarning("tableEntries: cannot read %s", qPrintable(file.fileName()));
        // Only the table's name is lower-cased, not the prefix, and the file is opened under its
        // usual name. A table that cannot be read still gets an entry, with no data.
        entries.append({prefix + (lowerCase ? name.toLower() : name).toLatin1(), file.readAll()});
    }
    return entries;
}

bool declareSize(const QString &path, const QByteArray &name, quint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray in = file.readAll();
    file.close();
    // The end record comes last, so the search runs backwards: the same four bytes may also occur
    // in packed data.
    const qsizetype end = in.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > in.size())
        return false;
    const quint16 count = get16(in, end + 10);
    qsizetype central = get32(in, end + 16);
    // 0xFFFFFFFF in a 32-bit size field means "see the zip64 field", so that very size needs the
    // wide form too.
    const bool wide = size >= 0xFFFFFFFFu;

    // Local headers and their data in order, then the central directory, each with the new offsets.
    QByteArray out;
    QByteArray directory;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (central + 46 > in.size() || get32(in, central) != 0x02014b50)
            return false;
        // A central record is 46 fixed bytes, then name, extra fields and comment, whose lengths
        // stand at 28, 30 and 32.
        QByteArray entry = in.mid(central, 46 + get16(in, central + 28) + get16(in, central + 30)
                                               + get16(in, central + 32));
        const QByteArray entryName = in.mid(central + 46, get16(in, central + 28));
        const quint32 compressed = get32(in, central + 20);
        const qsizetype local = get32(in, central + 42);
        // The lengths come from the local header itself, as its extra fields may differ from the
        // central ones.
        const qsizetype localLength = 30 + get16(in, local + 26) + get16(in, local + 28);
        QByteArray header = in.mid(local, localLength);
        const QByteArray data = in.mid(local + localLength, compressed);
        // The local header will start where the output now ends. A widened entry before it shifts
        // it by 20 bytes, which is why every entry gets a new offset, not just the named one.
        put32(entry, 42, quint32(out.size()));
        if (entryName == name) {
            found = true;
            if (wide) {
                // Zip64: the local header's field holds both sizes, the central one only the widened one.
                put32(header, 18, 0xFFFFFFFFu);
                put32(header, 22, 0xFFFFFFFFu);
                const QByteArray field = zip64Field(le64(size) + le64(compressed));
                put16(header, 28, quint16(get16(header, 28) + field.size()));
                header += field;
                put32(entry, 24, 0xFFFFFFFFu);
                const QByteArray centralField = zip64Field(le64(size));
                // The new field goes behind the existing extra fields and before the comment. With
                // a 12-byte name and no extras that is 46 + 12 = 58. It must be worked out before
                // the extra length is raised.
                const qsizetype extraEnd = 46 + get16(entry, 28) + get16(entry, 30);
                put16(entry, 30, quint16(get16(entry, 30) + centralField.size()));
                entry.insert(extraEnd, centralField);
            } else {
                put32(header, 22, quint32(size));
                put32(entry, 24, quint32(size));
            }
        }
        out += header + data;
        directory += entry;
        // Steps by the lengths in the old directory, since `entry` may have grown.
        central += 46 + get16(in, central + 28) + get16(in, central + 30) + get16(in, central + 32);
    }
    if (!found)
        return false;
    // The end record keeps its comment and entry count; only the directory's size and start
    // change.
    QByteArray tail = in.mid(end, 22 + get16(in, end + 20));
    put32(tail, 12, quint32(directory.size()));
    put32(tail, 16, quint32(out.size()));
    out += directory + tail;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(out) == out.size();
}

} // namespace kca::test
