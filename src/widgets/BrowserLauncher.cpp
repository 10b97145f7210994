#include "widgets/BrowserLauncher.h"

#include "widgets/DesktopBrowserLauncher.h"

#include <QCoreApplication>
#include <QPointer>

namespace kca {

namespace {
AddressLauncher *installed = nullptr;
}

AddressLauncher *AddressLauncher::instance()
{
    if (installed)
        return installed;
    // Goes with the application, so a lookup still running is ended while the event loop's objects exist.
    static QPointer<DesktopBrowserLauncher> desktop;
    if (!desktop)
        desktop = new DesktopBrowserLauncher(QCoreApplication::instance());
    return desktop;
}

void AddressLauncher::setInstance(AddressLauncher *launcher)
{
    installed = launcher;
}

} // namespace kca
