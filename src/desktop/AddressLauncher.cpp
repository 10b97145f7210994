/*
 * Keeps a pointer to the installed launcher and makes the desktop's opener when first needed.
 */
#include "desktop/AddressLauncher.h"

#include "desktop/DesktopOpener.h"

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
    // The application object deletes its child opener; the QPointer then reads null.
    static QPointer<DesktopOpener> desktop;
    if (!desktop)
        desktop = new DesktopOpener(QCoreApplication::instance());
    return desktop;
}

void AddressLauncher::setInstance(AddressLauncher *launcher)
{
    installed = launcher;
}

} // namespace kca
