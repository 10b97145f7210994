#pragma once
// A data set over rows held in memory, to exercise the cursor, fields, filter and notifications of the engine
// without any table file.
#include "catalogue/DataSet.h"

#include <functional>
#include <memory>
#include <vector>

namespace kca::test {

class VectorDataSet : public DataSet {
public:
    struct Column {
        QString name;
        FieldKind kind;
        int size = 0;
    };
    VectorDataSet(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}
    ~VectorDataSet() override { close(); }

    int opens = 0;
    // Sees every cell read, so a test can act "while a search is on record n".
    std::function<void(int row)> onRead;
    using DataSet::setCurrentRow;

protected:
    void doOpen() override
    {
        ++opens;
        QVector<Field> fields;
        for (int i = 0; i < int(m_columns.size()); ++i)
            fields.append(Field(this, i, m_columns[size_t(i)].name, m_columns[size_t(i)].kind, m_columns[size_t(i)].size));
        setFields(fields);
    }
    void doClose() override {}
    int rowCount() const override { return int(m_rows.size()); }
    bool cellIsNull(int row, int field) const override
    {
        const QVariant &v = m_rows[size_t(row)][size_t(field)];
        return !v.isValid() || v.isNull();
    }
    QVariant cellValue(int row, int field) const override
    {
        if (onRead)
            onRead(row);
        return m_rows[size_t(row)][size_t(field)];
    }

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};

// Rows with a name, a number and an upload date: row i is "n<i>", i, 1 May 1997 + i days.
inline std::unique_ptr<VectorDataSet> numberedRows(int count)
{
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("n%1").arg(i), i, QDate(1997, 5, 1).addDays(i)});
    return std::make_unique<VectorDataSet>(
        std::vector<VectorDataSet::Column>{{"Name", FieldKind::Text, 20}, {"Number", FieldKind::Integer, 4},
                                           {"UploadDate", FieldKind::Date, 4}},
        std::move(rows));
}

} // namespace kca::test
