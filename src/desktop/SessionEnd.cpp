/*
 * Turns process signals into a Qt signal by way of a pipe. onSignal() writes the number, a socket
 * notifier wakes the event loop, and readSignals() drains the pipe and calls requestEnd(), which
 * the session manager's request reaches directly. The pipe is shared by the whole process, so the
 * constructor expects it unused and the destructor resets it.
 */
#include "desktop/SessionEnd.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kca {

namespace {

// A signal handler may do next to nothing: it writes the signal's number into a pipe that the event loop reads.
int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    // The handler can interrupt code between a failed call and its look at errno.
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent)
{
    Q_ASSERT(signalPipe[0] < 0);
    // Without a pipe the signals keep ending the program as they did; the session manager is still heard.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SessionEnd: no pipe for the signals");
        signalPipe[0] = signalPipe[1] = -1;
    }
#if QT_CONFIG(sessionmanager)
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::requestEnd, Qt::DirectConnection);
#endif
    if (signalPipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::readSignals);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back on delivery, so a second signal of that number
    // does not reach onSignal().
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], nullptr, &m_previous[i]);
        m_taken[i] = m_previous[i].sa_handler != SIG_IGN;
        if (m_taken[i])
            ::sigaction(Signals[i], &action, nullptr);
    }
}

SessionEnd::~SessionEnd()
{
    // The handlers go back before the pipe closes, so onSignal() cannot write to a closed
    // descriptor.
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (m_taken[i])
            ::sigaction(Signals[i], &m_previous[i], nullptr);
    }
    delete m_notifier;
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void SessionEnd::requestEnd()
{
    emit endRequested();
}

void SessionEnd::endAtOnce()
{
    if (m_received == 0)
        return;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        if (m_taken[i])
            ::sigaction(Signals[i], &m_previous[i], nullptr);
        m_taken[i] = false;
    }
    ::raise(m_received);
}

void SessionEnd::readSignals()
{
    char numbers[16];
    ssize_t count = 0;
    // The pipe does not block, so read() fails once it is empty and count keeps the last size:
    // SIGTERM then SIGINT gives 2, and numbers[1] is SIGINT.
    for (ssize_t n; (n = ::read(signalPipe[0], numbers, sizeof numbers)) > 0;)
        count = n;
    if (count == 0)
        return;
    m_received = static_cast<unsigned char>(numbers[count - 1]);
    requestEnd();
}

} // namespace kca
