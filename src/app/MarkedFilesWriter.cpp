/*
 * Saves the named list through the form storage each time the marks report a change, and turns the
 * first failed save into a warning box.
 */
#include "app/MarkedFilesWriter.h"

#include "app/Application.h"
#include "app/MarkedFiles.h"
#include "gui/FormStorage.h"

#include <QMessageBox>

namespace kca {

MarkedFilesWriter::MarkedFilesWriter(FormStorage &storage, QString listName, MarkedFiles &marks, QWidget *window)
    : QObject(window), m_storage(storage), m_listName(std::move(listName)), m_window(window)
{
    marks.setChangeHandler([this] { write(); });
}

void MarkedFilesWriter::write()
{
    try {
        m_storage.saveList(m_listName);
    } catch (const ProfileError &error) {
        if (m_reported)
            return;
        // Set before the box opens: exec() runs an event loop, and another failed write during it
        // would otherwise open a second box.
        m_reported = true;
        QMessageBox box(QMessageBox::Warning, Application::title(),
                        tr("The marked files could not be written to %1. The marks are kept while the program runs "
                           "and written again when it closes; this is not said again.")
                            .arg(error.path()),
                        QMessageBox::Ok, m_window);
        // Keeps a path with markup characters in it shown literally.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

} // namespace kca
