// The reader on real Paradox tables made by other tools, against values known from those tools. main() runs this
// class only when the tables are on this machine (../shared/paradox-samples); once there, every table listed
// must be present.
#include "ParadoxTests.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <QTimeZone>

using namespace kca::px;

namespace {

// The relative path must not begin with a slash, since one is added here: "db/ORDERS.DB" becomes
// the samples folder, a slash and that text. Nothing is checked, so callers test that the file
// exists. The tables mix .DB and .db endings, and on a case-sensitive file system the spelling
// must match the disk exactly.
QString samplePath(const QString &relative)
{
    return paradoxSamplesFolder() + u'/' + relative;
}

} // namespace

// Qt Test finds the cases by name: each private slot ending in _data fills a table, and the slot
// with the same name without that suffix then runs once per row. Renaming one of a pair without
// the other breaks the link, and QFETCH then finds no data. The slots share no members, so they
// depend on no order among themselves.
class TestParadoxSamples : public QObject {
    Q_OBJECT
private slots:
    void samples_data();
    void samples();
    void encrypted_data();
    void encrypted();
    void sampleValues_data();
    void sampleValues();
    // Has no _data partner, so it runs once and loops over its own list of cases.
    void sampleBlanks();
};

// Values in a row are streamed in the order the columns are added here, and each must have exactly
// the column's type. The int columns stand side by side, so two swapped numbers still compile and
// show up only as a failed comparison. In these rows a table that is not keyed has 0 key fields,
// and file versions 3 and 4 go with code page 0.
void TestParadoxSamples::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<int>("keyFields");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("blockSize");

    // The largest table in the list. 43185 is above 32767, so a count squeezed into a signed
    // 16-bit number would come out as -22351.
    QTest::newRow("ZIPCODES") << "areas/ZIPCODES.DB" << 9 << true << 1 << 437 << 3 << 43185 << 2048;
    QTest::newRow("AREACODE 3.0") << "areas/AREACODE.DB" << 3 << false << 0 << 0 << 6 << 239 << 1024;
    QTest::newRow("STATES") << "areas/STATES.DB" << 3 << true << 1 << 0 << 4 << 53 << 1024;
    QTest::newRow("CUSTOMER") << "db/CUSTOMER.DB" << 12 << true << 1 << 1252 << 10 << 20 << 2048;
    QTest::newRow("ORDERS") << "db/ORDERS.DB" << 12 << true << 1 << 437 << 11 << 224 << 2048;
    QTest::newRow("GENERAL") << "db/GENERAL.DB" << 11 << true << 1 << 936 << 3 << 3 << 2048;
    QTest::newRow("SERVER") << "db/SERVER.DB" << 12 << true << 2 << 1252 << 4 << 4 << 2048;
    QTest::newRow("AREACODES") << "db/AREACODES.DB" << 12 << true << 1 << 1252 << 3 << 370 << 16384;
    // The folder is part of the row name because another AREACODE table, under areas, is listed
    // above with different numbers.
    QTest::newRow("db/AREACODE") << "db/AREACODE.DB" << 9 << true << 1 << 437 << 4 << 135 << 2048;
    QTest::newRow("CONTACTS") << "db/CONTACTS.DB" << 12 << false << 0 << 437 << 4 << 55 << 2048;
    QTest::newRow("DECIMAL") << "db/DECIMAL.DB" << 12 << false << 0 << 1252 << 1 << 9 << 2048;
    QTest::newRow("HERCULES") << "db/HERCULES.DB" << 12 << true << 1 << 1252 << 2 << 20 << 2048;
    // No code page in the header; the sort order BLROM800 is HP Roman-8's.
    QTest::newRow("ROMAN8") << "db/ROMAN8.db" << 9 << false << 0 << 1051 << 1 << 1 << 2048;
    QTest::newRow("County 16K") << "geog/County.DB" << 12 << true << 1 << 437 << 4 << 3218 << 16384;
    QTest::newRow("tblsttes") << "geog/tblsttes.DB" << 12 << true << 1 << 437 << 13 << 58 << 16384;
    QTest::newRow("tblAC") << "geog/tblAC.DB" << 12 << true << 1 << 437 << 4 << 220 << 16384;
    QTest::newRow("date35") << "fields/date35.db" << 4 << false << 0 << 0 << 1 << 3 << 2048;
    QTest::newRow("date4") << "fields/date4.db" << 9 << false << 0 << 850 << 1 << 3 << 2048;
    QTest::newRow("date5") << "fields/date5.db" << 11 << false << 0 << 850 << 2 << 3 << 2048;
    QTest::newRow("date7") << "fields/date7.db" << 11 << false << 0 << 850 << 2 << 5 << 2048;
    QTest::newRow("logical") << "fields/logical.db" << 11 << false << 0 << 1252 << 1 << 4 << 2048;
    QTest::newRow("long") << "fields/long.db" << 11 << true << 1 << 850 << 2 << 3 << 2048;
    QTest::newRow("time") << "fields/time.db" << 11 << false << 0 << 1252 << 1 << 3 << 2048;
    QTest::newRow("timestamp") << "fields/timestamp.db" << 11 << false << 0 << 850 << 1 << 2 << 2048;
    QTest::newRow("bcd") << "fields/bcd.db" << 11 << false << 0 << 850 << 3 << 3 << 2048;
    QTest::newRow("bytes") << "fields/bytes.db" << 11 << false << 0 << 850 << 1 << 1 << 2048;
    QTest::newRow("memo") << "fields/memo.db" << 11 << true << 1 << 850 << 2 << 2 << 2048;
    QTest::newRow("fmemo") << "fields/fmemo.db" << 11 << true << 1 << 850 << 2 << 2 << 2048;
    QTest::newRow("graphic") << "fields/graphic.db" << 11 << true << 1 << 850 << 3 << 3 << 2048;
    QTest::newRow("graphic240") << "fields/graphic240.db" << 11 << true << 1 << 850 << 2 << 1 << 2048;
    QTest::newRow("ole") << "fields/ole.db" << 11 << true << 1 << 850 << 2 << 1 << 2048;
    QTest::newRow("joins A") << "joins/A.db" << 11 << true << 1 << 1252 << 1 << 3 << 2048;
    QTest::newRow("joins C") << "joins/C.DB" << 11 << true << 1 << 1252 << 3 << 3 << 2048;
    QTest::newRow("joins case") << "joins/case.db" << 9 << false << 0 << 1252 << 1 << 1 << 2048;
    QTest::newRow("joins fk4") << "joins/fk4.db" << 11 << true << 1 << 850 << 4 << 2 << 2048;
    QTest::newRow("joins joina") << "joins/joina.db" << 9 << false << 0 << 1252 << 1 << 3 << 2048;
    // This and the next two rows have no records. Header and fields must still be read in full,
    // and reading the records must give an empty result, not an error.
    QTest::newRow("joins two (empty)") << "joins/two.db" << 11 << true << 2 << 850 << 3 << 0 << 2048;
    QTest::newRow("joins indexed (empty)") << "joins/indexed.db" << 12 << false << 0 << 1252 << 1 << 0 << 2048;
    QTest::newRow("joins primary (empty)") << "joins/primary.db" << 11 << true << 1 << 850 << 2 << 0 << 2048;
    QTest::newRow("mtdemo AMOUNT") << "mtdemo/AMOUNT.DB" << 3 << true << 2 << 0 << 10 << 50 << 1024;
    QTest::newRow("mtdemo CUSTOMER") << "mtdemo/CUSTOMER.DB" << 3 << true << 1 << 0 << 12 << 28 << 2048;
    QTest::newRow("mtdemo KRENTAL") << "mtdemo/KRENTAL.DB" << 3 << true << 3 << 0 << 9 << 198 << 1024;
    QTest::newRow("mtdemo RENTAL") << "mtdemo/RENTAL.DB" << 3 << true << 3 << 0 << 8 << 198 << 1024;
    QTest::newRow("mtdemo VIDORDER") << "mtdemo/VIDORDER.DB" << 3 << true << 2 << 0 << 11 << 50 << 1024;
}

