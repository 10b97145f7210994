/*
 * Builds a fixed-size dialog whose labels, mail link and Ok button stand at absolute positions,
 * with no layout to move them. The constructor creates the children once and the dialog, as their
 * parent, deletes them. A showing asked for by the program passes through showEvent, which centres
 * the box the first time and puts the focus on Ok.
 */
#include "windows/unAbout.h"

#include "widgets/Images.h"
#include "widgets/LinkLabel.h"
#include "windows/AboutTexts.h"
#include "windows/SideWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

// The parent owns the label. It is sized to its text in the font in force now, so the constructor
// sets the design font before the first call.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TfAbout::TfAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About KCA Explorer"));
    setFixedSize(198, 166);
    kca::windows::useDesignFont(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(13, 20, 32, 32);
    Image1->setPixmap(kca::appIcon().pixmap(QSize(32, 32)));

    Label1 = makeLabel(this, QStringLiteral("Label1"), kca::about::ProgramName, 56, 20);
    Label2 = makeLabel(this, QStringLiteral("Label2"), kca::about::Version, 56, 35);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("Author"), 56, 54);
    Label4 = makeLabel(this, QStringLiteral("Label4"), kca::about::AuthorName, 56, 67);

    ASLink1 = new kca::LinkLabel(kca::about::AuthorMail, this);
    ASLink1->setObjectName(QStringLiteral("ASLink1"));
    // Wider or taller than designed only when the address would otherwise be cut.
    ASLink1->setGeometry(56, 78, std::max(109, ASLink1->sizeHint().width()),
                         std::max(13, ASLink1->sizeHint().height()));

    Label5 = makeLabel(this, QStringLiteral("Label5"), kca::about::Notice, 56, 97);

    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(116, 128, 67, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    setFocusProxy(Button1);
}

void TfAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as on restoring a minimised window,
    // and must neither move the box nor take the focus.
    if (event->spontaneous())
        return;
    if (!m_shownBefore) {
        m_shownBefore = true;
        kca::windows::centreOnScreen(this);
    }
    Button1->setFocus();
}
