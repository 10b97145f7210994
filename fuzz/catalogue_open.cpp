// Any bytes as FILES.DB beside sound SITES.DB, HTML.DB, MIRRORS.DB and DIR.DB: opening the catalogue either fails
// with CatalogueError or gives a catalogue whose every field reads as text, whose key search works and whose table
// loads into the statement engine.
#include "FuzzSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueSchema.h"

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
    writeTable(folder, schema::html(), {{"Delphi 3.0", "Components", 1, false, false, true, false, "free"},
                                        {"Delphi 3.0", "Tools", 2, false, false, true, false, "share"}});
    writeTable(folder, schema::mirrors(), {{"Europe", "Freedonia", "M", "ftp://m.example.org/", "http://m.example.org/",
                                            "C", "c@example.org", "daily", QDate(1998, 1, 1)}});
    writeTable(folder, schema::dirs(), {{1, "dir1"}});
    return folder;
}

void readAll(DataSet &set)
{
    const int n = set.fieldCount();
    for (set.first(); !set.eof(); set.next()) {
        for (int i = 0; i < n; ++i) {
            Field &f = set.field(i);
            const bool null = f.isNull();
            const QString text = f.asString();
            if (null && !text.isEmpty())
                __builtin_trap();
            (void)f.value();
            (void)f.asBoolean();
            (void)f.asDate();
            try {
                (void)f.asInteger();   // a text that is no number is refused, as the program would be told
            } catch (const CatalogueError &) {
            }
        }
        const RecordPosition at = set.position();
        set.gotoPosition(at);
        if (set.position() != at)
            __builtin_trap();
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
    try {
        readAll(cat.tFiles);
        if (cat.tFiles.isKeyed() && !cat.tFiles.isEmpty()) {
            cat.tFiles.last();
            const QString last = cat.tFiles.fieldByName(QStringLiteral("FileName")).asString();
            cat.tFiles.findKey(last);
            cat.tFiles.findKey(QString());
        }
        // The author list statement with its author bound, as the main window runs it.
        cat.tFiles.first();
        const QString author = cat.tFiles.fieldByName(QStringLiteral("AuthorName")).asString();
        cat.Query1.setSql(QStringLiteral("SELECT FILES.*, SITES.\"URL\" FROM \"FILES.DB\" FILES , \"SITES.DB\" SITES "
                                         "WHERE ( FILES.\"AuthorID\" = SITES.\"ID\" ) AND ( FILES.\"AuthorName\" = ? ) "
                                         "ORDER BY FILES.\"FileName\""));
        cat.Query1.bindValue(1, author);
        cat.Query1.open();
        readAll(cat.Query1);
    } catch (const CatalogueError &) {
        // Damage found only when the records are read is reported the same way.
    }
    return 0;
}
