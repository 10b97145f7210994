#pragma once
// The one way the program hands an address to the desktop. Tests install a recorder instead of the desktop's
// opener.
#include <QObject>
#include <QUrl>

namespace kca {

class AddressLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AddressLauncher() override = default;

    // Hands over a URL that openableUrl() gave and returns at once. A hand-off that fails (no opener, or the
    // opener ends with an error) is reported by handOffFailed, during the call or later.
    virtual void open(const QUrl &url) = 0;

    // The installed launcher, or the desktop's opener when none is installed.
    static AddressLauncher *instance();
    // Not owned; nullptr restores the desktop's opener.
    static void setInstance(AddressLauncher *launcher);

signals:
    void handOffFailed(const QUrl &url);
};

} // namespace kca
