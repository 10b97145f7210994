#pragma once
#include "catalogue/DataSet.h"

namespace kca {

class Database;

// One Paradox table in its own order (a keyed table in key order), read straight from the file.
class Table final : public DataSet {
    Q_OBJECT
public:
    Table(Database &db, QString tableName, QObject *parent = nullptr);
    ~Table() override;
    const QString &tableName() const { return m_tableName; }

    bool isKeyed() const;           // valid once open
    // The first record whose first key field equals or sorts after `value` in the table's own key order
    // becomes current, else the last record. No not-found outcome.
    void findKey(const QString &value);

    // A read-only looked-up field appended after the table's own fields: for the current record, the
    // `resultField` of the record of `lookup` whose `lookupKey` equals this record's `keyField`; blank when none.
    void addLookupField(const QString &name, const QString &keyField, Table *lookup, const QString &lookupKey,
                        const QString &resultField, int size);

protected:
    void doOpen() override;
    void doClose() override;
    int rowCount() const override;
    bool cellIsNull(int row, int field) const override;
    QVariant cellValue(int row, int field) const override;
    QString cellText(int row, int field) const override;
private:
    void ensureColumn(int field) const;   // an own field; decodes it for every record, once per open
    int lookupRow(int row, int field) const;   // the lookup table's row for a looked-up field; -1 when none

    Database &m_db;
    QString m_tableName;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kca
