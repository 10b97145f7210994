// What the catalogue search finds and in which order, on the texts it reads from FILES.DB: read from the file, and
// made from the table as the catalogue read it ahead. Every case runs on both.
#include "SearchTestSupport.h"

#include "support/FixtureCatalogue.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueSchema.h"
#include "catalogue/SearchOrder.h"
#include "catalogue/SearchTexts.h"
#include "catalogue/TextFolder.h"
#include "catalogue/paradox/Paradox.h"

#include <QCollator>
#include <QFileInfo>
#include <QTest>

#include <memory>

using kca::FileMark;
using kca::FileMarks;
using kca::SearchFilter;
using kca::SearchTexts;
using kca::test::FileRow;
using kca::test::FixtureCatalogue;
using kca::test::HtmlRow;

// Lets marksNarrow_data() have a column of FileMarks, which QTest stores by its meta type. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FileMarks)

namespace {


// The names of the files `text` finds, in the order found.
QStringList found(const SearchTexts &texts, const QString &text, const SearchFilter &filter = {})
{
    // The typed text goes through searchTerms() to be split and folded, as it does for a real
    // search. The rows are not sorted afterwards, so the names come in table order.
    kca::TextFolder folder;
    QStringList names;
    for (int row : texts.find(kca::searchTerms(text, folder), filter))
        names.append(texts.fileName(row));
    return names;
}

QStringList sorted(const SearchTexts &texts, int column, Qt::SortOrder order)
{
    kca::TextFolder folder;
    // The files of the sorting test are all named .zip, so this term collects every row.
    std::vector<int> rows = texts.find(kca::searchTerms(u"zip", folder), {});
    // The locale is fixed, so the order does not change with the settings of the machine.
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    // Only the row numbers are moved; the texts stay where they are and are looked up by row
    // below.
    kca::SearchOrder(texts, collator).sort(rows, column, order);
    QStringList names;
    for (int row : rows)
        names.append(texts.fileName(row));
    return names;
}

} // namespace

// The constructor's flag decides in read() where the texts come from. The cases do not look at it,
// so both sources are held to the same expectations, failures included.
class SearchTextsTest : public QObject {
    Q_OBJECT
public:
    explicit SearchTextsTest(bool readAhead) : m_readAhead(readAhead) {}

private:
    // FILES.DB of the folder made into the texts searched: from the file, or from the table as the catalogue
    // reads it ahead for its file lists.
    std::unique_ptr<const SearchTexts> read(const QString &folder, std::vector<kca::SearchCategory> categories = {})
    {
        // The short way: the file is read directly, without a Catalogue.
        if (!m_readAhead)
            return SearchTexts::read(folder + QStringLiteral("/FILES.DB"), std::move(categories));
        // This catalogue is gone when read() returns, so the texts handed back have to be usable
        // without it.
        kca::Catalogue catalogue(folder);
        catalogue.open();
        // The order matters: open the catalogue, start the reading ahead, wait until it is done,
        // and only then take the table. Asked earlier, filesAsRead() might have nothing to give
        // yet.
        catalogue.prepareFileLists();
        catalogue.database().waitForPreparation();
        const auto files = catalogue.filesAsRead();
        // A table that was not read ahead is reported with the exception type damagedFileFails()
        // expects, so that case holds for this source too.
        if (!files)
            throw kca::CatalogueError(QStringLiteral("FILES.DB was not read ahead"));
        return SearchTexts::read(*files, std::move(categories));
    }
    std::unique_ptr<const SearchTexts> readTexts(FixtureCatalogue &fx, std::vector<kca::SearchCategory> categories = {})
    {
        // Writes the fixture first, replacing what is in its folder. A case that has prepared
        // FILES.DB by hand must call read() instead.
        auto texts = read(fx.write(), std::move(categories));
        // QVERIFY can't be used in a function that returns a value, so a missing result ends the
        // run here.
        if (!texts)
            qFatal("the texts were not read");
        return texts;
    }
    // Set once for the whole run of the class, as QTest runs all cases on one object.
    const bool m_readAhead;

private slots:
    void wordsInAnyOrderAcrossFields_data();
    void wordsInAnyOrderAcrossFields();
    void phrases_data();
    void phrases();
    void caseAndAccentsFolded_data();
    void caseAndAccentsFolded();
    void foldedAlikeInEveryCodePage();
    void marksNarrow_data();
    void marksNarrow();
    void dateNarrows();
    void categoryIsTheFirstThatListsTheFile();
    void sortsTextsByCollationAndDatesAndSizesByValue_data();
    void sortsTextsByCollationAndDatesAndSizesByValue();
    void identityTellsTheFileApart();
    void changedFileIsStale();
    void damagedFileFails();
};