void TestParadoxSamples::samples()
{
    QFETCH(QString, file);
    QFETCH(int, version);
    QFETCH(bool, keyed);
    QFETCH(int, keyFields);
    QFETCH(int, codePage);
    QFETCH(int, fieldCount);
    QFETCH(int, records);
    QFETCH(int, blockSize);
    const QString path = samplePath(file);
    // Checked before the reader is built, so that a missing table is reported with its full path.
    // A failed QVERIFY2 also returns from the function.
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    Reader reader(path);
    const Header &h = reader.header();
    QCOMPARE(h.fileVersion, version);
    QCOMPARE(h.keyed, keyed);
    QCOMPARE(h.keyFieldCount, keyFields);
    QCOMPARE(h.codePage, codePage);
    QCOMPARE(int(reader.fields().size()), fieldCount);
    // QCOMPARE wants both sides of one type, hence the cast of the expected count to 64 bits.
    QCOMPARE(h.recordCount, qint64(records));
    QCOMPARE(h.blockSize, blockSize);
    for (const FieldDef &f : reader.fields())
        QVERIFY2(!f.name.isEmpty(), qPrintable(file));
    // Counts the records actually read, apart from the count stated in the header. A header can be
    // decoded correctly while the walk through the records still drops or repeats some; for
    // ZIPCODES both ways must arrive at 43185.
    QCOMPARE(readAllRecords(path).size(), records);
}

