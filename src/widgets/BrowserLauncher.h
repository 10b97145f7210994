#pragma once
// The one way the program hands an address to the desktop's web browser. Tests install a recorder.
#include <QString>

namespace kca {

class AddressLauncher {
public:
    virtual ~AddressLauncher() = default;
    // Never reports: when no browser can be started nothing happens.
    virtual void open(const QString &address) = 0;

    // The installed launcher, or the desktop browser launcher when none is installed.
    static AddressLauncher *instance();
    // Not owned; nullptr restores the default.
    static void setInstance(AddressLauncher *launcher);
};

} // namespace kca
