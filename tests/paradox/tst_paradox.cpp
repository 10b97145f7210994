/*
 * Checks the table writer and reader against each other, against bytes spelled out by hand and
 * against damaged input. A typical test fills a Writer, saves into a temporary folder, opens the
 * result with a Reader and compares the decoded records, the raw bytes or both; looking at the
 * bytes matters because a mistake made the same way on both sides would survive a round trip. The
 * damage tests save a good table, patch or cut its bytes and expect px::Error. Code pages, key
 * comparison and table lookup are tested directly, without a Reader. Tests share one folder but
 * use their own file names, so none depends on the result of another.
 */
#include "ParadoxTests.h"
#include "catalogue/paradox/BlockHeaderCache.h"
#include "catalogue/paradox/Format.h"
#include "catalogue/paradox/TextCodec.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>
#include <QThread>

#include <cstring>
#include <functional>

using namespace kca::px;
using kca::test::readBytes;
using kca::test::writeBytes;

// Touching every accessor is what the damage test relies on.
QVector<QVariantList> readAllRecords(const QString &path)
{
    // Opening already checks the header and the chain of blocks, so for a damaged table the
    // exception may come from here, before a record is visited. Errors are passed on to the
    // caller, and the rows gathered so far are then lost.
    Reader reader(path);
    QVector<QVariantList> rows;
    const int n = int(reader.fields().size());
    reader.scan([&](const Reader::Record &r) {
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            // The accessors are called without regard to the field's type, so a date is also asked
            // for its integer and a text for its logical value. Only value() goes into the row;
            // the other results are dropped because the calls themselves are what is being
            // exercised.
            row << r.value(i);
            (void)r.text(i);
            (void)r.integer(i);
            (void)r.logical(i);
            (void)r.date(i);
            (void)r.isBlank(i);
        }
        rows << row;
        // Returning true asks scan() for the next record; false would end the scan early and leave
        // the list short.
        return true;
    });
    return rows;
}

namespace {

// One field of each type the writer takes. The positions matter: the round trip and the refused
// values address fields by number, for example 11 for the Bcd field with 3 decimals, so a new
// field belongs at the end. A size of 0 leaves the width to the type; Alpha, Memo and Bytes state
// theirs.
QVector<FieldDef> everyWritableKind()
{
    return {
        {QStringLiteral("Name"), FieldType::Alpha, 12},
        {QStringLiteral("Day"), FieldType::Date, 0},
        {QStringLiteral("Small"), FieldType::Short, 0},
        {QStringLiteral("Count"), FieldType::Long, 0},
        {QStringLiteral("Price"), FieldType::Currency, 0},
        {QStringLiteral("Ratio"), FieldType::Number, 0},
        {QStringLiteral("Flag"), FieldType::Logical, 0},
        {QStringLiteral("Notes"), FieldType::Memo, 20},
        {QStringLiteral("At"), FieldType::Time, 0},
        {QStringLiteral("Stamp"), FieldType::Timestamp, 0},
        {QStringLiteral("Serial"), FieldType::AutoIncrement, 0},
        {QStringLiteral("Exact"), FieldType::Bcd, 0, 3},
        {QStringLiteral("Raw"), FieldType::Bytes, 6},
    };
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// its namesake ending in _data adds. A new test must be declared among these slots to be run at
// all.
class TestParadox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void codePageTables_data();
    void codePageTables();
    void multiByteTextsLeftOpen_data();
    void multiByteTextsLeftOpen();
    void storedBytes_data();
    void storedBytes();
    void sortOrderCodePage_data();
    void sortOrderCodePage();

    void roundTripEveryKind();
    void roundTripCodePages_data();
    void roundTripCodePages();
    void writtenHeader();
    void keyedOrder();
    void manyBlocks();
    void manyBlocksDamaged_data();
    void manyBlocksDamaged();
    void blockHeaderCache_data();
    void blockHeaderCache();
    void largeTableScan();
    void cutShortAfterOpen();
    void refusedValues_data();
    void refusedValues();
    void refusedDefinitions_data();
    void refusedDefinitions();
    void refusedSortOrders();
    void deterministic();

    void findTableFile_data();
    void findTableFile();
    void compareKeys_data();
    void compareKeys();

    void damagedTables();

private:
    // Removed with its contents when the test object goes. Rows of one test save to the same name
    // again and so replace the file of the row before.
    QTemporaryDir m_dir;
};

// Qt Test calls this before the other slots and runs none of them if it fails, so a missing
// temporary folder shows up once here and not as a failure in each test.
void TestParadox::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// A byte listed as differing is left out of the comparison with the system's converter only; it
// must still decode to one character and encode back to itself.
void TestParadox::codePageTables_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("icuName");
    QTest::addColumn<QByteArray>("differing");   // bytes where the built-in table follows the code page's maker
    QTest::newRow("1252") << 1252 << QByteArray("windows-1252") << QByteArray();
    QTest::newRow("437") << 437 << QByteArray("IBM437") << QByteArray();
    QTest::newRow("850") << 850 << QByteArray("IBM850") << QByteArray();
    // ICU has IBM's variant of Roman-8: no-break space, grave, lira, macron, degree, micro and em dash differ.
    QTest::newRow("1051 Roman-8") << 1051 << QByteArray("hp-roman8") << QByteArray("\xa0\xa9\xaf\xb0\xb3\xf3\xf6");
}

// The built-in tables must agree with the system's converters for every byte, and encode back to the same byte.
void TestParadox::codePageTables()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, icuName);
    QFETCH(QByteArray, differing);
    const TextCodec codec(codePage);
    QCOMPARE(codec.codePage(), codePage);
    QByteArray all;
    // Takes 0x20 to 0xFF without 0x7F, which makes 223 bytes. The control characters are left out
    // of the comparison.
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F)
            all += char(b);
    const QString mine = codec.decode(all.constData(), all.size());
    // One character for each byte is what lets the loop below use the same index for the bytes and
    // for both decoded texts.
    QCOMPARE(mine.size(), all.size());
    QByteArray back;
    QVERIFY(codec.encode(mine, back));
    QCOMPARE(back, all);
    // The converter is looked up by name and depends on how Qt was built. Without this check a
    // missing converter would look like a fault in the built-in table; the failure message gives
    // the name that was not found.
    QStringDecoder system(icuName.constData());
    QVERIFY2(system.isValid(), icuName.constData());
    const QString theirs = system.decode(all);
    QCOMPARE(theirs.size(), mine.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!differing.contains(all[i]))
            QVERIFY2(mine[i] == theirs[i], qPrintable(QStringLiteral("byte 0x%1").arg(uchar(all[i]), 2, 16)));
}

// In code page 936 the bytes C4 E3 together make one character, while DD is a first byte that
// needs a second. The third row therefore holds one whole character and one left open, and must
// give two characters, the last of them U+FFFD.
void TestParadox::multiByteTextsLeftOpen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << QByteArray("\xc4\xe3") << QString::fromUtf8("你");
    QTest::newRow("a lone first byte") << QByteArray("\xdd") << QStringLiteral("\uFFFD");
    QTest::newRow("open at the end") << QByteArray("\xc4\xe3\xdd") << QString::fromUtf8("你\uFFFD");
    QTest::newRow("plain") << QByteArray("GRID") << QStringLiteral("GRID");
}

// A text of a code page of several bytes a character (936, GBK, here) that stops inside a character, as a field cut
// to its width can: the character left open reads as the replacement character, and a field that holds
// something never reads as "".
void TestParadox::multiByteTextsLeftOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The same codec object decodes the text twice. A decoder that kept the open first byte DD
    // from the first call would join it to the start of the second text and change the result.
    const TextCodec codec(936);
    QCOMPARE(codec.codePage(), 936);
    QCOMPARE(codec.decode(bytes.constData(), bytes.size()), text);
    QCOMPARE(codec.decode(bytes.constData(), bytes.size()), text);   // nothing carried from one text to the next
}