void SearchTextsTest::wordsInAnyOrderAcrossFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // GRIDS.ZIP has the word in its name too, but is listed only once.
    QTest::newRow("one word in the description") << "grid" << QStringList{"GRIDS.ZIP", "VIEW.ZIP"};
    // "kestrel" is in the author's name and "grid" in the description: the words need not share a
    // field, only a file.
    QTest::newRow("two words, each in another field") << "kestrel grid" << QStringList{"GRIDS.ZIP"};
    QTest::newRow("the same two the other way round") << "grid kestrel" << QStringList{"GRIDS.ZIP"};
    // "ids" ends GRIDS and "rel" ends Kestrel, so a word matches anywhere and not only at the
    // start.
    QTest::newRow("parts of words") << "ids rel" << QStringList{"GRIDS.ZIP"};
    // The point does not split the text: "2.5b" is looked for as one word.
    QTest::newRow("version") << "2.5b" << QStringList{"VIEW.ZIP"};
    QTest::newRow("condition") << "registration" << QStringList{"VIEW.ZIP"};
    QTest::newRow("author") << "pellby" << QStringList{"GRIDS.ZIP"};
    QTest::newRow("every word must occur") << "grid nowhere" << QStringList{};
    // GRIDS.ZIP has only the first word and VIEW.ZIP only the second, so neither is found.
    QTest::newRow("each word in another file") << "kestrel registration" << QStringList{};
    // VIEW.ZIP has the version 2.5b. If name and version were searched as one run of text,
    // "ZIP2.5" would occur in it.
    QTest::newRow("not across the end of a field") << "zip2.5" << QStringList{};
    // Without a term the result is empty. It does not mean "no restriction", which would list all
    // three files.
    QTest::newRow("blanks only") << "   " << QStringList{};
    QTest::newRow("nothing typed") << "" << QStringList{};
}

void SearchTextsTest::wordsInAnyOrderAcrossFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    FixtureCatalogue fx;
    // NOTE.ZIP is expected by none of the rows above; it is there to turn up if a search matches
    // too much.
    fx.files = {FileRow{.fileName = "GRIDS.ZIP", .description = "A data-aware grid.", .fileVersion = "1.0",
                        .authorName = "Kestrel Pellby"},
                FileRow{.fileName = "VIEW.ZIP", .description = "Viewer with a grid", .fileVersion = "2.5b",
                        .condition = "Registration after 30 days.", .authorName = "Ann Other"},
                FileRow{.fileName = "NOTE.ZIP", .description = "Notes.", .authorName = "Ann Other"}};
    const auto texts = readTexts(fx);
    QCOMPARE(found(*texts, text), expected);
}

void SearchTextsTest::phrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("phrase as written") << "\"visual grid\"" << QStringList{"A.ZIP"};
    // B.ZIP has both words in this order, but with "that is" between them, so the phrase is not in
    // it.
    QTest::newRow("the words the other way round") << "\"grid visual\"" << QStringList{};
    // Unquoted, the same words match in either order and with other words between.
    QTest::newRow("as words they are found") << "grid visual" << QStringList{"A.ZIP", "B.ZIP"};
    QTest::newRow("a phrase and a word") << "\"visual grid\" fast" << QStringList{"A.ZIP"};
    QTest::newRow("folded like a word") << "\"VISUAL GRID\"" << QStringList{"A.ZIP"};
    // The descriptions have a single blank between the words, and a phrase is compared blank for
    // blank.
    QTest::newRow("blanks inside count") << "\"visual  grid\"" << QStringList{};
    // Curly quotes mark a phrase just as straight ones do.
    QTest::newRow("typographic quotes") << QString::fromUtf8("\u201Cvisual grid\u201D") << QStringList{"A.ZIP"};
    // Read as the word "fast" and the phrase "visual gr". The phrase may end inside a word, here
    // "grid".
    QTest::newRow("a quote left open runs to the end") << "fast \"visual gr" << QStringList{"A.ZIP"};
    // A.ZIP's description ends in "grid" and its condition begins with "Fast". Joined by a mere
    // blank, the two fields would contain this phrase.
    QTest::newRow("not across two fields") << "\"grid fast\"" << QStringList{};
}

