#pragma once
// Placement and font of the side windows.
#include <QWidget>

namespace kca::windows {

// Places a window whose designed bounds include its frame: the frame's outer rectangle becomes `bounds`.
void setDesignedBounds(QWidget *window, const QRect &bounds);

// Centres a window on its screen.
void centreOnScreen(QWidget *window);

// The side windows are laid out for an 8-point face; the desktop's own family stands in for the original one.
void useDesignFont(QWidget *window);

} // namespace kca::windows
