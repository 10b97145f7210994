/*
 * Describes the catalogue's tables as plain values and supplies the SQL that picks out the
 * category pages. Each table function builds a new TableDef on every call, so a caller may change
 * its copy freely. The order of the fields matters, because the key count at the end of a
 * definition refers to the leading fields.
 */
#include "catalogue/CatalogueSchema.h"

namespace kca::schema {

using px::FieldType;

namespace {
// Only text fields take a width from the caller; the helpers below fix theirs at the bytes Paradox
// stores for the type, 4 for numbers and dates and 1 for a logical.
px::FieldDef alpha(const char *name, int width) { return {QString::fromLatin1(name), FieldType::Alpha, width}; }
px::FieldDef longInt(const char *name) { return {QString::fromLatin1(name), FieldType::Long, 4}; }
px::FieldDef autoInc(const char *name) { return {QString::fromLatin1(name), FieldType::AutoIncrement, 4}; }
px::FieldDef logical(const char *name) { return {QString::fromLatin1(name), FieldType::Logical, 1}; }
px::FieldDef date(const char *name) { return {QString::fromLatin1(name), FieldType::Date, 4}; }
} // namespace

TableDef files()
{
    // The closing 1 makes the first field, FileName, the key, so nothing may be put before it.
    // FileID counts itself up but is no part of the key.
    return {QStringLiteral("FILES.DB"),
            {alpha("FileName", 20), longInt("StoredInDir"), alpha("FileType", 6), logical("D10"), logical("D20"),
             logical("D30"), logical("C10"), longInt("Category"), alpha("Description", 250),
             alpha("FileVersion", 20), date("UploadDate"), longInt("FileSize"), alpha("FileTxt", 1),
             logical("KCA_support"), logical("WithSource"), logical("WithDemo"), alpha("Condition", 255),
             alpha("FileURL", 100), longInt("AuthorID"), alpha("AuthorName", 80), autoInc("FileID"),
             alpha("D10a", 22), alpha("D20a", 22), alpha("D30a", 22), alpha("C10a", 22)},
            1};
}

TableDef sites()
{
    // ID has to stay first to remain the key.
    return {QStringLiteral("SITES.DB"),
            {longInt("ID"), alpha("URL", 80), alpha("Contact-EMAIL", 80), alpha("Name", 80)},
            1};
}

TableDef mirrors()
{
    // A key count of 0 declares a table without a key, so here no field has to come first.
    return {QStringLiteral("MIRRORS.DB"),
            {alpha("Continent", 30), alpha("Country", 40), alpha("ProviderName", 80), alpha("URL", 100),
             alpha("ProviderURL", 100), alpha("ContactName", 60), alpha("ContactEMail", 80),
             alpha("UpdateFrequency", 30), date("Date")},
            0};
}

TableDef html()
{
    return {QStringLiteral("HTML.DB"),
            {alpha("PageTitle", 80), alpha("PageSubTitle", 80), longInt("Category"), logical("D10"),
             logical("D20"), logical("D30"), logical("C10"), alpha("FileType", 6)},
            0};
}

TableDef dirs()
{
    return {QStringLiteral("DIR.DB"), {longInt("ID"), alpha("Directory", 60)}, 1};
}

int indexOf(const QVector<px::FieldDef> &fields, const QString &name)
{
    // The first match wins. In the fields of sites(), "url" gives 1 and "Country" gives -1.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString categoryStatement()
{
    // Double quotes mark names and single quotes mark values. The conditions are joined by AND, so
    // a row matching any one of the excluded titles is left out.
    return QStringLiteral(
        "SELECT HTML.\"PageTitle\", HTML.\"PageSubTitle\", HTML.\"PageSubTitle\", HTML.\"Category\", "
        "HTML.\"D10\", HTML.\"D20\", HTML.\"D30\", HTML.\"C10\", HTML.\"FileType\" "
        "FROM \"HTML.DB\" HTML "
        "WHERE (HTML.\"PageTitle\" <> 'Kestrel Component Archive') AND (HTML.\"PageSubTitle\" <> 'New Files') "
        "AND (HTML.\"PageSubTitle\" <> 'New files')");
}

} // namespace kca::schema