void TestParadoxSamples::encrypted_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("5.x") << "encrypt/encrypted.db";
    QTest::newRow("3.5") << "encrypt/encrypted35.db";
    QTest::newRow("4.x with memo") << "encrypt/encryptedmemo.db";
}

// The refusal must come from the constructor, since nothing else is called on the reader. Only
// Error is caught here; an exception of another type is not accepted as a refusal.
void TestParadoxSamples::encrypted()
{
    QFETCH(QString, file);
    const QString path = samplePath(file);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    try {
        Reader reader(path);
        QFAIL("an encrypted table opened");
    } catch (const Error &e) {
        // The message carries the bare file name without its folder, for example "encrypted.db is
        // encrypted", and must match to the letter.
        QCOMPARE(e.message(), QFileInfo(path).fileName() + QStringLiteral(" is encrypted"));
    }
}

// The row number counts from 0 in scan order, so row 3 of CUSTOMER.DB is the fourth record, with
// CustNo 4. The type inside the expected QVariant is tested as well as its value. An empty text
// means that the displayed form is not compared.
void TestParadoxSamples::sampleValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("text");

    // Builds the expected time in UTC, so the comparison does not depend on the time zone of the
    // machine running the test.
    const auto ts = [](int y, int mo, int d, int h, int mi, int s) {
        return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
    };
    QTest::newRow("date 3.5") << "fields/date35.db" << 1 << "DATE" << QVariant(QDate(2018, 2, 1)) << "2018-02-01";
    QTest::newRow("date 4") << "fields/date4.db" << 2 << "DATE" << QVariant(QDate(2018, 1, 2)) << "2018-01-02";
    QTest::newRow("date 5") << "fields/date7.db" << 0 << "DATE" << QVariant(QDate(2018, 1, 1)) << "2018-01-01";
    QTest::newRow("time") << "fields/date5.db" << 2 << "TIME" << QVariant(QTime(9, 25, 25)) << "09:25:25.000";
    QTest::newRow("time 2") << "fields/time.db" << 2 << "Time" << QVariant(QTime(3, 0, 3)) << "03:00:03.000";
    QTest::newRow("timestamp") << "fields/timestamp.db" << 1 << "Timestamp" << ts(2020, 2, 1, 1, 0, 1)
                               << "2020-02-01 01:00:01.000";
    QTest::newRow("logical true") << "fields/logical.db" << 0 << "BOOL" << QVariant(true) << "True";
    QTest::newRow("logical false") << "fields/logical.db" << 1 << "BOOL" << QVariant(false) << "False";
    QTest::newRow("long") << "fields/long.db" << 1 << "LONG" << QVariant(2) << "2";
    QTest::newRow("autoincrement") << "db/CUSTOMER.DB" << 3 << "CustNo" << QVariant(4) << "4";
    QTest::newRow("long, large") << "db/GENERAL.DB" << 2 << "ID" << QVariant(333333333) << "333333333";
    QTest::newRow("short") << "geog/tblsttes.DB" << 1 << "Admitted Order" << QVariant(22) << "22";
    QTest::newRow("bcd") << "fields/bcd.db" << 0 << "A" << QVariant(1.23) << "1.23";
    QTest::newRow("bcd negative") << "fields/bcd.db" << 1 << "A" << QVariant(-1.23) << "-1.23";
    // QCOMPARE's tolerance for doubles is relative and vanishes at 0, so this value has to be
    // exactly zero.
    QTest::newRow("bcd zero") << "fields/bcd.db" << 2 << "A" << QVariant(0.0) << "0";
    QTest::newRow("bcd 0 decimals") << "fields/bcd.db" << 1 << "B" << QVariant(-1.0) << "-1";
    // As a double this number is the same as 0.123, so the value alone cannot show that the last
    // digits survived. The text comparison does that.
    QTest::newRow("bcd 32 decimals") << "fields/bcd.db" << 0 << "C" << QVariant(0.122999999999999998)
                                     << "0.122999999999999998";
    QTest::newRow("number") << "db/ORDERS.DB" << 0 << "Order No" << QVariant(1001.0) << "1001";
    QTest::newRow("currency") << "db/ORDERS.DB" << 0 << "Total Invoice" << QVariant(7320.0) << "7320";
    QTest::newRow("number negative") << "db/DECIMAL.DB" << 0 << "DECIMAL" << QVariant(-200.0) << "-200";
    QTest::newRow("currency 3.0") << "mtdemo/AMOUNT.DB" << 0 << "Total Rental Fee" << QVariant(3.5) << "3.5";
    QTest::newRow("date 3.0") << "mtdemo/KRENTAL.DB" << 0 << "Date Returned" << QVariant(QDate(1989, 1, 9)) << "1989-01-09";
    QTest::newRow("date 7") << "db/CUSTOMER.DB" << 0 << "DateEntered" << QVariant(QDate(1996, 2, 2)) << "1996-02-02";
    QTest::newRow("alpha cp1252") << "db/AREACODES.DB" << 97 << "Cities" << QVariant(QStringLiteral("San José")) << "San José";
    QTest::newRow("alpha cp1252 2") << "db/AREACODES.DB" << 106 << "Cities"
                                    << QVariant(QStringLiteral("Québec, Gaspé, southeastern")) << "Québec, Gaspé, southeastern";
    QTest::newRow("alpha roman-8") << "db/ROMAN8.db" << 0 << "A" << QVariant(QStringLiteral("Š½ƒ¶")) << "Š½ƒ¶";
    QTest::newRow("alpha 3.0") << "areas/STATES.DB" << 1 << "State" << QVariant(QStringLiteral("Alabama")) << "Alabama";
    // The trailing spaces belong to the expected value: the reader must not trim text.
    QTest::newRow("alpha keeps spaces") << "areas/AREACODE.DB" << 0 << "Country"
                                        << QVariant(QStringLiteral("Egypt               ")) << "Egypt               ";
    QTest::newRow("memo leader") << "fields/memo.db" << 1 << "MEMO" << QVariant(QStringLiteral("01234567890\n"))
                                 << "01234567890\n";
    QTest::newRow("memo leader 7") << "db/CUSTOMER.DB" << 0 << "Comments"
                                   << QVariant(QStringLiteral("Small comment (less 100 symbols)"))
                                   << "Small comment (less 100 symbols)";
    // The length 6 is needed because a plain C string would end at the first zero byte. An octal
    // escape takes at most three digits, so "\0002" is a zero byte followed by the character 2.
    // The six bytes and 249 zeros make 255.
    QTest::newRow("bytes") << "fields/bytes.db" << 0 << "BYTES"
                           << QVariant(QByteArray("1\0002\0003\0", 6) + QByteArray(249, '\0')) << "";
}

