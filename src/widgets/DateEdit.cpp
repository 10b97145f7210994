#include "widgets/DateEdit.h"

#include "catalogue/ShortDate.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>

namespace kca {

DateEdit::DateEdit(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    m_button->setArrowType(Qt::DownArrow);
    m_button->setFixedWidth(16);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);

    setFocusProxy(m_edit);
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

void DateEdit::refreshFormat()
{
    const QString shown = m_edit->displayText();
    const QDate current = shortdate::parse(shown);
    const bool blank = m_edit->text().remove(QLatin1Char('.')).trimmed().isEmpty();
    m_edit->setInputMask(inputMask());
    if (!blank && current.isValid())
        m_edit->setText(dateText(current));
    else
        m_edit->clear();
}

QDate DateEdit::date() const
{
    const QDate date = shortdate::parse(text());
    return date.isValid() ? date : QDate::currentDate();
}

void DateEdit::setDate(const QDate &date)
{
    if (date.isValid())
        m_edit->setText(dateText(date));
    else if (m_defaultToday)
        m_edit->setText(dateText(QDate::currentDate()));
    else
        m_edit->clear();
}

QString DateEdit::text() const
{
    return m_edit->displayText();
}

QCalendarWidget *DateEdit::calendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setFirstDayOfWeek(Qt::Monday);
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
    popup->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    popup->setFocus();
}

void DateEdit::calendarClicked(const QDate &date)
{
    setDate(date);
    if (m_calendar)
        m_calendar->hide();
    m_edit->setFocus();
    emit dateSelected(date);
}

} // namespace kca
