/*
 * Places image buttons from left to right by explicit geometry, with no layout, each starting from
 * the edge of the one added before it.
 */
#include "widgets/ButtonStrip.h"

#include "widgets/ImageButton.h"

#include <algorithm>

namespace kca {

ButtonStrip::ButtonStrip(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedHeight(51);
}

ImageButton *ButtonStrip::addButton(const QString &name, const QString &caption, const QString &hint,
                                    const QIcon &picture)
{
    auto *button = new ImageButton(caption, hint, picture, this);
    button->setObjectName(name);
    // QRect::right() is left + width - 1: a first button 49 wide at 2 ends at 50, and the next
    // starts at 50.
    const int left = m_last ? m_last->geometry().right() : 2;
    button->setGeometry(left, 2, std::max(49, button->sizeHint().width()), 45);
    m_last = button;
    return button;
}

} // namespace kca
