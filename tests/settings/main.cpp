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
    // Window placements are fitted to the screens: two of them, the primary 800 x 600 at (0, 0) and a second
    // 1024 x 768 to its right.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KCA_SOURCE_DIR "/tests/settings/two-screens.json");
    ReportingApplication app(argc, argv);
    int failures = 0;
    failures += runProfileFileTests(argc, argv);
    failures += runSortedListTests(argc, argv);
    failures += runFormStorageTests(argc, argv);
    return failures;
}
