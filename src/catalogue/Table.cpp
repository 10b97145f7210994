#include "catalogue/Table.h"
#include "catalogue/ColumnStore.h"
#include "catalogue/Database.h"
#include "catalogue/TableColumns.h"
#include "catalogue/paradox/Paradox.h"

#include <QHash>

namespace kca {

struct Table::Impl {
    std::unique_ptr<px::Reader> reader;
    px::Header header;
    int ownFields = 0;
    std::vector<bool> loaded;    // per own field: decoded into the store
    bool anyLoaded = false;      // the store's row count is set
    ColumnStore store;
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
    return isOpen() && d->header.keyed && d->header.keyFieldCount > 0;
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
    const QString path = m_db.tablePath(m_tableName);
    try {
        d->reader = std::make_unique<px::Reader>(path);
    } catch (const px::Error &e) {
        throw CatalogueError(QStringLiteral("%1: %2").arg(m_tableName, e.message()));
    }
    d->header = d->reader->header();
    d->loaded.assign(size_t(d->reader->fields().size()), false);
    d->anyLoaded = false;
    ++d->generation;

    QVector<Field> fields;
    QVector<FieldKind> kinds;
    const QVector<px::FieldDef> &defs = d->reader->fields();
    for (int i = 0; i < defs.size(); ++i) {
        const FieldKind kind = fieldKind(defs[i].type);
        fields.append(Field(this, i, defs[i].name, kind, defs[i].size));
        kinds << kind;
    }
    d->ownFields = int(defs.size());
    for (size_t k = 0; k < d->lookups.size(); ++k) {
        Impl::Lookup &l = d->lookups[k];
        l.keyIndex = d->reader->fieldIndex(l.keyField);
        l.built = false;
        l.rows.clear();
        fields.append(Field(this, d->ownFields + int(k), l.name, FieldKind::Text, l.size));
    }
    d->store.reset(kinds);
    setFields(std::move(fields));
}

void Table::doClose()
{
    d->reader.reset();
    d->store.clear();
    d->loaded.clear();
    d->anyLoaded = false;
}

// A column is decoded the first time one of its values is read, for every record at once: a count over one
// field (the upload statistics) reads that field only, not the whole table.
void Table::ensureColumn(int field) const
{
    if (!d->reader || field < 0 || size_t(field) >= d->loaded.size() || d->loaded[size_t(field)])
        return;
    ColumnStore &store = d->store;
    const bool firstColumn = !d->anyLoaded;
    if (firstColumn)
        store.reserve(int(qMin<qint64>(d->header.recordCount, 1 << 24)));
    const px::FieldType type = d->reader->fields()[field].type;
    qint64 rows = 0;
    try {
        d->reader->scan([&](const px::Reader::Record &r) {
            appendField(store, field, type, r);
            if (firstColumn)
                store.endRow();
            ++rows;
            return true;
        });
    } catch (const px::Error &e) {
        // The columns read so far go too: a retry starts from nothing.
        store.clear();
        d->loaded.assign(d->loaded.size(), false);
        d->anyLoaded = false;
        throw CatalogueError(QStringLiteral("%1: %2").arg(m_tableName, e.message()));
    }
    if (rows != d->header.recordCount || rows != store.rows()) {
        store.clear();
        d->loaded.assign(d->loaded.size(), false);
        d->anyLoaded = false;
        throw CatalogueError(QStringLiteral("%1: the table is damaged (%2 records found, %3 announced)")
                                 .arg(m_tableName).arg(rows).arg(d->header.recordCount));
    }
    d->loaded[size_t(field)] = true;
    d->anyLoaded = true;
}

int Table::rowCount() const
{
    if (!d->reader)
        return 0;
    return d->anyLoaded ? d->store.rows() : int(qMin<qint64>(d->header.recordCount, INT_MAX));
}

int Table::lookupRow(int row, int field) const
{
    Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    Table *t = l.table;
    if (!t || !t->isOpen() || l.keyIndex < 0)
        return -1;
    ensureColumn(l.keyIndex);
    if (d->store.isNull(row, l.keyIndex))
        return -1;
    if (!l.built || l.builtFor != t->d->generation) {
        l.rows.clear();
        l.builtFor = t->d->generation;
        l.built = true;
        const int keyIndex = t->d->reader->fieldIndex(l.lookupKey);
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
        return d->store.isNull(row, field);
    const Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    const int r = lookupRow(row, field);
    if (r < 0)
        return true;
    const int result = l.table->d->reader->fieldIndex(l.resultField);
    return result < 0 || l.table->cellIsNull(r, result);
}

QVariant Table::cellValue(int row, int field) const
{
    ensureColumn(field);
    if (field < d->ownFields)
        return d->store.value(row, field);
    const Impl::Lookup &l = d->lookups[size_t(field - d->ownFields)];
    const int r = lookupRow(row, field);
    const int result = r < 0 ? -1 : l.table->d->reader->fieldIndex(l.resultField);
    if (result < 0)
        return QVariant();
    return l.table->cellText(r, result);
}

QString Table::cellText(int row, int field) const
{
    ensureColumn(field);
    if (field < d->ownFields && d->store.storage(field) == ColumnStore::Storage::Text)
        return d->store.text(row, field);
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
        throw CatalogueError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    auto below = [&](int row) {
        if (cellIsNull(row, 0))
            return true;                   // blank keys sort first
        if (numeric)
            return d->store.integer(row, 0) < number;
        return px::compareKeys(cellText(row, 0), value, d->header) < 0;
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
