// The catalogue area runs several test classes in one executable.
#include <QCoreApplication>
#include <QStandardPaths>

// Hands the same command line to six groups of tests in turn and exits with the sum of their
// results.
int runDataSetTests(int argc, char **argv);
int runShortDateTests(int argc, char **argv);
int runCatalogueTests(int argc, char **argv);
int runSampleTests(int argc, char **argv);
int runArchiveTests(int argc, char **argv);
int runCatalogueCheckTests(int argc, char **argv);

int main(int argc, char **argv)
{
    // Must precede the groups, so that writable QStandardPaths locations lead to test folders and
    // not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    // A failing group does not stop the later ones: results 0, 2, 0, 1, 0, 0 return 3.
    int failures = 0;
    failures += runDataSetTests(argc, argv);
    failures += runShortDateTests(argc, argv);
    failures += runCatalogueTests(argc, argv);
    failures += runSampleTests(argc, argv);
    failures += runCatalogueCheckTests(argc, argv);
    failures += runArchiveTests(argc, argv);
    return failures;
}
