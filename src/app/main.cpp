// KCA Explorer: browses the off-line catalogue of the Kestrel Component Archive in the working folder.
#include "app/Forms.h"
#include "app/KcaApplication.h"
#include "app/unMain.h"
#include "settings/FormStorage.h"
#include "widgets/Images.h"

#include <QDir>

int main(int argc, char *argv[])
{
    // Fractional desktop scales (150 %) are used as they are, not rounded to 1 or 2: the images are vectors.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    KcaApplication app(argc, argv);
    app.setWindowIcon(kca::appIcon());
    // The program ends with the main window, not with whichever window happens to close last.
    app.setQuitOnLastWindowClosed(false);
    kca::FormStorage::setErrorReporter([](const std::exception &error) { KcaApplication::showException(error); });

    kca::createForms(QDir::currentPath());
    QObject::connect(fMain, &TfMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    fMain->show();
    const int result = app.exec();
    kca::destroyForms();
    return result;
}
