#include "finder/RecordFinder.h"

#include "finder/RecordFindDialog.h"

#include <QWidget>

namespace kca {

RecordFinder::RecordFinder(QWidget *window) : QObject(window), m_window(window) {}

void RecordFinder::exec()
{
    if (!m_dataSet)
        return;
    // A new dialog per search, so every showing starts from empty controls.
    RecordFindDialog dialog(m_dataSet, m_window);
    dialog.exec();
}

} // namespace kca
