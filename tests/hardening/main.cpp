/*
 * Runs three groups of tests in one process and returns their failures added together. Started
 * with `--child`, the same binary runs no tests and plays the role named by the next argument.
 */
#include "HardeningTests.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        // A window's storage needs the widget application.
        std::unique_ptr<QCoreApplication> app;
        if (argc >= 3 && std::strcmp(argv[2], "window-save") == 0)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
        // Dropping the program name and `--child` leaves the role as argument 0.
        return runSettingsChild(app->arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runSettingsDurabilityTests(argc, argv);
    failures += runDamagedTableTests(argc, argv);
    failures += runUntrustedValueTests(argc, argv);
    return failures;
}
