#pragma once
// The orders the search results can be shown in, for one SearchTexts: the texts by a collation, dates and sizes
// by value, ties in table order. Each column's order of all files is worked out the first time it is asked for
// (the file names take the most: a sort key each) and kept; a result list is then put in order by walking it.
// Used by one thread at a time.
#include <QCollator>
#include <Qt>

#include <vector>

namespace kca {

class SearchTexts;

class SearchOrder final {
public:
    enum Column { FileName, Version, Category, Author, UploadDate, Size, ColumnCount };

    // `collator` is this thread's own: a copied collator shares its workings with the original.
    SearchOrder(const SearchTexts &texts, const QCollator &collator);
    Q_DISABLE_COPY_MOVE(SearchOrder)

    const SearchTexts &texts() const { return m_texts; }
    const QCollator &collator() const { return m_collator; }
    // `rows` (in table order) in the order of `column`; a column out of range leaves them in table order.
    void sort(std::vector<int> &rows, int column, Qt::SortOrder order);

private:
    const std::vector<int> &orderOf(Column column);

    const SearchTexts &m_texts;
    QCollator m_collator;
    std::vector<int> m_orders[ColumnCount];
    std::vector<bool> m_chosen;
};

} // namespace kca
