#include "SettingsTests.h"

#include <QApplication>
#include <QStandardPaths>

#include <exception>

QString &lastReportedError()
{
    static QString message;
    return message;
}

namespace {

// Like the program's application object: an exception escaping an event handler is reported, not fatal.
class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            lastReportedError() = QString::fromUtf8(e.what());
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    ReportingApplication app(argc, argv);
    int failures = 0;
    failures += runProfileFileTests(argc, argv);
    failures += runSortedListTests(argc, argv);
    failures += runFormStorageTests(argc, argv);
    return failures;
}
