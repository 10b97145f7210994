#include "settings/SortedList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace kca {

namespace {

QCollator entryCollator()
{
    QLocale locale;
    // Qt's C locale compares code points, which would sort accented letters after "z"; the common (root-like)
    // English collation is what a user of a C locale still expects.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

int compareEntries(const QString &a, const QString &b)
{
    return entryCollator().compare(a, b);
}

bool insertSorted(QStringList &list, const QString &entry)
{
    const QCollator collator = entryCollator();
    const auto pos = std::lower_bound(list.begin(), list.end(), entry, [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    if (pos != list.end() && collator.compare(*pos, entry) == 0)
        return false;
    list.insert(pos, entry);
    return true;
}

QStringList sortedUnique(QStringList entries)
{
    const QCollator collator = entryCollator();
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    const auto end = std::unique(entries.begin(), entries.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) == 0;
    });
    entries.erase(end, entries.end());
    return entries;
}

} // namespace kca
