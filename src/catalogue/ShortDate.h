#pragma once
// The short date form: the system's short date pattern with "." as the date separator. Every conversion
// between a date and its text in the program goes through here.
#include <QDate>
#include <QString>

namespace kca::shortdate {

// The system's short date pattern in Qt's notation (e.g. "dd/MM/yyyy", "M/d/yy").
QString systemPattern();
// Tests pin the pattern; an empty text returns to the system's.
void setSystemPatternOverride(const QString &pattern);

QString pattern();                 // systemPattern() with every separator replaced by "."
QString format(const QDate &date); // "" for an invalid date
// Three numbers of at most four digits separated by ".", blanks allowed before each and after the last, in the
// pattern's order; a year below 100 falls in today's century. Returns an invalid date when that gives none.
QDate parse(const QString &text);

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };
Order order();                     // from the first of d, M, y in the pattern; day first when none
bool fourDigitYear();              // the pattern holds "yyyy"

} // namespace kca::shortdate