// Values as other tools store them, written byte for byte: what is stored but is no value reads as blank (text ""
// is for blanks only); the nearest real values still read.
void TestParadox::storedBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");   // "" for blank

    // Integers, dates and times are stored with the highest byte first and the sign bit flipped,
    // which makes negative numbers sort before positive ones as plain bytes. Day 1 becomes 80 00
    // 00 01 and day -366 becomes 7F FF FE 92.
    const auto int32 = [](qint64 v) {
        QByteArray b(4, '\0');
        kca::px::format::putBe32(reinterpret_cast<uchar *>(b.data()), quint32(v) ^ 0x80000000u);
        return b;
    };
    // A timestamp is a double that counts milliseconds, with day 1 starting at 86400000. The
    // largest value used here is about 3.2e14, well under 2^53, so taking off a single millisecond
    // is still exact.
    const auto msOf = [](double ms) {
        QByteArray b(8, '\0');
        kca::px::format::putBe64(reinterpret_cast<uchar *>(b.data()), kca::px::format::encodeDouble(ms));
        return b;
    };
    const int bcd = int(FieldType::Bcd), date = int(FieldType::Date), time = int(FieldType::Time),
              stamp = int(FieldType::Timestamp);
    const double day = 86400000.0;
    const QByteArray noDigits(16, '\0');
    // A Bcd value takes 17 bytes: a first byte with the sign and the scale, then 16 bytes with two
    // digits each. With no sign bit and no digits there is no value, so the field must read as
    // blank and not as zero.
    QTest::newRow("bcd: scale, no sign, no digits") << bcd << 6 << QByteArray("\x06") + noDigits << "";
    QTest::newRow("bcd: scale and 0x40, no sign, no digits") << bcd << 2 << QByteArray("\x42") + noDigits << "";
    // C6 is 80 + 40 + 6: the sign bit for a positive number, the bit 40 and a scale of 6. The sign
    // bit alone is what turns the same empty digits from a blank into a real zero.
    QTest::newRow("bcd: positive zero") << bcd << 6 << QByteArray("\xc6") + noDigits << "0";
    // A negative number has its digit bytes inverted and the sign bit clear. FF inverts to 00 and
    // EA to 15, so the digits are 15; the scale of 1 from the first byte makes that -1.5.
    QTest::newRow("bcd: no sign, digits inverted: -1.5")
        << bcd << 1 << QByteArray("\x41") + QByteArray(15, '\xff') + QByteArray("\xea") << "-1.5";
    QTest::newRow("date: day -366") << date << 0 << int32(-366) << "";
    QTest::newRow("date: day 0") << date << 0 << int32(0) << "";
    QTest::newRow("date: day 1") << date << 0 << int32(1) << "0001-01-01";
    // Day 3652059 is the last one accepted. This row and the next hold both sides of the upper
    // limit, as days 0 and 1 do for the lower one.
    QTest::newRow("date: 31 Dec 9999") << date << 0 << int32(3652059) << "9999-12-31";
    QTest::newRow("date: 1 Jan 10000") << date << 0 << int32(3652060) << "";
    QTest::newRow("date: most negative") << date << 0 << int32(-2147483647) << "";
    QTest::newRow("timestamp: day -366") << stamp << 0 << msOf(-366 * day) << "";
    // One millisecond less than a full day is 86399999, which still lies in day 0 and so before
    // the first valid date. The row catches a check that rounds to the nearest day where it should
    // round down.
    QTest::newRow("timestamp: inside day 0") << stamp << 0 << msOf(day - 1) << "";
    QTest::newRow("timestamp: day 1") << stamp << 0 << msOf(day) << "0001-01-01 00:00:00.000";
    QTest::newRow("timestamp: last ms of 9999") << stamp << 0 << msOf(3652060 * day - 1) << "9999-12-31 23:59:59.999";
    QTest::newRow("timestamp: 1 Jan 10000") << stamp << 0 << msOf(3652060 * day) << "";
    // The length of 8 must be given because the bytes contain zeros; without it QByteArray would
    // stop at the first one and the value would be two bytes long.
    QTest::newRow("timestamp: not a number") << stamp << 0 << QByteArray("\xff\xf8\0\0\0\0\0\x01", 8) << "";
    QTest::newRow("time: negative") << time << 0 << int32(-1) << "";
    // A day has 86400000 milliseconds numbered from 0, so 86399999 is the last time of day and
    // 86400000 is already out of range.
    QTest::newRow("time: 24:00") << time << 0 << int32(86400000) << "";
    QTest::newRow("time: last ms") << time << 0 << int32(86399999) << "23:59:59.999";
}

// RawValue puts the bytes into the field as they are, past the writer's own conversion, which
// would refuse many of these values. The reader then has to cope with them through value(),
// text(), date() and isBlank(), and the four answers must agree.
void TestParadox::storedBytes()
{
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QStringLiteral("STORED.DB"));
    // The second field holds 1, stored as 80 00 00 01, and serves as a marker directly behind the
    // value under test.
    Writer writer({{QStringLiteral("Value"), FieldType(type), 0, decimals}, {QStringLiteral("N"), FieldType::Long, 0}},
                  {});
    writer.addRecord({QVariant::fromValue(RawValue{bytes}), 1});
    writer.save(path);
    // Finding the value with the marker right after it shows that the bytes were written unchanged
    // and fill the whole width of the field. Were they altered on the way, the checks below would
    // test something else.
    QVERIFY(readBytes(path).contains(bytes + QByteArray("\x80\0\0\x01", 4)));

    Reader reader(path);
    bool blank = false;
    QVariant value;
    QString shown;
    QDate day;
    reader.scan([&](const Reader::Record &r) {
        blank = r.isBlank(0);
        value = r.value(0);
        shown = r.text(0);
        day = r.date(0);
        return true;
    });
    QCOMPARE(shown, text);
    QCOMPARE(blank, text.isEmpty());
    QCOMPARE(value.isValid(), !text.isEmpty());
    // date() gives a day for Date and Timestamp when they hold a value and an invalid date when
    // they are blank. For Bcd it must be invalid even when there is a value. For Time no
    // expectation is set.
    if (type != int(FieldType::Time))
        QCOMPARE(day.isValid(), !text.isEmpty() && type != int(FieldType::Bcd));
}

// A header that names no code page takes the one its sort order implies; one that names a code page keeps it.
void TestParadox::sortOrderCodePage_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("sortOrder");
    QTest::addColumn<int>("readIn");
    QTest::addColumn<QString>("text");
    // The same four bytes EB F8 BE F4 are stored in each row, so the text tells which table
    // decoded them: Š½ƒ¶ for Roman-8 and ëø¾ô for 1252. In the last row the header keeps code page
    // 0 although the text is read as 1252.
    QTest::newRow("none, BLROM800: Roman-8") << 0 << QByteArray("BLROM800") << 1051 << QStringLiteral("Š½ƒ¶");
    QTest::newRow("none, blrom800: Roman-8") << 0 << QByteArray("blrom800") << 1051 << QStringLiteral("Š½ƒ¶");
    QTest::newRow("1252, BLROM800: the header's") << 1252 << QByteArray("BLROM800") << 1252 << QStringLiteral("ëø¾ô");
    QTest::newRow("none, ascii: cp1252") << 0 << QByteArray("ascii") << 0 << QStringLiteral("ëø¾ô");
}

void TestParadox::sortOrderCodePage()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, sortOrder);
    QFETCH(int, readIn);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QStringLiteral("ROMAN.DB"));
    // The options are the code page, the number of key fields, the block size in KiB and the name
    // of the sort order. Raw bytes are added because text would be encoded by the writer's own
    // choice of code page, which is not what this test is about.
    Writer writer({{QStringLiteral("A"), FieldType::Alpha, 10}}, {codePage, 0, 2, sortOrder});
    writer.addRecord({QVariant::fromValue(RawValue{QByteArray("\xeb\xf8\xbe\xf4")})});
    writer.save(path);
    Reader reader(path);
    QCOMPARE(reader.header().sortOrderName, QString::fromLatin1(sortOrder));
    QCOMPARE(reader.header().codePage, readIn);
    QCOMPARE(readAllRecords(path).value(0).value(0), QVariant(text));
}

