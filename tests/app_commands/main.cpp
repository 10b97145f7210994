// One executable for the main window's commands and for the side dialogs driven from it.
#include "app/Application.h"

#include <QStandardPaths>

int runCommandTests(int argc, char *argv[]);
int runDialogTests(int argc, char *argv[]);

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    kca::Application app(argc, argv);
    int failed = runCommandTests(argc, argv);
    failed |= runDialogTests(argc, argv);
    return failed;
}
