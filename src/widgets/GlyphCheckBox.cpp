/*
 * Paints a check box by hand, with its own glyph, caption and focus frame, over the state and
 * click handling of QCheckBox. While m_displayOnly is set, the mouse and key handlers ignore their
 * events, hitButton refuses and event swallows the caption's shortcut, so this input leaves the
 * state alone. glyphRect and captionRect divide the width by m_captionLeft, paintEvent draws into
 * them and sizeHint reserves room for the same margins, so these have to change together.
 */
#include "widgets/GlyphCheckBox.h"

#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace kca {

namespace {
constexpr int Spacing = 4;
}

GlyphCheckBox::GlyphCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    installAccessibleInterfaces();
    m_focusPolicy = focusPolicy();
}

void GlyphCheckBox::setCaptionLeft(bool left)
{
    m_captionLeft = left;
    updateGeometry();
    update();
}

void GlyphCheckBox::setDisplayOnly(bool on)
{
    // A repeated call must stop here: a second "on" would save TabFocus as the policy to restore
    // later.
    if (on == m_displayOnly)
        return;
    m_displayOnly = on;
    if (on) {
        m_focusPolicy = focusPolicy();
        // The box stays reachable with the Tab key, so its state can be read there, but a click no
        // longer gives it the focus.
        setFocusPolicy(Qt::TabFocus);
        // A press under way would stay drawn as pressed, since the release is ignored from now on.
        setDown(false);
    } else {
        setFocusPolicy(m_focusPolicy);
    }
    QAccessible::State changed;
    // The event's state names the flags that changed, not their new values, so readOnly is true
    // here for both directions.
    changed.readOnly = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

bool GlyphCheckBox::event(QEvent *event)
{
    // The caption's mnemonic arrives as a shortcut event that would click the box; returning true
    // uses it up.
    if (m_displayOnly && event->type() == QEvent::Shortcut)
        return true;
    return QCheckBox::event(event);
}

bool GlyphCheckBox::hitButton(const QPoint &pos) const
{
    // The whole widget takes clicks, the empty space beside the caption included.
    return !m_displayOnly && rect().contains(pos);
}

// An ignored event goes on to the parent widget, as if the box were part of its background.
void GlyphCheckBox::mousePressEvent(QMouseEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::mousePressEvent(event);
}

void GlyphCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::mouseReleaseEvent(event);
}

void GlyphCheckBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::mouseDoubleClickEvent(event);
}

void GlyphCheckBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::mouseMoveEvent(event);
}

// Ignoring the key keeps Space from toggling the box and hands it to the parent.
void GlyphCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::keyPressEvent(event);
}

void GlyphCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    if (m_displayOnly)
        event->ignore();
    else
        QCheckBox::keyReleaseEvent(event);
}

QSize GlyphCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QString caption = text();
    int width = GlyphSize + 4;
    // The ampersand marks the mnemonic and is not drawn, so "&Open" is measured as "Open".
    if (!caption.isEmpty())
        width += Spacing + metrics.horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + 2;
    return QSize(width, qMax(GlyphSize + 4, metrics.height() + 2));
}

QSize GlyphCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

QRect GlyphCheckBox::glyphRect() const
{
    const int top = (height() - GlyphSize) / 2;
    const int left = m_captionLeft ? width() - GlyphSize - 2 : 2;
    return QRect(left, top, GlyphSize, GlyphSize);
}

QRect GlyphCheckBox::captionRect() const
{
    const QRect glyph = glyphRect();
    if (m_captionLeft)
        return QRect(0, 0, glyph.left() - Spacing, height());
    // QRect::right() is left + width - 1, hence the extra 1. With the glyph at 2 the caption
    // starts at GlyphSize + 6, which at the hinted width leaves it the text's width plus 4.
    return QRect(glyph.right() + 1 + Spacing, 0, width() - glyph.right() - 1 - Spacing, height());
}

void GlyphCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel pen on pixel centres, so the antialiased frame stays
    // sharp.
    const QRectF box = QRectF(glyphRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();

    // Display-only boxes are grey with a blue tick; boxes the user works are white with a black tick.
    const QColor frame = enabled ? QColor(0x80, 0x80, 0x80) : QColor(0xa0, 0xa0, 0xa0);
    QColor fill = m_displayOnly ? QColor(0xd4, 0xd0, 0xc8) : QColor(Qt::white);
    // A disabled or pressed box is grey in either mode.
    if (!enabled || isDown())
        fill = QColor(0xd4, 0xd0, 0xc8);
    const QColor mark = !enabled ? QColor(0x80, 0x80, 0x80) : m_displayOnly ? QColor(0, 0, 0xff) : QColor(Qt::black);

    painter.setPen(QPen(frame, 1));
    painter.setBrush(fill);
    painter.drawRect(box);

    const qreal x = box.left();
    const qreal y = box.top();
    const qreal s = box.width();
    switch (checkState()) {
    case Qt::Checked: {
        QPainterPath tick;
        // The points are fractions of the box side, so the tick scales with GlyphSize.
        tick.moveTo(x + s * 0.22, y + s * 0.50);
        tick.lineTo(x + s * 0.42, y + s * 0.72);
        tick.lineTo(x + s * 0.80, y + s * 0.26);
        painter.setPen(QPen(mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        break;
    }
    case Qt::PartiallyChecked: {
        QFont glyphFont = font();
        glyphFont.setBold(true);
        glyphFont.setPixelSize(qRound(s * 0.85));
        painter.setFont(glyphFont);
        painter.setPen(mark);
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Qt::Unchecked:
        break;
    }

    if (!text().isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect caption = captionRect();
        painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic;
        painter.drawText(caption, flags, text());
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            // The frame goes round the text as drawn, one pixel wider on each side, not round the
            // whole caption area.
            option.rect = painter.boundingRect(caption, flags, text()).adjusted(-1, 0, 1, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

} // namespace kca
