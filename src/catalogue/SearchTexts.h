#pragma once
// The texts the catalogue search reads, made once from FILES.DB. Per file its name, version, author, description
// and condition folded (TextFolder) into one run of UTF-8, the five apart by a zero byte and every file's run
// after the one before; beside them what the results show and are narrowed by (name, version and author as
// written, the category that lists the file, upload day, size, marks) and what finds the file in the tree.
// Nothing changes once made: a search on one thread and a result table on another read it at the same time.
#include "catalogue/FileIdentity.h"
#include "catalogue/SearchQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kca {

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
    ~SearchTexts();
    Q_DISABLE_COPY_MOVE(SearchTexts)

    // Whether the file has been replaced or changed since it was read.
    bool isStale() const;

    int count() const { return int(m_rows); }
    QStringView fileName(int row) const { return plain(row, 0); }
    QStringView version(int row) const { return plain(row, 1); }
    QStringView author(int row) const { return plain(row, 2); }
    // The first category of the category query that lists the file (date filter aside); nullptr when none does.
    const SearchCategory *category(int row) const;
    // That category's index among the categories read; -1 when none.
    int placeOf(int row) const { return m_place[size_t(row)]; }
    const std::vector<SearchCategory> &categories() const { return m_categories; }
    QDate uploadDate(int row) const;               // invalid when blank
    std::optional<qint32> fileSize(int row) const;  // none when blank
    FileMarks marks(int row) const { return FileMarks::fromInt(m_flags[size_t(row)] & MarkBits); }
    FileIdentity identity(int row) const;

    // The rows, in table order, whose five texts hold every term (each in one of them) and that pass the filter.
    // Returns nothing when `stop` says so before the end.
    std::vector<int> find(const std::vector<std::string> &terms, const SearchFilter &filter,
                          const std::function<bool()> &stop = {}) const;

private:
    SearchTexts() = default;
    QStringView plain(int row, int field) const;
    bool passes(int row, const SearchFilter &filter) const;
    class Reading;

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
    std::string m_folded;                // every file's five folded texts, each ended by a zero byte
    std::vector<quint32> m_foldedStart;  // per file, and the end
    std::vector<char16_t> m_plain;       // name, version and author as written
    std::vector<quint32> m_plainStart;   // per file and field, and the end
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
