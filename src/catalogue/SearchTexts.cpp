#include "catalogue/SearchTexts.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/TableColumns.h"
#include "catalogue/TermFinder.h"
#include "catalogue/TextFolder.h"
#include "catalogue/paradox/Paradox.h"
#include "catalogue/paradox/TextCodec.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kca {

namespace {

// The fields the search reads, by name, as FILES.DB declares them.
enum FileField { FileName, FileVersion, Description, AuthorName, Condition, FileType, D10, D20, D30, C10, WithSource,
                 WithDemo, Category, StoredInDir, FileSize, FileID, UploadDate, FieldCount };
const char *const FieldNames[FieldCount] = {
    "FileName", "FileVersion", "Description", "AuthorName", "Condition", "FileType", "D10", "D20", "D30", "C10",
    "WithSource", "WithDemo", "Category", "StoredInDir", "FileSize", "FileID", "UploadDate"};
constexpr std::pair<FileField, FileMark> Marks[] = {{D10, FileMark::Delphi1}, {D20, FileMark::Delphi2},
                                                    {D30, FileMark::Delphi3}, {C10, FileMark::CppBuilder},
                                                    {WithSource, FileMark::Source}, {WithDemo, FileMark::Demo}};

void appendUtf8(char16_t c, std::string &out)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

void appendUtf8(QStringView text, std::string &out)
{
    bool plain = true;
    for (QChar c : text)
        plain = plain && c.unicode() < 0x80;
    if (plain) {
        for (QChar c : text)
            out.push_back(char(c.unicode()));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
}

// The folded texts are one large run written once from start to end: in huge pages its first touch takes a few
// page faults instead of thousands, which cost more than the folding itself (most of all in a virtual machine).
void preferHugePages(const void *data, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t begin = (uintptr_t(data) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (uintptr_t(data) + bytes) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

QString ownText(QString text) { return text; }
QString ownText(QStringView text) { return text.toString(); }

// A record of FILES.DB as the reader gives it, and a row of the table as the catalogue read it ahead: the same
// values asked for the same way. A text comes as the file encodes it only where `encoded` said it would.
struct RecordRow {
    const px::Reader::Record &record;
    QByteArrayView encodedText(int f) const { return record.encodedText(f); }
    QString text(int f) const { return record.text(f); }
    bool isBlank(int f) const { return record.isBlank(f); }
    qint32 integer(int f) const { return record.integer(f); }
    bool logical(int f) const { return record.logical(f); }
    qint32 julianDay(int f) const
    {
        const QDate day = record.date(f);
        return day.isValid() ? qint32(day.toJulianDay()) : 0;
    }
};

struct ColumnRow {
    const TableColumns &table;
    int row;
    QByteArrayView encodedText(int f) const { return table.encodedText(row, f); }
    QStringView text(int f) const { return table.store().textView(row, f); }
    bool isBlank(int f) const { return table.store().isNull(row, f); }
    qint32 integer(int f) const { return isBlank(f) ? 0 : qint32(table.store().integer(row, f)); }
    bool logical(int f) const { return !isBlank(f) && table.store().integer(row, f) != 0; }
    qint32 julianDay(int f) const { return isBlank(f) ? 0 : qint32(table.store().integer(row, f)); }
};

} // namespace

// One pass over FILES.DB. A table in a code page of one byte a character (the catalogue's) is folded straight from
// its bytes through a table of each byte's folded form, without making a string of each text first; conditions
// are looked up by their bytes and folded only the first time each is met. That is what keeps the
// reading within the time the reader takes to decode every field once.
class SearchTexts::Reading {
public:
    // The fields by name through `fieldIndex`; a text field whose `encoded(field)` is true comes as the file
    // encodes it, in `codec`, which takes one byte a character.
    template <typename FieldIndex, typename Encoded>
    Reading(SearchTexts &texts, const px::TextCodec &codec, FieldIndex fieldIndex, Encoded encoded) : m_texts(texts)
    {
        for (int f = 0; f < FieldCount; ++f) {
            m_field[f] = fieldIndex(QLatin1String(FieldNames[f]));
            if (m_field[f] < 0)
                throw CatalogueError(QStringLiteral("FILES.DB: Field '%1' not found").arg(QLatin1String(FieldNames[f])));
        }
        for (FileField f : {FileName, FileVersion, Description, AuthorName, Condition, FileType}) {
            m_encoded[f] = codec.isSingleByte() && encoded(m_field[f]);
            m_anyEncoded = m_anyEncoded || m_encoded[f];
        }
        if (m_anyEncoded) {
            for (int b = 1; b < 256; ++b) {
                const char byte = char(b);
                const QString decoded = codec.decode(&byte, 1);
                for (QChar c : decoded)
                    appendUtf8(c.unicode(), m_utf8Byte[size_t(b)]);
                m_foldedByte[size_t(b)] = m_folder.fold(decoded);
                m_longest = std::max({m_longest, m_foldedByte[size_t(b)].size(), m_utf8Byte[size_t(b)].size()});
            }
        }
        // Files of one type, category and environment go to the same category: it is looked for once.
        for (const SearchCategory &c : m_texts.m_categories) {
            if (!c.fileType.isEmpty() && !m_types.contains(c.fileType))
                m_types.append(c.fileType);
        }
        for (const QString &type : std::as_const(m_types)) {
            QByteArray encodedType;
            m_encodedTypes.append(codec.encode(type, encodedType) ? encodedType : QByteArray());
        }
    }

    template <typename Row>
    void add(const Row &r)
    {
        SearchTexts &t = m_texts;
        // Places are kept in 32 bits: a table whose texts outgrow them is refused, not wrapped around.
        constexpr size_t most = UINT32_MAX - (1u << 20);
        if (t.m_folded.size() > most || t.m_plain.size() > most || t.m_conditions.folded.size() > most)
            throw CatalogueError(QStringLiteral("FILES.DB: too large to search"));
        t.m_foldedStart.push_back(quint32(t.m_folded.size()));
        for (FileField f : {FileName, FileVersion, AuthorName, Description}) {
            if (f != Description)
                t.m_plainStart.push_back(quint32(t.m_plain.size()));
            if (m_encoded[f]) {
                const QByteArrayView bytes = r.encodedText(m_field[f]);
                foldBytes(bytes, t.m_folded);
                if (f != Description)
                    utf8Bytes(bytes, t.m_plain);
            } else {
                const auto text = r.text(m_field[f]);
                m_folder.append(text, t.m_folded);
                if (f != Description)
                    appendUtf8(text, t.m_plain);
            }
            t.m_folded.push_back('\0');
        }
        t.m_condition.push_back(intern(r, Condition, t.m_conditions, m_conditionIndex));

        quint16 flags = 0;
        for (const auto &[field, mark] : Marks) {
            if (r.logical(m_field[field]))
                flags |= quint16(mark);
        }
        const auto integer = [&](FileField f, quint16 blank) {
            if (r.isBlank(m_field[f]))
                flags |= blank;
            return r.integer(m_field[f]);
        };
        t.m_size.push_back(integer(FileSize, SizeBlank));
        t.m_storedInDir.push_back(integer(StoredInDir, DirBlank));
        const qint32 category = integer(Category, CategoryBlank);
        t.m_categoryNumber.push_back(category);
        t.m_fileId.push_back(integer(FileID, FileIdBlank));
        t.m_day.push_back(r.julianDay(m_field[UploadDate]));
        t.m_flags.push_back(flags);
        t.m_place.push_back(place(r, (flags & CategoryBlank) ? std::nullopt : std::optional<qint32>(category),
                                  FileMarks::fromInt(flags & MarkBits)));
        ++t.m_rows;
    }

    void finish()
    {
        SearchTexts &t = m_texts;
        t.m_foldedStart.push_back(quint32(t.m_folded.size()));
        t.m_plainStart.push_back(quint32(t.m_plain.size()));
        t.m_conditions.start.push_back(quint32(t.m_conditions.folded.size()));
        t.m_conditions.folded.append(TermFinder::Overread, '\0');
        t.m_folded.append(TermFinder::Overread, '\0');
        // A few megabytes tell the bytes' frequencies well enough.
        const size_t sample = std::min<size_t>(t.m_foldedStart.back(), 4 << 20);
        for (size_t i = 0; i < sample; ++i)
            ++t.m_byteCount[uchar(t.m_folded[i])];
    }

private:
    // Folded a text at a time into a buffer of this pass's own, then appended at once: the output string is not
    // asked for room a character at a time.
    void foldBytes(QByteArrayView bytes, std::string &to)
    {
        const size_t most = size_t(bytes.size()) * m_longest;
        if (m_buffer.size() < most)
            m_buffer.resize(most);
        char *out = m_buffer.data();
        const char *p = bytes.data();
        const char *const end = p + bytes.size();
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time: capitals are the bytes from 'A' to 'Z', each made small by adding 32.
        const __m128i beforeA = _mm_set1_epi8('A' - 1), afterZ = _mm_set1_epi8('Z' + 1), toSmall = _mm_set1_epi8(32);
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(v) != 0)
                break;   // a byte above 0x7F: the rest goes byte by byte
            const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_add_epi8(v, _mm_and_si128(capital, toSmall)));
            p += 16;
            out += 16;
        }
#endif
        for (; p < end; ++p) {
            const uchar b = uchar(*p);
            if (b < 0x80) {
                *out++ = char(b >= 'A' && b <= 'Z' ? b + 32 : b);
            } else {
                const std::string &folded = m_foldedByte[b];
                out = std::copy(folded.begin(), folded.end(), out);
            }
        }
        to.append(m_buffer.data(), size_t(out - m_buffer.data()));
    }

