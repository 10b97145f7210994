#pragma once
// A date field: a masked one-line edit in the program's short date form (two-digit day and month, four-digit
// year) and a button that drops down a calendar. Reading: a text that gives no valid date reads as today.
// A separator key typed in a part ends it: "1.3." shows "01.03." and the cursor moves on.
#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace kca {

class DateEdit final : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    QDate date() const;
    // Shows the date in the edit's form; an invalid date leaves the places blank (or shows today, see below).
    void setDate(const QDate &date);
    // The text exactly as shown, blanks of untyped places included.
    QString text() const;
    // Reads the text as date() does and shows the date read, so a text that could not be read shows the
    // date used instead (today). Returns that date.
    QDate commitDate();

    // On: setting no date shows today's date instead of blanks. The calendar opens on today for any text
    // that is not a date.
    void setDefaultToday(bool on) { m_defaultToday = on; }
    bool defaultToday() const { return m_defaultToday; }

    // Rebuilds the mask from the current short date pattern, keeping the date shown.
    void refreshFormat();

    // "99.99.9999; ", or "9999.99.99; " for a year-first pattern.
    static QString inputMask();
    // The date as the edit shows it; empty for an invalid date.
    static QString dateText(const QDate &date);
    // How a date is typed in the edit, for messages: "dd.mm.yyyy" in the edit's order.
    static QString typedForm();

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *dropDownButton() const { return m_button; }
    // Created on first use.
    QCalendarWidget *calendar();

public slots:
    void showCalendar();

signals:
    void dateSelected(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void calendarClicked(const QDate &date);
    void endPart();
    QLineEdit *m_edit;
    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
    bool m_defaultToday = true;
};

} // namespace kca
