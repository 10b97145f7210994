#pragma once
// Rows of a data set held column by column: integers, dates and logicals as numbers (32 bits each until a value
// needs 64), texts in UTF-16 chunks per column, blanks as one bit a row. A 100,000-row table costs a few arrays
// instead of millions of QVariants.

#include "catalogue/DataSet.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace kca {

class ColumnStore final {
public:
    enum class Storage { Int, Real, Text, Bytes, Variant };
    static Storage storageFor(FieldKind kind);

    ColumnStore() = default;
    Q_DISABLE_COPY_MOVE(ColumnStore)

    void reset(const QVector<FieldKind> &kinds);
    void clear();                       // drops the rows, keeps the columns
    void clearColumn(int column);       // drops one column's values, as when a pass over the rows fails
    void reserve(int rows);
    void reserveColumn(int column, int rows);
    int rows() const { return m_rows; }
    int columns() const { return int(m_columns.size()); }
    FieldKind kind(int column) const { return m_columns[size_t(column)].kind; }
    void setKind(int column, FieldKind kind) { m_columns[size_t(column)].kind = kind; }
    Storage storage(int column) const { return m_columns[size_t(column)].storage; }

    // One row is appended by one call per column, in column order, then endRow().
    void appendNull(int column);
    void appendInt(int column, qint64 value);
    void appendReal(int column, double value);
    void appendText(int column, const char16_t *text, qsizetype length);
    void appendText(int column, const QString &text) { appendText(column, reinterpret_cast<const char16_t *>(text.utf16()), text.size()); }
    void appendVariant(int column, const QVariant &value);
    void endRow() { ++m_rows; }

    bool isNull(int row, int column) const { return m_columns[size_t(column)].nulls[size_t(row)]; }
    QVariant value(int row, int column) const;   // by the column's kind; invalid when blank
    QString text(int row, int column) const { return textView(row, column).toString(); }   // Text storage only
    QStringView textView(int row, int column) const;   // valid while the store holds the row
    qint64 integer(int row, int column) const;   // Int storage only

private:
    struct Column {
        FieldKind kind = FieldKind::Text;
        Storage storage = Storage::Text;
        std::vector<bool> nulls;
        std::vector<qint32> ints;       // until a value needs more bits; then `wideInts` holds them all
        std::vector<qint64> wideInts;
        bool wide = false;
        std::vector<double> reals;
        // Texts lie in fixed-size chunks, so a growing column never moves what it holds.
        std::vector<std::unique_ptr<char16_t[]>> chunks;
        qsizetype chunkUsed = kChunk;   // in the last chunk
        std::vector<quint64> starts;    // chunk << 32 | offset, per row
        std::vector<quint32> lengths;
        std::vector<QByteArray> bytes;
        std::vector<QVariant> variants;
    };
    static constexpr qsizetype kChunk = 32768;   // characters
    static void pushText(Column &c, const char16_t *text, qsizetype length);
    static void pushInt(Column &c, qint64 value);

    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace kca