    void utf8Bytes(QByteArrayView bytes, std::string &to)
    {
        for (char c : bytes) {
            const uchar b = uchar(c);
            if (b < 0x80)
                to.push_back(c);
            else
                to += m_utf8Byte[b];
        }
    }

    // The index of the text in its pool, added when first met.
    template <typename Row>
    int intern(const Row &r, FileField f, Pool &pool, QHash<QByteArray, int> &index)
    {
        QString text;
        QByteArray key;
        QByteArrayView bytes;
        if (m_encoded[f]) {
            bytes = r.encodedText(m_field[f]);
            key = QByteArray::fromRawData(bytes.data(), bytes.size());
        } else {
            text = ownText(r.text(m_field[f]));
            key = text.toUtf8();
        }
        const auto known = index.constFind(key);
        if (known != index.cend())
            return *known;
        const int i = int(pool.start.size());
        pool.start.push_back(quint32(pool.folded.size()));
        if (m_encoded[f])
            foldBytes(bytes, pool.folded);
        else
            m_folder.append(text, pool.folded);
        pool.folded.push_back('\0');
        index.insert(QByteArray(key.constData(), key.size()), i);
        return i;
    }

    // The index of the file type among the categories' types; -1 when no category lists it.
    template <typename Row>
    int typeOf(const Row &r)
    {
        const int field = m_field[FileType];
        if (m_encoded[FileType]) {
            const QByteArrayView bytes = r.encodedText(field);
            for (int i = 0; i < m_encodedTypes.size(); ++i) {
                if (!bytes.isEmpty() && bytes == m_encodedTypes.at(i))
                    return i;
            }
            return -1;
        }
        return r.isBlank(field) ? -1 : int(m_types.indexOf(r.text(field)));
    }