void TestParadoxSamples::sampleValues()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(QString, text);
    const QString path = samplePath(file);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    Reader reader(path);
    const int index = reader.fieldIndex(field);
    QVERIFY(index >= 0);
    // Field names are found whatever their case: "CustNo" and "custno" must give the same index.
    QCOMPARE(reader.fieldIndex(field.toLower()), index);
    int seen = 0;
    QVariant value;
    QString shown;
    // Starts as true so that a row the scan never reaches fails the check below instead of passing
    // unnoticed.
    bool blank = true;
    // The callback returns true to go on and false to stop. With row 2, seen is compared as 0, 1
    // and 2, the third call takes the values and stops, and seen ends at 3. A table that is too
    // short leaves seen at row or less.
    reader.scan([&](const Reader::Record &r) {
        if (seen++ != row)
            return true;
        value = r.value(index);
        shown = r.text(index);
        blank = r.isBlank(index);
        return false;
    });
    QCOMPARE(seen, row + 1);   // stopping early stops the scan
    QVERIFY(!blank);
    // Types are compared first because QVariant can convert between numbers when testing for
    // equality: an int 22 and a double 22.0 would count as equal.
    QCOMPARE(value.metaType(), expected.metaType());
    // Unpacked to plain doubles so that QCOMPARE applies its small relative tolerance.
    if (expected.metaType().id() == QMetaType::Double)
        QCOMPARE(value.toDouble(), expected.toDouble());
    else
        QCOMPARE(value, expected);
    if (!text.isEmpty())
        QCOMPARE(shown, text);
}

