#include "windows/SideWindow.h"

#include <QFont>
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

void useDesignFont(QWidget *window)
{
    QFont font = window->font();
    font.setPointSize(8);
    window->setFont(font);
}

} // namespace kca::windows
