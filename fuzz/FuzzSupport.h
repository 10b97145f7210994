#pragma once
// Small helpers shared by the fuzz targets: where an input is put so that the code under test can open it by path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace kca::fuzz {

// A file that lives in memory only, reachable by a path, rewritten for every input.
class MemoryFile {
public:
    MemoryFile()
    {
        m_fd = memfd_create("kca-fuzz", 0);
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        m_path = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }
    const QString &path() const { return m_path; }
    void assign(const uint8_t *data, size_t size)
    {
        if (ftruncate(m_fd, 0) != 0 || (size && pwrite(m_fd, data, size, 0) != ssize_t(size))) {
            std::perror("memfd write");
            std::abort();
        }
    }

private:
    int m_fd = -1;
    QString m_path;
};

// A private folder on a memory file system (when there is one), removed when the process ends normally.
inline QString scratchFolder(const char *tag)
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString path = QStringLiteral("%1/kca-fuzz-%2-%3").arg(base, QLatin1String(tag)).arg(getpid());
    QDir(path).removeRecursively();
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        std::abort();
    }
    static QStringList folders;
    if (folders.isEmpty())
        std::atexit([] {
            for (const QString &f : folders)
                QDir(f).removeRecursively();
        });
    folders << path;
    return path;
}

inline void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

} // namespace kca::fuzz