void SearchTextsTest::phrases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "A.ZIP", .description = "A fast visual grid", .condition = "Fast to use."},
                FileRow{.fileName = "B.ZIP", .description = "A grid that is visual"}};
    const auto texts = readTexts(fx);
    QCOMPARE(found(*texts, text), expected);
}

void SearchTextsTest::caseAndAccentsFolded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The typed text has no accent and the stored one has: both are folded before they are
    // compared.
    QTest::newRow("unal finds Ünal") << "unal" << QStringList{"J.ZIP"};
    QTest::newRow("UNAL finds Ünal") << "UNAL" << QStringList{"J.ZIP"};
    QTest::newRow("senor finds Señor") << "senor" << QStringList{"S.ZIP"};
    QTest::newRow("SEÑOR finds Señor") << QString::fromUtf8("SEÑOR") << QStringList{"S.ZIP"};
    // ß folds to "ss", so STRASSE meets "Straße". UPPER.ZIP has STRASSE as well, but no "map".
    QTest::newRow("STRASSE finds Straße") << "STRASSE MAP" << QStringList{"MAP.ZIP"};
    // The other direction: the typed ß becomes "ss" and meets the stored capitals. "only" leaves
    // MAP.ZIP out.
    QTest::newRow("straße finds STRASSE") << QString::fromUtf8("straße only") << QStringList{"UPPER.ZIP"};
    // The capital ß also folds to "ss", which occurs in both "Straße" and "STRASSE".
    QTest::newRow("ẞ finds both") << QString::fromUtf8("\u1E9E") << QStringList{"MAP.ZIP", "UPPER.ZIP"};
    QTest::newRow("ELOI finds éloi") << "ELOI" << QStringList{"V.ZIP"};
    // The cedilla is dropped from what is typed, so "çafe" looks for "cafe".
    QTest::newRow("an accent typed finds the plain letter") << QString::fromUtf8("çafe") << QStringList{"C.ZIP"};
    // The single character for "fi" unfolds to two letters, giving "file tools". C.ZIP has "tools"
    // too, but not "file".
    QTest::newRow("a ligature typed") << QString::fromUtf8("\uFB01le tools") << QStringList{"L.ZIP"};
}

void SearchTextsTest::caseAndAccentsFolded()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "J.ZIP", .authorName = QString::fromUtf8("Jörn Ünal")},
                FileRow{.fileName = "S.ZIP", .description = QString::fromUtf8("Señor grid.")},
                FileRow{.fileName = "MAP.ZIP", .description = QString::fromUtf8("Straße map.")},
                FileRow{.fileName = "UPPER.ZIP", .condition = "STRASSE ONLY."},
                FileRow{.fileName = "V.ZIP", .fileVersion = QString::fromUtf8("éloi")},
                FileRow{.fileName = "C.ZIP", .description = "Cafe tools."},
                FileRow{.fileName = "L.ZIP", .description = "File tools."}};
    const auto texts = readTexts(fx);
    QCOMPARE(found(*texts, text), expected);
}

// A code page of the reader's own tables is folded from its bytes; any other through the decoded text. Both
// find the same.
void SearchTextsTest::foldedAlikeInEveryCodePage()
{
    // ß and Ü exist in both code pages, so the same row can be written in each and must be found
    // by the same text.
    for (const int codePage : {1252, 1250}) {
        FixtureCatalogue fx;
        // Writes a whole catalogue first, because the reading ahead opens the folder and not just
        // one table. Only FILES.DB is then replaced below.
        fx.write();
        const kca::schema::TableDef files = kca::schema::files();
        kca::px::Writer::Options options;
        options.codePage = codePage;
        // The key field count comes from the same table definition as the fields, so key and
        // columns fit together.
        options.keyFieldCount = files.keyFieldCount;
        kca::px::Writer writer(files.fields, options);
        // One value for each field of the table, in its order. Fields not set below stay null.
        QVector<QVariant> row(files.fields.size());
        // Places a value by its field name, so the test does not depend on the order of the
        // columns. The name must exist in the definition.
        auto set = [&](const char *field, const QVariant &value) {
            row[kca::schema::indexOf(files.fields, QLatin1String(field))] = value;
        };
        set("FileName", QStringLiteral("STRASSE.ZIP"));
        set("StoredInDir", 1);
        set("Category", 1);
        set("Description", QString::fromUtf8("Straße und Ünal."));
        set("UploadDate", QDate(1998, 1, 1));
        set("FileSize", 10);
        set("KCA_support", false);
        set("AuthorName", QString::fromUtf8("Ünal"));
        writer.addRecord(row);
        writer.save(fx.path(QStringLiteral("FILES.DB")));
        // Uses read() on the folder as it is; readTexts() would write the fixture again and
        // replace the table just made.
        const auto texts = read(QFileInfo(fx.path(QStringLiteral("FILES.DB"))).path());
        QVERIFY(texts);
        // "unal" is in the row only as "Ünal", so it is found only if the bytes of this code page
        // are folded rightly.
        QCOMPARE(found(*texts, QString::fromUtf8("strasse unal")), QStringList{"STRASSE.ZIP"});
        // Folding serves the comparison only: the author comes back with the accent, decoded by
        // the table's code page.
        QCOMPARE(texts->author(0), QString::fromUtf8("Ünal"));
    }
}

