#pragma once
// Whole-file reads and writes, for tests that look at a file's bytes or spoil them.
#include <QByteArray>
#include <QString>

namespace kca::test {

// The file's bytes; empty when it cannot be read.
QByteArray readBytes(const QString &path);
// Replaces the file's bytes; false when it cannot.
[[nodiscard]] bool writeBytes(const QString &path, const QByteArray &bytes);

} // namespace kca::test
