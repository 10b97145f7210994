/*
 * Makes a plain label behave as a mail link: mouse and keyboard both end in follow(), which builds
 * the address from the caption and hands it to the installed opener or else to the desktop. The
 * press handler leaves a flag for the release handler, which decides whether the two make a click.
 * Entering and leaving only change the text colour.
 */
#include "widgets/LinkLabel.h"

#include "widgets/Accessibility.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kca {

namespace {

// One function shared by all labels, made on first use and empty until setMailOpener() fills it.
std::function<void(const QUrl &)> &mailOpener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}

} // namespace

LinkLabel::LinkLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    installAccessibleInterfaces();
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(false);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextColour(restColour());
}

void LinkLabel::setMailOpener(std::function<void(const QUrl &)> opener)
{
    mailOpener() = std::move(opener);
}

QColor LinkLabel::linkColour()
{
    return QColor(0, 0, 0xff);
}

QColor LinkLabel::restColour()
{
    return QColor(0, 0, 0x80);
}

// Changes a copy of the current palette, so that the other colour roles stay as they are.
void LinkLabel::setTextColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void LinkLabel::follow()
{
    if (text().isEmpty())
        return;
    const QUrl address(QStringLiteral("mailto:") + text(), QUrl::TolerantMode);
    if (mailOpener())
        mailOpener()(address);
    else
        QDesktopServices::openUrl(address); // a desktop without a mail program: nothing to report
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setTextColour(linkColour());
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setTextColour(restColour());
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label cancels the click, as on a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Comes last, so that the flag is reset and the base class is finished before outside code
    // runs.
    if (click)
        follow();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter on the keypad carries KeypadModifier, so that one is masked out; Ctrl+Enter still goes
    // to QLabel.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        follow();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    drawFocusFrame(this);
}

} // namespace kca