// ---- writer ----

void TestParadox::roundTripEveryKind()
{
    const QString path = m_dir.filePath(QStringLiteral("KINDS.DB"));
    // Default options make a table without a key, so the records come back in the order they were
    // added and can be checked by row number.
    Writer writer(everyWritableKind(), {});
    const QDateTime stamp(QDate(1999, 12, 31), QTime(23, 59, 58, 125), QTimeZone::utc());
    // Lowest values and values easily taken for blanks: the first day of year 1, false, and
    // midnight. The lowest integers are -32767 and -2147483647, one above the limits of the C++
    // types, because the writer does not accept the value below. The Memo field stays blank, the
    // one content the writer takes for it.
    const QVector<QVariant> full = {
        QStringLiteral("Grüße €"), QDate(1, 1, 1), -32767, -2147483647, 1234.5, -0.001, false,
        QVariant(), QTime(0, 0), stamp, 7, QStringLiteral("-12.345"), QByteArray("\x01\x00\xff", 3)};
    // The upper ends: a text of exactly 12 characters in a field of 12, the last day of 9999, the
    // last millisecond of a day. The Bcd value is given here as a number, where the first record
    // gives it as text; both forms are accepted.
    const QVector<QVariant> other = {
        QStringLiteral("twelve chars"), QDate(9999, 12, 31), 32767, 2147483647, 0.0, 1e300, true,
        QVariant(), QTime(23, 59, 59, 999), QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()), 8, 0.5,
        QByteArray("abcdef")};
    writer.addRecord(full);
    // A vector of default QVariants is a record with each field blank. It stands between two full
    // records, so a blank that takes up the wrong width would also shift the third one.
    writer.addRecord(QVector<QVariant>(full.size()));
    writer.addRecord(other);
    writer.save(path);

    Reader reader(path);
    QCOMPARE(reader.fields().size(), everyWritableKind().size());
    for (int i = 0; i < reader.fields().size(); ++i) {
        QCOMPARE(reader.fields()[i].name, everyWritableKind()[i].name);
        QCOMPARE(reader.fields()[i].type, everyWritableKind()[i].type);
    }
    QCOMPARE(reader.fields()[11].decimals, 3);
    const QVector<QVariantList> rows = readAllRecords(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0][0], QVariant(QStringLiteral("Grüße €")));
    QCOMPARE(rows[0][1], QVariant(QDate(1, 1, 1)));
    QCOMPARE(rows[0][2], QVariant(-32767));
    QCOMPARE(rows[0][3], QVariant(-2147483647));
    QCOMPARE(rows[0][4], QVariant(1234.5));
    QCOMPARE(rows[0][5], QVariant(-0.001));
    QCOMPARE(rows[0][6], QVariant(false));
    QVERIFY(!rows[0][7].isValid());
    QCOMPARE(rows[0][8], QVariant(QTime(0, 0)));
    QCOMPARE(rows[0][9], QVariant(stamp));
    QCOMPARE(rows[0][10], QVariant(7));
    QCOMPARE(rows[0][11].toDouble(), -12.345);
    // Three bytes in a field of six come back with three zero bytes behind them. The length stored
    // is that of the field, so a shorter value cannot be told from one that ends in zeros.
    QCOMPARE(rows[0][12].toByteArray(), QByteArray("\x01\x00\xff\x00\x00\x00", 6));
    for (const QVariant &v : rows[1])
        QVERIFY(!v.isValid());
    QCOMPARE(rows[2][0], QVariant(QStringLiteral("twelve chars")));
    QCOMPARE(rows[2][1], QVariant(QDate(9999, 12, 31)));
    QCOMPARE(rows[2][2], QVariant(32767));
    QCOMPARE(rows[2][3], QVariant(2147483647));
    QCOMPARE(rows[2][4], QVariant(0.0));   // zero is a value, not a blank
    QCOMPARE(rows[2][5], QVariant(1e300));
    QCOMPARE(rows[2][6], QVariant(true));
    QCOMPARE(rows[2][8], QVariant(QTime(23, 59, 59, 999)));
    QCOMPARE(rows[2][9].toDateTime().date(), QDate(1, 1, 1));
    QCOMPARE(rows[2][11].toDouble(), 0.5);

    // The typed accessors are asked once more on their own, since readAllRecords() throws their
    // results away. Only the first record is looked at, and date() must also give the day part of
    // the timestamp in field 9.
    int row = 0;
    QString bcdText;
    qint32 integer = 0;
    QDate day, stampDay;
    reader.scan([&](const Reader::Record &r) {
        if (row++ == 0) {
            bcdText = r.text(11);
            integer = r.integer(3);
            day = r.date(1);
            stampDay = r.date(9);
        }
        return true;
    });
    QCOMPARE(bcdText, QStringLiteral("-12.345"));
    QCOMPARE(integer, -2147483647);
    QCOMPARE(day, QDate(1, 1, 1));
    QCOMPARE(stampDay, QDate(1999, 12, 31));
}

void TestParadox::roundTripCodePages_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");
    // The rows share letters on purpose: ñ is F1 in 1252 but A4 in 437 and 850, and the byte 8E is
    // Ž in 1252 but Ä in the other two. Using the wrong table therefore changes the stored bytes.
    QTest::newRow("1252") << 1252 << QStringLiteral("Señor Ž€") << QByteArray("Se\xf1or \x8e\x80");
    QTest::newRow("437") << 437 << QStringLiteral("Señor ÄΣ") << QByteArray("Se\xa4or \x8e\xe4");
    QTest::newRow("850") << 850 << QStringLiteral("Señor ÄØ") << QByteArray("Se\xa4or \x8e\x9d");
}

void TestParadox::roundTripCodePages()
{
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    const QString path = m_dir.filePath(QStringLiteral("CP%1.DB").arg(codePage));
    Writer writer({{QStringLiteral("Text"), FieldType::Alpha, 10}}, {codePage, 0, 1});
    writer.addRecord({text});
    writer.save(path);
    // Checked on the raw file because a wrong table used for both encoding and decoding would
    // still return the right text.
    QVERIFY(readBytes(path).contains(stored));
    Reader reader(path);
    QCOMPARE(reader.header().codePage, codePage);
    QCOMPARE(readAllRecords(path).value(0).value(0), QVariant(text));
}

void TestParadox::writtenHeader()
{
    const QString path = m_dir.filePath(QStringLiteral("HEAD.DB"));
    Writer writer({{QStringLiteral("Key"), FieldType::Alpha, 8}, {QStringLiteral("N"), FieldType::AutoIncrement, 0},
                   {QStringLiteral("Flag"), FieldType::Logical, 0}},
                  {850, 2, 2});
    // The AutoIncrement field gets its numbers from the caller like any other field. The highest,
    // 42, must end up in the header, where a single byte is compared below, so the number has to
    // stay under 256.
    writer.addRecord({QStringLiteral("a"), 41, true});
    writer.addRecord({QStringLiteral("b"), 42, QVariant()});
    writer.save(path);
    Reader reader(path);
    const Header &h = reader.header();
    QCOMPARE(h.fileVersion, 12);
    QVERIFY(h.keyed);
    QCOMPARE(h.keyFieldCount, 2);
    QCOMPARE(h.codePage, 850);
    QCOMPARE(h.sortOrderName, QStringLiteral("ascii"));
    QVERIFY(isAsciiSortOrder(h));
    QCOMPARE(h.recordCount, 2);
    // The width is 8 for the text, 4 for the AutoIncrement and 1 for the Logical field, 13 in
    // total. Two such records fit into one block of 2 KiB, so the file is a header of 2048 bytes
    // and a single block of 2048.
    QCOMPARE(h.recordSize, 13);
    QCOMPARE(h.blockSize, 2048);
    const QByteArray bytes = readBytes(path);
    QCOMPARE(bytes.size(), 2048 + 2048);
    QCOMPARE(uchar(bytes[0x39]), uchar(12));
    QCOMPARE(uchar(bytes[0x49]), uchar(42));   // the last autoincrement value
    QVERIFY(bytes.contains(QByteArray("HEAD.DB")));

    const QString unkeyed = m_dir.filePath(QStringLiteral("PLAIN.DB"));
    Writer plain({{QStringLiteral("Key"), FieldType::Alpha, 8}}, {});
    // The header must be complete on its own here, because the Reader has no block to start from
    // and still has to open the table and report no records.
    plain.save(unkeyed);   // an empty table has no data block
    Reader empty(unkeyed);
    QVERIFY(!empty.header().keyed);
    QCOMPARE(empty.header().recordCount, 0);
    QCOMPARE(readAllRecords(unkeyed).size(), 0);
}

