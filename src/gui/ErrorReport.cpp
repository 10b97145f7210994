#include "gui/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace kca {

void showErrorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QCoreApplication::translate("kca::ErrorReport", "%1.").arg(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Error texts carry values from outside (file names, catalogue and settings values): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole);
    box.exec();
}

void showErrorReport(const std::exception &error)
{
    showErrorReport(QString::fromUtf8(error.what()));
}

} // namespace kca
