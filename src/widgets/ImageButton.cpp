#include "widgets/ImageButton.h"

#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QIconEngine>
#include <QPainter>

namespace kca {

namespace {

// Draws one icon in every mode but Disabled, and another in Disabled; both stay scalable.
class TwoStateIconEngine : public QIconEngine {
public:
    TwoStateIconEngine(QIcon normal, QIcon disabled) : m_normal(std::move(normal)), m_disabled(std::move(disabled)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Disabled)
            m_disabled.paint(painter, rect, Qt::AlignCenter, QIcon::Normal, state);
        else
            m_normal.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // `size` is in device pixels here; QIcon::pixmap(size, mode) would scale it by the screen's ratio once more,
    // and a button at 200 % got a picture twice too big, pushing its caption down.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QSize logical = size / scale;
        if (mode == QIcon::Disabled)
            return m_disabled.pixmap(logical, scale, QIcon::Normal, state);
        return m_normal.pixmap(logical, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return (mode == QIcon::Disabled ? m_disabled : m_normal).actualSize(size, QIcon::Normal, state);
    }
    QIconEngine *clone() const override { return new TwoStateIconEngine(m_normal, m_disabled); }

private:
    QIcon m_normal;
    QIcon m_disabled;
};

} // namespace

ImageButton::ImageButton(const QString &caption, const QString &hint, const QIcon &picture, QWidget *parent)
    : QToolButton(parent), m_picture(picture)
{
    installAccessibleInterfaces();
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    setFocusPolicy(Qt::TabFocus);
    // QAbstractButton turns the "&" of the caption into the Alt+key shortcut.
    setText(caption);
    setToolTip(hint);
    updateIcon();
}

void ImageButton::setPicture(const QIcon &picture)
{
    m_picture = picture;
    updateIcon();
}

void ImageButton::setDisabledPicture(const QIcon &picture)
{
    m_disabledPicture = picture;
    updateIcon();
}

void ImageButton::setPictureState(bool on)
{
    if (m_pictureState == on)
        return;
    QAccessible::State changed;
    changed.checkable = !m_pictureState.has_value();
    changed.checked = true;
    m_pictureState = on;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ImageButton::updateIcon()
{
    if (m_disabledPicture.isNull())
        setIcon(m_picture);
    else
        setIcon(QIcon(new TwoStateIconEngine(m_picture, m_disabledPicture)));
}

QSize ImageButton::sizeHint() const
{
    return QToolButton::sizeHint().expandedTo(QSize(49, 45));
}

} // namespace kca
