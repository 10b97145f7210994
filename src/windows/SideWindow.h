#pragma once
// Placement and font of the side windows.
#include <QWidget>

namespace kca::windows {

// Centres a window on its screen.
void centreOnScreen(QWidget *window);

// The side windows are laid out for an 8-point face; the desktop's own family stands in for the original one.
void useDesignFont(QWidget *window);

} // namespace kca::windows