void TestParadox::keyedOrder()
{
    const QString path = m_dir.filePath(QStringLiteral("KEYED.DB"));
    Writer writer({{QStringLiteral("Name"), FieldType::Alpha, 10}, {QStringLiteral("N"), FieldType::Long, 0},
                   {QStringLiteral("Payload"), FieldType::Short, 0}},
                  {1252, 2, 1});
    // Byte order: blank first, upper case before lower case, a prefix before its extensions, then the second
    // key field numerically (negatives first); equal keys keep the order they were added in.
    const QVector<QVector<QVariant>> input = {
        {QStringLiteral("b"), 2, 1}, {QStringLiteral("B"), 5, 2}, {QStringLiteral("ab"), 1, 3},
        {QStringLiteral("a"), 7, 4}, {QStringLiteral("b"), -3, 5}, {QVariant(), 9, 6},
        {QStringLiteral("b"), QVariant(), 7}, {QStringLiteral("é"), 0, 8}, {QStringLiteral("b"), 2, 9},
        {QStringLiteral("z"), 100000, 10}, {QStringLiteral("b"), -100000, 11},
    };
    for (const auto &r : input)
        writer.addRecord(r);
    writer.save(path);
    // The expected list in words: the blank name (6), B (2), a (4), ab (3), then the b records
    // with a blank (7), -100000 (11), -3 (5) and twice 2 (1, 9), then z (10) and é (8). é comes
    // last because its byte E9 is greater than 7A for z.
    QVector<int> order;
    for (const QVariantList &row : readAllRecords(path))
        order << row[2].toInt();
    QCOMPARE(order, (QVector<int>{6, 2, 4, 3, 7, 11, 5, 1, 9, 10, 8}));
}

void TestParadox::manyBlocks()
{
    const QString path = m_dir.filePath(QStringLiteral("MANY.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 50}},
                  {1252, 1, 1});
    // A record takes 4 + 50 = 54 bytes and a block of 1024 has 6 bytes of header, so (1024 - 6) /
    // 54 gives 18 records. 2000 records then need 112 blocks.
    const int count = 2000;   // 18 records a block: over a hundred blocks
    // Added from the highest Id down, so the ascending order checked below can only come from the
    // writer sorting by the key.
    for (int i = count - 1; i >= 0; --i)
        writer.addRecord({i, QStringLiteral("row %1").arg(i)});
    writer.save(path);
    const QVector<QVariantList> rows = readAllRecords(path);
    QCOMPARE(rows.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(rows[i][0].toInt(), i);
        QCOMPARE(rows[i][1].toString(), QStringLiteral("row %1").arg(i));
    }
}

// A table of many blocks has its block headers read in batches at open; damage anywhere along its chain is refused
// all the same.
void TestParadox::manyBlocksDamaged_data()
{
    QTest::addColumn<int>("offset");    // from the start of block 50, or from the start of the file when negative
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cutAt");     // the file's new size from the start of block 60; -1 keeps it
    // The first two bytes of a block header name the next block, low byte first. 32 00 is 50,
    // which makes block 50 follow itself; F0 00 is 240, past the 112 blocks of the file.
    QTest::newRow("block 50 points at itself") << 0 << QByteArray("\x32\x00", 2) << -1;
    QTest::newRow("block 50 points past the end") << 0 << QByteArray("\xF0\x00", 2) << -1;
    QTest::newRow("block 50 claims too many records") << 4 << QByteArray("\x00\x7F", 2) << -1;
    // The negative offset stands for position 6 of the file, where the record count is kept. D1 07
    // is 2001, one more than the blocks really hold.
    QTest::newRow("one record too many") << -0x06 << QByteArray("\xD1\x07\x00\x00", 4) << -1;
    // Empty bytes leave the content as it is, and only the length changes: 3 bytes remain of a
    // block header of 6. The next row keeps that header whole and cuts among the records.
    QTest::newRow("cut inside block 60's header") << 0 << QByteArray() << 3;
    QTest::newRow("cut inside block 60") << 0 << QByteArray() << 500;
}

void TestParadox::manyBlocksDamaged()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, cutAt);
    const QString path = m_dir.filePath(QStringLiteral("MANYDAMAGED.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 50}},
                  {1252, 1, 1});
    for (int i = 0; i < 2000; ++i)   // 18 records a block: 112 blocks
        writer.addRecord({i, QStringLiteral("row %1").arg(i)});
    writer.save(path);
    QByteArray file = readBytes(path);
    // The header's size is read from the file, low byte first, because the blocks begin right
    // after it and the positions below depend on it.
    const int headerSize = quint8(file[2]) | quint8(file[3]) << 8;
    // Blocks are numbered from 1, so block 1 starts directly at headerSize.
    auto blockAt = [&](int block) { return headerSize + (block - 1) * 1024; };
    // The start of a block 113 is the end of block 112. If the layout ever changes, this fails
    // here and keeps the patches below from landing in unintended places.
    QCOMPARE(file.size(), blockAt(113));
    const int at = offset < 0 ? -offset : blockAt(50) + offset;
    file.replace(at, bytes.size(), bytes);
    if (cutAt >= 0)
        file.truncate(blockAt(60) + cutAt);
    QVERIFY(writeBytes(path, file));
    // Opening alone must fail; no record is asked for. The braces matter, because Reader(path); as
    // a statement would declare a variable called path and not open anything.
    QVERIFY_THROWS_EXCEPTION(Error, Reader{path});
}

// Scans read the file in slices of several blocks: a table far larger than one slice comes back whole and in
// order, and a scan stopped early stops at once.
// A large table's block headers, once walked, are kept for the next open. Whatever is wrong with what is kept
// costs a walk of the table's own headers, or is caught as a change when the records are read: it is never read
// as records.
void TestParadox::blockHeaderCache_data()
{
    QTest::addColumn<QString>("change");     // after a first open kept the headers
    QTest::addColumn<bool>("scanFails");     // the next open's scan meets it
    QTest::addColumn<bool>("keptAfter");     // the cache holds the file's own headers after that open
    QTest::newRow("none") << "" << false << true;
    QTest::newRow("table changed too recently to keep") << "young" << false << false;
    QTest::newRow("table written to in place") << "table" << false << true;
    QTest::newRow("entry cut short") << "cut" << false << true;
    QTest::newRow("entry altered where the walk does not look") << "altered" << false << true;
    QTest::newRow("entry the chain's checks refuse") << "refused" << false << true;
    // Here the kept headers contradict only the table itself, so opening succeeds and the fault
    // shows when a block is read. The last column is false because the cache does not then hold
    // the file's true headers.
    QTest::newRow("entry that passes the checks but is wrong") << "plausible" << true << false;
}

