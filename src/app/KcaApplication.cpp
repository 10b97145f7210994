/*
 * Wraps event delivery so that a std::exception from a handler becomes a modal error box; both
 * showException overloads end in the same one.
 */
#include "app/KcaApplication.h"

#include <QMessageBox>

const QString KcaApplication::Title = QStringLiteral("KCA Explorer");

KcaApplication::KcaApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(Title);
    setApplicationDisplayName(Title);
}

bool KcaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
        // The sender sees the event as not handled.
        return false;
    }
}

void KcaApplication::showException(const std::exception &error)
{
    showException(QString::fromUtf8(error.what()));
}

void KcaApplication::showException(const QString &text)
{
    // The stop is always appended: "Disk full" shows as "Disk full.". With no active window the
    // box has no parent.
    QMessageBox box(QMessageBox::Critical, Title, text + QLatin1Char('.'), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}
