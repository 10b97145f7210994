/*
 * Runs the three window suites one after the other and returns the sum of their failures as exit
 * status.
 */
#include "WindowsTestSupport.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    // Keeps the tests away from the user's real settings and data folders, so it comes before the
    // suites run.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    int failures = 0;
    failures += runFilterTests(argc, argv);
    failures += runUploadStatTests(argc, argv);
    failures += runAboutTests(argc, argv);
    return failures;
}
