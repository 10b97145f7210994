#pragma once
// Writes a small five-table catalogue (FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB, DIR.DB) into a temporary
// folder from explicit rows, with the program's own table writer.
// Include it as "support/FixtureCatalogue.h".
//
//     kca::test::FixtureCatalogue fx;
//     fx.files = {{.fileName = "A.ZIP", .category = 2}, {.fileName = "B.ZIP", .authorID = QVariant()}};
//     fx.sites = {{.id = 1, .url = "http://a.example.org", .contactEmail = "a@example.org"}};
//     const QString folder = fx.write();          // kca::Catalogue cat(folder); cat.open();
//
// Designated initialisers must follow the declaration order of the members below. A blank (null) value is an
// invalid QVariant; an empty QString is written as blank too.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <vector>

namespace kca::test {

struct FileRow {
    QString fileName = "FILE.ZIP";
    int storedInDir = 1;
    QString fileType = "free";
    QVariant d10 = false;             // logical: true, false or blank (QVariant())
    QVariant d20 = false;
    QVariant d30 = false;
    QVariant c10 = false;
    int category = 1;
    QString description = "A catalogued file.";
    QString fileVersion = "1.0";
    QDate uploadDate = QDate(1997, 5, 1);
    int fileSize = 1000;
    QString fileTxt;
    bool kcaSupport = false;
    QVariant withSource = false;
    QVariant withDemo = false;
    QString condition;
    QString fileURL;
    QVariant authorID = 1;            // integer or blank
    QString authorName = "Author One";
    QVariant fileID;                  // blank: numbered 1, 2, 3... in row order
    QString d10a;
    QString d20a;
    QString d30a;
    QString c10a;
};

struct SiteRow {
    int id = 1;
    QString url = "http://www.example.org/author";
    QString contactEmail = "author@example.org";
    QString name;
};

struct MirrorRow {
    QString continent = "Europe";
    QString country = "Freedonia";
    QString providerName = "Example Mirror";
    QString url = "ftp://mirror.example.org/kca/";
    QString providerURL = "http://mirror.example.org/";
    QString contactName = "Mirror Contact";
    QString contactEMail = "mirror@example.org";
    QString updateFrequency = "daily";
    QDate date = QDate(1998, 1, 1);
};

struct HtmlRow {
    QString pageTitle = "Delphi 3.0";
    QString pageSubTitle = "Components";
    QVariant category = 1;            // integer or blank
    QVariant d10 = false;
    QVariant d20 = false;
    QVariant d30 = true;
    QVariant c10 = false;
    QString fileType = "free";
};

struct DirRow {
    int id = 1;
    QString directory = "dir1";
};

// How a FILES.DB field is spoiled on write (to test the checks made when the catalogue opens).
struct FieldFault {
    QString field;                    // a FILES.DB field name; empty = no fault
    enum Kind { Missing, WrongKind, WrongWidth } kind = Missing;
};

class FixtureCatalogue {
public:
    FixtureCatalogue();
    ~FixtureCatalogue();
    FixtureCatalogue(FixtureCatalogue &&) noexcept;
    FixtureCatalogue &operator=(FixtureCatalogue &&) noexcept;

    std::vector<FileRow> files;
    std::vector<SiteRow> sites;
    std::vector<MirrorRow> mirrors;
    std::vector<HtmlRow> html;
    std::vector<DirRow> dirs;

    // Bare table names ("SITES.DB") that write() leaves out.
    QStringList omit;
    FieldFault filesFault;
    bool sitesKeyedOnId = true;       // false: SITES.DB written without a primary key
    bool sitesKeyedOnUrl = false;     // true: SITES.DB keyed on URL, its first field, with ID second
    QString htmlMissingColumn;        // an HTML.DB field to leave out, e.g. "D10"
    QStringList filesExtraFields;     // extra text(10) fields appended to FILES.DB (always blank)
    bool filesKeyed = true;           // false: FILES.DB written without a primary key, its records as given
    // "ascii" (the writer's own) or "intl": FILES.DB keyed in the international order, as its header says.
    QString filesSortOrder = QStringLiteral("ascii");

    // Writes the tables into this fixture's own temporary folder (the same folder at every call; tables of
    // an earlier call are replaced) and returns the folder. Throws kca::px::Error when a row does not fit.
    QString write();
    QString folder() const;
    QString path(const QString &tableName) const;   // folder() + "/" + tableName

    // A catalogue with one row in each table, enough to open.
    static FixtureCatalogue minimal();

    enum class Damage { Truncate, GarbageHeader, GarbageBlocks };
    // Spoils a written table file in place.
    static void damage(const QString &path, Damage how);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace kca::test
