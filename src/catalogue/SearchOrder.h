#pragma once
// The orders the search results can be shown in, for one SearchTexts: the texts by a collation, dates and sizes
// by value, ties in table order. Each column's order of all files is worked out the first time it is asked for
// and kept; a result list is then put in order by walking it. Used by one thread at a time.
#include <QCollator>
#include <Qt>

#include <vector>

struct UCollator;

namespace kca {

class SearchTexts;

class SearchOrder final {
public:
    enum Column { FileName, Version, Category, Author, UploadDate, Size, ColumnCount };

    // Texts are ordered as `collator` orders them: its locale, case sensitivity, numeric mode and punctuation.
    SearchOrder(const SearchTexts &texts, const QCollator &collator);
    ~SearchOrder();
    Q_DISABLE_COPY_MOVE(SearchOrder)

    const SearchTexts &texts() const { return m_texts; }
    bool ordersAs(const QCollator &collator) const;
    // `rows` (in table order) in the order of `column`; a column out of range leaves them in table order.
    void sort(std::vector<int> &rows, int column, Qt::SortOrder order);

private:
    const std::vector<int> &orderOf(Column column);
    template <typename TextOf> std::vector<int> byText(int count, TextOf textOf) const;

    const SearchTexts &m_texts;
    QLocale m_locale;
    Qt::CaseSensitivity m_caseSensitivity;
    bool m_numeric;
    bool m_ignorePunctuation;
    UCollator *m_collator = nullptr;
    std::vector<int> m_orders[ColumnCount];
    std::vector<bool> m_chosen;
};

} // namespace kca
