/*
 * Puts the address into a translated text and shows it in a message box that runs its own event
 * loop until it is closed.
 */
#include "widgets/NoBrowserMessage.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kca {

void showNoBrowserMessage(QWidget *parent, const QString &address)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("KCA Explorer"),
                    QCoreApplication::translate("kca::NoBrowserMessage",
                                                "No web browser or mail program could be started for this address. "
                                                "Copy it to open it yourself:\n\n%1")
                        .arg(address),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // Whether a message box's text can be selected otherwise depends on the style.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace kca
