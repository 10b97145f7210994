#include "app/SplitterHandle.h"

#include "app/TreePanel.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace kca {

SplitterHandle::SplitterHandle(TreePanel *controlled, QWidget *parent) : QWidget(parent), m_controlled(controlled)
{
    setFixedWidth(3);
    setCursor(Qt::SplitHCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SplitterHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressX = int(event->globalPosition().x());
    m_startWidth = m_controlled->width();
}

void SplitterHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    int width = m_startWidth + int(event->globalPosition().x()) - m_pressX;
    // Leave room for the handle itself inside the parent, and never hide the panel.
    if (parentWidget())
        width = std::min(width, parentWidget()->width() - this->width());
    m_controlled->setPreferredWidth(std::max(width, m_controlled->leastWidth()));
    // The panel follows the mouse now, not at the next turn of the event loop.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void SplitterHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
}

} // namespace kca
