#include "widgets/BrowserLauncher.h"

#include "widgets/DesktopBrowserLauncher.h"

namespace kca {

namespace {
AddressLauncher *installed = nullptr;
}

AddressLauncher *AddressLauncher::instance()
{
    static DesktopBrowserLauncher desktop;
    return installed ? installed : &desktop;
}

void AddressLauncher::setInstance(AddressLauncher *launcher)
{
    installed = launcher;
}

} // namespace kca
