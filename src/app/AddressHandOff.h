#pragma once
// Hands the addresses of the window's commands to the desktop: an address that is not a web, ftp or mail address
// is refused with a message that shows it, and one the desktop could not open is shown so that the user can copy
// it and open it elsewhere.
#include <QObject>

class QWidget;

namespace kca {

class AddressHandOff final : public QObject {
    Q_OBJECT
public:
    // Messages go over window.
    explicit AddressHandOff(QWidget *window);

    void open(const QString &address);

private:
    QWidget *m_window;
};

} // namespace kca
