/*
 * Puts search results in a column's order by sorting the whole table once and then only picking
 * from that order. A sort request first gets the column's order of all files, worked out on first
 * use and kept in m_orders. Text columns are turned into integer ranks through ICU sort keys, and
 * dates, sizes and categories become integers too, so one stable integer sort serves every column.
 * The requested rows are then flagged in m_chosen and written back as the walk over the full order
 * meets them.
 */
#include "catalogue/SearchOrder.h"

#include "catalogue/SearchTexts.h"

#include <QHash>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kca {

namespace {

// Every row of `count`, ordered by a rank given per row; ties keep table order.
std::vector<int> byRank(const std::vector<int> &rank)
{
    // The result maps position to row, not row to position: ranks {2, 0, 2, 1} give {1, 3, 0, 2},
    // rows 0 and 2 keeping their order.
    std::vector<int> order(rank.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rank[size_t(a)] < rank[size_t(b)]; });
    return order;
}

} // namespace

// ICU's collator set up as QCollator sets up its own. QCollator's sort keys are an object and a byte array each: a
// hundred thousand file names' keys left sixteen megabytes of freed heap in the process for good. Here every key
// goes into one buffer, given back whole once the order is known.
SearchOrder::SearchOrder(const SearchTexts &texts, const QCollator &collator)
    : m_texts(texts), m_locale(collator.locale()), m_caseSensitivity(collator.caseSensitivity()),
      m_numeric(collator.numericMode()), m_ignorePunctuation(collator.ignorePunctuation())
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open(m_locale.name().toLatin1().constData(), &status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it must be cleared before the
        // second attempt.
        status = U_ZERO_ERROR;
        m_collator = ucol_open("", &status);   // the root collation
    }
    // Without a collator every key in byText is empty, and texts are ordered by their UTF-8 bytes
    // alone.
    if (!m_collator)
        return;
    status = U_ZERO_ERROR;
    // Secondary strength ignores case but still tells accents apart; otherwise the collation's own
    // strength stands.
    if (m_caseSensitivity == Qt::CaseInsensitive)
        ucol_setStrength(m_collator, UCOL_SECONDARY);
    // With numeric collation on, "file2" comes before "file10".
    ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, m_numeric ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, m_ignorePunctuation ? UCOL_SHIFTED : UCOL_NON_IGNORABLE,
                      &status);
}

SearchOrder::~SearchOrder()
{
    if (m_collator)
        ucol_close(m_collator);
}

bool SearchOrder::ordersAs(const QCollator &collator) const
{
    // Orders already kept are never worked out again, so a change in any of these four settings
    // needs a new SearchOrder.
    return collator.locale() == m_locale && collator.caseSensitivity() == m_caseSensitivity
           && collator.numericMode() == m_numeric && collator.ignorePunctuation() == m_ignorePunctuation;
}

// The rank of each row's text among the distinct texts, as the collation orders them; texts it finds equal are
// told apart by their bytes, so that only equal texts share a rank.
template <typename TextOf>
std::vector<int> SearchOrder::byText(int count, TextOf textOf) const
{
    // The hash and `texts` hold views, not copies, so the bytes textOf returns must stay in place
    // until this function ends. Texts "b", "a", "b" give textIndex {0, 1, 0} and, at the end, row
    // ranks {1, 0, 1}.
    QHash<QByteArrayView, int> distinct;
    std::vector<int> textIndex(static_cast<size_t>(count));
    std::vector<std::string_view> texts;
    for (int row = 0; row < count; ++row) {
        const std::string_view text = textOf(row);
        const QByteArrayView key(text.data(), qsizetype(text.size()));
        const auto known = distinct.constFind(key);
        if (known != distinct.cend()) {
            textIndex[size_t(row)] = *known;
        } else {
            textIndex[size_t(row)] = int(texts.size());
            distinct.insert(key, int(texts.size()));
            texts.push_back(text);
        }
    }
    distinct = {};
    std::vector<uint8_t> keys;
    // Key i lies from keyStart[i] to keyStart[i + 1], hence one entry more than there are texts.
    std::vector<size_t> keyStart{0};
    keyStart.reserve(texts.size() + 1);
    for (std::string_view text : texts) {
        const QString utf16 = QString::fromUtf8(text.data(), qsizetype(text.size()));
        const size_t at = keys.size();
        int32_t length = 0;
        if (m_collator) {
            // A first guess at the room: a text of 10 UTF-16 units gets 56 bytes.
            keys.resize(at + size_t(utf16.size()) * 4 + 16);
            length = ucol_getSortKey(m_collator, reinterpret_cast<const UChar *>(utf16.utf16()), int32_t(utf16.size()),
                                     keys.data() + at, int32_t(keys.size() - at));
            // When the key does not fit, ICU returns the length it needs, so a second call with
            // exactly that room completes it.
            if (size_t(length) > keys.size() - at) {
                keys.resize(at + size_t(length));
                length = ucol_getSortKey(m_collator, reinterpret_cast<const UChar *>(utf16.utf16()),
                                         int32_t(utf16.size()), keys.data() + at, length);
            }
        }
        // Cuts off the unused room, so that the next key starts right behind this one.
        keys.resize(at + size_t(length));
        keyStart.push_back(keys.size());
    }
    std::vector<int> byKey(texts.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) {
        const size_t la = keyStart[size_t(a) + 1] - keyStart[size_t(a)], lb = keyStart[size_t(b) + 1] - keyStart[size_t(b)];
        if (const int c = std::memcmp(keys.data() + keyStart[size_t(a)], keys.data() + keyStart[size_t(b)], std::min(la, lb)))
            return c < 0;
        if (la != lb)
            return la < lb;
        // The texts are distinct, so no two entries compare equal and the unstable std::sort still
        // gives one definite order.
        return texts[size_t(a)] < texts[size_t(b)];
    });
    // Turns byKey round, from position to text into text to position.
    std::vector<int> rank(texts.size());
    for (size_t i = 0; i < byKey.size(); ++i)
        rank[size_t(byKey[i])] = int(i);
    std::vector<int> rowRank(static_cast<size_t>(count));
    for (size_t row = 0; row < rowRank.size(); ++row)
        rowRank[row] = rank[size_t(textIndex[row])];
    return rowRank;
}

