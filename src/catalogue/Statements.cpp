/*
 * Builds the statements for the directory, author and file lists, each as text paired with the
 * values for its parameters. Both file lists share one template that joins FILES.DB to SITES.DB;
 * they differ in the order of their columns and in the conditions they pass. A condition holding a
 * "?" and its value have to be added in step, since only their order ties them together.
 */
#include "catalogue/Statements.h"

#include "catalogue/DataSet.h"

#include <QStringList>

namespace kca::statements {

namespace {

const char *const CategoryColumns[] = {
    "FileName", "D10", "D20", "D30", "C10", "Description", "Category", "FileType", "FileVersion",
    "StoredInDir", "UploadDate", "FileSize", "FileTxt", "KCA_support", "WithSource", "WithDemo", "Condition",
    "FileURL", "AuthorID", "AuthorName", "FileID", "D10a", "D20a", "D30a", "C10a"};

// The same columns as in CategoryColumns, in another order: the order here is the order of the
// result's fields, so a reader that goes by position depends on it.
const char *const AuthorColumns[] = {
    "AuthorName", "FileName", "StoredInDir", "FileType", "D10", "D20", "D30", "C10", "Category", "Description",
    "FileVersion", "UploadDate", "FileSize", "FileTxt", "KCA_support", "WithSource", "WithDemo", "Condition",
    "FileURL", "AuthorID", "FileID", "D10a", "D20a", "D30a", "C10a"};

// FILES.DB joined with the author's SITES.DB record, in file name order.
template <size_t N>
QString fileListText(const char *const (&columns)[N], const QStringList &conditions)
{
    QStringList selected;
    for (const char *column : columns)
        selected.append(QStringLiteral("FILES.\"%1\"").arg(QLatin1String(column)));
    selected.append(QStringLiteral("SITES.\"URL\""));
    selected.append(QStringLiteral("SITES.\"Contact-EMAIL\""));
    // The join condition comes first, so the list is never empty and WHERE always has something to
    // hold. A file whose AuthorID matches no SITES record is left out of the result.
    QStringList where{QStringLiteral("( FILES.\"AuthorID\" = SITES.\"ID\" )")};
    for (const QString &condition : conditions)
        where.append(QStringLiteral("( %1 )").arg(condition));
    return QStringLiteral("SELECT %1 FROM \"FILES.DB\" FILES , \"SITES.DB\" SITES WHERE %2 ORDER BY FILES.\"FileName\"")
        .arg(selected.join(QStringLiteral(" , ")), where.join(QStringLiteral(" AND ")));
}

} // namespace

Statement directoryList()
{
    return {QStringLiteral("SELECT DIR.\"ID\" , DIR.\"Directory\" FROM \"DIR.DB\" DIR ORDER BY DIR.\"ID\" "), {}};
}

Statement authors()
{
    return {QStringLiteral(" SELECT FILES.\"AuthorName\" FROM \"FILES.DB\" FILES WHERE ( FILES.\"AuthorName\" <> \"\" ) "
                           "GROUP BY FILES.\"AuthorName\" ORDER BY FILES.\"AuthorName\" "),
            {}};
}

Statement categoryFiles(DataSet &categoryRow)
{
    QStringList conditions;
    QVariantList values;
    // The first true flag ends the search: with C10 false and both D20 and D30 true, only
    // FILES."D20" = TRUE is added. With no true flag, the files are not narrowed by environment at
    // all.
    for (const char *environment : {"C10", "D10", "D20", "D30"}) {
        Field &flag = categoryRow.fieldByName(QLatin1String(environment));
        if (!flag.isNull() && flag.asBoolean()) {
            conditions.append(QStringLiteral("FILES.\"%1\" = TRUE").arg(QLatin1String(environment)));
            break;
        }
    }
    Field &category = categoryRow.fieldByName(QStringLiteral("Category"));
    // A blank category adds neither condition nor value, which keeps the two lists in step:
    // category 7 gives the values 7 and the file type, a blank one the file type alone.
    if (!category.isNull()) {
        conditions.append(QStringLiteral("FILES.\"Category\" = ?"));
        values.append(category.asInteger());
    }
    conditions.append(QStringLiteral("FILES.\"FileType\" = ?"));
    values.append(categoryRow.fieldByName(QStringLiteral("FileType")).asString());
    return {fileListText(CategoryColumns, conditions), values};
}

Statement authorFiles(const QString &authorName)
{
    return {fileListText(AuthorColumns, {QStringLiteral("FILES.\"AuthorName\" = ?")}), {authorName}};
}

} // namespace kca::statements