void TestParadox::blockHeaderCache()
{
    QFETCH(QString, change);
    QFETCH(bool, scanFails);
    QFETCH(bool, keptAfter);
    // Each row gets its own folder, so no cache entry of an earlier row can be found.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MANY.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 50}},
                  {1252, 1, 1});
    for (int i = 0; i < 2000; ++i)   // 18 records a block: 112 blocks, the last holding 2
        writer.addRecord({i, QStringLiteral("row %1").arg(i)});
    writer.save(path);
    const QString cacheFolder = dir.filePath(QStringLiteral("cache"));
    // The second argument is the age a table must have reached before its headers are kept. One
    // hour means this newly written file is not cached; zero lets the other rows cache it at once.
    const BlockHeaderCache cache(cacheFolder,
                                 change == "young" ? std::chrono::hours(1) : std::chrono::milliseconds(0));
    // A stamp identifies the state of the file at this moment, and the cache is asked with it. It
    // is empty if the file cannot be opened.
    auto stamp = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? FileStamp::of(int(file.handle())) : std::nullopt;
    };
    const QByteArray written = readBytes(path);
    const int headerSize = quint8(written[2]) | quint8(written[3]) << 8;
    auto blockAt = [&](int block) { return headerSize + (block - 1) * 1024; };
    // The headers as the file holds them, block b's at [b * 6].
    auto fileHeaders = [&] {
        const QByteArray file = readBytes(path);
        // There are 113 places for 112 blocks: place 0 stays zero so that a block's number can be
        // used directly as its index.
        std::vector<uchar> headers(113 * 6);
        for (int b = 1; b <= 112; ++b)
            std::memcpy(headers.data() + b * 6, file.constData() + blockAt(b), 6);
        return headers;
    };
    // Blocks 50 and 112 trading their record counts: a chain that passes every check.
    auto swapCounts = [](uchar *block50, uchar *block112) {
        // Bytes 4 and 5 hold the offset of the block's last record. Block 50 with 18 records has
        // 17 * 54 = 918 there and block 112 with 2 has 54. After the exchange the total is still
        // 2000 and the links are untouched, so the chain's checks find nothing.
        std::swap_ranges(block50 + 4, block50 + 6, block112 + 4);
    };
    // Taken before the first open, so that the rows which plant their own entry can file it under
    // the unchanged table's stamp and have it found.
    const std::optional<FileStamp> before = stamp();
    QVERIFY(before);
    // This first open walks the block headers and, where the age allows it, fills the cache. The
    // temporary Reader is gone before the changes below are made.
    QCOMPARE(Reader(path, &cache).header().recordCount, 2000);

    if (change == "table") {
        QThread::msleep(20);   // past the resolution of the file's time stamps
        QByteArray file = readBytes(path);
        auto *bytes = reinterpret_cast<uchar *>(file.data());
        swapCounts(bytes + blockAt(50), bytes + blockAt(112));
        QFile out(path);
        // ReadWrite does not empty the file, so the new content goes over the old and the length
        // stays the same. Name and size give no hint of the change; the stamp must show it by
        // other means.
        QVERIFY(out.open(QIODevice::ReadWrite) && out.write(file) == file.size());
        out.close();
        QVERIFY(stamp() != before);
    } else if (change == "cut" || change == "altered") {
        const QStringList entries = QDir(cacheFolder).entryList(QDir::Files);
        // One table gives one entry, so the file found in the folder must be the one to damage.
        QCOMPARE(entries.size(), 1);
        const QString entry = cacheFolder + QLatin1Char('/') + entries.first();
        // In the entry, 56 bytes come before the block headers, which start with block 1 at 6
        // bytes each. Block 50's are therefore 49 * 6 = 294 further on, and the byte changed in
        // the altered case is number 56 + 294 + 2 = 352.
        QByteArray bytes = readBytes(entry);
        if (change == "cut")
            bytes.chop(1);
        else
            bytes[8 + 48 + 49 * 6 + 2] ^= 1;   // block 50's previous block, which the walk does not read
        QVERIFY(writeBytes(entry, bytes));
    } else if (change == "refused") {
        // An entry of the right size under the right stamp, but filled with zeros: block 1 then
        // names no next block, so the chain ends long before its 2000 records. The reader has to
        // drop the entry and walk the file.
        cache.keep(path, *before, std::vector<uchar>(113 * 6, 0));
    } else if (change == "plausible") {
        // The table stays as it was and only the cached copy is wrong, the reverse of the case
        // where the table is written to.
        std::vector<uchar> headers = fileHeaders();
        swapCounts(headers.data() + 50 * 6, headers.data() + 112 * 6);
        cache.keep(path, *before, headers);
    }

    // Opening must succeed in each case, including the one whose scan fails later.
    Reader again(path, &cache);
    qint64 sum = 0, count = 0;
    auto scan = [&] {
        again.scan([&](const Reader::Record &r) {
            sum += r.integer(0);
            ++count;
            return true;
        });
    };
    if (scanFails) {
        // With the exchanged counts, blocks 1 to 111 seem to hold 1982 records, so record 1999
        // would be the 18th of block 112. That block really has 2, and what lies at that place is
        // unused space that must not be handed out as a record.
        QVERIFY_THROWS_EXCEPTION(Error, scan());
        // Nor does a record read alone come from where the wrong headers place it.
        QVERIFY_THROWS_EXCEPTION(Error, again.record(1999));
    } else {
        scan();
        // The sum of the Ids 0 to 1999 is 1999000. In the table that was written to, the Ids 884
        // to 899 are out of reach and the blanks in their place count as 0, which takes off 14264.
        // Had the old cached headers been used, this difference would not appear.
        QCOMPARE(count, 2000);
        // Written to: block 50 holds records 882 and 883 only, and block 112 sixteen blank ones after its two.
        QCOMPARE(sum, 1999 * 2000 / 2 - (change == "table" ? (884 + 899) * 16 / 2 : 0));
    }
    // The stamp is taken anew, so for the changed table this asks for an entry made after the
    // change. A damaged or refused entry must have been replaced by the headers just walked.
    QCOMPARE(cache.find(path, *stamp(), 112) == fileHeaders(), keptAfter);
}

