// KCA Explorer: browses the off-line catalogue of the Kestrel Component Archive in the working folder.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "settings/FormStorage.h"
#include "widgets/ErrorReport.h"
#include "widgets/Images.h"

int main(int argc, char *argv[])
{
    // Fractional desktop scales (150 %) are used as they are, not rounded to 1 or 2: the images are vectors.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    kca::Application app(argc, argv);
    kca::installTranslations(app);
    app.setWindowIcon(kca::appIcon());
    // The program ends with the main window, not with whichever window happens to close last.
    app.setQuitOnLastWindowClosed(false);
    kca::FormStorage::setErrorReporter([](const std::exception &error) { kca::showErrorReport(error); });

    kca::MainWindow window;
    QObject::connect(&window, &kca::MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
