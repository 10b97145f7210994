/*
 * Works out the scroll area's size hint from the direct children of its widget, hidden ones
 * included, and adds the layout's margins and the frame.
 */
#include "app/PanelArea.h"

#include <QLayout>

namespace kca {

PanelArea::PanelArea(QWidget *parent) : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize PanelArea::sizeHint() const
{
    const QWidget *panels = widget();
    if (!panels)
        return QScrollArea::sizeHint();
    QSize need;
    // Width and height are maximised separately: needs of 300 by 200 and 250 by 400 give 300 by
    // 400.
    for (const QWidget *panel : panels->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        need = need.expandedTo(QSize(panel->sizeHint().width(), panel->minimumSizeHint().height()));
    const QMargins margins = panels->layout() ? panels->layout()->contentsMargins() : QMargins();
    const int frame = 2 * frameWidth();
    return need + QSize(margins.left() + margins.right() + frame, margins.top() + margins.bottom() + frame);
}

} // namespace kca