    // The first category whose list holds the file, as its statement would choose: the file type always, the
    // category number when the category has one, and the category's environment mark. The categories that can
    // hold a type and number are gathered once, and so is the answer for each of their environments.
    template <typename Row>
    int place(const Row &r, std::optional<qint32> category, FileMarks marks)
    {
        const int type = typeOf(r);
        if (type < 0)
            return -1;
        const quint64 list = quint64(type) << 33 | quint64(category ? 1 : 0) << 32 | quint32(category.value_or(0));
        const quint64 key = list << 4 | quint64(marks.toInt() & 0x0F);
        const auto known = m_places.constFind(key);
        if (known != m_places.cend())
            return *known;
        auto candidates = m_candidates.find(list);
        if (candidates == m_candidates.end()) {
            std::vector<int> found;
            const std::vector<SearchCategory> &all = m_texts.m_categories;
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i].fileType == m_types.at(type) && (!all[i].number || (category && *all[i].number == *category)))
                    found.push_back(int(i));
            }
            candidates = m_candidates.insert(list, std::move(found));
        }
        int found = -1;
        for (int i : *candidates) {
            const FileMarks environment = m_texts.m_categories[size_t(i)].environment;
            if (!environment || marks.testAnyFlags(environment)) {
                found = i;
                break;
            }
        }
        m_places.insert(key, found);
        return found;
    }

    SearchTexts &m_texts;
    int m_field[FieldCount] = {};
    TextFolder m_folder;
    bool m_encoded[FieldCount] = {};
    bool m_anyEncoded = false;
    std::array<std::string, 256> m_foldedByte;
    std::array<std::string, 256> m_utf8Byte;
    size_t m_longest = 1;
    std::vector<char> m_buffer;
    QHash<QByteArray, int> m_conditionIndex;
    QStringList m_types;
    QList<QByteArray> m_encodedTypes;
    QHash<quint64, std::vector<int>> m_candidates;
    QHash<quint64, int> m_places;
};

