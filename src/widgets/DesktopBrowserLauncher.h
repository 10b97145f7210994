#pragma once
// Starts the desktop's default web browser with the address as the last argument of its command line. The
// program is started directly with an argument list, never through a shell.
//
// The browser is looked up at the first command without blocking the event loop (the desktop's answer comes
// from xdg-settings, a script that can take seconds) and kept for the session once found; while none is
// found, every command looks again. Addresses given meanwhile wait for the lookup and are opened when it ends;
// when no browser is found, noBrowser reports each.
#include "widgets/BrowserLauncher.h"

#include <QStringList>
#include <QTimer>

#include <optional>

class QProcess;

namespace kca {

class DesktopBrowserLauncher : public AddressLauncher {
    Q_OBJECT
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command &) const = default;
    };

    explicit DesktopBrowserLauncher(QObject *parent = nullptr);
    // Ends a lookup still running, with every process it started.
    ~DesktopBrowserLauncher() override;

    void open(const QString &address) override;

    // How long the desktop's answer is awaited before its processes are ended and the lookup goes on without it.
    void setLookupTimeout(int milliseconds) { m_lookupTimeout = milliseconds; }

    // The command that opens the address, or none when no browser is found (or the address cannot be handed
    // to it safely, see commandFromExec). defaultDesktopId is the desktop's answer, as for findBrowserExec.
    static std::optional<Command> commandFor(const QString &address, const QString &defaultDesktopId = QString());

    // The command line of the browser to use, in desktop entry Exec form. In order: the desktop's default
    // (defaultDesktopId, the desktop file id that xdg-settings names; then the mimeapps.list defaults for
    // x-scheme-handler/http and text/html), x-www-browser, sensible-browser, xdg-open. Only a line whose program
    // can be found counts. Empty when none. Reads files only, starts no process.
    static QString findBrowserExec(const QString &defaultDesktopId = QString());

    // Splits a desktop entry Exec value into program and arguments. The first of the field codes %u %U %f %F
    // becomes the address as one argument (the address is appended when there is none); the other codes are
    // dropped and "%%" is "%". None for an empty or badly quoted line.
    // An address beginning with "-" could be read as an option: it goes after a "--" to browsers known to end
    // their options there, and to no other browser (none is returned).
    static std::optional<Command> commandFromExec(const QString &exec, const QString &address);

    // The Exec value of a desktop entry file with the value escapes (\s \n \t \r \\) undone; empty when absent.
    static QString execOfDesktopFile(const QString &path);
    // Where a desktop file id ("firefox-esr.desktop") lives in the data folders' applications/; empty if nowhere.
    static QString locateDesktopFile(const QString &desktopId);
    // The default desktop file id for a MIME type from the mimeapps.list files; empty if none.
    static QString defaultApplicationFor(const QString &mimeType);

private:
    void startLookup();
    void queryEnded();
    void lookupEnded(const QString &defaultDesktopId);
    void launch(const QString &address);
    void endQueryProcesses();

    QString m_exec;             // the browser found; empty until then
    QStringList m_waiting;      // addresses given while the lookup runs
    QProcess *m_query = nullptr;
    qint64 m_queryGroup = 0;    // the query's process group, which holds every process it started
    QTimer m_timeout;
    int m_lookupTimeout = 5000;
};

} // namespace kca
