/*
 * Names the application and turns a std::exception that leaves an event's delivery into an error
 * report.
 */
#include "app/Application.h"

#include "gui/ErrorReport.h"

namespace kca {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(title());
}

QString Application::title()
{
    return QStringLiteral("KCA Explorer");
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showErrorReport(error);
        // False tells Qt that the event was not handled.
        return false;
    }
}

} // namespace kca
