#include "app/OpeningSize.h"

#include <QMainWindow>
#include <QScreen>

namespace kca {

QSize openingSize(QMainWindow *window, const QSize &designed)
{
    // The style's metrics count too.
    window->ensurePolished();
    QSize need = window->sizeHint();
    // A part laid out to take whatever width the others leave has its size hint ignored by the layout; the window
    // still opens wide enough for it.
    if (const QWidget *central = window->centralWidget()) {
        for (const QWidget *part : central->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!part->isHidden() && part->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                need.rwidth() += part->sizeHint().width();
        }
    }
    QSize size = designed.expandedTo(need);
    if (const QScreen *screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

} // namespace kca