void SearchTextsTest::marksNarrow_data()
{
    QTest::addColumn<FileMarks>("marks");
    QTest::addColumn<QStringList>("expected");
    // No marks means no narrowing, so even BLANK.ZIP is found, whose mark fields are null.
    QTest::newRow("none") << FileMarks() << QStringList{"D1.ZIP", "D2.ZIP", "D3.ZIP", "CB.ZIP", "SRC.ZIP", "DEMO.ZIP", "ALL.ZIP", "BLANK.ZIP"};
    QTest::newRow("Delphi 1.0x") << FileMarks(FileMark::Delphi1) << QStringList{"D1.ZIP", "ALL.ZIP"};
    QTest::newRow("Delphi 2.0x") << FileMarks(FileMark::Delphi2) << QStringList{"D2.ZIP", "ALL.ZIP"};
    QTest::newRow("Delphi 3.0") << FileMarks(FileMark::Delphi3) << QStringList{"D3.ZIP", "ALL.ZIP"};
    QTest::newRow("C++ Builder") << FileMarks(FileMark::CppBuilder) << QStringList{"CB.ZIP", "ALL.ZIP"};
    QTest::newRow("Source") << FileMarks(FileMark::Source) << QStringList{"SRC.ZIP", "ALL.ZIP"};
    QTest::newRow("Demo") << FileMarks(FileMark::Demo) << QStringList{"DEMO.ZIP", "ALL.ZIP"};
    // Marks chosen together must all be set. D3.ZIP and SRC.ZIP have one each, so only ALL.ZIP
    // remains.
    QTest::newRow("Delphi 3.0 and Source") << (FileMark::Delphi3 | FileMark::Source) << QStringList{"ALL.ZIP"};
}

void SearchTextsTest::marksNarrow()
{
    QFETCH(FileMarks, marks);
    QFETCH(QStringList, expected);
    FixtureCatalogue fx;
    // A null value leaves the field blank in the table, which must count as not marked.
    const QVariant blank;
    fx.files = {FileRow{.fileName = "D1.ZIP", .d10 = true},  FileRow{.fileName = "D2.ZIP", .d20 = true},
                FileRow{.fileName = "D3.ZIP", .d30 = true},  FileRow{.fileName = "CB.ZIP", .c10 = true},
                FileRow{.fileName = "SRC.ZIP", .withSource = true}, FileRow{.fileName = "DEMO.ZIP", .withDemo = true},
                FileRow{.fileName = "ALL.ZIP", .d10 = true, .d20 = true, .d30 = true, .c10 = true, .withSource = true,
                        .withDemo = true},
                FileRow{.fileName = "BLANK.ZIP", .d10 = blank, .d20 = blank, .d30 = blank, .c10 = blank,
                        .withSource = blank, .withDemo = blank}};
    const auto texts = readTexts(fx);
    QStringList names = found(*texts, QStringLiteral("zip"), SearchFilter{.marks = marks});
    // The expected names are written in fixture order and the found ones come in table order.
    // Sorting both leaves only the question of which files are found.
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
}

