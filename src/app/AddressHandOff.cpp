/*
 * Passes an address to the shared launcher if openableUrl() accepts it, and otherwise explains the
 * refusal in a modal box. A failure in the launcher comes back through its signal.
 */
#include "app/AddressHandOff.h"

#include "app/Application.h"
#include "desktop/AddressLauncher.h"
#include "desktop/OpenableAddress.h"
#include "widgets/NoBrowserMessage.h"

#include <QMessageBox>

namespace kca {

AddressHandOff::AddressHandOff(QWidget *window) : QObject(window), m_window(window)
{
    // With this as context object, the connection ends when the object is destroyed, at the latest
    // with its parent window.
    connect(AddressLauncher::instance(), &AddressLauncher::handOffFailed, this,
            [this](const QUrl &url) { showNoBrowserMessage(m_window, url.toString()); });
}

void AddressHandOff::open(const QString &address)
{
    if (const std::optional<QUrl> url = openableUrl(address)) {
        AddressLauncher::instance()->open(*url);
        return;
    }
    // A blank address gets its own text, as the other message would show nothing after its colon.
    const QString text = address.trimmed().isEmpty()
                             ? tr("There is no address to open.")
                             : tr("Only web, ftp and mail addresses (http, https, ftp, mailto) are opened. This "
                                  "address is not:\n\n%1")
                                   .arg(address);
    QMessageBox box(QMessageBox::Warning, Application::title(), text, QMessageBox::Ok, m_window);
    // The address comes from the catalogue or the settings file: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace kca