const std::vector<int> &SearchOrder::orderOf(Column column)
{
    // An empty vector means the order is not worked out yet.
    std::vector<int> &order = m_orders[column];
    if (!order.empty() || m_texts.count() == 0)
        return order;
    const SearchTexts &t = m_texts;
    const int rows = t.count();
    switch (column) {
    case FileName:
        order = byRank(byText(rows, [&t](int row) { return t.fileNameUtf8(row); }));
        break;
    case Version:
        order = byRank(byText(rows, [&t](int row) { return t.versionUtf8(row); }));
        break;
    case Author:
        order = byRank(byText(rows, [&t](int row) { return t.authorUtf8(row); }));
        break;
    case Category: {
        // By category name, then page; files no category lists first.
        const std::vector<SearchCategory> &categories = t.categories();
        // Both vectors are filled before byText takes views into their strings, since growing them
        // could move the characters.
        std::vector<std::string> names, pages;
        for (const SearchCategory &c : categories) {
            names.push_back(c.name.toStdString());
            pages.push_back(c.page.toStdString());
        }
        const int n = int(categories.size());
        const std::vector<int> nameRank = byText(n, [&names](int i) { return std::string_view(names[size_t(i)]); });
        const std::vector<int> pageRank = byText(n, [&pages](int i) { return std::string_view(pages[size_t(i)]); });
        std::vector<int> byName(categories.size());
        std::iota(byName.begin(), byName.end(), 0);
        std::sort(byName.begin(), byName.end(), [&](int a, int b) {
            return std::pair(nameRank[size_t(a)], pageRank[size_t(a)]) < std::pair(nameRank[size_t(b)], pageRank[size_t(b)]);
        });
        std::vector<int> rank(categories.size());
        for (size_t i = 0; i < byName.size(); ++i)
            rank[size_t(byName[i])] = int(i);
        // With category ranks {1, 0}, files at places {0, -1, 1} get {1, -1, 0} and come out as
        // rows 1, 2, 0.
        std::vector<int> rowRank(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            rowRank[size_t(row)] = t.placeOf(row) < 0 ? -1 : rank[size_t(t.placeOf(row))];
        order = byRank(rowRank);
        break;
    }
    case UploadDate: {
        // A file without a date counts as day 0, far below a real upload day such as 2450570 for 1
        // May 1997.
        std::vector<int> day(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            day[size_t(row)] = t.uploadDate(row).isValid() ? int(t.uploadDate(row).toJulianDay()) : 0;
        order = byRank(day);
        break;
    }
    case Size: {
        // INT_MIN keeps a blank size apart from a size of 0 and ahead of it.
        std::vector<int> size(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            size[size_t(row)] = t.fileSize(row) ? *t.fileSize(row) : INT_MIN;
        order = byRank(size);
        break;
    }
    case ColumnCount:
        break;
    }
    return order;
}

void SearchOrder::sort(std::vector<int> &rows, int column, Qt::SortOrder order)
{
    // The range check must come before the cast, as the column indexes m_orders.
    if (column < 0 || column >= ColumnCount || rows.size() < 2)
        return;
    const std::vector<int> &all = orderOf(Column(column));
    // Walking the column's order of every file, keeping those in the results, costs one step a file whatever
    // the number of results.
    m_chosen.assign(size_t(m_texts.count()), false);
    // Rows must be distinct and within the table: the walk meets each file once, so a repeated row
    // would not be written twice.
    for (int row : rows)
        m_chosen[size_t(row)] = true;
    // Overwriting `rows` in place loses nothing, because m_chosen already holds which files belong
    // to it.
    size_t at = 0;
    if (order == Qt::AscendingOrder) {
        for (int row : all) {
            if (m_chosen[size_t(row)])
                rows[at++] = row;
        }
    } else {
        // Walking backwards reverses ties as well: with the full order {1, 3, 0, 2}, rows {0, 1,
        // 2} become {2, 0, 1}, against {1, 0, 2} ascending.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (m_chosen[size_t(*it)])
                rows[at++] = *it;
        }
    }
}

} // namespace kca
