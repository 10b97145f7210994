#include "desktop/DesktopOpener.h"

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
// glibc 2.36 declares pidfd_open without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kca {

namespace {

// Starts program with one argument, never through a shell, in a session of its own (no signal of the program's
// terminal reaches it), with default signal handling, no input and none of the program's other files. The process
// id, or -1 when it could not be started; an exec that fails counts, as posix_spawn reports it.
pid_t spawnDetached(const QByteArray &program, const QByteArray &argument)
{
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t files;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&files);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(argument.constData()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.constData(), &files, &attributes, arguments, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// The opener's exit status once it has ended (and is reaped), else none.
std::optional<siginfo_t> reaped(int pidfd)
{
    siginfo_t info{};
    if (::waitid(P_PIDFD, id_t(pidfd), &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0)
        return std::nullopt;
    return info;
}

} // namespace

DesktopOpener::DesktopOpener(QObject *parent) : AddressLauncher(parent) {}

DesktopOpener::~DesktopOpener()
{
    for (const Running &opener : std::as_const(m_running)) {
        delete opener.notifier;
        // One that has ended is reaped now; the others are the system's once the program ends.
        (void)reaped(opener.pidfd);
        ::close(opener.pidfd);
    }
}

void DesktopOpener::open(const QUrl &url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const pid_t pid = opener.isEmpty() ? -1 : spawnDetached(QFile::encodeName(opener), url.toEncoded());
    if (pid < 0) {
        emit handOffFailed(url);
        return;
    }
    const int pidfd = ::pidfd_open(pid, 0);
    // Without a descriptor (a kernel before 5.3) the opener runs unwatched, and the system reaps it once the
    // program ends.
    if (pidfd < 0)
        return;
    auto *notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, pidfd] { ended(pidfd); });
    m_running.append({pidfd, notifier, url});
}

void DesktopOpener::ended(int pidfd)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [pidfd](const Running &opener) { return opener.pidfd == pidfd; });
    if (it == m_running.end())
        return;
    const std::optional<siginfo_t> status = reaped(pidfd);
    if (!status)
        return;
    const Running opener = *it;
    m_running.erase(it);
    opener.notifier->setEnabled(false);
    opener.notifier->deleteLater();
    ::close(pidfd);
    if (status->si_code != CLD_EXITED || status->si_status != 0)
        emit handOffFailed(opener.url);
}

} // namespace kca
