/*
 * Sets a label up as a Tab stop for plain text and paints the focus frame after the text, so that
 * it lies on top.
 */
#include "widgets/ValueLabel.h"

#include "widgets/Accessibility.h"

namespace kca {

ValueLabel::ValueLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    installAccessibleInterfaces();
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
}

void ValueLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    drawFocusFrame(this);
}

} // namespace kca
