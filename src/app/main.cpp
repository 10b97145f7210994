// KCA Explorer: browses the off-line catalogue of the Kestrel Component Archive.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "app/Translations.h"
#include "desktop/SessionEnd.h"
#include "gui/ErrorReport.h"
#include "gui/FormStorage.h"
#include "settings/ProfileFile.h"
#include "widgets/Images.h"

#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Help, the version and a wrong command line are answered before the application exists: they need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const kca::CommandLine commandLine(arguments, QDir::currentPath());
    if (commandLine.exits()) {
        std::fputs(commandLine.output().toLocal8Bit().constData(), commandLine.exitCode() == 0 ? stdout : stderr);
        return commandLine.exitCode();
    }

    // Fractional desktop scales (150 %) are used as they are, not rounded to 1 or 2: the images are vectors.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    kca::Application app(argc, argv);
    kca::installTranslations(app);
    app.setWindowIcon(kca::appIcon());
    // The program ends with the main window, not with whichever window happens to close last.
    app.setQuitOnLastWindowClosed(false);
    kca::FormStorage::setErrorReporter([](const std::exception &error) { kca::showErrorReport(error); });

    // Ended from outside (a logout, a shutdown, Ctrl+C), the program closes as when the user closes it. Taken
    // before the window is made, so that no signal after start-up kills the program outright.
    kca::SessionEnd sessionEnd;
    kca::Startup startup(commandLine.path(), QDir::currentPath(), kca::ProfileFile::defaultPath());
    // Until the main window is made nothing a close saves has been shown: a signal that comes while a start-up box
    // waits for its answer ends the program at once, so that it cannot hold up a logout.
    const QMetaObject::Connection duringStart =
        QObject::connect(&sessionEnd, &kca::SessionEnd::endRequested, [&sessionEnd] { sessionEnd.endAtOnce(); });
    kca::MainWindow &window = startup.run();
    QObject::disconnect(duringStart);
    QObject::connect(&sessionEnd, &kca::SessionEnd::endRequested, &window, &QWidget::close);
    QObject::connect(&window, &kca::MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
