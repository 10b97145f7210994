#include "HardeningTests.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstring>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runSettingsChild(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runSettingsDurabilityTests(argc, argv);
    failures += runDamagedTableTests(argc, argv);
    failures += runUntrustedValueTests(argc, argv);
    return failures;
}
