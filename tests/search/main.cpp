// The catalogue search: its texts and matching, and its window in the main window.
#include "SearchTestSupport.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    int failures = 0;
    failures += runSearchTextsTests(argc, argv);
    failures += runCatalogueSearchTests(argc, argv);
    failures += runSearchWindowTests(argc, argv);
    return failures;
}
