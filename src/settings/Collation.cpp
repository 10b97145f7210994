/*
 * Orders and compares with the same case-insensitive collator, so a list from sortedUnique meets
 * the sorted order that insertSorted's binary search relies on.
 */
#include "settings/Collation.h"

#include <QLocale>

#include <algorithm>

namespace kca {

QCollator userCollator(Qt::CaseSensitivity sensitivity)
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(sensitivity);
    return collator;
}

bool insertSorted(QStringList &list, const QString &entry)
{
    const QCollator collator = userCollator(Qt::CaseInsensitive);
    const auto pos = std::lower_bound(list.begin(), list.end(), entry, [&](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    // The search stops at the first element not below entry, so an equal one can only be here: "b"
    // into a, B, c stops at B.
    if (pos != list.end() && collator.compare(*pos, entry) == 0)
        return false;
    list.insert(pos, entry);
    return true;
}

QStringList sortedUnique(QStringList entries)
{
    const QCollator collator = userCollator(Qt::CaseInsensitive);
    // Must be stable, since unique keeps the first of each run: b, A, a sorts to A, a, b and
    // leaves A, b.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    const auto end = std::unique(entries.begin(), entries.end(), [&](const QString &a, const QString &b) {
        return collator.compare(a, b) == 0;
    });
    entries.erase(end, entries.end());
    return entries;
}

} // namespace kca
