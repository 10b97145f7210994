/*
 * Lays out a small about box at fixed coordinates, with every child owned by the dialog. The
 * design font is set before any child is made, because adjustSize() and the size hints measure
 * text with the inherited font. Each showing by the program then puts the focus on Ok, and the
 * first one also centres the box.
 */
#include "windows/AboutDialog.h"

#include "widgets/Images.h"
#include "widgets/LinkLabel.h"
#include "windows/AboutTexts.h"
#include "windows/SideWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace kca {

namespace {

// No layout manages these labels, so each is fitted to its text here; otherwise it would keep a
// default size.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(tr("About KCA Explorer"));
    setFixedSize(198, 166);
    windows::useDesignFont(this);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(13, 20, 32, 32);
    image->setPixmap(appIcon().pixmap(QSize(32, 32)));

    makeLabel(this, QStringLiteral("Label1"), about::ProgramName, 56, 20);
    makeLabel(this, QStringLiteral("Label2"), tr("Version 1.1"), 56, 35);
    makeLabel(this, QStringLiteral("Label3"), tr("Author"), 56, 54);
    makeLabel(this, QStringLiteral("Label4"), about::AuthorName, 56, 67);

    // The designed size is 109 by 13: a hint of 130 by 15 is taken as it is, one of 90 by 11 gives
    // 109 by 13.
    auto *mail = new LinkLabel(about::AuthorMail, this);
    mail->setObjectName(QStringLiteral("ASLink1"));
    // Wider or taller than designed only when the address would otherwise be cut.
    mail->setGeometry(56, 78, std::max(109, mail->sizeHint().width()), std::max(13, mail->sizeHint().height()));

    makeLabel(this, QStringLiteral("Label5"), tr("Freeware. No warranty."), 56, 97);

    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(116, 128, 67, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFocusProxy(ok);
    m_ok = ok;
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised, and
    // must neither move the box nor shift the focus.
    if (event->spontaneous())
        return;
    if (!m_shownBefore) {
        m_shownBefore = true;
        windows::centreOnScreen(this);
    }
    m_ok->setFocus();
}

} // namespace kca
