// The catalogue tables on fixture files: opening and its failures, the program's statements as they stand,
// bound values, file lists, record positions across reruns, the date filter, find by key, looked-up fields.
#include "support/FixtureCatalogue.h"
#include "support/VectorDataSet.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DataSource.h"
#include "catalogue/ShortDate.h"
#include "catalogue/Statements.h"
#include "catalogue/TableColumns.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace kca;
using kca::test::FieldFault;
using kca::test::FileRow;
using kca::test::FixtureCatalogue;
using kca::test::VectorDataSet;

namespace {

const char *const kDirStatement = R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR ORDER BY DIR."ID" )";
const char *const kAuthorsStatement =
    R"( SELECT FILES."AuthorName" FROM "FILES.DB" FILES WHERE ( FILES."AuthorName" <> "" ) GROUP BY FILES."AuthorName" ORDER BY FILES."AuthorName" )";

// The files of a category page whose row ticks `environment` (none when empty), holds `category` (blank when
// invalid) and `fileType`: the statement the program runs for it.
Statement categoryFiles(const QString &environment, const QVariant &category, const QString &fileType)
{
    std::vector<QVariant> row;
    std::vector<VectorDataSet::Column> columns;
    for (const char *flag : {"C10", "D10", "D20", "D30"}) {
        columns.push_back({flag, FieldKind::Logical});
        row.push_back(environment == QLatin1String(flag));
    }
    columns.push_back({"Category", FieldKind::Integer});
    row.push_back(category);
    columns.push_back({"FileType", FieldKind::Text, 10});
    row.push_back(fileType);
    VectorDataSet page(columns, {row});
    page.open();
    return statements::categoryFiles(page);
}

QStringList column(DataSet &ds, const QString &field)
{
    QStringList values;
    for (ds.first(); !ds.eof(); ds.next())
        values << ds.fieldByName(field).asString();
    return values;
}

// Every field of every row, blanks told from empty texts.
QStringList everyField(DataSet &ds)
{
    QStringList rows;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList row;
        for (int f = 0; f < ds.fieldCount(); ++f)
            row << (ds.field(f).isNull() ? QString("<blank>") : ds.field(f).asString());
        rows << row.join('|');
    }
    return rows;
}

bool sqliteHasTable(Database &db, const QString &name)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &st, nullptr);
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    const bool found = sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    return found;
}

