// Catalogue texts reach statements only as bound values: whatever an author name or a file type holds, a list
// holds exactly the files with that text, and the tables are untouched afterwards.
#include "HardeningTests.h"
#include "catalogue/Catalogue.h"
#include "support/FixtureCatalogue.h"

#include <QTest>

using namespace kca;
using kca::test::FixtureCatalogue;

namespace {

// The list statements of the main window: an author's files, and a category's files of one file type.
const QString kAuthorFiles = QStringLiteral(
    R"(SELECT FILES."FileName" , FILES."AuthorName" , SITES."URL" FROM "FILES.DB" FILES , "SITES.DB" SITES )"
    R"(WHERE ( FILES."AuthorID" = SITES."ID" ) AND ( FILES."AuthorName" = ? ) ORDER BY FILES."FileName")");
const QString kCategoryFiles = QStringLiteral(
    R"(SELECT FILES."FileName" , FILES."FileType" , SITES."URL" FROM "FILES.DB" FILES , "SITES.DB" SITES )"
    R"(WHERE ( FILES."AuthorID" = SITES."ID" ) AND ( FILES."Category" = ? ) AND ( FILES."FileType" = ? ) )"
    R"(ORDER BY FILES."FileName")");

QStringList fileNames(Query &q)
{
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(QStringLiteral("FileName")).asString();
    return names;
}

} // namespace

class UntrustedValues : public QObject {
    Q_OBJECT
private slots:
    void listsHoldExactlyTheirFiles_data();
    void listsHoldExactlyTheirFiles();
};

void UntrustedValues::listsHoldExactlyTheirFiles_data()
{
    QTest::addColumn<bool>("byAuthor");     // else by file type, as the category's HTML.DB row names it
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("decoys"); // texts that a spliced statement could match instead

    const QString drop = QStringLiteral(R"(x'); DROP TABLE "FILES.DB"; --)");
    QTest::newRow("author: statement after a quote") << true << drop << QStringList{"x", "x'", "x')", drop + "x"};
    QTest::newRow("author: always true") << true << QStringLiteral("' OR '1'='1") << QStringList{"", "1", "' OR '"};
    QTest::newRow("author: identifier quotes") << true << QStringLiteral(R"(A" OR FILES."AuthorName" <> ")")
                                               << QStringList{"A", "B"};
    QTest::newRow("author: parameter mark and comment") << true << QStringLiteral("Who? /* ? */ --")
                                                        << QStringList{"Who", "Who? "};
    QTest::newRow("author: wildcards") << true << QStringLiteral("%_*") << QStringList{"%", "a_b", "*"};
    // File types are six characters wide.
    QTest::newRow("file type: quote and comment") << false << QStringLiteral("x';--") << QStringList{"x", "x'"};
    QTest::newRow("file type: always true") << false << QStringLiteral("' OR'") << QStringList{"", "OR"};
    QTest::newRow("file type: double quotes") << false << QStringLiteral("\"\";") << QStringList{"\"", "free"};
    QTest::newRow("file type: keyword") << false << QStringLiteral("NULL") << QStringList{"null", "free"};
}

void UntrustedValues::listsHoldExactlyTheirFiles()
{
    QFETCH(bool, byAuthor);
    QFETCH(QString, value);
    QFETCH(QStringList, decoys);

    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.files.clear();
    const auto add = [&](const QString &name, const QString &text) {
        kca::test::FileRow row{.fileName = name, .category = 3};
        (byAuthor ? row.authorName : row.fileType) = text;
        fx.files.push_back(row);
    };
    add(QStringLiteral("HIT1.ZIP"), value);
    for (int i = 0; i < decoys.size(); ++i)
        add(QStringLiteral("DECOY%1.ZIP").arg(i), decoys[i]);
    add(QStringLiteral("HIT2.ZIP"), value);
    fx.html = {{.pageTitle = QStringLiteral("Delphi 3.0"), .pageSubTitle = QStringLiteral("Tools"), .category = 3,
                .fileType = byAuthor ? QStringLiteral("free") : value}};
    Catalogue cat(fx.write());
    cat.open();

    if (byAuthor) {
        cat.fileList().setSql(kAuthorFiles);
        cat.fileList().bindValue(1, value);
    } else {
        // The values come from the category's row, as the main window takes them.
        cat.categories().first();
        cat.fileList().setSql(kCategoryFiles);
        cat.fileList().bindValue(1, cat.categories().fieldByName(QStringLiteral("Category")).asInteger());
        cat.fileList().bindValue(2, cat.categories().fieldByName(QStringLiteral("FileType")).asString());
    }
    cat.fileList().open();
    QCOMPARE(fileNames(cat.fileList()), (QStringList{QStringLiteral("HIT1.ZIP"), QStringLiteral("HIT2.ZIP")}));

    // Every table is still there and whole.
    cat.fileList().close();
    cat.fileList().setSql(QStringLiteral(R"(SELECT FILES."FileName" FROM "FILES.DB" FILES ORDER BY FILES."FileName")"));
    cat.fileList().open();
    QCOMPARE(cat.fileList().recordCount(), int(fx.files.size()));
    cat.fileList().close();
    cat.fileList().setSql(QStringLiteral(R"(SELECT SITES."ID" FROM "SITES.DB" SITES)"));
    cat.fileList().open();
    QCOMPARE(cat.fileList().recordCount(), int(fx.sites.size()));
}

int runUntrustedValueTests(int argc, char **argv)
{
    UntrustedValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_untrusted_values.moc"
