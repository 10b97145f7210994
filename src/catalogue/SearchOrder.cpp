#include "catalogue/SearchOrder.h"

#include "catalogue/SearchTexts.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace kca {

namespace {

// Every row, by the rank of its text among the distinct texts; a text is given its sort key once.
template <typename TextOf>
std::vector<int> byText(int rows, const QCollator &collator, TextOf textOf)
{
    QHash<QStringView, int> distinct;
    std::vector<int> textIndex(static_cast<size_t>(rows));
    std::vector<QStringView> texts;
    for (int row = 0; row < rows; ++row) {
        const QStringView text = textOf(row);
        const auto known = distinct.constFind(text);
        if (known != distinct.cend()) {
            textIndex[size_t(row)] = *known;
        } else {
            textIndex[size_t(row)] = int(texts.size());
            distinct.insert(text, int(texts.size()));
            texts.push_back(text);
        }
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (QStringView text : texts)
        keys.push_back(collator.sortKey(text.toString()));
    std::vector<int> byKey(texts.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::stable_sort(byKey.begin(), byKey.end(), [&](int a, int b) {
        if (const int c = keys[size_t(a)].compare(keys[size_t(b)]))
            return c < 0;
        return texts[size_t(a)] < texts[size_t(b)];   // equal to the collation, still apart by code units
    });
    std::vector<int> rank(texts.size());
    for (size_t i = 0; i < byKey.size(); ++i)
        rank[size_t(byKey[i])] = int(i);
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rank[size_t(textIndex[size_t(a)])] < rank[size_t(textIndex[size_t(b)])]; });
    return order;
}

template <typename ValueOf>
std::vector<int> byValue(int rows, ValueOf valueOf)
{
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return valueOf(a) < valueOf(b); });
    return order;
}

} // namespace

SearchOrder::SearchOrder(const SearchTexts &texts, const QCollator &collator) : m_texts(texts), m_collator(collator) {}

const std::vector<int> &SearchOrder::orderOf(Column column)
{
    std::vector<int> &order = m_orders[column];
    if (!order.empty() || m_texts.count() == 0)
        return order;
    const SearchTexts &t = m_texts;
    const int rows = t.count();
    switch (column) {
    case FileName:
        order = byText(rows, m_collator, [&t](int row) { return t.fileName(row); });
        break;
    case Version:
        order = byText(rows, m_collator, [&t](int row) { return t.version(row); });
        break;
    case Author:
        order = byText(rows, m_collator, [&t](int row) { return t.author(row); });
        break;
    case Category: {
        // By category name, then page; files no category lists first.
        const std::vector<SearchCategory> &categories = t.categories();
        std::vector<int> byName(categories.size());
        std::iota(byName.begin(), byName.end(), 0);
        std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
            const SearchCategory &x = categories[size_t(a)], &y = categories[size_t(b)];
            if (const int c = m_collator.compare(x.name, y.name))
                return c < 0;
            return m_collator.compare(x.page, y.page) < 0;
        });
        std::vector<int> rank(categories.size());
        for (size_t i = 0; i < byName.size(); ++i)
            rank[size_t(byName[i])] = int(i);
        order = byValue(rows, [&](int row) { return t.placeOf(row) < 0 ? -1 : rank[size_t(t.placeOf(row))]; });
        break;
    }
    case UploadDate:
        order = byValue(rows, [&t](int row) { return t.uploadDate(row).isValid() ? t.uploadDate(row).toJulianDay() : 0; });
        break;
    case Size:
        order = byValue(rows, [&t](int row) { return t.fileSize(row) ? qint64(*t.fileSize(row)) : -1; });
        break;
    case ColumnCount:
        break;
    }
    return order;
}

void SearchOrder::sort(std::vector<int> &rows, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || rows.size() < 2)
        return;
    const std::vector<int> &all = orderOf(Column(column));
    // Walking the column's order of every file, keeping those in the results, costs one step a file whatever
    // the number of results.
    m_chosen.assign(size_t(m_texts.count()), false);
    for (int row : rows)
        m_chosen[size_t(row)] = true;
    size_t at = 0;
    if (order == Qt::AscendingOrder) {
        for (int row : all) {
            if (m_chosen[size_t(row)])
                rows[at++] = row;
        }
    } else {
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (m_chosen[size_t(*it)])
                rows[at++] = *it;
        }
    }
}

} // namespace kca