// A blank field must be told apart from a real zero. Record 2 of bcd.db shows both: its field A is
// 0 in sampleValues, while its field B is blank here.
void TestParadoxSamples::sampleBlanks()
{
    struct Case { const char *file; int row; const char *field; };
    const Case cases[] = {
        {"fields/date7.db", 3, "DATE"}, {"fields/date7.db", 4, "TIME"}, {"fields/long.db", 2, "LONG"},
        {"fields/time.db", 1, "Time"}, {"fields/timestamp.db", 0, "Timestamp"}, {"fields/bcd.db", 2, "B"},
        {"geog/tblAC.DB", 0, "Effective"}, {"geog/tblsttes.DB", 0, "Time Zone"}, {"geog/tblsttes.DB", 0, "Long"},
        {"mtdemo/AMOUNT.DB", 2, "Amount Paid"}, {"joins/fk4.db", 0, "FK1"},
    };
    for (const Case &c : cases) {
        const QString path = samplePath(QString::fromLatin1(c.file));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        Reader reader(path);
        const int index = reader.fieldIndex(QString::fromLatin1(c.field));
        QVERIFY(index >= 0);
        int seen = 0;
        // These variables start with the opposite of what a blank must give, for example -1 for
        // the integer and a valid date. An accessor that returned such a value, or a row never
        // reached, therefore fails the check.
        bool checked = false, blank = false, valid = true, logical = true;
        QString text = QStringLiteral("x");
        qint32 integer = -1;
        QDate date(2000, 1, 1);
        reader.scan([&](const Reader::Record &r) {
            if (seen++ == c.row) {
                blank = r.isBlank(index);
                valid = r.value(index).isValid();
                text = r.text(index);
                // The typed accessors are called on each case whatever the field's type, so asking
                // a blank date for an integer must quietly give 0.
                integer = r.integer(index);
                logical = r.logical(index);
                date = r.date(index);
                checked = true;
            }
            // Unlike in sampleValues, the scan runs on to the end of the table after the wanted
            // row.
            return true;
        });
        // The first failing case ends the function, so later cases are not tried. The message
        // names the table but not the field.
        QVERIFY2(blank && !valid && text.isEmpty() && integer == 0 && !logical && !date.isValid(), c.file);
        QVERIFY2(checked, c.file);
    }
}

// Gives back what qExec returns: 0 when all passed, otherwise generally the number of failed
// tests. The arguments are passed on, so the usual Qt Test options work.
int runParadoxSampleTests(int argc, char **argv)
{
    TestParadoxSamples test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_samples.moc"