FixtureCatalogue browsingCatalogue()
{
    FixtureCatalogue fx;
    fx.sites = {{.id = 1, .url = "http://one.example.org", .contactEmail = "one@example.org"},
                {.id = 2, .url = "http://two.example.org", .contactEmail = "two@example.org"},
                {.id = 3, .url = "http://three.example.org", .contactEmail = "three@example.org"}};
    fx.files = {
        {.fileName = "ZETA.ZIP", .c10 = true, .category = 2, .uploadDate = QDate(1997, 4, 30), .authorID = 1, .authorName = "Ann Smith"},
        {.fileName = "ALPHA.ZIP", .d30 = true, .category = 2, .uploadDate = QDate(1997, 5, 1), .authorID = 2, .authorName = "O'Brien \"Bo\""},
        {.fileName = "alpha.zip", .c10 = true, .category = 2, .uploadDate = QDate(1998, 1, 1), .authorID = 2, .authorName = "O'Brien \"Bo\""},
        {.fileName = "DUP.ZIP", .c10 = true, .category = 2, .uploadDate = QDate(1996, 1, 1), .authorID = 1, .authorName = "Ann Smith", .fileID = 50},
        {.fileName = "DUP.ZIP", .c10 = true, .category = 2, .uploadDate = QDate(1999, 1, 1), .authorID = 1, .authorName = "Ann Smith", .fileID = 60},
        {.fileName = "SHARE.ZIP", .fileType = "share", .c10 = true, .category = 2, .authorID = 3, .authorName = "Ünal Çelik"},
        {.fileName = "OTHERCAT.ZIP", .c10 = true, .category = 3, .authorID = 3, .authorName = "Ünal Çelik"},
        {.fileName = "NOAUTHOR.ZIP", .c10 = true, .category = 2, .authorID = QVariant(), .authorName = "Nobody"},
        {.fileName = "GHOST.ZIP", .c10 = true, .category = 2, .authorID = 99, .authorName = "Ghost Writer"},
        {.fileName = "BLANKNAME.ZIP", .c10 = true, .category = 2, .authorID = 3, .authorName = ""},
    };
    fx.html = {
        {.pageTitle = "C++ Builder", .pageSubTitle = "Tools", .category = 2, .c10 = true, .fileType = "free"},
        {.pageTitle = "Kestrel Component Archive", .pageSubTitle = "Main", .category = 1},
        {.pageTitle = "Delphi 3.0", .pageSubTitle = "New Files", .category = 1},
        {.pageTitle = "Delphi 3.0", .pageSubTitle = "New files", .category = 1},
        {.pageTitle = "Delphi 3.0", .pageSubTitle = "NEW FILES", .category = QVariant(), .fileType = "share"},
    };
    fx.mirrors = {{.continent = "Europe", .country = "Freedonia", .providerName = "First"},
                  {.continent = "Asia", .country = "Elbonia", .providerName = "Second", .date = QDate()},
                  {.continent = "Europe", .country = "Sylvania", .providerName = "Third"}};
    fx.dirs = {{3, "delphi3"}, {1, "delphi1"}, {2, "delphi2"}};
    return fx;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void init() { shortdate::setSystemPatternOverride("dd/MM/yyyy"); }
    void cleanup() { shortdate::setSystemPatternOverride(QString()); }

    void opensTheFourTables()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        QVERIFY(cat.files().isOpen() && cat.sites().isOpen() && cat.categories().isOpen() && cat.mirrors().isOpen());
        QVERIFY(!cat.fileList().isOpen());
        QCOMPARE(cat.files().fieldCount(), 27);
        QCOMPARE(cat.files().field(25).name(), QString("URL"));
        QCOMPARE(cat.files().field(26).name(), QString("Contact-EMAIL"));
        QVERIFY(cat.sites().isKeyed());
        // Opening reads no FILES.DB record into the SQL engine; HTML.DB is there for the category query.
        QVERIFY(!sqliteHasTable(cat.database(), "FILES.DB"));
        QVERIFY(sqliteHasTable(cat.database(), "HTML.DB"));
        cat.fileList().run(statements::authors());
        QVERIFY(sqliteHasTable(cat.database(), "FILES.DB"));
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("message");   // a part of the error text
        QTest::newRow("FILES.DB missing") << "omit FILES.DB" << "FILES.DB";
        QTest::newRow("SITES.DB missing") << "omit SITES.DB" << "SITES.DB";
        QTest::newRow("HTML.DB missing") << "omit HTML.DB" << "HTML.DB";
        QTest::newRow("MIRRORS.DB missing") << "omit MIRRORS.DB" << "MIRRORS.DB";
        QTest::newRow("FILES.DB field missing") << "missing AuthorName" << "Field 'AuthorName' not found";
        QTest::newRow("FILES.DB first field missing") << "missing FileName" << "Field 'FileName' not found";
        QTest::newRow("FILES.DB carried field missing") << "missing C10a" << "Field 'C10a' not found";
        QTest::newRow("FILES.DB text as number") << "kind FileName" << "Type mismatch for field 'FileName'";
        QTest::newRow("FILES.DB integer as text") << "kind Category" << "Type mismatch for field 'Category'";
        QTest::newRow("FILES.DB logical as text") << "kind KCA_support" << "Type mismatch for field 'KCA_support'";
        QTest::newRow("FILES.DB date as text") << "kind UploadDate" << "Type mismatch for field 'UploadDate'";
        QTest::newRow("FILES.DB autoincrement as text") << "kind FileID" << "Type mismatch for field 'FileID'";
        QTest::newRow("FILES.DB text width") << "width Description" << "Type mismatch for field 'Description'";
        QTest::newRow("SITES.DB not keyed") << "sites unkeyed" << "Index";
        QTest::newRow("SITES.DB keyed on another field") << "sites keyed on URL" << "Index";
        QTest::newRow("HTML.DB column missing") << "html D10" << "D10";
        QTest::newRow("HTML.DB repeated column missing") << "html PageSubTitle" << "PageSubTitle";
        QTest::newRow("FILES.DB cut short") << "truncate FILES.DB" << "FILES.DB";
        QTest::newRow("FILES.DB header garbage") << "garbage FILES.DB" << "FILES.DB";
        QTest::newRow("SITES.DB blocks garbage") << "blocks SITES.DB" << "SITES.DB";
        QTest::newRow("MIRRORS.DB cut short") << "truncate MIRRORS.DB" << "MIRRORS.DB";
    }
    void openFailures()
    {
        QFETCH(QString, spoil);
        FixtureCatalogue fx = browsingCatalogue();
        const QString what = spoil.section(u' ', 0, 0), arg = spoil.section(u' ', 1);
        if (what == "omit")
            fx.omit << arg;
        else if (what == "missing")
            fx.filesFault = {arg, FieldFault::Missing};
        else if (what == "kind")
            fx.filesFault = {arg, FieldFault::WrongKind};
        else if (what == "width")
            fx.filesFault = {arg, FieldFault::WrongWidth};
        else if (spoil == "sites unkeyed")
            fx.sitesKeyedOnId = false;
        else if (spoil == "sites keyed on URL")
            fx.sitesKeyedOnUrl = true;
        else if (what == "html")
            fx.htmlMissingColumn = arg;
        const QString folder = fx.write();
        if (what == "truncate")
            FixtureCatalogue::damage(fx.path(arg), FixtureCatalogue::Damage::Truncate);
        else if (what == "garbage")
            FixtureCatalogue::damage(fx.path(arg), FixtureCatalogue::Damage::GarbageHeader);
        else if (what == "blocks")
            FixtureCatalogue::damage(fx.path(arg), FixtureCatalogue::Damage::GarbageBlocks);

        // The same failure whether the large tables were opened ahead or not.
        for (const bool ahead : {false, true}) {
            Catalogue cat(folder);
            if (ahead)
                cat.openAhead();
            try {
                cat.open();
                QFAIL("the catalogue opened");
            } catch (const CatalogueError &e) {
                QFETCH(QString, message);
                QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            }
        }
    }

    // Tables opened ahead and replaced before the catalogue opens are opened again: it reads the new files.
    void openedAheadThenReplaced()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.openAhead();
        QThread::msleep(100);   // the opening is done by then, as a rule
        fx.files.clear();
        for (int i = 0; i < 300; ++i)
            fx.files.push_back({.fileName = QString("N%1.ZIP").arg(i), .authorID = 1, .authorName = "Newcomer"});
        fx.sites.push_back({.id = 4, .url = "http://four.example.org"});
        fx.mirrors.push_back({.country = "Sylvania"});
        fx.dirs.push_back({.id = 9, .directory = "added"});
        fx.write();
        cat.open();
        QCOMPARE(cat.files().recordCount(), 300);
        QCOMPARE(cat.sites().recordCount(), 4);
        QCOMPARE(cat.mirrors().recordCount(), int(fx.mirrors.size()));
        // A statement's table too.
        cat.fileList().run(statements::directoryList());
        QCOMPARE(column(cat.fileList(), "Directory").last(), QStringLiteral("added"));
    }

    void opensDespiteExtraFieldAndMissingDirTable()
    {
        FixtureCatalogue fx = browsingCatalogue();
        fx.filesExtraFields = {"Remark"};
        fx.omit = {"DIR.DB"};
        Catalogue cat(fx.write());
        cat.open();
        QCOMPARE(cat.files().fieldCount(), 28);
        QCOMPARE(cat.files().fieldByName("FileName").asString(), QString("ALPHA.ZIP"));
        // DIR.DB is read later, by the directory statement, and fails there.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, cat.fileList().run(statements::directoryList()));
    }

    void tablesFoundWithoutRegardToCase()
    {
        FixtureCatalogue fx = browsingCatalogue();
        const QString folder = fx.write();
        QVERIFY(QFile::rename(fx.path("FILES.DB"), folder + "/files.db"));
        QVERIFY(QFile::rename(fx.path("DIR.DB"), folder + "/Dir.Db"));
        Catalogue cat(folder);
        cat.open();
        cat.fileList().run(statements::directoryList());
        QCOMPARE(column(cat.fileList(), "Directory"), (QStringList{"delphi1", "delphi2", "delphi3"}));
        cat.fileList().run(statements::authors());
        QVERIFY(cat.fileList().recordCount() > 0);
    }

    // ------------------------------------------------------------------------- the program's statements

    void directoryStatement()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::directoryList());
        QCOMPARE(cat.fileList().fieldCount(), 2);
        QCOMPARE(cat.fileList().field(0).name(), QString("ID"));
        QCOMPARE(cat.fileList().field(1).name(), QString("Directory"));
        QCOMPARE(column(cat.fileList(), "ID"), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(cat.fileList(), "Directory"), (QStringList{"delphi1", "delphi2", "delphi3"}));
    }

    void authorsStatement()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::authors());
        QCOMPARE(cat.fileList().fieldCount(), 1);
        QCOMPARE(cat.fileList().field(0).name(), QString("AuthorName"));
        // Each distinct non-blank name once, in character code order.
        QCOMPARE(column(cat.fileList(), "AuthorName"),
                 (QStringList{"Ann Smith", "Ghost Writer", "Nobody", "O'Brien \"Bo\"", "Ünal Çelik"}));
    }

    void categoryQuery()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        Query &q = cat.categories();
        QStringList names;
        for (int i = 0; i < q.fieldCount(); ++i)
            names << q.field(i).name();
        QCOMPARE(names, (QStringList{"PageTitle", "PageSubTitle", "PageSubTitle", "Category", "D10", "D20", "D30",
                                     "C10", "FileType"}));
        // The archive's own page and the two spellings of "New Files" are left out; other spellings stay.
        QCOMPARE(column(q, "PageSubTitle"), (QStringList{"Tools", "NEW FILES"}));
        q.first();
        QCOMPARE(q.fieldByName("Category").kind(), FieldKind::Integer);
        QCOMPARE(q.fieldByName("Category").asInteger(), 2);
        QCOMPARE(q.fieldByName("C10").kind(), FieldKind::Logical);
        QCOMPARE(q.fieldByName("C10").asString(), QString("True"));
        QCOMPARE(q.fieldByName("D10").asString(), QString("False"));
        QCOMPARE(q.fieldByName("C10").value(), QVariant(true));
        q.next();
        QVERIFY(q.fieldByName("Category").isNull());
        QCOMPARE(q.fieldByName("FileType").asString(), QString("share"));
    }

    void categoryList_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QVariant>("category");     // invalid: no category condition
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QStringList>("names");
        // Files without a matching author record (blank or unknown AuthorID) are dropped by the join.
        QTest::newRow("C10, category 2, free") << "C10" << QVariant(2) << "free"
                                               << QStringList{"BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "ZETA.ZIP", "alpha.zip"};
        QTest::newRow("D30 only") << "D30" << QVariant(2) << "free" << QStringList{"ALPHA.ZIP"};
        QTest::newRow("no environment") << "" << QVariant(2) << "free"
                                        << QStringList{"ALPHA.ZIP", "BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "ZETA.ZIP", "alpha.zip"};
        QTest::newRow("no category") << "C10" << QVariant() << "free"
                                     << QStringList{"BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "OTHERCAT.ZIP", "ZETA.ZIP", "alpha.zip"};
        QTest::newRow("share") << "C10" << QVariant(2) << "share" << QStringList{"SHARE.ZIP"};
        QTest::newRow("nothing") << "C10" << QVariant(7) << "free" << QStringList{};
    }
    void categoryList()
    {
        QFETCH(QString, environment);
        QFETCH(QVariant, category);
        QFETCH(QString, fileType);
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(categoryFiles(environment, category, fileType));
        QTEST(column(cat.fileList(), "FileName"), "names");
        QCOMPARE(cat.fileList().recordCount(), column(cat.fileList(), "FileName").size());
    }

    // A FILES.DB without a key holds its records in any order: the list is in file name order all the same,
    // read as its statement finds it and as read ahead (the rows an index gives, then ordered).
    void listOrderedWhateverTheTableOrder()
    {
        FixtureCatalogue fx = browsingCatalogue();
        fx.filesKeyed = false;
        fx.files = {{.fileName = "ZETA.ZIP", .c10 = true, .category = 2, .authorID = 1},
                    {.fileName = "alpha.zip", .c10 = true, .category = 2, .authorID = 1},
                    {.fileName = "OTHER.ZIP", .c10 = true, .category = 3, .authorID = 1},
                    {.fileName = "MID.ZIP", .c10 = true, .category = 2, .authorID = 1},
                    {.fileName = "ALPHA.ZIP", .c10 = true, .category = 2, .authorID = 1}};
        const QStringList ordered{"ALPHA.ZIP", "MID.ZIP", "ZETA.ZIP", "alpha.zip"};
        for (const bool readAhead : {false, true}) {
            Catalogue cat(fx.write());
            cat.open();
            if (readAhead) {
                cat.prepareFileLists();
                cat.database().waitForPreparation();
            }
            cat.fileList().run(categoryFiles("C10", 2, "free"));
            QCOMPARE(column(cat.fileList(), "FileName"), ordered);
        }
    }

    void fileListColumns()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        Query &q = cat.fileList();
        q.run(statements::authorFiles("Ann Smith"));
        QCOMPARE(q.fieldCount(), 27);
        QCOMPARE(q.field(0).name(), QString("AuthorName"));
        QCOMPARE(q.field(26).name(), QString("Contact-EMAIL"));
        QCOMPARE(q.fieldByName("FileName").kind(), FieldKind::Text);
        QCOMPARE(q.fieldByName("FileName").size(), 20);
        QCOMPARE(q.fieldByName("FileID").kind(), FieldKind::AutoIncrement);
        QCOMPARE(q.fieldByName("UploadDate").kind(), FieldKind::Date);
        QCOMPARE(q.fieldByName("FileName").asString(), QString("DUP.ZIP"));
        QCOMPARE(q.fieldByName("UploadDate").asString(), QString("01.01.1996"));
        QCOMPARE(q.fieldByName("UploadDate").asDate(), QDate(1996, 1, 1));
        QCOMPARE(q.fieldByName("C10").asString(), QString("True"));
        QCOMPARE(q.fieldByName("KCA_support").asString(), QString("False"));
        QCOMPARE(q.fieldByName("StoredInDir").asInteger(), 1);
        QCOMPARE(q.fieldByName("FileSize").asString(), QString("1000"));
        QCOMPARE(q.fieldByName("FileTxt").asString(), QString());
        QVERIFY(q.fieldByName("FileTxt").isNull());
        QCOMPARE(q.fieldByName("Contact-EMail").asString(), QString("one@example.org"));
        QCOMPARE(q.fieldByName("URL").asString(), QString("http://one.example.org"));
    }

    void statementTextsStandAsWritten()
    {
        QCOMPARE(statements::directoryList().text, QString::fromUtf8(kDirStatement));
        QCOMPARE(statements::authors().text, QString::fromUtf8(kAuthorsStatement));
        QVERIFY(statements::directoryList().values.isEmpty());
        QVERIFY(statements::authors().values.isEmpty());
        // File lists carry catalogue values as bound values only.
        const Statement list = categoryFiles("D20", 7, "free");
        QCOMPARE(list.values, (QVariantList{7, "free"}));
        QVERIFY(!list.text.contains("free"));
        QCOMPARE(statements::authorFiles("O'Brien").values, QVariantList{"O'Brien"});
        QVERIFY(!statements::authorFiles("O'Brien").text.contains("Brien"));
    }

    void boundValuesStayValues_data()
    {
        QTest::addColumn<QString>("author");
        QTest::newRow("apostrophe") << "O'Neil";
        QTest::newRow("double quotes") << "The \"Best\" Tools";
        QTest::newRow("empty pair of double quotes") << "A \"\" B";
        QTest::newRow("semicolon and statement") << "x'; DROP TABLE \"FILES.DB\"; --";
        QTest::newRow("keywords") << "' OR 1=1 OR FILES.\"AuthorName\" <> '";
        QTest::newRow("question mark") << "Who?";
        QTest::newRow("non-ASCII") << "Zoë Ærøskøbing";
    }
    void boundValuesStayValues()
    {
        QFETCH(QString, author);
        FixtureCatalogue fx;
        fx.sites = {{.id = 1}};
        fx.files = {{.fileName = "MINE.ZIP", .authorName = author}, {.fileName = "OTHER.ZIP", .authorName = "Someone"}};
        fx.html = {{}};
        fx.mirrors = {{}};
        fx.dirs = {{}};
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::authorFiles(author));
        QCOMPARE(column(cat.fileList(), "FileName"), QStringList{"MINE.ZIP"});
        QCOMPARE(column(cat.fileList(), "AuthorName"), QStringList{author});
        cat.fileList().run(statements::authors());
        QCOMPARE(cat.fileList().recordCount(), 2);   // FILES.DB is intact
    }

    void statementErrorsAreCatalogueErrors()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        QVERIFY_THROWS_EXCEPTION(CatalogueError, cat.fileList().run({R"(SELECT FILES."NoSuchField" FROM "FILES.DB" FILES)", {}}));
        QVERIFY(!cat.fileList().isOpen());
        QVERIFY_THROWS_EXCEPTION(CatalogueError, cat.fileList().run({R"(SELECT X."A" FROM "NOTHERE.DB" X)", {}}));
        QVERIFY_THROWS_EXCEPTION(CatalogueError, cat.fileList().open());   // still the failing statement
        QVERIFY(!cat.fileList().isOpen());
    }

    // ------------------------------------------------------------------------------- cursor on lists

    void positionsSurviveReruns()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        Query &q = cat.fileList();
        const Statement list = categoryFiles("C10", 2, "free");
        q.run(list);
        QList<std::pair<RecordPosition, QString>> kept;
        for (q.first(); !q.eof(); q.next())
            kept.append({q.position(), q.fieldByName("FileName").asString() + '/' + q.fieldByName("FileID").asString()});
        q.run(statements::authorFiles("Ann Smith"));       // another list in between
        q.run(list);
        for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
            q.gotoPosition(it->first);
            QCOMPARE(q.fieldByName("FileName").asString() + '/' + q.fieldByName("FileID").asString(), it->second);
        }
        // The two files of one name are two records, in the same order each time.
        QCOMPARE(kept[1].second, QString("DUP.ZIP/50"));
        QCOMPARE(kept[2].second, QString("DUP.ZIP/60"));
    }

    void dateFilterOnAList_data()
    {
        QTest::addColumn<QString>("pattern");   // the system's short date form, which plays no part
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("1 May 1997, day first") << "dd/MM/yyyy" << QDate(1997, 5, 1) << QStringList{"ALPHA.ZIP", "DUP.ZIP", "alpha.zip"};
        QTest::newRow("month first, two-digit year") << "M/d/yy" << QDate(1997, 5, 2) << QStringList{"DUP.ZIP", "alpha.zip"};
        QTest::newRow("day first, two-digit year, on the day") << "dd.MM.yy" << QDate(1998, 1, 1) << QStringList{"DUP.ZIP", "alpha.zip"};
        QTest::newRow("before every file") << "yyyy-MM-dd" << QDate(1990, 1, 1)
                                           << QStringList{"ALPHA.ZIP", "DUP.ZIP", "DUP.ZIP", "ZETA.ZIP", "alpha.zip"};
        QTest::newRow("after every file") << "dd/MM/yyyy" << QDate(2001, 1, 1) << QStringList{};
    }
    void dateFilterOnAList()
    {
        QFETCH(QString, pattern);
        QFETCH(QDate, from);
        shortdate::setSystemPatternOverride(pattern);
        FixtureCatalogue fx = browsingCatalogue();
        fx.files.erase(std::remove_if(fx.files.begin(), fx.files.end(),
                                      [](const FileRow &r) { return r.fileName == "BLANKNAME.ZIP"; }),
                       fx.files.end());
        Catalogue cat(fx.write());
        cat.open();
        Query &q = cat.fileList();
        q.run(categoryFiles("", 2, "free"), RowCondition{"UploadDate", RowCondition::Comparison::GreaterOrEqual, from});
        QVERIFY(q.filtered());
        QTEST(column(q, "FileName"), "names");
        // A run without a condition switches the filter off.
        q.run(statements::authors());
        QVERIFY(!q.filtered());
    }

    void emptyList()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::authorFiles("Nobody at all"));
        QCOMPARE(cat.fileList().recordCount(), 0);
        QVERIFY(cat.fileList().bof() && cat.fileList().eof());
        QVERIFY(!cat.fileList().position());
        QCOMPARE(cat.fileList().fieldCount(), 27);
        QCOMPARE(cat.fileList().fieldByName("FileName").asString(), QString());
    }

    // ----------------------------------------------------------------- statements over the tables in place

    void textsOrderAsTheTableSortsThem_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("names");
        // ASCII order: the bytes of the text in the table's code page (cp1252: Z 5A, a 61, Š 8A, Ü DC).
        QTest::newRow("ascii") << "ascii" << QStringList{"Zed", "abc", "Šimon", "Ünal"};
        // International order: letters first, accents and case after.
        QTest::newRow("intl") << "intl" << QStringList{"abc", "Šimon", "Ünal", "Zed"};
    }
    void textsOrderAsTheTableSortsThem()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, names);
        FixtureCatalogue fx = FixtureCatalogue::minimal();
        fx.files.clear();
        for (const char *name : {"Ünal", "abc", "Zed", "Šimon"})
            fx.files.push_back({.fileName = QString::fromUtf8(name) + ".zip", .authorName = QString::fromUtf8(name)});
        fx.filesSortOrder = order;
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::authors());
        QCOMPARE(column(cat.fileList(), "AuthorName"), names);
        // A file list sorts its names by the same order, after narrowing by its conditions.
        cat.fileList().run(categoryFiles("", 1, "free"));
        QCOMPARE(column(cat.fileList(), "AuthorName"), names);
    }

    // Conditions served from an index give what SQLite's own comparison gives, whatever the bound value's kind.
    void indexesNeverChangeAResult_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("names");
        const QString select = R"(SELECT FILES."FileName" FROM "FILES.DB" FILES )";
        const QString byName = R"( ORDER BY FILES."FileName")";
        const QStringList category2{"ALPHA.ZIP", "BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "GHOST.ZIP", "NOAUTHOR.ZIP",
                                    "SHARE.ZIP", "ZETA.ZIP", "alpha.zip"};
        const QString byCategory = select + R"(WHERE FILES."Category" = ?)" + byName;
        QTest::newRow("number") << byCategory << QVariantList{2} << category2;
        QTest::newRow("number as text") << byCategory << QVariantList{"2"} << category2;
        QTest::newRow("number as real") << byCategory << QVariantList{2.0} << category2;
        QTest::newRow("blank") << byCategory << QVariantList{QVariant()} << QStringList{};
        const QString byType = select + R"(WHERE FILES."FileType" = ?)" + byName;
        QTest::newRow("text, exact") << byType << QVariantList{"share"} << QStringList{"SHARE.ZIP"};
        QTest::newRow("text, other case") << byType << QVariantList{"SHARE"} << QStringList{};
        QTest::newRow("text, number value") << select + R"(WHERE FILES."FileVersion" = ?)" + byName << QVariantList{1.0}
                                            << QStringList{"ALPHA.ZIP", "BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "GHOST.ZIP",
                                                           "NOAUTHOR.ZIP", "OTHERCAT.ZIP", "SHARE.ZIP", "ZETA.ZIP", "alpha.zip"};
        QTest::newRow("text, another collation")
            << select + R"(WHERE FILES."FileType" = ? COLLATE NOCASE)" + byName << QVariantList{"SHARE"}
            << QStringList{"SHARE.ZIP"};
        QTest::newRow("date") << select + R"(WHERE FILES."UploadDate" = ?)" + byName << QVariantList{QDate(1997, 4, 30)}
                              << QStringList{"ZETA.ZIP"};
        QTest::newRow("two conditions") << select + R"(WHERE FILES."Category" = ? AND FILES."AuthorID" = ?)" + byName
                                        << QVariantList{2, 3} << QStringList{"BLANKNAME.ZIP", "SHARE.ZIP"};
        QTest::newRow("descending") << select + R"(ORDER BY FILES."FileName" DESC)" << QVariantList{}
                                    << QStringList{"alpha.zip", "ZETA.ZIP", "SHARE.ZIP", "OTHERCAT.ZIP", "NOAUTHOR.ZIP",
                                                   "GHOST.ZIP", "DUP.ZIP", "DUP.ZIP", "BLANKNAME.ZIP", "ALPHA.ZIP"};
        QTest::newRow("joined key") << select + R"(, "SITES.DB" SITES WHERE FILES."AuthorID" = SITES."ID" AND SITES."URL" = ?)" + byName
                                    << QVariantList{"http://three.example.org"}
                                    << QStringList{"BLANKNAME.ZIP", "OTHERCAT.ZIP", "SHARE.ZIP"};
    }
    void indexesNeverChangeAResult()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run({sql, values});
        QTEST(column(cat.fileList(), "FileName"), "names");
    }

    // A catalogue unpacked over the folder while the program runs: the next statement reads the new file, or
    // fails naming it when it cannot be read.
    void statementsReadAReplacedFile()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.fileList().run(statements::authors());
        QCOMPARE(cat.fileList().recordCount(), 5);
        fx.files.clear();
        for (int i = 0; i < 300; ++i)
            fx.files.push_back({.fileName = QString("N%1.ZIP").arg(i), .authorName = "Newcomer"});
        fx.write();
        QVERIFY_THROWS_NO_EXCEPTION(cat.fileList().run(statements::authors()));
        QCOMPARE(column(cat.fileList(), "AuthorName"), QStringList{"Newcomer"});

        FixtureCatalogue::damage(fx.path("FILES.DB"), FixtureCatalogue::Damage::Truncate);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                cat.fileList().run(statements::authors());
                QFAIL("a cut FILES.DB was read");
            } catch (const CatalogueError &e) {
                QVERIFY2(e.message().startsWith("FILES.DB: "), qPrintable(e.message()));
            }
        }
    }

    // FILES.DB and SITES.DB read ahead, whether the statement comes after the reading or races it, answer every
    // list as the tables read by the statement itself do, every field of every row.
    void readAheadAnswersAsReadingOnDemand_data()
    {
        QTest::addColumn<bool>("waited");
        QTest::newRow("statement after the reading") << true;
        QTest::newRow("statement racing the reading") << false;
    }
    void readAheadAnswersAsReadingOnDemand()
    {
        QFETCH(bool, waited);
        FixtureCatalogue fx = browsingCatalogue();
        // Enough records that a racing statement finds the reading under way.
        for (int i = 0; i < 3000; ++i)
            fx.files.push_back({.fileName = QString("F%1.ZIP").arg(i, 4, 10, QChar('0')), .d10 = i % 3 == 0,
                                .category = 2 + i % 4, .description = QString("File number %1").arg(i),
                                .authorID = 1 + i % 3, .authorName = QString("Author %1").arg(i % 70)});
        // Texts outside ASCII, read from the file's code page.
        fx.files.push_back({.fileName = "EURO.ZIP", .c10 = true, .category = 2, .description = "Preis 5 € – Größe",
                            .condition = "Frei für alle", .authorName = "Ünal Çelik"});
        const QString folder = fx.write();
        const QList<std::pair<Statement, std::optional<RowCondition>>> lists{
            {categoryFiles("C10", 2, "free"), std::nullopt},
            {categoryFiles("D10", 3, "free"), std::nullopt},
            {categoryFiles("", 2, "free"),
             RowCondition{"UploadDate", RowCondition::Comparison::GreaterOrEqual, QDate(1997, 5, 1)}},
            {statements::authors(), std::nullopt},
            {statements::authorFiles("Ann Smith"), std::nullopt},
            {statements::authorFiles("Author 7"), std::nullopt},
            // Values read in the order of a column read ahead, both ways.
            {{R"(SELECT DISTINCT FILES."AuthorName" , FILES."FileName" FROM "FILES.DB" FILES ORDER BY FILES."AuthorName")", {}},
             std::nullopt},
            {{R"(SELECT DISTINCT FILES."AuthorName" , FILES."Category" FROM "FILES.DB" FILES ORDER BY FILES."AuthorName" DESC)", {}},
             std::nullopt},
        };
        Catalogue onDemand(folder);
        onDemand.open();
        for (const auto &[statement, condition] : lists) {
            Catalogue ahead(folder);
            ahead.open();
            ahead.prepareFileLists();
            if (waited) {
                ahead.database().waitForPreparation();
                QVERIFY(!ahead.database().preparing());
            }
            ahead.fileList().run(statement, condition);
            onDemand.fileList().run(statement, condition);
            QVERIFY(onDemand.fileList().recordCount() > 0);
            QCOMPARE(everyField(ahead.fileList()), everyField(onDemand.fileList()));
        }
        Query &list = onDemand.fileList();
        list.run(categoryFiles("C10", 2, "free"));
        QVERIFY(column(list, "FileName").contains("EURO.ZIP"));
        for (list.first(); list.fieldByName("FileName").asString() != "EURO.ZIP"; list.next()) {
        }
        QCOMPARE(list.fieldByName("Description").asString(), QString("Preis 5 € – Größe"));
        QCOMPARE(list.fieldByName("Condition").asString(), QString("Frei für alle"));
        QCOMPARE(list.fieldByName("AuthorName").asString(), QString("Ünal Çelik"));
    }

    // A list of plain columns is read where the tables hold its values; it answers as the same list of computed
    // values, which the statement itself holds: rows, order and blanks, an outer join's missing side too.
    void listsOfColumnsAnswerAsComputedOnes_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("computed");
        QTest::addColumn<QString>("rest");
        QTest::newRow("outer join") << R"(F."FileName" , F."FileTxt" , S."URL" , F."FileID")"
                                    << R"(F."FileName" || '' , F."FileTxt" || '' , S."URL" || '' , F."FileID" + 0)"
                                    << R"(FROM "FILES.DB" F LEFT JOIN "SITES.DB" S ON ( F."AuthorID" = S."ID" ) ORDER BY F."FileName" , F."FileID")";
        QTest::newRow("join, condition, descending")
            << R"(S."Contact-EMAIL" , F."AuthorName" , F."FileName")"
            << R"(S."Contact-EMAIL" || '' , F."AuthorName" || '' , F."FileName" || '')"
            << R"(FROM "FILES.DB" F , "SITES.DB" S WHERE F."AuthorID" = S."ID" AND F."Category" = ? ORDER BY F."FileName" DESC)";
        QTest::newRow("a table joined to itself")
            << R"(A."FileName" , B."FileName" , B."AuthorName")"
            << R"(A."FileName" || '' , B."FileName" || '' , B."AuthorName" || '')"
            << R"(FROM "FILES.DB" A , "FILES.DB" B WHERE A."AuthorID" = B."AuthorID" AND A."FileName" < B."FileName" ORDER BY A."FileName" , B."FileName")";
    }
    void listsOfColumnsAnswerAsComputedOnes()
    {
        QFETCH(QString, columns);
        QFETCH(QString, computed);
        QFETCH(QString, rest);
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        const QVariantList values = rest.contains('?') ? QVariantList{2} : QVariantList{};
        auto rows = [&](const QString &list) {
            Query q(cat.database());
            q.run({"SELECT " + list + " " + rest, values});
            return everyField(q);
        };
        const QStringList expected = rows(computed);
        QVERIFY(expected.size() > 2);
        QCOMPARE(rows(columns), expected);
    }

    // A list read in place keeps the rows it found when its table's file is replaced and read anew.
    void listKeepsItsRowsWhenTheFileIsReplaced()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        Query &list = cat.fileList();
        list.run(categoryFiles("C10", 2, "free"));
        const QStringList before = column(list, "FileName");
        const QStringList addresses = column(list, "URL");
        QVERIFY(before.contains("ZETA.ZIP"));
        QVERIFY(addresses.contains("http://one.example.org"));
        fx.files.clear();
        for (int i = 0; i < 300; ++i)
            fx.files.push_back({.fileName = QString("N%1.ZIP").arg(i), .authorName = "Newcomer"});
        fx.write();
        Query authors(cat.database());
        authors.run(statements::authors());
        QCOMPARE(column(authors, "AuthorName"), QStringList{"Newcomer"});
        QCOMPARE(column(list, "FileName"), before);
        QCOMPARE(column(list, "URL"), addresses);
    }

    // A table replaced after it was read ahead is read again by the statement that names it.
    void readAheadOfAReplacedFile()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        cat.prepareFileLists();
        cat.database().waitForPreparation();
        fx.files.clear();
        for (int i = 0; i < 300; ++i)
            fx.files.push_back({.fileName = QString("N%1.ZIP").arg(i), .authorName = "Newcomer"});
        fx.write();
        cat.fileList().run(statements::authors());
        QCOMPARE(column(cat.fileList(), "AuthorName"), QStringList{"Newcomer"});
    }

    // The table the file lists read is handed to the search only once read ahead; a column decoded stays as it
    // is when a later pass over the file fails, as the search may be reading it on its own thread.
    void tableAsRead()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        QVERIFY(!cat.filesAsRead());
        cat.prepareFileLists();
        cat.database().waitForPreparation();
        const std::shared_ptr<const TableColumns> files = cat.filesAsRead();
        QVERIFY(files);
        QCOMPARE(files->rowCount(), int(fx.files.size()));
        // A data set opened on the file now reads it as it is, not as it was read ahead.
        fx.files = {{.fileName = "NEW.ZIP"}};
        for (int i = 0; i < 300; ++i)
            fx.files.push_back({.fileName = QString("N%1.ZIP").arg(i)});
        fx.write();
        Table reopened(cat.database(), QStringLiteral("FILES.DB"));
        reopened.open();
        QCOMPARE(reopened.recordCount(), int(fx.files.size()));
        QVERIFY(!cat.filesAsRead());   // read anew, not read ahead

        TableColumns table(QStringLiteral("FILES.DB"), fx.path(QStringLiteral("FILES.DB")));
        const int name = table.fieldIndex(QStringLiteral("FileName"));
        const int author = table.fieldIndex(QStringLiteral("AuthorName"));
        table.decode({name});
        FixtureCatalogue::damage(fx.path(QStringLiteral("FILES.DB")), FixtureCatalogue::Damage::Truncate);
        QVERIFY_THROWS_EXCEPTION(CatalogueError, table.decode({author}));
        QVERIFY(!table.isDecoded(author));
        QVERIFY(table.isDecoded(name));
        QStringList names, written;
        for (int row = 0; row < table.rowCount(); ++row)
            names.append(table.store().text(row, name));
        for (const FileRow &file : fx.files)
            written.append(file.fileName);
        names.sort();
        written.sort();
        QCOMPARE(names, written);
    }

    // ------------------------------------------------------------------------------------ tables

    void lookedUpFields()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        QHash<QString, QString> urls, mails;
        for (cat.files().first(); !cat.files().eof(); cat.files().next()) {
            const QString name = cat.files().fieldByName("FileName").asString();
            urls[name] = cat.files().fieldByName("URL").asString();
            mails[name] = cat.files().fieldByName("contact-email").asString();
        }
        QCOMPARE(urls["ZETA.ZIP"], QString("http://one.example.org"));
        QCOMPARE(mails["ALPHA.ZIP"], QString("two@example.org"));
        QCOMPARE(mails["SHARE.ZIP"], QString("three@example.org"));
        QCOMPARE(urls["NOAUTHOR.ZIP"], QString());     // blank AuthorID
        QCOMPARE(mails["GHOST.ZIP"], QString());       // no such author
        cat.files().findKey("GHOST.ZIP");
        QVERIFY(cat.files().fieldByName("URL").isNull());
    }

    // Fields are decoded when first read, column by column: whichever field comes first (a looked-up one before
    // its key, a date before the names), every record keeps its own values, and a reopened table reads afresh.
    void fieldsReadInAnyOrder()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        const QStringList order{"URL", "UploadDate", "FileName", "FileID", "WithSource"};
        auto columns = [&](const QStringList &names) {
            QMap<QString, QStringList> values;
            for (cat.files().first(); !cat.files().eof(); cat.files().next())
                for (const QString &name : names)
                    values[name] << cat.files().fieldByName(name).asString();
            return values;
        };
        const QMap<QString, QStringList> forward = columns(order);
        QCOMPARE(forward["FileName"].size(), cat.files().recordCount());
        QCOMPARE(forward["URL"].at(forward["FileName"].indexOf("ZETA.ZIP")), QString("http://one.example.org"));
        QCOMPARE(forward["URL"].at(forward["FileName"].indexOf("NOAUTHOR.ZIP")), QString());

        cat.files().close();
        cat.files().open();
        QStringList reversed = order;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(columns(reversed), forward);
        cat.files().findKey("SHARE.ZIP");
        QCOMPARE(cat.files().fieldByName("FileName").asString(), QString("SHARE.ZIP"));
    }

    void tablesInTheirOwnOrder()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        QCOMPARE(column(cat.mirrors(), "ProviderName"), (QStringList{"First", "Second", "Third"}));
        QCOMPARE(column(cat.mirrors(), "Date"), (QStringList{"01.01.1998", "", "01.01.1998"}));
        QCOMPARE(column(cat.sites(), "ID"), (QStringList{"1", "2", "3"}));
        // Keyed FILES.DB: FileName order, equal names in the order they were written.
        QCOMPARE(column(cat.files(), "FileName"),
                 (QStringList{"ALPHA.ZIP", "BLANKNAME.ZIP", "DUP.ZIP", "DUP.ZIP", "GHOST.ZIP", "NOAUTHOR.ZIP",
                              "OTHERCAT.ZIP", "SHARE.ZIP", "ZETA.ZIP", "alpha.zip"}));
        cat.mirrors().last();
        const RecordPosition third = cat.mirrors().position();
        cat.mirrors().first();
        cat.mirrors().gotoPosition(third);
        QCOMPARE(cat.mirrors().fieldByName("ProviderName").asString(), QString("Third"));
    }

    void findKey_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("found");      // FileName/FileID of the current record
        // ASCII: capitals before small letters.
        QTest::newRow("ascii: exact") << "ascii" << "Delta.zip" << "Delta.zip/3";
        QTest::newRow("ascii: equal names, first of them") << "ascii" << "GAMMA.ZIP" << "GAMMA.ZIP/5";
        QTest::newRow("ascii: next after a missing name") << "ascii" << "C" << "Delta.zip/3";
        QTest::newRow("ascii: small letters after capitals") << "ascii" << "HOTEL" << "beta.zip/2";
        QTest::newRow("ascii: before the first") << "ascii" << "" << "ALPHA.ZIP/1";
        QTest::newRow("ascii: past the last gives the last") << "ascii" << "zzz" << "delta.zip/4";
        // International: letters first, case only breaks ties.
        QTest::newRow("intl: exact") << "intl" << "Delta.zip" << "Delta.zip/3";
        QTest::newRow("intl: next after a missing name") << "intl" << "C" << "delta.zip/4";
        QTest::newRow("intl: small letter name") << "intl" << "beta.zip" << "beta.zip/2";
        QTest::newRow("intl: between letters") << "intl" << "E" << "GAMMA.ZIP/5";
        QTest::newRow("intl: past the last gives the last") << "intl" << "zzz" << "GAMMA.ZIP/6";
    }
    void findKey()
    {
        QFETCH(QString, order);
        FixtureCatalogue fx = FixtureCatalogue::minimal();
        fx.files = {{.fileName = "ALPHA.ZIP", .fileID = 1}, {.fileName = "beta.zip", .fileID = 2},
                    {.fileName = "Delta.zip", .fileID = 3}, {.fileName = "delta.zip", .fileID = 4},
                    {.fileName = "GAMMA.ZIP", .fileID = 5}, {.fileName = "GAMMA.ZIP", .fileID = 6}};
        fx.filesSortOrder = order;
        Catalogue cat(fx.write());
        cat.open();
        cat.files().last();
        QFETCH(QString, value);
        cat.files().findKey(value);
        QTEST(cat.files().fieldByName("FileName").asString() + '/' + cat.files().fieldByName("FileID").asString(), "found");
        QVERIFY(!cat.files().bof() && !cat.files().eof());
    }

    void findKeyNotifiesOnce()
    {
        FixtureCatalogue fx = browsingCatalogue();
        Catalogue cat(fx.write());
        cat.open();
        DataSource source;
        source.setEnabled(false);
        source.setDataSet(&cat.files());
        QSignalSpy data(&source, &DataSource::dataChanged);
        cat.files().findKey("SHARE.ZIP");
        source.setEnabled(true);
        QCOMPARE(data.count(), 1);
        QCOMPARE(cat.files().fieldByName("Contact-EMAIL").asString(), QString("three@example.org"));
    }
};

int runCatalogueTests(int argc, char **argv)
{
    TestCatalogue t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Catalogue.moc"