void SearchTextsTest::dateNarrows()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "OLD.ZIP", .uploadDate = QDate(1997, 4, 30)},
                FileRow{.fileName = "SAME.ZIP", .uploadDate = QDate(1997, 5, 1)},
                FileRow{.fileName = "NEW.ZIP", .uploadDate = QDate(1999, 1, 1)},
                FileRow{.fileName = "NODATE.ZIP", .uploadDate = QDate()}};
    const auto texts = readTexts(fx);
    // The first day counts: 1 May 1997 is in and 30 April is out. A file without a date is left
    // out as soon as a first day is given.
    QCOMPARE(found(*texts, "zip", SearchFilter{.from = QDate(1997, 5, 1)}), (QStringList{"NEW.ZIP", "SAME.ZIP"}));
    // Without a first day NODATE.ZIP is found as well, which makes four.
    QCOMPARE(found(*texts, "zip").size(), 4);
    // With a mark as well.
    QCOMPARE(found(*texts, "zip", SearchFilter{.marks = FileMark::Demo, .from = QDate(1990, 1, 1)}), QStringList{});
}

// As the Files branch lists them: the file type always, the category number unless blank, the first environment
// mark set; the first category of the query's order wins.
void SearchTextsTest::categoryIsTheFirstThatListsTheFile()
{
    FixtureCatalogue fx;
    // The names are in key order already, so A to E are rows 0 to 4, as the checks below count
    // them.
    fx.files = {FileRow{.fileName = "A.ZIP", .d30 = true, .category = 1},
                FileRow{.fileName = "B.ZIP", .c10 = true, .category = 1},
                FileRow{.fileName = "C.ZIP", .fileType = "share", .d30 = true, .category = 1},
                FileRow{.fileName = "D.ZIP", .fileType = "docs", .category = 9},
                FileRow{.fileName = "E.ZIP", .d30 = true, .category = 7}};
    // "Grids" and "More Grids" would both take A.ZIP, so their order decides. The last category
    // has no number and no mark and goes by the file type alone.
    std::vector<kca::SearchCategory> categories = {
        {"Delphi 3.0", "Grids", 1, FileMark::Delphi3, "free"},
        {"C++ Builder", "Grids", 1, FileMark::CppBuilder, "free"},
        {"Delphi 3.0", "More Grids", 1, FileMark::Delphi3, "free"},
        {"Documents", "All Documents", std::nullopt, FileMarks(), "docs"},
    };
    const auto texts = readTexts(fx, categories);
    auto place = [&](int row) {
        // Null when no category lists the file, which place() turns into an empty string.
        const kca::SearchCategory *c = texts->category(row);
        return c ? c->page + QLatin1Char('/') + c->name : QString();
    };
    QCOMPARE(place(0), QStringLiteral("Delphi 3.0/Grids"));
    // B.ZIP has the same number and type as A.ZIP; only its C++ Builder mark leads it elsewhere.
    QCOMPARE(place(1), QStringLiteral("C++ Builder/Grids"));
    QCOMPARE(place(2), QString());    // no category of its type
    // D.ZIP has the number 9, which no category has, but a category without a number takes it by
    // its type.
    QCOMPARE(place(3), QStringLiteral("Documents/All Documents"));
    QCOMPARE(place(4), QString());    // no category of its number
    // The identity names the same place that category() gives for the row.
    const kca::FileIdentity identity = texts->identity(0);
    QCOMPARE(identity.page, QStringLiteral("Delphi 3.0"));
    QCOMPARE(identity.category, QStringLiteral("Grids"));
}

void SearchTextsTest::sortsTextsByCollationAndDatesAndSizesByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    using O = kca::SearchOrder;
    // By bytes a capital B comes before a small a, unlike in the collated order of the next row.
    QTest::newRow("table order") << -1 << int(Qt::AscendingOrder) << QStringList{"B.zip", "a.zip", "c.zip"};
    QTest::newRow("name") << int(O::FileName) << int(Qt::AscendingOrder) << QStringList{"a.zip", "B.zip", "c.zip"};
    QTest::newRow("name, descending") << int(O::FileName) << int(Qt::DescendingOrder)
                                      << QStringList{"c.zip", "B.zip", "a.zip"};
    // "alpha", "Beta", "beta 2": case does not separate the last two; the shorter text comes
    // first.
    QTest::newRow("version") << int(O::Version) << int(Qt::AscendingOrder) << QStringList{"c.zip", "a.zip", "B.zip"};
    QTest::newRow("author") << int(O::Author) << int(Qt::AscendingOrder) << QStringList{"B.zip", "c.zip", "a.zip"};
    // The days are 31 December 1998, 1 January 1999 and 2 January 2000. Compared as texts with the
    // day first, B.zip would come last.
    QTest::newRow("upload date") << int(O::UploadDate) << int(Qt::AscendingOrder)
                                 << QStringList{"B.zip", "c.zip", "a.zip"};
    QTest::newRow("upload date, descending") << int(O::UploadDate) << int(Qt::DescendingOrder)
                                             << QStringList{"a.zip", "c.zip", "B.zip"};
    // 9, 10, 100 by value; as texts 9 would come last.
    QTest::newRow("size") << int(O::Size) << int(Qt::AscendingOrder) << QStringList{"c.zip", "B.zip", "a.zip"};
    QTest::newRow("size, descending") << int(O::Size) << int(Qt::DescendingOrder)
                                      << QStringList{"a.zip", "B.zip", "c.zip"};
}

