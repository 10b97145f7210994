#pragma once
// The one way the program hands an address to the desktop's web browser. Tests install a recorder.
#include <QObject>
#include <QString>

namespace kca {

class AddressLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AddressLauncher() override = default;

    // Hands the address on and returns at once: the browser may be found and started later. When none can
    // be found or started for it, noBrowser reports the address, during the call or later.
    virtual void open(const QString &address) = 0;

    // The installed launcher, or the desktop browser launcher when none is installed.
    static AddressLauncher *instance();
    // Not owned; nullptr restores the default.
    static void setInstance(AddressLauncher *launcher);

signals:
    void noBrowser(const QString &address);
};

} // namespace kca
