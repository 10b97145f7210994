#pragma once
// The short date form: the day, month and year in the order of the locale's short date pattern, "." between
// them and always a four-digit year, so that every date of the catalogue (1995 to 2000) reads back as itself.
// Every conversion between a date and its text in the program goes through here.
#include <QDate>
#include <QString>

namespace kca::shortdate {

// The short date pattern of the default locale (QLocale(), the system's unless set) in Qt's notation,
// e.g. "dd/MM/yyyy", "M/d/yy".
QString systemPattern();
// Tests pin the pattern; an empty text returns to the locale's.
void setSystemPatternOverride(const QString &pattern);

// Day, month and year in order(), "." between them, a four-digit year; day and month keep the system's
// leading zero or its absence ("M/d/yy" gives "M.d.yyyy").
QString pattern();
// The same with a two-digit day and month: the date edit's form, whose every part has a fixed width.
QString fixedWidthPattern();
QString format(const QDate &date);           // pattern(); "" for an invalid date
QString formatFixedWidth(const QDate &date); // fixedWidthPattern(); "" for an invalid date
// Three numbers of at most four digits separated by ".", blanks allowed before each and after the last, in the
// pattern's order; a year below 100 falls in today's century. Returns an invalid date when that gives none.
QDate parse(const QString &text);
// A typed year as parse() takes it: below 100 it falls in today's century.
int typedYear(int year);

// Today's date, the one every "today" of the program reads. Tests pin it, so that a run across midnight sees one
// day; an invalid date returns to the clock.
QDate today();
void setTodayOverride(const QDate &date);

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };
Order order();                     // from the first of d, M, y in the pattern; day first when none

} // namespace kca::shortdate