void TestParadox::largeTableScan()
{
    // A record takes 244 bytes and a block of 4096 holds 16, so the 12000 records fill 750 blocks.
    const QString path = m_dir.filePath(QStringLiteral("LARGE.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 240}},
                  {1252, 1, 4});
    const int count = 12000;   // about 3 MB
    for (int i = 0; i < count; ++i)
        writer.addRecord({i, QStringLiteral("row %1 ").arg(i).repeated(i % 7 + 1)});
    writer.save(path);
    // Protects the purpose of the test: if the records became smaller, the table might fit into
    // one slice and the joins between slices would no longer be tried.
    QVERIFY(QFileInfo(path).size() > 2 * 1024 * 1024);

    Reader reader(path);
    int seen = 0;
    // The result is gathered in a flag because QCOMPARE leaves with a plain return, which a lambda
    // that returns bool cannot use.
    bool inOrder = true;
    reader.scan([&](const Reader::Record &r) {
        // The text grows and shrinks with the record number, from one to seven repeats, so a
        // record taken from a wrong place is noticed by its text as well as by its Id. The space
        // at the end of the text must be kept.
        inOrder = inOrder && r.integer(0) == seen && r.text(1) == QStringLiteral("row %1 ").arg(seen).repeated(seen % 7 + 1);
        ++seen;
        return true;
    });
    QCOMPARE(seen, count);
    QVERIFY(inOrder);

    int visited = 0;
    // The callback returns false on its 5000th call. A count of exactly 5000 shows that the scan
    // did not go on to the end of the block or slice it had already read.
    reader.scan([&](const Reader::Record &) { return ++visited < 5000; });
    QCOMPARE(visited, 5000);

    // One record read alone is the record the scan visits at that place, in any order of reading.
    for (int i : {count - 1, 0, 17, 18, 4095, 4096, 6001, count / 2}) {
        // Both ends of the table, and 4095 and 4096, which lie on either side of a block boundary
        // at 16 records a block. The order jumps back and forth so that nothing can rely on the
        // position of the previous read.
        const Reader::Record r = reader.record(i);
        QCOMPARE(r.integer(0), i);
        QCOMPARE(r.text(1), QStringLiteral("row %1 ").arg(i).repeated(i % 7 + 1));
    }
    // Records are numbered from 0, so count is the first number past the end.
    QVERIFY_THROWS_EXCEPTION(Error, reader.record(count));
    QVERIFY_THROWS_EXCEPTION(Error, reader.record(-1));
}

// The reader keeps only the header in memory: a file cut short or rewritten after opening fails the scan as
// damage, never with a crash.
void TestParadox::cutShortAfterOpen()
{
    const QString path = m_dir.filePath(QStringLiteral("CUT.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 200}},
                  {1252, 0, 4});
    for (int i = 0; i < 3000; ++i)
        writer.addRecord({i, QStringLiteral("text %1").arg(i)});
    writer.save(path);

    // Opened while the file is still whole, so its checks pass and the later failures can only
    // come from reading.
    Reader reader(path);
    QCOMPARE(reader.header().recordCount, 3000);
    {
        // The inner scope closes this second handle before the scan, while the Reader stays open
        // across the change.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
    }
    // Records from the part that remains may be delivered before the scan reaches the gap, so the
    // callback may well have run. A caller therefore must not treat records it has seen as a
    // complete table when an Error follows.
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(Error, reader.scan([&](const Reader::Record &) { ++seen; return true; }));
    QVERIFY(seen < 3000);
    QVERIFY_THROWS_EXCEPTION(Error, reader.checkUnchanged());
    QVERIFY_THROWS_EXCEPTION(Error, reader.record(2999));
    QCOMPARE(reader.record(0).integer(0), 0);   // what is still there reads as it did
}

void TestParadox::refusedValues_data()
{
    // The field is a position in everyWritableKind(), and the message is a part of the expected
    // error text.
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // The text has 13 characters, one more than the field takes. It must be refused and not cut.
    QTest::newRow("text too long") << 0 << QVariant(QStringLiteral("thirteen char")) << "longer than the 12 characters";
    QTest::newRow("unmappable text") << 0 << QVariant(QStringLiteral("日本")) << "cannot be written in code page 1252";
    QTest::newRow("date as text") << 1 << QVariant(QStringLiteral("2001-01-01")) << "cannot hold";
    QTest::newRow("date before year 1") << 1 << QVariant(QDate(-5, 1, 1)) << "before the year 1";
    QTest::newRow("date after year 9999") << 1 << QVariant(QDate(10000, 1, 1)) << "after the year 9999";
    QTest::newRow("timestamp after year 9999") << 9 << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0)))
                                               << "after the year 9999";
    // Raw bytes skip the conversion but not the check of the width: three bytes do not go into a
    // Short of two.
    QTest::newRow("raw bytes too long") << 2 << QVariant::fromValue(RawValue{QByteArray("abc")}) << "do not fit";
    QTest::newRow("short overflow") << 2 << QVariant(32768) << "cannot hold";
    // The smallest 16-bit number is refused although it fits the C++ type: with its sign bit
    // flipped it would be stored as zeros, and zeros are how a blank is stored. -32767 is the
    // lowest that works.
    QTest::newRow("short minimum") << 2 << QVariant(-32768) << "cannot hold";
    QTest::newRow("long overflow") << 3 << QVariant(qint64(1) << 31) << "cannot hold";
    // A number with a fraction is refused for an integer field, not rounded.
    QTest::newRow("long fraction") << 3 << QVariant(1.5) << "cannot hold";
    QTest::newRow("number as text") << 4 << QVariant(QStringLiteral("1")) << "cannot hold";
    QTest::newRow("logical as number") << 6 << QVariant(1) << "cannot hold";
    QTest::newRow("memo value") << 7 << QVariant(QStringLiteral("x")) << "only blanks";
    QTest::newRow("time as date") << 8 << QVariant(QDate(2000, 1, 1)) << "cannot hold";
    // Four decimals in a field with three are refused and not rounded. The next row shows that a
    // decimal comma is not understood as a number at all.
    QTest::newRow("bcd too many decimals") << 11 << QVariant(QStringLiteral("1.2345")) << "does not fit";
    QTest::newRow("bcd not a number") << 11 << QVariant(QStringLiteral("1,5")) << "cannot hold";
    QTest::newRow("bytes too long") << 12 << QVariant(QByteArray("1234567")) << "do not fit";
}

void TestParadox::refusedValues()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    Writer writer(everyWritableKind(), {});
    // The other fields stay blank, which each type accepts, so the error can only come from the
    // field under test.
    QVector<QVariant> values(everyWritableKind().size());
    values[field] = value;
    try {
        writer.addRecord(values);
        // Reached only if addRecord() did not throw. An exception of another type is not caught
        // here and fails the test as well.
        QFAIL("the value was accepted");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // A refused record leaves nothing behind.
    values[field] = QVariant();
    // The same record with the field blank is accepted by the same Writer, which shows that the
    // refusal did not make it unusable. One record in the file, not two, proves that no part of
    // the refused one was kept.
    writer.addRecord(values);
    const QString path = m_dir.filePath(QStringLiteral("REFUSED.DB"));
    writer.save(path);
    QCOMPARE(readAllRecords(path).size(), 1);
}

void TestParadox::refusedDefinitions_data()
{
    QTest::addColumn<QVector<FieldDef>>("fields");
    QTest::addColumn<int>("keyFields");
    QTest::addColumn<int>("blockKB");
    QTest::addColumn<int>("codePage");
    const QVector<FieldDef> one = {{QStringLiteral("A"), FieldType::Alpha, 10}};
    QTest::newRow("no fields") << QVector<FieldDef>() << 0 << 2 << 1252;
    QTest::newRow("alpha width 0") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Alpha, 0}} << 0 << 2 << 1252;
    QTest::newRow("alpha width 256") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Alpha, 256}} << 0 << 2 << 1252;
    // For a type of fixed width a size other than 0 must be the right one; a Long has 4 bytes.
    QTest::newRow("long of 2 bytes") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Long, 2}} << 0 << 2 << 1252;
    QTest::newRow("empty name") << QVector<FieldDef>{{QString(), FieldType::Long, 0}} << 0 << 2 << 1252;
    QTest::newRow("more keys than fields") << one << 2 << 2 << 1252;
    QTest::newRow("block size 5") << one << 0 << 5 << 1252;
    // Five texts of 255 make a record of 1275 bytes, more than the 1018 left in a block of 1 KiB
    // after its header.
    QTest::newRow("record wider than block") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Alpha, 255},
        {QStringLiteral("B"), FieldType::Alpha, 255}, {QStringLiteral("C"), FieldType::Alpha, 255},
        {QStringLiteral("D"), FieldType::Alpha, 255}, {QStringLiteral("E"), FieldType::Alpha, 255}} << 0 << 1 << 1252;
    QTest::newRow("unknown code page") << one << 0 << 2 << 99999;
}

// A sort order name the reader would not take back is refused.
void TestParadox::refusedSortOrders()
{
    const QVector<FieldDef> one = {{QStringLiteral("A"), FieldType::Alpha, 10}};
    // A name must not be empty, contain a space, have 32 characters or more, or go beyond ASCII.
    // Below, 31 characters are accepted, which fixes the limit from both sides.
    for (const QByteArray &name : {QByteArray(), QByteArray("two words"), QByteArray(32, 'x'), QByteArray("caf\xe9")})
        QVERIFY_THROWS_EXCEPTION(Error, Writer(one, {1252, 0, 2, name}));
    const QString path = m_dir.filePath(QStringLiteral("SORTNAME.DB"));
    Writer(one, {1252, 0, 2, QByteArray(31, 'x')}).save(path);
    QCOMPARE(Reader(path).header().sortOrderName, QString(31, u'x'));
}

