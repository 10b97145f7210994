/*
 * Keeps the block headers of table files on disk, one entry for each table path, so that they can
 * be had again without reading the table. keep writes an entry under the file's stamp, and find
 * returns it only if the stamp, block count, size and digest all agree. Each failure is silent:
 * find returns an empty vector and keep writes nothing, so callers need another way to the
 * headers. An empty folder name switches the cache off.
 */
#include "BlockHeaderCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <array>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace kca::px {

namespace {

// An entry: this mark, the stamp and the block count as six little-endian 64-bit numbers, the headers of blocks
// 1 to n, and a digest of all that.
constexpr std::array<char, 8> kMark{'K', 'C', 'A', 'B', 'L', 'K', 'S', '1'};
constexpr auto kDigest = QCryptographicHash::Md5;
// Must equal the length of kDigest's result, since find cuts the digest off the end by this size.
constexpr qsizetype kDigestSize = 16;
constexpr qsizetype kHeader = 6;   // bytes of a block header

// The part find compares byte for byte: 8 bytes of mark and six numbers of 8 make 56. Changing the
// order or width of the numbers makes existing entries miss.
QByteArray prologue(const FileStamp &stamp, qint64 blockCount)
{
    QByteArray bytes(kMark.data(), kMark.size());
    for (const qint64 n : {qint64(stamp.device), qint64(stamp.inode), stamp.size, stamp.modifiedNs, stamp.changedNs,
                           blockCount}) {
        const qint64 le = qToLittleEndian(n);
        bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
    }
    return bytes;
}

} // namespace

// Asks the open descriptor, not a path, so the stamp belongs to the very file being read. Off
// Linux there is no stamp.
std::optional<FileStamp> FileStamp::of(int descriptor)
{
#ifdef Q_OS_LINUX
    struct stat st {};
    if (::fstat(descriptor, &st) != 0)
        return std::nullopt;
    auto ns = [](const auto &t) {
        return qint64((std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)).count());
    };
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
#else
    Q_UNUSED(descriptor);
    return std::nullopt;
#endif
}

BlockHeaderCache::BlockHeaderCache(QString folder, std::chrono::milliseconds settled)
    : m_folder(std::move(folder)), m_settled(settled)
{
}

QString BlockHeaderCache::entryPath(const QString &tablePath) const
{
    // One entry per table file: a catalogue unpacked anew replaces the entries of the one before.
    const QByteArray name = QCryptographicHash::hash(QFileInfo(tablePath).absoluteFilePath().toUtf8(), kDigest);
    return m_folder + QLatin1Char('/') + QString::fromLatin1(name.toHex()) + QLatin1String(".blocks");
}

std::vector<uchar> BlockHeaderCache::find(const QString &path, const FileStamp &stamp, qint64 blockCount) const
{
    if (m_folder.isEmpty() || blockCount <= 0)
        return {};
    QFile file(entryPath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray expected = prologue(stamp, blockCount);
    const qsizetype headerBytes = qsizetype(blockCount) * kHeader;
    const qint64 entrySize = expected.size() + headerBytes + kDigestSize;
    // For 10 blocks an entry is 56 + 60 + 16 = 132 bytes; a shorter or longer file is turned down
    // before it is read.
    if (file.size() != entrySize)
        return {};
    const QByteArray entry = file.read(entrySize);
    if (entry.size() != entrySize || !entry.startsWith(expected))
        return {};
    const QByteArrayView kept = QByteArrayView(entry).first(entry.size() - kDigestSize);
    if (QCryptographicHash::hash(kept, kDigest) != QByteArrayView(entry).last(kDigestSize))
        return {};
    // Block numbers start at 1, so block n's header lies at n * 6 and the first six bytes stay
    // zero. keep expects the same layout.
    std::vector<uchar> headers(size_t(blockCount + 1) * kHeader);
    std::memcpy(headers.data() + kHeader, entry.constData() + expected.size(), size_t(headerBytes));
    return headers;
}

void BlockHeaderCache::keep(const QString &path, const FileStamp &stamp, const std::vector<uchar> &headers) const
{
    // The unused place for block 0 is taken off again: 66 bytes are 10 blocks.
    const qint64 blockCount = qint64(headers.size() / kHeader) - 1;
    if (m_folder.isEmpty() || blockCount <= 0 || headers.size() % kHeader != 0)
        return;
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const qint64 changed = qMax(stamp.modifiedNs, stamp.changedNs);
    // Two writes close together can leave the same time stamp, so a file changed less than
    // m_settled ago is not kept; nor is one whose time lies in the future.
    if (changed > now || now - changed < std::chrono::nanoseconds(m_settled).count())
        return;
    QByteArray entry = prologue(stamp, blockCount);
    entry.append(reinterpret_cast<const char *>(headers.data()) + kHeader, qsizetype(blockCount) * kHeader);
    entry.append(QCryptographicHash::hash(entry, kDigest));
    if (!QDir().mkpath(m_folder))
        return;
    // Written aside and renamed over the entry, so that a reader finds the old entry or the new one whole.
    const QString target = entryPath(path);
    QTemporaryFile temporary(target + QLatin1String(".XXXXXX"));
    if (!temporary.open() || temporary.write(entry) != entry.size() || !temporary.flush())
        return;
    temporary.close();
    std::error_code error;
    // Replaces an existing target, which QFile::rename would refuse to do.
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    // After a failed rename automatic removal stays on, and the temporary file is deleted with its
    // object.
    if (!error)
        temporary.setAutoRemove(false);
}

} // namespace kca::px
