#include "catalogue/Table.h"
#include "catalogue/ColumnStore.h"
#include "catalogue/Database.h"
#include "catalogue/TableColumns.h"
#include "catalogue/paradox/Paradox.h"

#include <QCoreApplication>
#include <QHash>

namespace kca {

struct Table::Impl {
    std::shared_ptr<TableColumns> columns;   // while open
    int ownFields = 0;
    quint64 generation = 0;      // counts opens, so lookups know when their index is stale

    struct Lookup {
        QString name, keyField, lookupKey, resultField;
        Table *table = nullptr;
        int size = 0;
        int keyIndex = -1;       // in this table
        // index of the lookup table's rows by key text, for one open of that table
        QHash<QString, int> rows;
        quint64 builtFor = 0;
        bool built = false;
    };
    std::vector<Lookup> lookups;
};

Table::Table(Database &db, QString tableName, QObject *parent)
    : DataSet(parent), m_db(db), m_tableName(std::move(tableName)), d(std::make_unique<Impl>())
{
}

Table::~Table() = default;

bool Table::isKeyed() const
{
    return isOpen() && d->columns->header().keyed && d->columns->header().keyFieldCount > 0;
}

void Table::addLookupField(const QString &name, const QString &keyField, Table *lookup, const QString &lookupKey,
                           const QString &resultField, int size)
{
    Impl::Lookup l;
    l.name = name;
    l.keyField = keyField;
    l.table = lookup;
    l.lookupKey = lookupKey;
    l.resultField = resultField;
    l.size = size;
    d->lookups.push_back(std::move(l));
}

void Table::doOpen()
{
    // The table as the statements read it, when they have it by now: what it has decoded is not decoded again.
    d->columns = m_db.readTable(m_tableName);
    if (!d->columns)
        d->columns = m_db.takeOpened(m_tableName);
    if (!d->columns)
        d->columns = std::make_shared<TableColumns>(m_tableName, m_db.tablePath(m_tableName));
    ++d->generation;

    QVector<Field> fields;
    const QVector<px::FieldDef> &defs = d->columns->fields();
    for (int i = 0; i < defs.size(); ++i)
        fields.append(Field(this, i, defs[i].name, fieldKind(defs[i].type), defs[i].size));
    d->ownFields = int(defs.size());
    for (size_t k = 0; k < d->lookups.size(); ++k) {
        Impl::Lookup &l = d->lookups[k];
        l.keyIndex = d->columns->fieldIndex(l.keyField);
        l.built = false;
        l.rows.clear();
        fields.append(Field(this, d->ownFields + int(k), l.name, FieldKind::Text, l.size));
    }
    setFields(std::move(fields));
}

void Table::doClose()
{
    d->columns.reset();
}

// A column is decoded the first time one of its values is read, for every record at once: a count over one
// field (the upload statistics) reads that field only, not the whole table.
void Table::ensureColumn(int field) const
{
    if (d->columns && field >= 0 && field < d->ownFields)
        d->columns->decode({field});
}

int Table::rowCount() const
{
    return d->columns ? d->columns->rowCount() : 0;
}

int Table::lookupRow(int row, int field) const
{
    Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    Table *t = l.table;
    if (!t || !t->isOpen() || l.keyIndex < 0)
        return -1;
    ensureColumn(l.keyIndex);
    if (d->columns->store().isNull(row, l.keyIndex))
        return -1;
    if (!l.built || l.builtFor != t->d->generation) {
        l.rows.clear();
        l.builtFor = t->d->generation;
        l.built = true;
        const int keyIndex = t->d->columns->fieldIndex(l.lookupKey);
        if (keyIndex >= 0) {
            for (int r = t->rowCount() - 1; r >= 0; --r)   // the first record of a key wins
                if (!t->cellIsNull(r, keyIndex))
                    l.rows.insert(t->cellText(r, keyIndex), r);
        }
    }
    return l.rows.value(cellText(row, l.keyIndex), -1);
}

bool Table::cellIsNull(int row, int field) const
{
    ensureColumn(field);
    if (field < d->ownFields)
        return d->columns->store().isNull(row, field);
    const Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    const int r = lookupRow(row, field);
    if (r < 0)
        return true;
    const int result = l.table->d->columns->fieldIndex(l.resultField);
    return result < 0 || l.table->cellIsNull(r, result);
}

QVariant Table::cellValue(int row, int field) const
{
    ensureColumn(field);
    if (field < d->ownFields)
        return d->columns->store().value(row, field);
    const Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    const int r = lookupRow(row, field);
    const int result = r < 0 ? -1 : l.table->d->columns->fieldIndex(l.resultField);
    if (result < 0)
        return QVariant();
    return l.table->cellText(r, result);
}

QString Table::cellText(int row, int field) const
{
    ensureColumn(field);
    if (field < d->ownFields && d->columns->store().storage(field) == ColumnStore::Storage::Text)
        return d->columns->store().text(row, field);
    if (field >= d->ownFields)
        return cellValue(row, field).toString();
    return DataSet::cellText(row, field);
}

void Table::findKey(const QString &value)
{
    if (!isOpen())
        throw CatalogueError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!isKeyed())
        throw CatalogueError(QStringLiteral("%1: the table has no primary index").arg(m_tableName));
    ensureColumn(0);
    const int rows = rowCount();
    if (rows == 0)
        return;
    // Records stand in key order, so the first one not below the value is found by bisection.
    const FieldKind kind = field(0).kind();
    const bool numeric = kind == FieldKind::Integer || kind == FieldKind::AutoIncrement || kind == FieldKind::SmallInt;
    bool ok = false;
    const qint64 number = numeric ? value.trimmed().toLongLong(&ok) : 0;
    if (numeric && !ok)
        throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "'%1' is not a valid integer value").arg(value));
    auto below = [&](int row) {
        if (cellIsNull(row, 0))
            return true;                   // blank keys sort first
        if (numeric)
            return d->columns->store().integer(row, 0) < number;
        return px::compareKeys(cellText(row, 0), value, d->columns->header()) < 0;
    };
    int lo = 0, hi = rows;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (below(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    setCurrentRow(lo < rows ? lo : rows - 1);
}

} // namespace kca
