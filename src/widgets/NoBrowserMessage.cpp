#include "widgets/NoBrowserMessage.h"

#include <QMessageBox>

namespace kca {

void showNoBrowserMessage(QWidget *parent, const QString &address)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("KCA Explorer"),
                    QStringLiteral("No web browser was found to open this address:\n\n") + address, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace kca
