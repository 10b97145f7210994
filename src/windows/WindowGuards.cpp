/*
 * Moves a window so that its frame, title bar included, is centred in its screen's available area.
 */
#include "windows/WindowGuards.h"

#include <QScreen>

namespace kca::windows {

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace kca::windows
