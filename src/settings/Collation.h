#pragma once
// The order of texts the user reads: the locale's collation, where Qt's C locale (code point order, every capital
// before every small letter, accented letters after "z") is replaced by the common English one.
#include <QCollator>
#include <QString>
#include <QStringList>

namespace kca {

QCollator userCollator(Qt::CaseSensitivity sensitivity);

// The marked files list is kept sorted and free of duplicates, both without regard to letter case.
// Inserts entry at its sorted place; returns false and adds nothing when an entry equal to it ignoring case exists.
bool insertSorted(QStringList &list, const QString &entry);
// The entries in that order; of entries equal ignoring case the first one given is kept.
QStringList sortedUnique(QStringList entries);

} // namespace kca
