#include "WindowsTestSupport.h"

#include <QStandardPaths>

#include <exception>

QStringList &ReportedErrors::texts()
{
    static QStringList list;
    return list;
}

bool ReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportedErrors::texts() << QString::fromUtf8(e.what());
        return false;
    }
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    ReportingApplication app(argc, argv);
    int failures = 0;
    failures += runFilterTests(argc, argv);
    failures += runUploadStatTests(argc, argv);
    failures += runAboutTests(argc, argv);
    return failures;
}