void TestParadox::refusedDefinitions()
{
    QFETCH(QVector<FieldDef>, fields);
    QFETCH(int, keyFields);
    QFETCH(int, blockKB);
    QFETCH(int, codePage);
    // The constructor itself must throw, so a Writer that exists has a usable definition and no
    // record or file is needed to find out.
    QVERIFY_THROWS_EXCEPTION(Error, Writer(fields, {codePage, keyFields, blockKB}));
}

void TestParadox::deterministic()
{
    // Two folders but the same file name, because the name is stored in the header and would make
    // the files differ.
    QTemporaryDir a, b;
    for (const QString &dir : {a.path(), b.path()}) {
        Writer writer(everyWritableKind(), {1252, 2, 4});
        // The names repeat after 17 records, so the key order depends on the date as well and the
        // writer has to rearrange what it is given. Other fields run through varying values and
        // blanks.
        for (int i = 0; i < 300; ++i)
            writer.addRecord({QStringLiteral("n%1").arg(i % 17), QDate(2000, 1, 1).addDays(i), i % 100, 300 - i,
                              i * 0.25, QVariant(), i % 2 == 0, QVariant(), QTime(1, 2, 3), QVariant(), i,
                              QStringLiteral("%1.5").arg(i), QByteArray::number(i)});
        writer.save(dir + QStringLiteral("/SAME.DB"));
    }
    const QByteArray first = readBytes(a.filePath(QStringLiteral("SAME.DB")));
    // Two files that could not be read would compare as equal, so an empty result is ruled out
    // first.
    QVERIFY(!first.isEmpty());
    QCOMPARE(first, readBytes(b.filePath(QStringLiteral("SAME.DB"))));
}

// ---- lookups and key order ----

void TestParadox::findTableFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << QStringList{"FILES.DB"} << "FILES.DB" << "FILES.DB";
    QTest::newRow("other case") << QStringList{"files.db"} << "FILES.DB" << "files.db";
    // These rows need a file system that tells upper from lower case; elsewhere the three names
    // would be one file. An exact match must win wherever it stands in the list, and without one
    // the choice is the first by name, FILES.DB before files.db, not whatever order the folder is
    // listed in.
    QTest::newRow("exact wins") << QStringList{"Files.Db", "FILES.DB", "files.db"} << "files.db" << "files.db";
    QTest::newRow("exact wins 2") << QStringList{"Files.Db", "FILES.DB", "files.db"} << "Files.Db" << "Files.Db";
    QTest::newRow("several, none exact: first by name")
        << QStringList{"files.db", "FILES.DB"} << "Files.db" << "FILES.DB";
    QTest::newRow("missing") << QStringList{"SITES.DB"} << "FILES.DB" << "";
    QTest::newRow("no prefix match") << QStringList{"FILES.DB.bak", "FILES"} << "FILES.DB" << "";
    // The slash at the end tells the test to create a folder and not a file.
    QTest::newRow("folder of that name is no table") << QStringList{"DIR.DB/"} << "DIR.DB" << "";
}

void TestParadox::findTableFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, wanted);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (const QString &name : present) {
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            continue;
        }
        // The file's content is its own name, so reading it back shows which file was really
        // found, apart from the name in the returned path.
        QVERIFY(writeBytes(dir.filePath(name), name.toUtf8()));
    }
    const QString path = kca::px::findTableFile(dir.path(), wanted);
    if (found.isEmpty()) {
        QVERIFY(path.isEmpty());
    } else {
        QCOMPARE(QFileInfo(path).fileName(), found);
        QCOMPARE(readBytes(path), found.toUtf8());
    }
}

void TestParadox::compareKeys_data()
{
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("ascii: upper before lower") << "ascii" << 1252 << "Zebra" << "apple" << -1;
    QTest::newRow("ascii: prefix first") << "ascii" << 1252 << "abc" << "abcd" << -1;
    QTest::newRow("ascii: equal") << "ascii" << 1252 << "Same" << "Same" << 0;
    QTest::newRow("ascii: empty first") << "ascii" << 1252 << "" << " " << -1;
    QTest::newRow("ascii 1252: accent after z") << "ascii" << 1252 << "é" << "z" << 1;
    // The same two letters change places with the code page, since this order goes by bytes: é is
    // E9 and ä E4 in 1252, but 82 and 84 in 437. A comparison of the Unicode values would get the
    // 437 row wrong.
    QTest::newRow("ascii 1252: e-acute after a-umlaut") << "ascii" << 1252 << "é" << "ä" << 1;
    QTest::newRow("ascii 437: e-acute before a-umlaut") << "ascii" << 437 << "é" << "ä" << -1;
    QTest::newRow("ascii 437: after the ASCII prefix") << "ascii" << 437 << "abé" << "abz" << 1;
    QTest::newRow("intl: case second") << "ANSII850" << 1252 << "apple" << "Banana" << -1;
    // Letters are compared first without their accents: e equals e, then a comes before b, and the
    // accent on the first letter is not considered. It decides only when the texts are otherwise
    // the same, as in the next row.
    QTest::newRow("intl: accent second") << "ANSII850" << 1252 << "éa" << "eb" << -1;
    QTest::newRow("intl: accent breaks ties") << "ANSII850" << 1252 << "e" << "é" << -1;
    QTest::newRow("intl: case breaks ties") << "ANSII850" << 1252 << "a" << "A" << -1;
    QTest::newRow("intl: equal") << "ANSII850" << 1252 << "Québec" << "Québec" << 0;
}

void TestParadox::compareKeys()
{
    QFETCH(QString, sortOrder);
    QFETCH(int, codePage);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // Comparison needs just these three fields of the header, so no table is written.
    Header h;
    h.sortOrderName = sortOrder;
    h.sortOrder = sortOrder == QLatin1String("ascii") ? 0 : 0x11;
    h.codePage = codePage;
    QCOMPARE(kca::px::compareKeys(a, b, h), expected);
    // With the arguments exchanged the sign must turn. A sort relies on this, and an order that
    // broke it for one pair would give unpredictable results.
    QCOMPARE(kca::px::compareKeys(b, a, h), -expected);
}

// ---- damaged files ----

