#pragma once
// Hands addresses to the desktop's own opener, xdg-open, which gives web and ftp addresses to the desktop's web
// browser and mailto: addresses to its mail program, as the desktop is set up.
//
// Each hand-off is a process of its own, in a session of its own, that the program neither waits for nor ends:
// once open() has returned the opener runs, and it goes on when the program ends right after (as after the
// missing-tables box) or is ended from its terminal. While the program runs, the opener's end is watched: an
// opener that cannot be started, or that ends with an error (the desktop has no program for the address), is
// reported by handOffFailed.
//
// Neither of Qt's ways serves: a QProcess ends its process when it is destroyed, so a hand-off would end with the
// program; QProcess::startDetached and QDesktopServices::openUrl cannot tell how the opener ended.
#include "desktop/AddressLauncher.h"

#include <QList>

class QSocketNotifier;

namespace kca {

class DesktopOpener final : public AddressLauncher {
    Q_OBJECT
public:
    explicit DesktopOpener(QObject *parent = nullptr);
    // Stops watching; openers still running go on.
    ~DesktopOpener() override;

    void open(const QUrl &url) override;

    // Hand-offs whose end has not been seen yet.
    int running() const { return int(m_running.size()); }

private:
    struct Running {
        int pidfd;   // readable once the opener has ended
        QSocketNotifier *notifier;
        QUrl url;
    };
    void ended(int pidfd);

    QList<Running> m_running;
};

} // namespace kca
