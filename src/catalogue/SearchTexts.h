#pragma once
// The texts the catalogue search reads, made once from FILES.DB. Per file its name, version, author and description
// folded (TextFolder) into one run of UTF-8, the four apart by a zero byte and every file's run after the one
// before; conditions, which many files share word for word, folded once each in a pool of their own, each file
// pointing into it. Beside them what the results show and are narrowed by (name, version and author as written,
// the category that lists the file, upload day, size, marks) and what finds the file in the tree. Nothing changes
// once made: a search on one thread and a result table on another read it at the same time.
#include "catalogue/FileIdentity.h"
#include "catalogue/SearchQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kca {

class TableColumns;
namespace px {
struct FieldDef;
}

// A category of the Files branch, as the category query lists them.
struct SearchCategory {
    QString page;                  // PageTitle
    QString name;                  // PageSubTitle
    std::optional<int> number;     // Category; none: files of every category
    FileMarks environment;         // the first of C10, D10, D20, D30 set; none: files of every environment
    QString fileType;
};

class SearchTexts final {
public:
    // Reads FILES.DB at `path` once; `categories` in the category query's order. Returns null when `stop` says so
    // before the end; throws CatalogueError when the file cannot be read or lacks a field the search needs.
    static std::unique_ptr<const SearchTexts> read(const QString &path, std::vector<SearchCategory> categories,
                                                   const std::function<bool()> &stop = {});
    // The same from FILES.DB as the catalogue read it ahead, every column a statement can read decoded: the file
    // is not read again. May run on any thread (TableColumns).
    static std::unique_ptr<const SearchTexts> read(const TableColumns &table, std::vector<SearchCategory> categories,
                                                   const std::function<bool()> &stop = {});
    ~SearchTexts();
    Q_DISABLE_COPY_MOVE(SearchTexts)

    // Whether the file has been replaced or changed since it was read.
    bool isStale() const;

    int count() const { return int(m_rows); }
    // As written, in UTF-8, and as text.
    std::string_view fileNameUtf8(int row) const { return piece(m_plain, m_plainStart, size_t(row) * 3); }
    std::string_view versionUtf8(int row) const { return piece(m_plain, m_plainStart, size_t(row) * 3 + 1); }
    std::string_view authorUtf8(int row) const { return piece(m_plain, m_plainStart, size_t(row) * 3 + 2); }
    QString fileName(int row) const { return text(fileNameUtf8(row)); }
    QString version(int row) const { return text(versionUtf8(row)); }
    QString author(int row) const { return text(authorUtf8(row)); }
    // The first category of the category query that lists the file (date filter aside); nullptr when none does.
    const SearchCategory *category(int row) const;
    // That category's index among the categories read; -1 when none.
    int placeOf(int row) const { return m_place[size_t(row)]; }
    const std::vector<SearchCategory> &categories() const { return m_categories; }
    QDate uploadDate(int row) const;               // invalid when blank
    std::optional<qint32> fileSize(int row) const;  // none when blank
    FileMarks marks(int row) const { return FileMarks::fromInt(m_flags[size_t(row)] & MarkBits); }
    FileIdentity identity(int row) const;

    // The rows, in table order, that hold every term (each in one of their five texts) and pass the filter;
    // only rows of `within` (in table order) when given. Terms are what searchTerms() gives; no terms and nothing
    // to narrow find nothing. Returns nothing when `stop` says so before the end.
    std::vector<int> find(const std::vector<std::string> &terms, const SearchFilter &filter,
                          const std::vector<int> *within = nullptr, const std::function<bool()> &stop = {}) const;

private:
    // Texts one after another, each ended by a zero byte, and where each starts; the last is followed by room that
    // the term finder may read past the end (TermFinder::Overread).
    struct Pool {
        std::string folded;
        std::vector<quint32> start;
    };
    class Reading;

    // Texts to be made of the table file at `path`, as it is now.
    SearchTexts(const QString &path, std::vector<SearchCategory> categories);
    void reserve(size_t rows, const QVector<px::FieldDef> &fields);
    static std::string_view piece(const std::string &texts, const std::vector<quint32> &start, size_t i)
    {
        return std::string_view(texts).substr(start[i], start[i + 1] - start[i]);
    }
    static QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
    bool passes(int row, const SearchFilter &filter) const;

    enum : quint16 {
        MarkBits = 0x3F,
        SizeBlank = 0x40,
        DirBlank = 0x80,
        CategoryBlank = 0x100,
        FileIdBlank = 0x200,
    };

    QString m_path;
    qint64 m_fileBytes = 0;
    QDateTime m_fileModified;
    size_t m_rows = 0;
    std::string m_folded;                // per file its name, version, author and description folded
    std::vector<quint32> m_foldedStart;  // per file, and the end
    std::string m_plain;                 // per file its name, version and author as written
    std::vector<quint32> m_plainStart;   // per file and text, and the end
    Pool m_conditions;
    std::vector<qint32> m_condition;     // per file, an index into m_conditions
    std::vector<qint32> m_day;           // julian day of the upload; 0 when blank
    std::vector<qint32> m_size;
    std::vector<qint32> m_storedInDir;
    std::vector<qint32> m_categoryNumber;
    std::vector<qint32> m_fileId;
    std::vector<qint32> m_place;         // index into m_categories; -1 when none lists the file
    std::vector<quint16> m_flags;        // marks and blanks
    std::vector<SearchCategory> m_categories;
    quint32 m_byteCount[256] = {};       // how often each byte occurs in (a part of) m_folded: which term is rarer
};

} // namespace kca
