#pragma once
// Starts the desktop's default web browser with the address as the last argument of its command line. The
// program is started directly with an argument list, never through a shell.
#include "widgets/BrowserLauncher.h"

#include <QStringList>

#include <optional>

namespace kca {

class DesktopBrowserLauncher : public AddressLauncher {
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command &) const = default;
    };

    void open(const QString &address) override;

    // The command that opens the address now, or none when no browser is found (or the address cannot be
    // handed to it safely, see commandFromExec).
    static std::optional<Command> commandFor(const QString &address);

    // The command line of the browser to use, in desktop entry Exec form. In order: the desktop's default
    // (xdg-settings, then the mimeapps.list defaults for x-scheme-handler/http and text/html), x-www-browser,
    // sensible-browser, xdg-open. Only a line whose program can be found counts. Empty when none.
    static QString findBrowserExec();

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
};

} // namespace kca
