/*
 * Holds a list of text entries and tells one handler when it is edited. Adding, removing and
 * clearing run the handler only if the list really changed, while setEntries replaces the whole
 * list silently.
 */
#include "app/MarkedFiles.h"

#include "app/TreeUtils.h"
#include "catalogue/DataSet.h"
#include "settings/Collation.h"

#include <QRegularExpression>

#include <stdexcept>

namespace kca {

QString MarkedFiles::entryOf(DataSet &record)
{
    return record.fieldByName(QStringLiteral("FileName")).asString() + QLatin1Char(',')
           + record.fieldByName(QStringLiteral("StoredInDir")).asString() + QLatin1Char(',')
           + record.fieldByName(QStringLiteral("Category")).asString();
}

int MarkedFiles::entryNumber(const QString &text)
{
    // The pattern is checked first because toInt alone ignores surrounding spaces and would accept
    // " 7". A number such as 99999999999 matches the pattern but overflows int, so ok stays false
    // and it throws too.
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    bool ok = false;
    const int value = decimal.match(text).hasMatch() ? text.toInt(&ok, 10) : 0;
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

void MarkedFiles::setEntries(const QStringList &entries)
{
    m_entries = sortedUnique(entries);
}

bool MarkedFiles::contains(const QString &entry) const
{
    return containsExact(m_entries, entry);
}

void MarkedFiles::add(const QString &entry)
{
    if (insertSorted(m_entries, entry))
        changed();
}

void MarkedFiles::remove(const QString &entry)
{
    // The sizes before and after tell whether an entry was found.
    const qsizetype before = m_entries.size();
    removeExact(m_entries, entry);
    if (m_entries.size() != before)
        changed();
}

void MarkedFiles::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    changed();
}

void MarkedFiles::changed()
{
    if (m_changed)
        m_changed();
}

} // namespace kca
