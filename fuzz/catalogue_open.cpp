// Any bytes as FILES.DB beside sound SITES.DB, HTML.DB, MIRRORS.DB and DIR.DB, taken through what the program
// does with a catalogue: the open with its field checks fails with CatalogueError or succeeds; after that every
// field of every record reads by its kind as the windows read it, the key search lands on a record, the
// program's statements (directory list, authors, each category's files, an author's files) run through
// Query::run and read whole, and the upload statistics count. Once the open succeeded, the only error allowed is
// the one the statistics window reports: a record without a valid upload date. Only the public interface is used,
// so the target keeps working whatever the engine underneath.
#include "FuzzSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/Statements.h"
#include "catalogue/UploadCounts.h"

#include <QCoreApplication>
#include <QDate>

using namespace kca;

namespace {

void writeTable(const QString &folder, const schema::TableDef &def, const QList<QVector<QVariant>> &rows)
{
    px::Writer writer(def.fields, {1252, def.keyFieldCount, 4});
    for (const QVector<QVariant> &row : rows)
        writer.addRecord(row);
    writer.save(folder + u'/' + def.name);
}

QString makeCatalogue()
{
    const QString folder = fuzz::scratchFolder("catalogue");
    writeTable(folder, schema::sites(), {{1, "http://a.example.org/", "a@example.org", "A"},
                                         {2, "http://b.example.org/", QVariant(), "B"}});
    // One category row for each way the statement is built: each flag first, a blank category, no flag at all.
    writeTable(folder, schema::html(), {{"Delphi 3.0", "Components", 1, false, true, false, false, "free"},
                                        {"C++Builder", "Tools", 2, true, false, false, true, "share"},
                                        {"Delphi 1.0", "All", QVariant(), true, false, false, false, "free"},
                                        {"Delphi 4.0", "Other", 3, false, false, true, false, "share"},
                                        {"Documents", "None", 4, false, false, false, false, "free"}});
    writeTable(folder, schema::mirrors(), {{"Europe", "Freedonia", "M", "ftp://m.example.org/", "http://m.example.org/",
                                            "C", "c@example.org", "daily", QDate(1998, 1, 1)}});
    writeTable(folder, schema::dirs(), {{1, "dir1"}, {2, "dir2"}});
    return folder;
}

[[noreturn]] void fault(const char *what)
{
    std::fprintf(stderr, "fault: %s\n", what);
    __builtin_trap();
}

// The current record's field as the program reads a field of that kind.
void readField(Field &f)
{
    const bool null = f.isNull();
    const QString text = f.asString();
    const QVariant value = f.value();
    if (null != !value.isValid())
        fault("a blank field with a value, or a value that is blank");
    if (null && !text.isEmpty())
        fault("a blank field with text");
    switch (f.kind()) {
    case FieldKind::Text:
        if (!null && text.isEmpty())
            fault("a text that is not blank and reads empty");
        break;
    case FieldKind::Integer:
    case FieldKind::AutoIncrement:
    case FieldKind::SmallInt:
        if (!null && QString::number(f.asInteger()) != text)
            fault("a number whose text is another number");
        break;
    case FieldKind::Logical:
        if (!null && text != (f.asBoolean() ? QLatin1String("True") : QLatin1String("False")))
            fault("a logical whose text is not True or False");
        break;
    case FieldKind::Date:
    case FieldKind::Timestamp:
        if (!null && (!f.asDate().isValid() || text.isEmpty()))
            fault("a date that is not blank and no date");
        break;
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::Time:
        if (!null && text.isEmpty())
            fault("a value that is not blank and reads empty");
        break;
    case FieldKind::Memo:
    case FieldKind::Blob:
    case FieldKind::Graphic:
    case FieldKind::Bytes:
    case FieldKind::Other:
        break;
    }
}

// Every record, every field; a record position made current again is the same record.
void readAll(DataSet &set)
{
    const int n = set.fieldCount();
    for (set.first(); !set.eof(); set.next()) {
        for (int i = 0; i < n; ++i)
            readField(set.field(i));
        const RecordPosition at = set.position();
        set.gotoPosition(at);
        if (set.position() != at)
            fault("a record position leads elsewhere");
    }
}

void searchKeys(Table &files)
{
    if (!files.isKeyed() || files.isEmpty())
        return;
    Field &name = files.fieldByName(QStringLiteral("FileName"));
    files.first();
    const QString first = name.asString();
    files.last();
    const QString last = name.asString();
    for (const QString &key : {first, last, last + u'~', first.left(1), QString(), QStringLiteral("\u00e9")}) {
        files.findKey(key);
        if (files.eof() && files.bof())
            fault("the key search left no record current");
        readField(name);
    }
}

void runStatements(Catalogue &cat)
{
    Query &query = cat.fileList();
    query.run(statements::directoryList());
    readAll(query);

    query.run(statements::authors());
    readAll(query);
    QStringList authors;
    for (query.first(); !query.eof() && authors.size() < 3; query.next())
        authors << query.fieldByName(QStringLiteral("AuthorName")).asString();
    for (const QString &author : authors) {
        query.run(statements::authorFiles(author));
        readAll(query);
        for (query.first(); !query.eof(); query.next())
            if (query.fieldByName(QStringLiteral("AuthorName")).asString() != author)
                fault("an author's files with another author");
    }

    // Each category as the Files branch opens it, the last one with the date filter on.
    const int categories = cat.categories().recordCount();
    int category = 0;
    for (cat.categories().first(); !cat.categories().eof(); cat.categories().next()) {
        std::optional<RowCondition> filter;
        if (++category == categories)
            filter = RowCondition{QStringLiteral("UploadDate"), RowCondition::Comparison::GreaterOrEqual,
                                  QDate(1997, 6, 1)};
        query.run(statements::categoryFiles(cat.categories()), filter);
        readAll(query);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = makeCatalogue();
    fuzz::writeFile(folder + QStringLiteral("/FILES.DB"), data, size);

    Catalogue cat(folder);
    try {
        cat.open();
    } catch (const CatalogueError &) {
        return 0;
    }
    readAll(cat.files());
    searchKeys(cat.files());
    runStatements(cat);
    try {
        (void)UploadCounts::count(cat.files());
    } catch (const CatalogueError &) {
        // A blank or unreadable upload date: the statistics window reports it.
    }
    return 0;
}
