#include "catalogue/ShortDate.h"

#include <QLocale>

namespace kca::shortdate {

namespace {
QString &overridePattern()
{
    static QString pattern;
    return pattern;
}

// The runs of d, M and y letters of a pattern, in their order; quoted text and separators are dropped.
QStringList components(const QString &pattern)
{
    QStringList parts;
    bool quoted = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && (c == u'd' || c == u'M' || c == u'y')) {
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
} // namespace

QString systemPattern()
{
    if (!overridePattern().isEmpty())
        return overridePattern();
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

void setSystemPatternOverride(const QString &pattern)
{
    overridePattern() = pattern;
}

QString pattern()
{
    QStringList parts = components(systemPattern());
    // Day names ("ddd") have no place in a numeric short date.
    parts.removeIf([](const QString &p) { return p.startsWith(u'd') && p.size() > 2; });
    // A month name ("MMM", as the C locale's "d MMM yyyy" has) is written as its number.
    for (QString &p : parts) {
        if (p.startsWith(u'M') && p.size() > 2)
            p = QStringLiteral("MM");
    }
    bool day = false, month = false, year = false;
    for (const QString &p : parts) {
        day |= p.startsWith(u'd');
        month |= p.startsWith(u'M');
        year |= p.startsWith(u'y');
    }
    if (parts.size() != 3 || !day || !month || !year)
        return QStringLiteral("dd.MM.yyyy");
    return parts.join(u'.');
}

QString format(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date, pattern());
}

Order order()
{
    for (const QChar c : systemPattern()) {
        if (c == u'd' || c == u'D')
            return Order::DayMonthYear;
        if (c == u'M' || c == u'm')
            return Order::MonthDayYear;
        if (c == u'y' || c == u'Y')
            return Order::YearMonthDay;
    }
    return Order::DayMonthYear;
}

bool fourDigitYear()
{
    return systemPattern().contains(QLatin1String("yyyy"), Qt::CaseInsensitive);
}

QDate parse(const QString &text)
{
    int numbers[3] = {0, 0, 0};
    int pos = 0;
    const int n = int(text.size());
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (pos >= n || text[pos] != u'.')
                return QDate();
            ++pos;
        }
        while (pos < n && text[pos] == u' ')
            ++pos;
        int digits = 0;
        int value = 0;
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
    if (year < 100)
        year += QDate::currentDate().year() / 100 * 100;
    if (year < 1 || year > 9999)
        return QDate();
    return QDate(year, month, day);   // invalid when the day or month is out of range
}

} // namespace kca::shortdate
