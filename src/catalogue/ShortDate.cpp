/*
 * Turns dates into text and back, using one form built from the locale's short date pattern. The
 * pattern is cut into its runs of d, M and y, from which come both the order of the parts and the
 * width of day and month; formatting and parsing take the order from that same source, so they
 * agree as long as the pattern stays the same between them. Nothing derived is kept: a call that
 * needs the pattern reads it again, so a changed locale or override takes effect at once. Two
 * function-local statics hold the overrides for the pattern and for today.
 */
#include "catalogue/ShortDate.h"

#include <QLocale>

namespace kca::shortdate {

namespace {
QString &overridePattern()
{
    static QString pattern;
    return pattern;
}

// The runs of d, M and y letters (in either case) of a pattern, in their order; quoted text and separators
// are dropped.
QStringList components(const QString &pattern)
{
    // "ddd, d/MM/yy" gives "ddd", "d", "MM", "yy". A run holds one letter in one case, and is
    // never empty, so callers may read its first character.
    QStringList parts;
    bool quoted = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        if (!quoted && (letter == u'd' || letter == u'm' || letter == u'y')) {
            int j = i;
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            parts << pattern.mid(i, j - i);
            i = j;
            continue;
        }
        ++i;
    }
    return parts;
}

Order orderOf(const QStringList &parts)
{
    if (parts.isEmpty())
        return Order::DayMonthYear;
    switch (parts.first()[0].toLower().unicode()) {
    case u'm': return Order::MonthDayYear;
    case u'y': return Order::YearMonthDay;
    default: return Order::DayMonthYear;
    }
}

// Only the first fitting run of each letter counts. "M/d/yy" gives "M.d.yyyy", or "MM.dd.yyyy"
// when fixedWidth is set; a month run of three or more letters becomes "MM".
QString build(bool fixedWidth)
{
    const QStringList parts = components(systemPattern());
    QString day = QStringLiteral("dd");
    QString month = QStringLiteral("MM");
    if (!fixedWidth) {
        bool dayFound = false, monthFound = false;
        for (const QString &p : parts) {
            const QChar letter = p[0].toLower();
            // "ddd" and longer are day names, not the day of the month; a month name is written as its number.
            if (letter == u'd' && p.size() <= 2 && !dayFound) {
                dayFound = true;
                day = p.size() == 1 ? QStringLiteral("d") : QStringLiteral("dd");
            } else if (letter == u'm' && !monthFound) {
                monthFound = true;
                month = p.size() == 1 ? QStringLiteral("M") : QStringLiteral("MM");
            }
        }
    }
    // A two-digit year would read back in today's century: 1998 would come back as 2098.
    const QString year = QStringLiteral("yyyy");
    const QChar dot = u'.';
    switch (orderOf(parts)) {
    case Order::DayMonthYear: return day + dot + month + dot + year;
    case Order::MonthDayYear: return month + dot + day + dot + year;
    case Order::YearMonthDay: return year + dot + month + dot + day;
    }
    return QString();
}
} // namespace

QString systemPattern()
{
    if (!overridePattern().isEmpty())
        return overridePattern();
    return QLocale().dateFormat(QLocale::ShortFormat);
}

void setSystemPatternOverride(const QString &pattern)
{
    overridePattern() = pattern;
}

QString pattern()
{
    return build(false);
}

QString fixedWidthPattern()
{
    return build(true);
}

QString format(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // The C locale writes the digits 0 to 9, the ones parse() accepts; another locale could write
    // its own.
    return QLocale::c().toString(date, pattern());
}

QString formatFixedWidth(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date, fixedWidthPattern());
}

Order order()
{
    return orderOf(components(systemPattern()));
}

QDate parse(const QString &text)
{
    int numbers[3] = {0, 0, 0};
    int pos = 0;
    const int n = int(text.size());
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // The point must follow the number directly, as blanks are skipped only after it: "1.
            // 2.2000" is read, "1 .2.2000" is not.
            if (pos >= n || text[pos] != u'.')
                return QDate();
            ++pos;
        }
        while (pos < n && text[pos] == u' ')
            ++pos;
        int digits = 0;
        int value = 0;
        // Stopping at four digits keeps value at 9999 or less. A fifth digit is left unread and
        // then fails as a missing point or as leftover text.
        while (pos < n && text[pos] >= u'0' && text[pos] <= u'9' && digits < 4) {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++digits;
            ++pos;
        }
        if (digits == 0)
            return QDate();
        numbers[k] = value;
    }
    while (pos < n && text[pos] == u' ')
        ++pos;
    if (pos != n)
        return QDate();

    int day = 0, month = 0, year = 0;
    switch (order()) {
    case Order::DayMonthYear: day = numbers[0]; month = numbers[1]; year = numbers[2]; break;
    case Order::MonthDayYear: month = numbers[0]; day = numbers[1]; year = numbers[2]; break;
    case Order::YearMonthDay: year = numbers[0]; month = numbers[1]; day = numbers[2]; break;
    }
    // The century is added before the range check, so a typed year 0 becomes the first year of
    // today's century and passes.
    year = typedYear(year);
    if (year < 1 || year > 9999)
        return QDate();
    return QDate(year, month, day);   // invalid when the day or month is out of range
}

int typedYear(int year)
{
    // Only a year someone typed can be this short; the program writes four digits.
    return year < 100 ? year + today().year() / 100 * 100 : year;
}

namespace {
QDate &overrideToday()
{
    static QDate date;
    return date;
}
} // namespace

QDate today()
{
    // A default-constructed QDate is invalid, so the clock is used until an override is set.
    return overrideToday().isValid() ? overrideToday() : QDate::currentDate();
}

void setTodayOverride(const QDate &date)
{
    overrideToday() = date;
}

} // namespace kca::shortdate
