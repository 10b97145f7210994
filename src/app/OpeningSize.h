#pragma once
// The size a main window opens at when no placement is stored: the designed size at the least, as large as the
// window's layout needs with the desktop's font, and no larger than the available area of its screen.
#include <QSize>

class QMainWindow;

namespace kca {

QSize openingSize(QMainWindow *window, const QSize &designed);

} // namespace kca