SearchTexts::~SearchTexts() = default;

// Room for the texts at their declared widths: made once, and what stays unused is never touched, so it takes
// address space, not memory.
SearchTexts::SearchTexts(const QString &path, std::vector<SearchCategory> categories)
    : m_path(path), m_categories(std::move(categories))
{
    const QFileInfo file(path);
    m_fileBytes = file.size();
    m_fileModified = file.lastModified();
}

void SearchTexts::reserve(size_t rows, const QVector<px::FieldDef> &fields)
{
    auto width = [&fields](const char *name) {
        for (const px::FieldDef &f : fields) {
            if (f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return size_t(f.size) + 1;
        }
        return size_t(0);
    };
    m_folded.reserve(rows * (width("FileName") + width("FileVersion") + width("AuthorName") + width("Description")));
    m_plain.reserve(rows * (width("FileName") + width("FileVersion") + width("AuthorName")));
    m_foldedStart.reserve(rows + 1);
    m_plainStart.reserve(rows * 3 + 1);
    for (auto *v : {&m_condition, &m_day, &m_size, &m_storedInDir, &m_categoryNumber, &m_fileId, &m_place})
        v->reserve(rows);
    m_flags.reserve(rows);
    preferHugePages(m_folded.data(), m_folded.capacity());
}

std::unique_ptr<const SearchTexts> SearchTexts::read(const QString &path, std::vector<SearchCategory> categories,
                                                     const std::function<bool()> &stop)
{
    std::unique_ptr<SearchTexts> texts(new SearchTexts(path, std::move(categories)));
    bool stopped = false;
    try {
        const px::Reader reader(path);
        const QVector<px::FieldDef> &fields = reader.fields();
        Reading reading(*texts, reader.textCodec(), [&reader](QLatin1String name) { return reader.fieldIndex(name); },
                        [&fields](int field) { return fields[field].type == px::FieldType::Alpha; });
        texts->reserve(size_t(qMax<qint64>(0, reader.header().recordCount)), fields);
        reader.scan([&](const px::Reader::Record &r) {
            if (stop && (texts->m_rows & 4095) == 0 && stop()) {
                stopped = true;
                return false;
            }
            reading.add(RecordRow{r});
            return true;
        });
        reading.finish();
    } catch (const px::Error &e) {
        throw CatalogueError(e.message());
    }
    if (stopped)
        return nullptr;
    return texts;
}

std::unique_ptr<const SearchTexts> SearchTexts::read(const TableColumns &table, std::vector<SearchCategory> categories,
                                                     const std::function<bool()> &stop)
{
    std::unique_ptr<SearchTexts> texts(new SearchTexts(table.path(), std::move(categories)));
    Reading reading(*texts, table.textCodec(), [&table](QLatin1String name) { return table.fieldIndex(name); },
                    [&table](int field) { return table.isCompact(field); });
    texts->reserve(size_t(table.rowCount()), table.fields());
    for (int row = 0; row < table.rowCount(); ++row) {
        if (stop && (row & 4095) == 0 && stop())
            return nullptr;
        reading.add(ColumnRow{table, row});
    }
    reading.finish();
    return texts;
}

bool SearchTexts::isStale() const
{
    const QFileInfo file(m_path);
    return !file.exists() || file.size() != m_fileBytes || file.lastModified() != m_fileModified;
}

const SearchCategory *SearchTexts::category(int row) const
{
    const qint32 place = m_place[size_t(row)];
    return place < 0 ? nullptr : &m_categories[size_t(place)];
}

QDate SearchTexts::uploadDate(int row) const
{
    const qint32 day = m_day[size_t(row)];
    return day ? QDate::fromJulianDay(day) : QDate();
}

std::optional<qint32> SearchTexts::fileSize(int row) const
{
    if (m_flags[size_t(row)] & SizeBlank)
        return std::nullopt;
    return m_size[size_t(row)];
}

FileIdentity SearchTexts::identity(int row) const
{
    const size_t r = size_t(row);
    const quint16 flags = m_flags[r];
    auto number = [flags](qint32 value, quint16 blank) { return (flags & blank) ? QVariant() : QVariant(int(value)); };
    auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    FileIdentity file;
    file.fileName = fileName(row);
    file.authorName = author(row);
    if (const SearchCategory *c = category(row)) {
        file.page = c->page;
        file.category = c->name;
    }
    file.values = {{QStringLiteral("StoredInDir"), number(m_storedInDir[r], DirBlank)},
                   {QStringLiteral("Category"), number(m_categoryNumber[r], CategoryBlank)},
                   {QStringLiteral("FileVersion"), text(version(row))},
                   {QStringLiteral("UploadDate"), m_day[r] ? QVariant(QDate::fromJulianDay(m_day[r])) : QVariant()},
                   {QStringLiteral("FileSize"), number(m_size[r], SizeBlank)},
                   {QStringLiteral("FileID"), number(m_fileId[r], FileIdBlank)},
                   {QStringLiteral("AuthorName"), text(file.authorName)}};
    return file;
}

bool SearchTexts::passes(int row, const SearchFilter &filter) const
{
    const quint16 flags = m_flags[size_t(row)];
    if ((flags & filter.marks.toInt()) != filter.marks.toInt())
        return false;
    return !filter.from.isValid() || (m_day[size_t(row)] && m_day[size_t(row)] >= filter.from.toJulianDay());
}

namespace {

// Which texts of a pool hold the term; empty when none does.
std::vector<bool> poolHits(const std::string &folded, const std::vector<quint32> &start, const TermFinder &finder)
{
    std::vector<bool> hits;
    const char *const base = folded.data();
    const char *const end = base + start.back();
    size_t text = 0;
    for (const char *p = base; p < end;) {
        const char *hit = finder.find(p, end);
        if (!hit)
            break;
        while (start[text + 1] <= quint32(hit - base))
            ++text;
        if (hits.empty())
            hits.resize(start.size() - 1);
        hits[text] = true;
        p = base + start[++text];
    }
    return hits;
}

} // namespace

std::vector<int> SearchTexts::find(const std::vector<std::string> &terms, const SearchFilter &filter,
                                   const std::vector<int> *within, const std::function<bool()> &stop) const
{
    if ((terms.empty() && !within) || m_rows == 0)
        return {};
    // The rarest term first (by its rarest byte): it leaves the fewest files for the others.
    std::vector<TermFinder> finders;
    for (const std::string &term : terms)
        finders.emplace_back(term);
    auto rarity = [this](const TermFinder &f) {
        quint32 least = UINT32_MAX;
        for (char c : f.term())
            least = std::min(least, m_byteCount[uchar(c)]);
        return least;
    };
    std::stable_sort(finders.begin(), finders.end(),
                     [&](const TermFinder &a, const TermFinder &b) { return rarity(a) < rarity(b); });

    const char *const base = m_folded.data();
    std::vector<int> rows;
    bool all = false;   // `rows` stands for every file
    if (within) {
        for (int row : *within) {
            if (passes(row, filter))
                rows.push_back(row);
        }
    } else if (filter.marks.toInt() != 0 || filter.from.isValid()) {
        for (size_t row = 0; row < m_rows; ++row) {
            if (passes(int(row), filter))
                rows.push_back(int(row));
        }
    } else {
        all = true;
    }
    for (const TermFinder &finder : finders) {
        const std::vector<bool> conditions = poolHits(m_conditions.folded, m_conditions.start, finder);
        auto inCondition = [&](size_t row) { return !conditions.empty() && conditions[size_t(m_condition[row])]; };
        if (all) {
            // Over all texts at once: after a hit, on from the next file.
            all = false;
            const char *const end = base + m_foldedStart[m_rows];
            const char *p = base;
            size_t row = 0;
            while (p < end) {
                const char *hit = finder.find(p, end);
                if (!hit)
                    break;
                const auto at = quint32(hit - base);
                while (m_foldedStart[row + 1] <= at)
                    ++row;
                rows.push_back(int(row));
                p = base + m_foldedStart[++row];
                if ((rows.size() & 4095) == 0 && stop && stop())
                    return {};
            }
            if (!conditions.empty()) {
                // The files whose condition holds the term, in table order among the others.
                std::vector<int> merged;
                size_t next = 0;
                for (size_t r = 0; r < m_rows; ++r) {
                    const bool inText = next < rows.size() && size_t(rows[next]) == r;
                    if (inText)
                        ++next;
                    if (inText || inCondition(r))
                        merged.push_back(int(r));
                }
                rows = std::move(merged);
            }
            continue;
        }
        size_t kept = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t row = size_t(rows[i]);
            if (inCondition(row) || finder.find(base + m_foldedStart[row], base + m_foldedStart[row + 1]))
                rows[kept++] = rows[i];
            if ((i & 4095) == 4095 && stop && stop())
                return {};
        }
        rows.resize(kept);
        if (rows.empty())
            break;
    }
    return rows;
}

} // namespace kca