// Every damaged copy of a good table must either open and scan fully, or fail with px::Error: never crash, hang
// or read outside the file (the sanitizer build checks the last). Damage that contradicts the file must fail.
void TestParadox::damagedTables()
{
    const QString goodPath = m_dir.filePath(QStringLiteral("GOOD.DB"));
    {
        Writer writer({{QStringLiteral("Name"), FieldType::Alpha, 30}, {QStringLiteral("N"), FieldType::Long, 0},
                       {QStringLiteral("Day"), FieldType::Date, 0}, {QStringLiteral("Amount"), FieldType::Bcd, 0, 2},
                       {QStringLiteral("Stamp"), FieldType::Timestamp, 0}, {QStringLiteral("Flag"), FieldType::Logical, 0}},
                      {1252, 1, 1});
        for (int i = 0; i < 60; ++i)
            writer.addRecord({QStringLiteral("name %1 é").arg(i), i, QDate(2001, 1, 1).addDays(i),
                              QStringLiteral("%1.25").arg(i), QDateTime(QDate(2001, 1, 1), QTime(1, 2, 3)), i % 2 == 0});
        writer.save(goodPath);
    }
    const QByteArray good = readBytes(goodPath);
    // The field widths add up to 64, so a block of 1024 holds 15 records and the 60 records fill 4
    // blocks exactly.
    const int headerSize = 2048, blockSize = 1024, recordSize = 30 + 4 + 4 + 17 + 8 + 1;
    const int blocks = (good.size() - headerSize) / blockSize;
    QCOMPARE(readAllRecords(goodPath).size(), 60);
    QVERIFY(blocks >= 4);

    const QString path = m_dir.filePath(QStringLiteral("DAMAGED.DB"));
    int opened = 0, refused = 0;
    // must: 1 = has to fail, 0 = either outcome
    const auto attempt = [&](const QByteArray &bytes, bool mustFail, const QString &what) {
        QVERIFY(writeBytes(path, bytes));
        try {
            readAllRecords(path);
            ++opened;
            if (mustFail)
                QFAIL(qPrintable(QStringLiteral("damage went unnoticed: ") + what));
        } catch (const Error &e) {
            ++refused;
            QVERIFY2(e.message().contains(QStringLiteral("DAMAGED.DB")), qPrintable(e.message()));
        }
    };
    // Starts from the good table each time, so damages do not add up. The value is written low
    // byte first: 61 in 4 bytes becomes 3D 00 00 00.
    const auto withLe = [&](int offset, int width, quint64 value) {
        QByteArray bytes = good;
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = char(value >> (8 * i));
        return bytes;
    };

    // Truncations: anything short of the last record is damage.
    const int lastRecordEnd = headerSize + (blocks - 1) * blockSize + 6 + ((60 - 1) % ((blockSize - 6) / recordSize) + 1) * recordSize;
    // Short steps through the header and the start of the first block, where a cut can hit many
    // different fields, and longer ones through the records.
    for (int size = 0; size < good.size(); size += (size < headerSize + 64 ? 7 : 61)) {
        attempt(good.left(size), size < lastRecordEnd, QStringLiteral("cut at %1").arg(size));
        // A failed check inside the lambda returns only from the lambda. Without this question the
        // loop would go on and report the same fault many times over.
        if (QTest::currentTestFailed())
            return;
    }

    // Header fields set to extremes.
    struct Field { int offset; int width; const char *name; };
    const Field fields[] = {{0x00, 2, "record size"}, {0x02, 2, "header size"}, {0x04, 1, "file type"},
                            {0x05, 1, "block size"}, {0x06, 4, "record count"}, {0x0A, 2, "used blocks"},
                            {0x0C, 2, "file blocks"}, {0x0E, 2, "first block"}, {0x10, 2, "last block"},
                            {0x21, 2, "field count"}, {0x23, 2, "key fields"}, {0x29, 1, "sort order"},
                            {0x39, 1, "version"}, {0x5C, 4, "password"}, {0x6A, 2, "code page"}};
    const quint64 extremes[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
    for (const Field &f : fields) {
        for (quint64 v : extremes) {
            // The value is cut to the field's width, so some extremes fall together: 0x8000
            // becomes 0 in a field of one byte. Since a result may equal what the file already
            // holds, neither outcome is demanded.
            const quint64 value = f.width == 1 ? (v & 0xFF) : f.width == 2 ? (v & 0xFFFF) : v;
            attempt(withLe(f.offset, f.width, value), false, QString::fromLatin1(f.name));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Facts the reader relies on must be refused when wrong.
    const struct { int offset; int width; quint64 value; const char *what; } wrong[] = {
        {0x00, 2, 0, "record size 0"}, {0x00, 2, recordSize + 1, "record size off by one"},
        {0x02, 2, 0xFFFF, "header beyond the end"}, {0x02, 2, 0, "header size 0"},
        {0x05, 1, 0, "block size 0"}, {0x05, 1, 0xFF, "block size 255 KiB"},
        {0x06, 4, 61, "one record too many"}, {0x06, 4, 59, "one record too few"},
        {0x06, 4, 0xFFFFFFFF, "record count 2^32-1"}, {0x0E, 2, 0, "no first block"},
        {0x0E, 2, 0xFFFF, "first block beyond the end"}, {0x0E, 2, quint64(blocks + 1), "first block just past the end"},
        {0x21, 2, 0, "no fields"}, {0x21, 2, 0xFFFF, "65535 fields"}, {0x21, 2, 7, "one field too many"},
        {0x23, 2, 7, "more key fields than fields"}, {0x39, 1, 0xFF, "version 255"},
        {0x78, 1, 0xEE, "unknown field type"}, {0x79, 1, 0, "alpha of width 0"}, {0x7B, 1, 3, "long of 3 bytes"},
    };
    // The field list starts at 0x78 with two bytes for each field, type and width, so 0x79 is the
    // width of the first text and 0x7B that of the Long after it. Unlike the extremes above, each
    // of these values contradicts the rest of the file and has to be refused.
    for (const auto &w : wrong) {
        attempt(withLe(w.offset, w.width, w.value), true, QString::fromLatin1(w.what));
        if (QTest::currentTestFailed())
            return;
    }

    // Block chains: loops, pointers beyond the end, record offsets out of range.
    for (int block = 1; block <= blocks; ++block) {
        const int at = headerSize + (block - 1) * blockSize;
        // A block header has three numbers of two bytes: the next block, the previous one and the
        // offset of the last record. A full block has 14 * 64 = 896 in the last; an empty one has
        // -64, stored as FFC0. Writing 0 as the next block is damage except in the last block,
        // where it is already there.
        const struct { int offset; quint64 value; bool mustFail; } damage[] = {
            {0, quint64(block), true},                      // points at itself
            {0, 1, block > 1 || blocks > 1},                // back to the first block
            {0, 0xFFFF, true},                              // beyond the end
            {0, quint64(blocks + 1), true},                 // just past the end
            {0, 0, block < blocks},                         // chain cut short: records missing
            {4, 0x7FFF, true},                              // more records than a block holds
            {4, 0x8000, true},                              // negative offset
            {4, 0xFFFF, true},                              // -1: not a multiple of the record size
            {4, quint64(qint16(-recordSize)) & 0xFFFF, true},   // empty block: count disagrees
            {4, 1, true},                                   // not a multiple of the record size
            {2, 0xFFFF, false},                             // the previous-block pointer is not used
        };
        for (const auto &dmg : damage) {
            attempt(withLe(at + dmg.offset, 2, dmg.value), dmg.mustFail,
                    QStringLiteral("block %1 offset %2 value %3").arg(block).arg(dmg.offset).arg(dmg.value));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Random bytes anywhere in the header and the block headers, with a fixed seed.
    QRandomGenerator random(20240601);
    // The seed is fixed, so a failure comes back on the next run with the same number in its
    // message. One to four bytes are changed each time, in the first 512 of the file or in a
    // block's header, and a new byte may happen to equal the old one.
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = good;
        const int flips = 1 + int(random.bounded(4));
        for (int k = 0; k < flips; ++k) {
            const bool inHeader = random.bounded(2) == 0;
            const int offset = inHeader ? int(random.bounded(0x200))
                                        : headerSize + int(random.bounded(blocks)) * blockSize + int(random.bounded(6));
            bytes[offset] = char(random.bounded(256));
        }
        attempt(bytes, false, QStringLiteral("random %1").arg(i));
        if (QTest::currentTestFailed())
            return;
    }
    // Random records: every byte value in any field must decode without harm.
    for (int i = 0; i < 100; ++i) {
        QByteArray bytes = good;
        // Starts in one of the first eight records of block 1 and runs for 32 bytes, so it can
        // cross several fields or two records but stays inside the block.
        const int offset = headerSize + 6 + int(random.bounded(recordSize * 8));
        for (int k = 0; k < 32 && offset + k < bytes.size(); ++k)
            bytes[offset + k] = char(random.bounded(256));
        attempt(bytes, false, QStringLiteral("random record %1").arg(i));
        if (QTest::currentTestFailed())
            return;
    }
    // Guards against a test that has lost its point: a reader that refused everything, or one that
    // accepted nearly everything, would miss one of these two minimums.
    QVERIFY(opened > 50);
    QVERIFY(refused > 200);
}

// Called from main() when the sample tables are not asked for. The application object must already
// exist, and the value returned becomes the exit code, 0 when nothing failed.
int runParadoxTests(int argc, char **argv)
{
    TestParadox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paradox.moc"
