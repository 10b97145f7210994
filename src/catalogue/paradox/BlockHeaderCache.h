#pragma once
// Opening a large table walks its block chain, which reads a page of every block: thousands of pages for a
// catalogue's FILES.DB, each a cache miss on a fresh start. The headers walked are kept in a small file per
// table, so that the next start on an unchanged table reads that one file instead.

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace kca::px {

// What tells one state of a file from another: a file replaced, written to or touched since has another stamp.
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp &) const = default;
    // Of the file open as `descriptor`; none where the system tells no such identity.
    static std::optional<FileStamp> of(int descriptor);
};

// Nothing kept is believed as it stands: the reader walks and checks kept headers as it does the table's own,
// reads the table's own when they fail, and compares every block header it reads later with them.
class BlockHeaderCache final {
public:
    // `settled`: a file changed more recently than that is not kept, since a change within the resolution of its
    // time stamps would leave its stamp as it was.
    explicit BlockHeaderCache(QString folder, std::chrono::milliseconds settled = std::chrono::seconds(3));

    // The headers kept for the table at `path` in the state `stamp`, block b's six bytes at [b * 6] for blocks 1
    // to `blockCount`; empty when none are, or what is kept is of another state, cut short or garbled.
    std::vector<uchar> find(const QString &path, const FileStamp &stamp, qint64 blockCount) const;
    // Keeps `headers` (as find() returns them) for the table at `path` in the state `stamp`, replacing what was
    // kept; nothing when the file changed too recently or the folder cannot be written.
    void keep(const QString &path, const FileStamp &stamp, const std::vector<uchar> &headers) const;

private:
    QString entryPath(const QString &tablePath) const;
    QString m_folder;
    std::chrono::milliseconds m_settled;
};

} // namespace kca::px
