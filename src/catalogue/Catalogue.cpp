/*
 * Holds the catalogue's three tables and two queries on one database folder and refuses tables
 * whose shape does not fit. The constructor names the data sets and sets up the lookups and the
 * category statement; open() then opens all but the file-list query, whose statements are given to
 * it later. Failed checks are reported as CatalogueError, with the set being checked closed again.
 * The remaining methods pass work on the same database object: reading tables ahead, preparing
 * them for the file lists, and handing out FILES.DB once it is fully read.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/TableColumns.h"

#include <QCoreApplication>

namespace kca {

namespace {

// Wording of a declared type for the mismatch message. Text shows its width because matches()
// compares that too.
QString kindName(const px::FieldDef &f)
{
    using px::FieldType;
    switch (f.type) {
    case FieldType::Alpha: return QStringLiteral("Alpha(%1)").arg(f.size);
    case FieldType::Long: return QStringLiteral("Long Integer");
    case FieldType::AutoIncrement: return QStringLiteral("Autoincrement");
    case FieldType::Logical: return QStringLiteral("Logical");
    case FieldType::Date: return QStringLiteral("Date");
    default: return QStringLiteral("type %1").arg(int(f.type));
    }
}

// Uses the same words as the overload above, so that the expected and the actual kind in one
// message can be compared directly.
QString kindName(const Field &f)
{
    switch (f.kind()) {
    case FieldKind::Text: return QStringLiteral("Alpha(%1)").arg(f.size());
    case FieldKind::Integer: return QStringLiteral("Long Integer");
    case FieldKind::AutoIncrement: return QStringLiteral("Autoincrement");
    case FieldKind::SmallInt: return QStringLiteral("Short Integer");
    case FieldKind::Logical: return QStringLiteral("Logical");
    case FieldKind::Date: return QStringLiteral("Date");
    default: return QStringLiteral("another type");
    }
}

// Decides whether a field found in the table can serve as the declared one. Text must agree in
// width as well: a declared width of 40 against an actual 30 is a mismatch.
bool matches(const px::FieldDef &declared, const Field &actual)
{
    using px::FieldType;
    switch (declared.type) {
    case FieldType::Alpha: return actual.kind() == FieldKind::Text && actual.size() == declared.size;
    case FieldType::Long:
    // Plain and autoincrement integers are accepted for each other; a short integer is not.
    case FieldType::AutoIncrement:
        return actual.kind() == FieldKind::Integer || actual.kind() == FieldKind::AutoIncrement;
    case FieldType::Logical: return actual.kind() == FieldKind::Logical;
    case FieldType::Date: return actual.kind() == FieldKind::Date;
    // A declared type without a case here fails for every field, so a new type in the schema needs
    // one.
    default: return false;
    }
}

// The declared fields of FILES.DB must all be there with their kind and width; extra fields are allowed.
void checkFilesFields(Table &t)
{
    const schema::TableDef def = schema::files();
    for (const px::FieldDef &declared : def.fields) {
        const Field *actual = t.findField(declared.name);
        if (!actual)
            throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "%1: Field '%2' not found").arg(def.name, declared.name));
        if (!matches(declared, *actual))
            throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "%1: Type mismatch for field '%2', expecting: %3 actual: %4")
                                     .arg(def.name, declared.name, kindName(declared), kindName(*actual)));
    }
}

// Opens the set before the check, which looks at its fields. If the check throws, the set is
// closed and the same exception goes on to the caller; if open() itself throws, the check is not
// reached.
template <class F> void openChecked(DataSet &set, F &&check)
{
    set.open();
    try {
        check();
    } catch (...) {
        set.close();
        throw;
    }
}

} // namespace

Catalogue::Catalogue(const QString &folder)
    : m_database(folder), m_files(m_database, QStringLiteral("FILES.DB")),
      m_sites(m_database, QStringLiteral("SITES.DB")), m_mirrors(m_database, QStringLiteral("MIRRORS.DB")),
      m_categories(m_database), m_fileList(m_database)
{
    // The design's names, by which anyone holding the design finds these data sets.
    m_files.setObjectName(QStringLiteral("tFiles"));
    m_sites.setObjectName(QStringLiteral("tSites"));
    m_mirrors.setObjectName(QStringLiteral("tMirrors"));
    m_categories.setObjectName(QStringLiteral("qHTML"));
    m_fileList.setObjectName(QStringLiteral("Query1"));
    // Gives each file its author's URL: AuthorID is looked up in the ID field of SITES.DB. The
    // mail address below works the same way, and the file panel reads both like stored fields.
    m_files.addLookupField(QStringLiteral("URL"), QStringLiteral("AuthorID"), &m_sites, QStringLiteral("ID"),
                           QStringLiteral("URL"), 80);
    m_files.addLookupField(QStringLiteral("Contact-EMAIL"), QStringLiteral("AuthorID"), &m_sites,
                           QStringLiteral("ID"), QStringLiteral("Contact-EMAIL"), 80);
    m_categories.setSql(schema::categoryStatement());
}

// Opens FILES.DB and SITES.DB with their checks first, so a wrong table stops the start before the
// categories and mirrors are opened. A failed check closes only its own set.
void Catalogue::open()
{
    openChecked(m_files, [this] { checkFilesFields(m_files); });
    openChecked(m_sites, [this] {
        // The author lookups search by ID, so the table must be keyed with ID as its first field.
        // The count is tested before field(0) is touched.
        if (!m_sites.isKeyed() || m_sites.fieldCount() == 0
            || m_sites.field(0).name().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            throw CatalogueError(QCoreApplication::translate("kca::CatalogueError", "SITES.DB: Index does not exist. Index: ID"));
    });
    m_categories.open();
    m_mirrors.open();
}

void Catalogue::openAhead()
{
    // In the order the catalogue opens them (the category query reads HTML.DB before the mirrors are opened, and
    // DIR.DB comes after), so that the window thread finds each one ready in turn; FILES.DB, which takes longest,
    // first.
    m_database.openAhead({m_files.tableName(), m_sites.tableName(), schema::html().name, m_mirrors.tableName(),
                          schema::dirs().name});
}

// Returns FILES.DB only when every stored column has been read, and null otherwise, so callers
// must be ready for null and do without it.
std::shared_ptr<const TableColumns> Catalogue::filesAsRead()
{
    std::shared_ptr<const TableColumns> files = m_database.readTable(QStringLiteral("FILES.DB"));
    if (!files)
        return nullptr;
    for (int column : files->storedColumns()) {
        if (!files->isRead(column))
            return nullptr;
    }
    return files;
}

void Catalogue::prepareFileLists()
{
    // Indexed by what the statements of the file lists ask equal, ordered as the lists and the authors are.
    m_database.prepare(QStringLiteral("FILES.DB"),
                       {QStringLiteral("Category"), QStringLiteral("FileType"), QStringLiteral("AuthorName"),
                        QStringLiteral("D10"), QStringLiteral("D20"), QStringLiteral("D30"), QStringLiteral("C10")},
                       {QStringLiteral("FileName"), QStringLiteral("AuthorName")});
    // ID is what the lookup fields of FILES.DB search for, so this table is prepared by that
    // column alone.
    m_database.prepare(QStringLiteral("SITES.DB"), {QStringLiteral("ID")});
}

} // namespace kca
