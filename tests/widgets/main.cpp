// The widgets' tests: one executable, one test class per control.
#include <QApplication>
#include <QStandardPaths>

// Declared here by hand, so each must match its definition in the test's own source; a changed
// parameter list shows up only when linking.
int runChartTests(int argc, char **argv);
int runDateEditTests(int argc, char **argv);
int runNoBrowserMessageTests(int argc, char **argv);
int runControlTests(int argc, char **argv);
int runBoundControlTests(int argc, char **argv);
int runImageTests(int argc, char **argv);
int runCaptionDelegateTests(int argc, char **argv);

int main(int argc, char **argv)
{
    // Set before the application and the controls exist, so that none of them looks up a user's
    // real folder.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The results are added up, so a failing class does not keep the later ones from running.
    int failed = 0;
    failed += runChartTests(argc, argv);
    failed += runDateEditTests(argc, argv);
    failed += runNoBrowserMessageTests(argc, argv);
    failed += runControlTests(argc, argv);
    failed += runBoundControlTests(argc, argv);
    failed += runImageTests(argc, argv);
    failed += runCaptionDelegateTests(argc, argv);
    return failed;
}
