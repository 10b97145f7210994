#pragma once
// Asks for the program's normal end when it is ended from outside: SIGTERM (a shutdown or a logout), SIGHUP (its
// terminal went away), SIGINT (Ctrl+C in its terminal) and the session manager's end of the session. The request
// comes on the event loop, so the program closes as when the user closes it and saves what a close saves.
// Each signal is taken once: the same signal again ends the program at once, as it would without this. A signal
// that the program was started ignoring (nohup, a background job) stays ignored.
#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace kca {

class SessionEnd final : public QObject {
    Q_OBJECT
public:
    // One at a time: the signals belong to the process.
    explicit SessionEnd(QObject *parent = nullptr);
    // Gives the signals back to what handled them before.
    ~SessionEnd() override;

    static constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};

    // Ends the program as the signal that asked for the end would have without this (nothing to save yet);
    // returns when the end was asked for by the session manager, not by a signal.
    void endAtOnce();

public slots:
    // The session manager ends the session.
    void requestEnd();

signals:
    void endRequested();

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, Signals.size()> m_previous{};
    std::array<bool, Signals.size()> m_taken{};
    int m_received = 0;   // the last signal read from the pipe
};

} // namespace kca
