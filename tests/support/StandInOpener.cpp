/*
 * Writes two shell scripts into a temporary folder and makes that folder the whole PATH until the
 * destructor puts the saved one back. The xdg-open script leaves its arguments and its session in
 * two files there, and recorded() and session() read those files anew on each call. They see only
 * what a script has written so far, so a caller must wait for it, the longer the greater the
 * delay.
 */
#include "StandInOpener.h"

#include <QFile>

namespace kca::test {

namespace {

void writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QByteArray quoted(const QString &path)
{
    return "'" + QFile::encodeName(path) + "'";
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

StandInOpener::StandInOpener(int exitCode, double delay) : m_path(qgetenv("PATH"))
{
    const QString record = m_dir.filePath(QStringLiteral("record"));
    // Field 6 of /proc/PID/stat is the session; splitting at blanks finds it because the script's
    // name has none.
    const QString session = m_dir.filePath(QStringLiteral("session"));
    // Only absolute paths inside: PATH holds nothing but this folder.
    writeScript(m_dir.filePath(QStringLiteral("xdg-open")),
                "/bin/sleep " + QByteArray::number(delay) + "\nprintf '%s\\n' \"$@\" >> " + quoted(record)
                    + "\nset -- $(/bin/cat /proc/$$/stat)\necho \"$6\" > " + quoted(session) + "\nexit "
                    + QByteArray::number(exitCode) + "\n");
    writeScript(m_dir.filePath(QStringLiteral("xdg-settings")), "/bin/sleep 0.5\necho stand-in.desktop\n");
    qputenv("PATH", QFile::encodeName(m_dir.path()));
}

StandInOpener::~StandInOpener()
{
    qputenv("PATH", m_path);
}

QStringList StandInOpener::recorded() const
{
    // The script appends, so runs add up; empty arguments are dropped here.
    return QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("record")))).split(u'\n', Qt::SkipEmptyParts);
}

qint64 StandInOpener::session() const
{
    return readAll(m_dir.filePath(QStringLiteral("session"))).trimmed().toLongLong();
}

} // namespace kca::test