void SearchTextsTest::sortsTextsByCollationAndDatesAndSizesByValue()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    FixtureCatalogue fx;
    // Table order is the key's byte order: "B.zip" before "a.zip".
    fx.files = {FileRow{.fileName = "a.zip", .fileVersion = "Beta", .uploadDate = QDate(2000, 1, 2),
                        .fileSize = 100, .authorName = "zoe"},
                FileRow{.fileName = "B.zip", .fileVersion = "beta 2", .uploadDate = QDate(1998, 12, 31),
                        .fileSize = 10, .authorName = "Adam"},
                FileRow{.fileName = "c.zip", .fileVersion = "alpha", .uploadDate = QDate(1999, 1, 1),
                        .fileSize = 9, .authorName = "bert"}};
    const auto texts = readTexts(fx);
    // The order travels through the data table as an int and is turned back into a Qt::SortOrder
    // here.
    QCOMPARE(sorted(*texts, column, Qt::SortOrder(order)), expected);
}

void SearchTextsTest::identityTellsTheFileApart()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "SAME.ZIP", .fileVersion = "1.0", .fileSize = 10},
                FileRow{.fileName = "SAME.ZIP", .fileVersion = "2.0", .fileSize = 20}};
    const auto texts = readTexts(fx);
    // Both files have one name, so row 1 is the one with version 2.0. The name alone could not
    // tell which was meant.
    const kca::FileIdentity second = texts->identity(1);
    QCOMPARE(second.fileName, QStringLiteral("SAME.ZIP"));
    // No author was given above, so this is the one FileRow fills in by itself.
    QCOMPARE(second.authorName, QStringLiteral("Author One"));
    // The loop checks only the fields it meets. Without this flag a list lacking FileSize would
    // pass unnoticed.
    bool sizeSeen = false;
    for (const auto &[field, value] : second.values) {
        if (field == u"FileSize") {
            QCOMPARE(value, QVariant(20));
            sizeSeen = true;
        }
        if (field == u"FileVersion")
            QCOMPARE(value, QVariant(QStringLiteral("2.0")));
    }
    QVERIFY(sizeSeen);
}

void SearchTextsTest::changedFileIsStale()
{
    FixtureCatalogue fx;
    fx.files = {FileRow{.fileName = "A.ZIP"}};
    const auto texts = readTexts(fx);
    // Unchanged since it was read, so the texts still stand. This guards against an isStale() that
    // is true at all times.
    QVERIFY(!texts->isStale());
    // Enough files that the table grows, whatever the clock's resolution.
    for (int i = 0; i < 300; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i)});
    fx.write();
    // The texts were not read again: the same object compares itself with the file as it is now.
    // This must work for texts made from the table read ahead as well.
    QVERIFY(texts->isStale());
}

void SearchTextsTest::damagedFileFails()
{
    FixtureCatalogue fx;
    for (int i = 0; i < 300; ++i)
        fx.files.push_back(FileRow{.fileName = QStringLiteral("F%1.ZIP").arg(i)});
    fx.write();
    FixtureCatalogue::damage(fx.path(QStringLiteral("FILES.DB")), FixtureCatalogue::Damage::GarbageBlocks);
    // Calls read() directly, as readTexts() would write the table anew and undo the damage.
    // Whichever step notices it, the caller gets a CatalogueError and not texts with rows missing.
    QVERIFY_THROWS_EXCEPTION(kca::CatalogueError, read(QFileInfo(fx.path(QStringLiteral("FILES.DB"))).path()));
}

int runSearchTextsTests(int argc, char **argv)
{
    // Two objects, since the source of the texts is fixed when the class is constructed.
    SearchTextsTest fromFile(false), readAhead(true);
    // The failures of both runs are added, so neither hides the other's. C++ does not fix which
    // operand runs first, so neither run may rely on the other.
    return QTest::qExec(&fromFile, argc, argv) + QTest::qExec(&readAhead, argc, argv);
}

#include "tst_searchtexts.moc"
