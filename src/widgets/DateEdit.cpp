/*
 * A date field made of a masked line edit and a button that drops down a calendar. The line edit's
 * text is the only store of the date: date() parses it, while setDate() and commitDate() write it
 * in fixed width. Key presses in the edit pass through eventFilter() first, where a separator key
 * completes the current part through endPart(). A day picked in the calendar goes through
 * setDate() before dateSelected is emitted. The order of the parts comes from shortdate, and the
 * mask follows a change of it only when refreshFormat() is called.
 */
#include "widgets/DateEdit.h"

#include "catalogue/ShortDate.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>

namespace kca {

namespace {

// Keys taken as "this part is done": the program's separator and the ones people type out of habit.
bool isSeparatorKey(const QString &text)
{
    return text.size() == 1 && QStringLiteral("./-,").contains(text[0]);
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    m_button->setArrowType(Qt::DownArrow);
    m_button->setFixedWidth(16);
    // Clicking the button leaves the focus where it is, and Tab passes it by.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);

    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    refreshFormat();
}

QString DateEdit::inputMask()
{
    const QString mask = shortdate::order() == shortdate::Order::YearMonthDay ? QStringLiteral("9999.99.99")
                                                                             : QStringLiteral("99.99.9999");
    // Untyped places show blanks.
    return mask + QStringLiteral("; ");
}

QString DateEdit::dateText(const QDate &date)
{
    return shortdate::formatFixedWidth(date);
}

QString DateEdit::typedForm()
{
    switch (shortdate::order()) {
    case shortdate::Order::MonthDayYear:
        return tr("mm.dd.yyyy");
    case shortdate::Order::YearMonthDay:
        return tr("yyyy.mm.dd");
    case shortdate::Order::DayMonthYear:
        break;
    }
    return tr("dd.mm.yyyy");
}

void DateEdit::refreshFormat()
{
    // Read before the mask is replaced, because setting a mask reworks the text in the edit.
    const QString shown = m_edit->displayText();
    const QDate current = shortdate::parse(shown);
    // Under a mask text() leaves out the blanks but keeps the separators, so an empty field reads
    // ".." and the dots must go before the test.
    const bool blank = m_edit->text().remove(QLatin1Char('.')).trimmed().isEmpty();
    m_edit->setInputMask(inputMask());
    if (!blank && current.isValid())
        m_edit->setText(dateText(current));
    else
        m_edit->clear();
}

QDate DateEdit::date() const
{
    // Text that does not parse reads as today, so a caller who must tell an empty field from
    // today's date has to look at text().
    const QDate date = shortdate::parse(text());
    return date.isValid() ? date : shortdate::today();
}

void DateEdit::setDate(const QDate &date)
{
    if (date.isValid())
        m_edit->setText(dateText(date));
    else if (m_defaultToday)
        m_edit->setText(dateText(shortdate::today()));
    else
        m_edit->clear();
}

QString DateEdit::text() const
{
    // displayText() keeps the mask's blanks, so each part stays at its fixed place; text() of the
    // edit would close the gaps.
    return m_edit->displayText();
}

// Afterwards the field shows exactly the date returned, even where unreadable text was replaced by
// today.
QDate DateEdit::commitDate()
{
    const QDate read = date();
    m_edit->setText(dateText(read));
    return read;
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        // Key presses with Ctrl, Alt or Meta stay with the edit as shortcuts. Returning true keeps
        // the separator from the edit, which would otherwise act on it a second time.
        if (!(key->modifiers() & commands) && isSeparatorKey(key->text())) {
            endPart();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The mask alone would jump past the separator and leave the part's untyped place blank ("1 .3 .2001"),
// which the reading rule refuses; the part is written out in full instead, as the reading rule takes it.
void DateEdit::endPart()
{
    // A selection is removed first, as typing any other key over it would do.
    if (m_edit->hasSelectedText())
        m_edit->del();
    const QString shown = m_edit->displayText();
    const int cursor = m_edit->cursorPosition();
    // Just past a separator, the key ends the part before it (the mask moved there by itself after a full part).
    const int inPart = cursor > 0 && shown.at(cursor - 1) == u'.' ? cursor - 1 : cursor;
    // With "1 .  .    " and the cursor at 1, start is 0 and end is 2, the part becomes "01" and
    // the cursor goes to 3. Position 0 is handled apart because lastIndexOf() takes -1 as "from
    // the last character" and would find the wrong separator.
    const int start = inPart > 0 ? int(shown.lastIndexOf(u'.', inPart - 1)) + 1 : 0;
    int end = int(shown.indexOf(u'.', inPart));
    if (end < 0)
        end = int(shown.size());
    QString digits = shown.mid(start, end - start);
    digits.remove(u' ');
    // A part with nothing typed stays blank; only the cursor moves on.
    if (!digits.isEmpty()) {
        const int width = end - start;
        QString part;
        if (width == 4) {
            // The year as it will be read, so a short one shows its century.
            part = QStringLiteral("%1").arg(shortdate::typedYear(digits.toInt()), 4, 10, QLatin1Char('0'));
        } else {
            part = digits.rightJustified(width, u'0');
        }
        // With the part selected, insert() replaces it instead of writing from the cursor on.
        m_edit->setSelection(start, width);
        m_edit->insert(part);
    }
    // The last part has no separator after it, so the cursor stops at the end of the text.
    m_edit->setCursorPosition(end < shown.size() ? end + 1 : end);
}

QCalendarWidget *DateEdit::calendar()
{
    // Made at the first use and kept for later ones, with this widget as its owner.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setFirstDayOfWeek(locale().firstDayOfWeek());
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // Sundays in red, Saturdays like any other day.
        QTextCharFormat sunday = m_calendar->weekdayTextFormat(Qt::Sunday);
        sunday.setForeground(Qt::red);
        m_calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
        m_calendar->setWeekdayTextFormat(Qt::Saturday, m_calendar->weekdayTextFormat(Qt::Monday));
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::calendarClicked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::calendarClicked);
    }
    return m_calendar;
}

void DateEdit::showCalendar()
{
    QCalendarWidget *popup = calendar();
    const QDate shown = shortdate::parse(text());
    popup->setSelectedDate(shown.isValid() ? shown : shortdate::today());
    // The popup's width and height are used below, before it is shown, so its size has to be
    // settled here.
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Opens above the field when it would pass the bottom of the screen's usable area.
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen; it then starts at the left edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    popup->setFocus();
}

void DateEdit::calendarClicked(const QDate &date)
{
    // Set before the signal goes out, so a receiver that calls date() gets the new day.
    setDate(date);
    if (m_calendar)
        m_calendar->hide();
    m_edit->setFocus();
    emit dateSelected(date);
}

} // namespace kca
