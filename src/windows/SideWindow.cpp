/*
 * Places windows by their outer frame, using that move() counts the frame while resize() sets only
 * the area inside it.
 */
#include "windows/SideWindow.h"

#include <QFont>
#include <QScreen>

namespace kca::windows {

void setDesignedBounds(QWidget *window, const QRect &bounds)
{
    // The frame is known once the window has its native counterpart.
    window->winId();
    // Margins of 8, 31, 8 and 8 turn designed bounds of 400 by 300 into an inner size of 384 by
    // 261.
    const QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                         window->geometry().top() - window->frameGeometry().top(),
                         window->frameGeometry().right() - window->geometry().right(),
                         window->frameGeometry().bottom() - window->geometry().bottom());
    window->move(bounds.topLeft());
    window->resize(bounds.size().shrunkBy(frame));
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    // The whole frame is centred, in the part of the screen that taskbars leave free.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void useDesignFont(QWidget *window)
{
    QFont font = window->font();
    font.setPointSize(8);
    window->setFont(font);
}

} // namespace kca::windows
