#pragma once
// The marked files list: sorted and free of duplicates, both without regard to letter case, by the locale's
// collation (QCollator, case-insensitive).
#include <QString>
#include <QStringList>

namespace kca {

// Inserts entry at its sorted place. Returns false and adds nothing when an equal entry (ignoring case) exists.
// The list must already be sorted by the same rule.
bool insertSorted(QStringList &list, const QString &entry);

// The entries sorted by the same rule; of entries equal without regard to case the first one given is kept.
QStringList sortedUnique(QStringList entries);

// Case-insensitive locale comparison used by both (<0, 0, >0).
int compareEntries(const QString &a, const QString &b);

} // namespace kca
