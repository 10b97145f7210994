#pragma once
// One table file as the data sets and the statements read it, in place. A column a statement filters or orders by is decoded
// for every record the first time, together with the others it names, and indexed by value; any other value
// is read from its own record when a statement asks for it, so a list of a few hundred files reads a few
// hundred records, not the table.
// A decoded column never changes again: other threads may read decoded columns (the store's values, compact
// texts) while this thread goes on using the table, as the catalogue search does with FILES.DB read ahead.

#include "catalogue/ColumnStore.h"
#include "catalogue/paradox/Paradox.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kca {

FieldKind fieldKind(px::FieldType type);

// Decodes one field of a record into the store's column, as the data sets and the statements hold it:
// integers, logicals (0/1), dates (julian day) and times (ms of the day) as numbers, texts as they read.
void appendField(ColumnStore &store, int column, px::FieldType type, const px::Reader::Record &record);

class TableColumns final {
public:
    // Opens the table file, its block chain walked from `headerCache` when that holds it (see px::Reader); throws
    // CatalogueError ("FILES.DB: ...") when it cannot be read.
    TableColumns(QString tableName, const QString &path, const px::BlockHeaderCache *headerCache = nullptr);
    ~TableColumns();
    Q_DISABLE_COPY_MOVE(TableColumns)

    const QString &tableName() const { return m_tableName; }
    const px::Header &header() const { return m_reader->header(); }
    const QVector<px::FieldDef> &fields() const { return m_reader->fields(); }
    int rowCount() const { return m_rows; }
    int fieldIndex(const QString &name) const { return m_reader->fieldIndex(name); }   // case-insensitive; -1

    // Whether the file's size or time of change differ from when it was opened.
    bool hasChanged() const;

    // Kinds whose values can be indexed: texts, the integer kinds, logicals and dates.
    bool isIndexable(int column) const;
    // Decodes every listed column not yet decoded, in one pass over the file. A pass stopped by `stop` (read
    // between records, from any thread) throws CatalogueError and leaves nothing decoded.
    // Columns `onlyRead`, which statements read but neither filter nor order by, come in the same pass; their
    // texts are kept as the file encodes them when that takes one byte a character, half what decoded texts
    // take, and decoded as they are read.
    void decode(const std::vector<int> &columns, const std::atomic<bool> *stop = nullptr,
                const std::vector<int> &onlyRead = {});
    bool isCompact(int column) const { return m_compact[size_t(column)] != nullptr; }
    // A compact column's text of the row; blank when empty.
    QString compactText(int row, int column) const;
    // The same as the file encodes it.
    QByteArrayView encodedText(int row, int column) const;
    const px::TextCodec &textCodec() const { return m_reader->textCodec(); }
    const QString &path() const { return m_path; }
    // Every column a statement can be served from without reading its record: texts and the integer kinds.
    std::vector<int> storedColumns() const;
    // Builds the column's index of values now rather than at the first statement that filters by it.
    void buildIndex(int column) { index(column); }
    bool isDecoded(int column) const { return m_decoded[size_t(column)]; }
    // Decoded or kept compact: a statement reads it without the file.
    bool isRead(int column) const { return isDecoded(column) || isCompact(column); }
    const ColumnStore &store() const { return m_store; }

    // The rows whose decoded value equals `value` exactly, in table order (blanks never match).
    const std::vector<int> &rowsEqualTo(int column, qint64 value);
    const std::vector<int> &rowsEqualTo(int column, QStringView value);
    // Every row, ordered by the column's value: blanks first, then ascending, ties in table order. Built once.
    const std::vector<int> &rowsInOrder(int column);
    // For each row, its place in rowsInOrder(column). Built once; for a text column, together with its texts laid
    // out in that order.
    const std::vector<int> &placesInOrder(int column);
    // The text at a place of rowsInOrder(column), once placesInOrder(column) has laid them out (null before): a
    // statement reading a column in its order reads its texts one after another rather than all over the store.
    std::optional<QStringView> textInOrder(int column, qsizetype place) const;

    // The record of `row`, read from the file (the last one is kept, so a statement's columns of one row cost
    // one read). Valid until the next call.
    px::Reader::Record record(int row);

    // Orders two texts as the table's sort order does; texts it finds equal are told apart by their code
    // units, so only equal texts give 0 and equality stays exact.
    int compareText(QStringView a, QStringView b) const;

private:
    struct Index {
        QHash<qint64, std::vector<int>> numbers;
        QHash<QString, std::vector<int>> texts;
        std::vector<int> blanks;
    };
    struct Order {
        std::vector<int> rows;
        std::vector<int> places;   // of each row in `rows`
        std::vector<char16_t> texts;   // a text column's values in the order of `rows`
        std::vector<quint32> starts;   // place p's text is texts [starts[p], starts[p + 1])
    };
    Index &index(int column);
    [[noreturn]] void fail(const px::Error &error) const;

    QString m_tableName;
    QString m_path;
    std::unique_ptr<px::Reader> m_reader;
    int m_rows = 0;
    bool m_asciiOrder = true;
    ColumnStore m_store;
    std::vector<bool> m_decoded;
    std::vector<std::unique_ptr<Index>> m_indexes;
    std::vector<std::unique_ptr<Order>> m_orders;
    struct Compact {
        std::vector<char> bytes;
        std::vector<quint32> starts{0};   // row r's text is bytes [starts[r], starts[r + 1])
    };
    std::vector<std::unique_ptr<Compact>> m_compact;
    void scanInto(const std::vector<std::pair<int, px::FieldType>> &wanted, const std::vector<int> &compact,
                  const std::atomic<bool> *stop);
    int m_recordRow = -1;   // the row whose record the reader holds
    px::Reader::Record m_record;
};

} // namespace kca
