/*
 * Lets the user edit a date and a tick, which stay in the widgets between showings. Each showing
 * takes a snapshot of both. Ok runs confirm(), which checks the text, announces the confirmation
 * and closes; Cancel, Escape and the close box run reject(), which puts the snapshot back first.
 * Both ways end in done(), which sends out whatever the widgets hold at that moment, so values
 * must be final before it is called.
 */
#include "windows/DateFilterDialog.h"

#include "catalogue/ShortDate.h"
#include "widgets/Accessibility.h"
#include "widgets/DateEdit.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/Images.h"
#include "windows/SideWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace kca {

DateFilterDialog::DateFilterDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fFilter"));
    setWindowTitle(tr("Files Filtering"));
    setFixedSize(177, 130);
    windows::useDesignFont(this);

    auto *label = new QLabel(tr("Date:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->move(28, 24);

    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("DateEdit1"));
    m_date->setGeometry(64, 17, 100, 22);
    m_date->setDefaultToday(true);
    m_date->setDate(shortdate::today());
    label->setBuddy(m_date);
    // The name is taken from the label's text, so that a translation changes both together.
    m_date->lineEdit()->setAccessibleName(accessibleCaption(label->text()));
    m_date->dropDownButton()->setAccessibleName(tr("Calendar"));

    m_filtered = new GlyphCheckBox(tr("Filtered"), this);
    m_filtered->setObjectName(QStringLiteral("BitCheckBox1"));
    m_filtered->setCaptionLeft(true);
    m_filtered->setTristate(false);
    m_filtered->setGeometry(28, 52, 61, 17);

    auto *ok = new QPushButton(toolbarImage(QStringLiteral("ok")), tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("BitBtn2"));
    ok->setGeometry(8, 92, 77, 25);
    auto *cancel = new QPushButton(toolbarImage(QStringLiteral("cancel")), tr("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn1"));
    cancel->setGeometry(92, 92, 77, 25);
    // Enter is Ok, Escape Cancel.
    ok->setDefault(true);
    // Connected to confirm() rather than accept(), so that a text that is not a date can keep the
    // dialog open.
    connect(ok, &QPushButton::clicked, this, &DateFilterDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &DateFilterDialog::reject);

    // Tab goes from the date to the tick, then Cancel, then Ok, although Ok stands to the left of
    // Cancel.
    setTabOrder(m_date, m_filtered);
    setTabOrder(m_filtered, cancel);
    setTabOrder(cancel, ok);
}

bool DateFilterDialog::isFiltered() const
{
    return m_filtered->isChecked();
}

void DateFilterDialog::setFiltered(bool filtered)
{
    m_filtered->setChecked(filtered);
}

QDate DateFilterDialog::filterDate() const
{
    return m_date->date();
}

QString DateFilterDialog::filterDateText() const
{
    return m_date->text();
}

// The signal goes out before the base class hides the dialog, so a directly connected receiver has
// the filter by the time exec() returns.
void DateFilterDialog::done(int result)
{
    emit filterKept(isFiltered(), filterDate(), filterDateText());
    QDialog::done(result);
}

void DateFilterDialog::confirm()
{
    // The text itself is tested, because filterDate() gives today for an invalid text and would
    // hide the mistake.
    const QString shown = m_date->text();
    if (!shortdate::parse(shown).isValid()) {
        refuse(shown);
        return;
    }
    // A two-digit year shows its century.
    m_date->commitDate();
    // Sent after the date is committed and before done(), so receivers see the completed text, and
    // applied() precedes filterKept().
    emit applied();
    done(QDialog::Accepted);
}

void DateFilterDialog::refuse(const QString &shown)
{
    const QString form = DateEdit::typedForm();
    const QString example = DateEdit::dateText(shortdate::today());
    // Dots and spaces alone count as empty: ".." leaves nothing, while "1.." leaves "1" and is
    // reported as not a date.
    const bool empty = QString(shown).remove(QLatin1Char('.')).trimmed().isEmpty();
    // The arg() with several arguments fills all the markers in one pass, so a "%2" typed by the
    // user is shown as typed.
    const QString text = empty ? tr("No date is typed. Type the date as %1, for example %2.").arg(form, example)
                               : tr("\"%1\" is not a date. Type the date as %2, for example %3.")
                                     .arg(shown, form, example);
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // The text holds what the user typed: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    m_date->setFocus();
}

// The text is put back rather than a date, so that it returns exactly as it was shown. This has to
// precede QDialog::reject(), which ends in done() and sends the values out.
void DateFilterDialog::reject()
{
    m_date->lineEdit()->setText(m_shownText);
    m_filtered->setChecked(m_shownFiltered);
    QDialog::reject();
}

void DateFilterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from minimised must not renew the snapshot, or Cancel would keep the edits made so
    // far. A call to setFiltered() has to come before the showing for Cancel to return to it.
    if (!event->spontaneous()) {
        m_shownText = m_date->lineEdit()->text();
        m_shownFiltered = m_filtered->isChecked();
    }
    // Centred once; later showings open where the dialog was last closed.
    if (!event->spontaneous() && !m_shownBefore) {
        m_shownBefore = true;
        windows::centreOnScreen(this);
    }
}

} // namespace kca
