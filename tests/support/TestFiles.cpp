/*
 * Each call opens the file anew; a short write counts as a failure, and an unreadable file looks
 * like an empty one.
 */
#include "TestFiles.h"

#include <QFile>

namespace kca::test {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace kca::test
