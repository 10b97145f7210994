#pragma once
// A stand-in for the desktop's opener: xdg-open in a folder of its own that is the whole PATH while it lives, with
// xdg-settings beside it, as xdg-utils installs both (the desktop's default browser is asked of xdg-settings, a
// script that takes its time). xdg-open waits `delay` seconds, then appends each of its arguments as a line to a
// record, notes the session it runs in, and ends with `exitCode`.
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

namespace kca::test {

class StandInOpener {
public:
    explicit StandInOpener(int exitCode = 0, double delay = 0);
    ~StandInOpener();
    StandInOpener(const StandInOpener &) = delete;
    StandInOpener &operator=(const StandInOpener &) = delete;

    // The arguments xdg-open was started with, run after run.
    QStringList recorded() const;
    // The session the last xdg-open ran in; 0 before one ran.
    qint64 session() const;
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace kca::test
