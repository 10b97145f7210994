// Writes the starting corpora of the fuzz targets: tables made by the project's own writer (the catalogue's five
// tables and tables with every field kind the writer knows) and a few settings files.
//   fuzz_make_seeds <corpus folder>   makes <folder>/paradox_reader, catalogue_open and profile_file
#include "catalogue/CatalogueSchema.h"
#include "catalogue/paradox/Paradox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>

#include <cstdio>

using namespace kca;

namespace {

// Counts the files for the closing message: save adds one for each table and settingsSeeds one for
// each settings file.
int written = 0;

// The single way out for the tables, which keeps the count in step. A px::Error thrown by the
// writer leaves before the count goes up and is caught in main.
void save(px::Writer &writer, const QString &folder, const QString &name)
{
    writer.save(QDir(folder).filePath(name));
    ++written;
}

// The values must stand in the order of the fields of schema::files(), as addRecord gets no names.
// Row 3 is odd: FILE0003.ZIP, "free", 4 April 1998 and 3000. Odd and even rows swap flags and
// blanks, so both forms of those fields occur.
QVector<QVariant> fileRow(int i)
{
    const bool odd = i % 2;
    // Padding to four digits makes the names sort in number order. Days stop at 28, so every month
    // and year combination is a real date.
    return {QStringLiteral("FILE%1.ZIP").arg(i, 4, 10, QLatin1Char('0')), 1 + i % 3, odd ? "free" : "share",
            odd, !odd, QVariant(), true, 1 + i % 5, QStringLiteral("Description of file %1 \u00e9\u00fc").arg(i),
            "1.0", QDate(1995 + i % 6, 1 + i % 12, 1 + i % 28), 1000 * i, odd ? "Y" : QVariant(), odd, !odd,
            QVariant(), "Freeware", QStringLiteral("http://www.example.org/%1").arg(i), 1 + i % 2,
            QStringLiteral("Author %1").arg(i % 4), i + 1, "D1", QVariant(), "D3", QVariant()};
}

// Each table takes its fields and key count from the schema, so only the rows here need to follow
// a change there. The suffix lets two sets share a folder: "-small" gives FILES-small.DB beside
// FILES.DB.
void catalogueTables(const QString &folder, int files, int blockKB, const QString &suffix)
{
    const schema::TableDef f = schema::files();
    px::Writer w(f.fields, {1252, f.keyFieldCount, blockKB});
    for (int i = 0; i < files; ++i)
        w.addRecord(fileRow(i));
    save(w, folder, QStringLiteral("FILES%1.DB").arg(suffix));

    const schema::TableDef s = schema::sites();
    px::Writer ws(s.fields, {1252, s.keyFieldCount, blockKB});
    ws.addRecord({1, "http://a.example.org/", "a@example.org", "A"});
    // The blank third value puts a null field beside a filled one in the same column.
    ws.addRecord({2, "http://b.example.org/", QVariant(), "B"});
    save(ws, folder, QStringLiteral("SITES%1.DB").arg(suffix));

    const schema::TableDef h = schema::html();
    px::Writer wh(h.fields, {1252, h.keyFieldCount, blockKB});
    // One row with a blank number and no flag set, then one with a number and a flag, so both
    // shapes are in the seed.
    wh.addRecord({"Kestrel Component Archive", "Main", QVariant(), false, false, false, false, "free"});
    wh.addRecord({"Delphi 3.0", "Components", 1, false, false, true, false, "free"});
    save(wh, folder, QStringLiteral("HTML%1.DB").arg(suffix));

    const schema::TableDef m = schema::mirrors();
    px::Writer wm(m.fields, {1252, m.keyFieldCount, blockKB});
    wm.addRecord({"Europe", "Freedonia", "M", "ftp://m.example.org/", "http://m.example.org/", "C", "c@example.org",
                  "daily", QDate(1998, 1, 1)});
    save(wm, folder, QStringLiteral("MIRRORS%1.DB").arg(suffix));

    const schema::TableDef d = schema::dirs();
    px::Writer wd(d.fields, {1252, d.keyFieldCount, blockKB});
    wd.addRecord({1, "dir1"});
    wd.addRecord({2, "dir2"});
    save(wd, folder, QStringLiteral("DIR%1.DB").arg(suffix));
}

// One field of every kind the writer can fill, and blank memo fields.
void everyKind(const QString &folder, int codePage, int blockKB, int keyFields, int records)
{
    using px::FieldType;
    // The order here fixes the order of the values in addRecord below; adding or moving a field
    // means changing both.
    const QVector<px::FieldDef> fields = {
        {"Name", FieldType::Alpha, 12}, {"Day", FieldType::Date, 4}, {"Small", FieldType::Short, 2},
        {"Big", FieldType::Long, 4}, {"Money", FieldType::Currency, 8}, {"Real", FieldType::Number, 8},
        {"Flag", FieldType::Logical, 1}, {"Clock", FieldType::Time, 4}, {"Stamp", FieldType::Timestamp, 8},
        {"Serial", FieldType::AutoIncrement, 4}, {"Exact", FieldType::Bcd, 0, 2}, {"Raw", FieldType::Bytes, 6},
        {"Note", FieldType::Memo, 11}, {"Picture", FieldType::Graphic, 12}};
    px::Writer w(fields, {codePage, keyFields, blockKB});
    for (int i = 0; i < records; ++i) {
        // Every fifth record is blank except for its name and serial number: with 9 records that
        // is only i = 4, with 3 records none.
        const bool blank = i % 5 == 4;
        auto or_blank = [&](QVariant v) { return blank ? QVariant() : v; };
        // For i = 2 of 9 records: name ending in 7, 28 February 1992, -14, 200006, 2.5, -0.67,
        // true, 02:30:15.250, 3 January 2000 at 12:02, serial 3 and "6.2". Names count down while
        // serials count up, so rows are not added in name order. The byte array is given its
        // length because it contains a zero byte.
        w.addRecord({QStringLiteral("N\u00e4me %1").arg(records - i), or_blank(QDate(1990 + i % 30, 2, 28)),
                     or_blank(-i * 7), or_blank(i * 100003), or_blank(i * 1.25), or_blank(-i / 3.0),
                     or_blank(i % 2 == 0), or_blank(QTime(i % 24, 30, 15, 250)),
                     or_blank(QDateTime(QDate(2000, 1, 1 + i % 28), QTime(12, i % 60))), i + 1,
                     or_blank(QStringLiteral("%1.%2").arg(i * 3).arg(i % 100)), or_blank(QByteArray("\x01\x00\xff", 3)),
                     QVariant(), QVariant()});
    }
    // All four parameters go into the name, for example KINDS-1252-1K-0-9.DB, so calls that differ
    // in any of them don't overwrite each other.
    save(w, folder, QStringLiteral("KINDS-%1-%2K-%3-%4.DB").arg(codePage).arg(blockKB).arg(keyFields).arg(records));
}

void settingsSeeds(const QString &folder)
{
    // From orderly to broken: a complete file with several sections, one with CRLF ends, odd case,
    // quotes and an unclosed header, one with lines lacking a key or value and with repeated
    // names, and one with bytes outside ASCII and a value of 1500 characters.
    const QList<QByteArray> files = {
        "[Settings]\nVersion=1.1\nURL=ftp://mirror.example.org/kca/\n\n[fMain]\nFlags=0\nShowCmd=1\n"
        "MinMaxPos=-1,-1,-1,-1\nNormPos=10,10,800,600\nVisible=1\nPanelWidth=200\n\n"
        "[fMain.SL_Strings]\nCount=2\nItem0=A.ZIP,1,2\nItem1=B.ZIP,3,4\n\n[fUploadStat]\nFlags=0\n",
        "[settings]\r\n version = \"1.0\" \r\n; comment\r\n[FMAIN\r\nflags='2'\r\n",
        "garbage line\n=value without key\n[]\n[ S ]\nK=v\nK=w\n[S]\nK=x",
        "[Settings]\nURL=caf\xe9 \xff\xfe\x00binary\n[fMain.SL_Strings]\nCount=1\nItem0=" + QByteArray(1500, 'x') + "\n",
    };
    int i = 0;
    for (const QByteArray &content : files) {
        QFile file(QDir(folder).filePath(QStringLiteral("ini%1").arg(i++)));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        ++written;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString reader = root.filePath(QStringLiteral("paradox_reader"));
    const QString catalogue = root.filePath(QStringLiteral("catalogue_open"));
    const QString settings = root.filePath(QStringLiteral("profile_file"));
    // mkpath makes missing parents too and accepts a folder that already exists, so the program
    // can be run again on the same corpus.
    for (const QString &f : {reader, catalogue, settings})
        QDir().mkpath(f);
    try {
        // The same tables in three settings: 20 files in 4 KB blocks, 3 files in 1 KB blocks, and
        // 20 files in 2 KB blocks for the reader's corpus.
        catalogueTables(catalogue, 20, 4, QString());
        catalogueTables(catalogue, 3, 1, QStringLiteral("-small"));
        catalogueTables(reader, 20, 2, QString());
        // Nine records for each code page; only the 437 table has a key, so keyed and unkeyed
        // files both occur.
        for (int codePage : {1252, 437, 850, 866, 0})
            everyKind(reader, codePage, 1, codePage == 437 ? 1 : 0, 9);
        // The edge shapes: a keyed table with no records, one with a two-field key and 60 records,
        // and three records in a 32 KB block.
        everyKind(reader, 1252, 1, 1, 0);
        everyKind(reader, 1252, 2, 2, 60);
        everyKind(reader, 1252, 32, 0, 3);
        settingsSeeds(settings);
    } catch (const px::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // A full run reports 27: fifteen catalogue tables, eight tables of every kind and four
    // settings files.
    std::printf("%d seed files in %s\n", written, argv[1]);
    return 0;
}
