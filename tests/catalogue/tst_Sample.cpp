// kca-sample: the same catalogue for the same seed, holding every case the program treats specially.
#include "catalogue/Catalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kca;

namespace {

// KCA_BUILD_DIR comes from the build and must be a string literal, as it is joined to the program
// name at compile time.
QString samplePath()
{
    return QStringLiteral(KCA_BUILD_DIR "/kca-sample");
}

// The folder goes first, then the options. The wait ends after two minutes and also fails if the
// program could not start. A failed check returns from this helper only, so the caller goes on
// with whatever the folder holds.
void runSample(const QString &folder, const QStringList &extra)
{
    QProcess p;
    p.start(samplePath(), QStringList{folder} + extra);
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
}

// One hash over the bytes of all five tables, read in a fixed order. If one cannot be opened the
// result is empty, which callers must rule out before comparing.
QByteArray digest(const QString &folder)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char *name : {"FILES.DB", "SITES.DB", "MIRRORS.DB", "HTML.DB", "DIR.DB"}) {
        QFile f(folder + '/' + name);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        h.addData(f.readAll());
    }
    return h.result();
}

// The first column of a statement's rows, as text.
QStringList values(Catalogue &cat, const QString &sql)
{
    // Borrows the catalogue's own file list query: its previous statement is replaced, and it is
    // left closed.
    Query &q = cat.fileList();
    q.close();
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    q.close();
    return out;
}

// The condition must use the alias F. No row at all would read as 0.
int count(Catalogue &cat, const QString &where)
{
    return values(cat, QStringLiteral(R"(SELECT COUNT(*) FROM "FILES.DB" F WHERE )") + where).value(0).toInt();
}

} // namespace

class TestSample : public QObject {
    Q_OBJECT
private slots:
    // A skip in initTestCase skips the whole class, so a build without the generator does not
    // fail.
    void initTestCase()
    {
        if (!QFile::exists(samplePath()))
            QSKIP("kca-sample is not built");
    }

    void sameSeedSameTables()
    {
        QTemporaryDir a, b, c;
        runSample(a.path(), {"--files", "500", "--seed", "7"});
        runSample(b.path(), {"--files", "500", "--seed", "7"});
        runSample(c.path(), {"--files", "500", "--seed", "8"});
        // Needed before the comparison: two runs that wrote nothing would both give an empty
        // digest and count as equal.
        QVERIFY(!digest(a.path()).isEmpty());
        QCOMPARE(digest(a.path()), digest(b.path()));
        QVERIFY(digest(a.path()) != digest(c.path()));
    }

    void holdsTheSpecialCases()
    {
        QTemporaryDir dir;
        runSample(dir.path(), {"--files", "3000"});
        Catalogue cat(dir.path());
        cat.open();

        // ORDER BY and the loop together demand the numbers 1 to 12 without gap or repeat.
        QStringList ids = values(cat, R"(SELECT DIR."ID" , DIR."Directory" FROM "DIR.DB" DIR ORDER BY DIR."ID" )");
        QCOMPARE(ids.size(), 12);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(ids[i], QString::number(i + 1));

        QSet<int> categories;
        for (cat.categories().first(); !cat.categories().eof(); cat.categories().next())
            categories.insert(cat.categories().fieldByName("Category").asInteger());
        // Each number from 1 to 16 must occur; others in the set do no harm.
        for (int k = 1; k <= 16; ++k)
            QVERIFY2(categories.contains(k), qPrintable(QString::number(k)));

        const QString html = R"(SELECT COUNT(*) FROM "HTML.DB" H WHERE )";
        QVERIFY(values(cat, html + R"(H."PageTitle" = 'Kestrel Component Archive')")[0].toInt() > 0);
        QVERIFY(values(cat, html + R"(H."PageSubTitle" = 'New Files')")[0].toInt() > 0);
        QVERIFY(values(cat, html + R"(H."PageSubTitle" = 'New files')")[0].toInt() > 0);
        QVERIFY(values(cat, html + R"(H."Category" IS NULL)")[0].toInt() > 0);
        // Joins the table with itself to find two titles that differ only in case. Each such pair
        // is counted twice, which does not matter for "more than none".
        QVERIFY(values(cat, R"(SELECT COUNT(*) FROM "HTML.DB" A, "HTML.DB" B WHERE A."PageTitle" <> B."PageTitle" AND lower(A."PageTitle") = lower(B."PageTitle"))")[0].toInt() > 0);

        // A blank file type would form a group of its own, so this also shows that there is none.
        QCOMPARE(values(cat, R"(SELECT F."FileType" FROM "FILES.DB" F GROUP BY F."FileType" ORDER BY F."FileType")"),
                 (QStringList{"docs", "free", "share"}));
        // Each flag has three states. A blank matches neither true nor false, so it is asked for
        // separately.
        for (const char *flag : {"D10", "D20", "D30", "C10"}) {
            QVERIFY(count(cat, QString(R"(F."%1" = true)").arg(flag)) > 0);
            QVERIFY(count(cat, QString(R"(F."%1" = false)").arg(flag)) > 0);
            QVERIFY(count(cat, QString(R"(F."%1" IS NULL)").arg(flag)) > 0);
        }
        // Dates are compared as Julian day numbers, the form the column holds. With 3000 files
        // asked for, more than 2900 must fall in 1995 to 2000, which leaves room for a few early,
        // late and blank ones.
        const qint64 first = QDate(1995, 1, 1).toJulianDay(), last = QDate(2000, 12, 31).toJulianDay();
        QVERIFY(count(cat, QString(R"(F."UploadDate" < %1)").arg(first)) > 0);
        QVERIFY(count(cat, QString(R"(F."UploadDate" > %1)").arg(last)) > 0);
        QVERIFY(count(cat, QString(R"(F."UploadDate" BETWEEN %1 AND %2)").arg(first).arg(last)) > 2900);

        const QStringList authors = values(cat, R"( SELECT FILES."AuthorName" FROM "FILES.DB" FILES WHERE ( FILES."AuthorName" <> "" ) GROUP BY FILES."AuthorName" ORDER BY FILES."AuthorName" )");
        QVERIFY(std::any_of(authors.begin(), authors.end(), [](const QString &a) { return a.contains('"'); }));
        QVERIFY(std::any_of(authors.begin(), authors.end(), [](const QString &a) { return a.contains('\''); }));
        // isLetter is needed beside the code check, since characters above 127 also include signs
        // and spaces.
        QVERIFY(std::any_of(authors.begin(), authors.end(), [](const QString &a) {
            return std::any_of(a.begin(), a.end(), [](QChar c) { return c.unicode() > 127 && c.isLetter(); });
        }));
        QVERIFY(count(cat, R"(F."AuthorID" IS NULL)") > 0);
        // Finds authors that have a number but no site. Blank numbers do not pass NOT IN, so they
        // cannot stand in for this case.
        QVERIFY(count(cat, R"(F."AuthorID" NOT IN (SELECT S."ID" FROM "SITES.DB" S))") > 0);
        QVERIFY(values(cat, R"(SELECT COUNT(*) FROM (SELECT F."FileName" FROM "FILES.DB" F GROUP BY F."FileName" HAVING COUNT(*) > 1))")[0].toInt() > 0);
        // COUNT(DISTINCT) leaves blanks out, so three real continents are needed.
        QVERIFY(values(cat, R"(SELECT COUNT(DISTINCT M."Continent") FROM "MIRRORS.DB" M)")[0].toInt() >= 3);
    }
};

int runSampleTests(int argc, char **argv)
{
    TestSample t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Sample.moc"
