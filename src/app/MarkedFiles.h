#pragma once
// The files the user marked, one entry each: "FileName,StoredInDir,Category". The list is kept sorted and free of
// duplicates without regard to letter case; an entry is looked up and removed by its exact text.
#include <QString>
#include <QStringList>

#include <functional>

namespace kca {

class DataSet;

class MarkedFiles final {
public:
    // The entry of the current record of a file list or FILES.DB.
    static QString entryOf(DataSet &record);
    // A number part of an entry: a decimal integer, optionally signed, nothing around it. Anything else throws
    // "'<text>' is not a valid integer value".
    static int entryNumber(const QString &text);

    const QStringList &entries() const { return m_entries; }
    // Sorted, duplicates dropped.
    void setEntries(const QStringList &entries);
    bool contains(const QString &entry) const;
    // At its sorted place; nothing when an entry equal to it ignoring case is there.
    void add(const QString &entry);
    // The first entry equal to it exactly; the list is unchanged when there is none.
    void remove(const QString &entry);
    void clear();

    // Called after add, remove or clear changed the list; not after setEntries, which takes a stored list.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed();

    QStringList m_entries;
    std::function<void()> m_changed;
};

} // namespace kca
