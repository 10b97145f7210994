#include "catalogue/paradox/Paradox.h"
#include "catalogue/paradox/TextCodec.h"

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

#include <cstring>
#include <functional>

using namespace kca::px;

namespace {

QString samplePath(const QString &relative)
{
    return QStringLiteral(KCA_SHARED_DIR "/paradox-samples/") + relative;
}

// Every value of every record, as a list of rows; touching every accessor is what the damage test relies on.
QVector<QVariantList> readAll(const QString &path)
{
    Reader reader(path);
    QVector<QVariantList> rows;
    const int n = int(reader.fields().size());
    reader.scan([&](const Reader::Record &r) {
        QVariantList row;
        for (int i = 0; i < n; ++i) {
            row << r.value(i);
            (void)r.text(i);
            (void)r.integer(i);
            (void)r.logical(i);
            (void)r.date(i);
            (void)r.isBlank(i);
        }
        rows << row;
        return true;
    });
    return rows;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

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

class TestParadox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void samples_data();
    void samples();
    void encrypted_data();
    void encrypted();
    void sampleValues_data();
    void sampleValues();
    void sampleBlanks();
    void codePageTables_data();
    void codePageTables();

    void roundTripEveryKind();
    void roundTripCodePages_data();
    void roundTripCodePages();
    void writtenHeader();
    void keyedOrder();
    void manyBlocks();
    void largeTableScan();
    void cutShortAfterOpen();
    void refusedValues_data();
    void refusedValues();
    void refusedDefinitions_data();
    void refusedDefinitions();
    void deterministic();

    void findTableFile_data();
    void findTableFile();
    void compareKeys_data();
    void compareKeys();

    void damagedTables();

private:
    QTemporaryDir m_dir;
};

void TestParadox::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    if (!QFileInfo::exists(samplePath(QStringLiteral("README.md"))))
        qWarning("Paradox samples missing: the sample tests will skip");
}

// ---- real tables made by other tools ----

void TestParadox::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<int>("keyFields");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("fieldCount");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("blockSize");

    QTest::newRow("ZIPCODES") << "areas/ZIPCODES.DB" << 9 << true << 1 << 437 << 3 << 43185 << 2048;
    QTest::newRow("AREACODE 3.0") << "areas/AREACODE.DB" << 3 << false << 0 << 0 << 6 << 239 << 1024;
    QTest::newRow("STATES") << "areas/STATES.DB" << 3 << true << 1 << 0 << 4 << 53 << 1024;
    QTest::newRow("CUSTOMER") << "db/CUSTOMER.DB" << 12 << true << 1 << 1252 << 10 << 20 << 2048;
    QTest::newRow("ORDERS") << "db/ORDERS.DB" << 12 << true << 1 << 437 << 11 << 224 << 2048;
    QTest::newRow("GENERAL") << "db/GENERAL.DB" << 11 << true << 1 << 936 << 3 << 3 << 2048;
    QTest::newRow("SERVER") << "db/SERVER.DB" << 12 << true << 2 << 1252 << 4 << 4 << 2048;
    QTest::newRow("AREACODES") << "db/AREACODES.DB" << 12 << true << 1 << 1252 << 3 << 370 << 16384;
    QTest::newRow("db/AREACODE") << "db/AREACODE.DB" << 9 << true << 1 << 437 << 4 << 135 << 2048;
    QTest::newRow("CONTACTS") << "db/CONTACTS.DB" << 12 << false << 0 << 437 << 4 << 55 << 2048;
    QTest::newRow("DECIMAL") << "db/DECIMAL.DB" << 12 << false << 0 << 1252 << 1 << 9 << 2048;
    QTest::newRow("HERCULES") << "db/HERCULES.DB" << 12 << true << 1 << 1252 << 2 << 20 << 2048;
    QTest::newRow("ROMAN8") << "db/ROMAN8.db" << 9 << false << 0 << 0 << 1 << 1 << 2048;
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
    QTest::newRow("joins two (empty)") << "joins/two.db" << 11 << true << 2 << 850 << 3 << 0 << 2048;
    QTest::newRow("joins indexed (empty)") << "joins/indexed.db" << 12 << false << 0 << 1252 << 1 << 0 << 2048;
    QTest::newRow("joins primary (empty)") << "joins/primary.db" << 11 << true << 1 << 850 << 2 << 0 << 2048;
    QTest::newRow("mtdemo AMOUNT") << "mtdemo/AMOUNT.DB" << 3 << true << 2 << 0 << 10 << 50 << 1024;
    QTest::newRow("mtdemo CUSTOMER") << "mtdemo/CUSTOMER.DB" << 3 << true << 1 << 0 << 12 << 28 << 2048;
    QTest::newRow("mtdemo KRENTAL") << "mtdemo/KRENTAL.DB" << 3 << true << 3 << 0 << 9 << 198 << 1024;
    QTest::newRow("mtdemo RENTAL") << "mtdemo/RENTAL.DB" << 3 << true << 3 << 0 << 8 << 198 << 1024;
    QTest::newRow("mtdemo VIDORDER") << "mtdemo/VIDORDER.DB" << 3 << true << 2 << 0 << 11 << 50 << 1024;
}

void TestParadox::samples()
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
    if (!QFileInfo::exists(path))
        QSKIP("sample table not present");

    Reader reader(path);
    const Header &h = reader.header();
    QCOMPARE(h.fileVersion, version);
    QCOMPARE(h.keyed, keyed);
    QCOMPARE(h.keyFieldCount, keyFields);
    QCOMPARE(h.codePage, codePage);
    QCOMPARE(int(reader.fields().size()), fieldCount);
    QCOMPARE(h.recordCount, qint64(records));
    QCOMPARE(h.blockSize, blockSize);
    for (const FieldDef &f : reader.fields())
        QVERIFY2(!f.name.isEmpty(), qPrintable(file));
    QCOMPARE(readAll(path).size(), records);
}

void TestParadox::encrypted_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("5.x") << "encrypt/encrypted.db";
    QTest::newRow("3.5") << "encrypt/encrypted35.db";
    QTest::newRow("4.x with memo") << "encrypt/encryptedmemo.db";
}

void TestParadox::encrypted()
{
    QFETCH(QString, file);
    const QString path = samplePath(file);
    if (!QFileInfo::exists(path))
        QSKIP("sample table not present");
    try {
        Reader reader(path);
        QFAIL("an encrypted table opened");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QFileInfo(path).fileName() + QStringLiteral(" is encrypted"));
    }
}

void TestParadox::sampleValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("text");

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
    QTest::newRow("bcd zero") << "fields/bcd.db" << 2 << "A" << QVariant(0.0) << "0";
    QTest::newRow("bcd 0 decimals") << "fields/bcd.db" << 1 << "B" << QVariant(-1.0) << "-1";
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
    QTest::newRow("alpha 3.0") << "areas/STATES.DB" << 1 << "State" << QVariant(QStringLiteral("Alabama")) << "Alabama";
    QTest::newRow("alpha keeps spaces") << "areas/AREACODE.DB" << 0 << "Country"
                                        << QVariant(QStringLiteral("Egypt               ")) << "Egypt               ";
    QTest::newRow("memo leader") << "fields/memo.db" << 1 << "MEMO" << QVariant(QStringLiteral("01234567890\n"))
                                 << "01234567890\n";
    QTest::newRow("memo leader 7") << "db/CUSTOMER.DB" << 0 << "Comments"
                                   << QVariant(QStringLiteral("Small comment (less 100 symbols)"))
                                   << "Small comment (less 100 symbols)";
    QTest::newRow("bytes") << "fields/bytes.db" << 0 << "BYTES"
                           << QVariant(QByteArray("1\0002\0003\0", 6) + QByteArray(249, '\0')) << "";
}

void TestParadox::sampleValues()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    QFETCH(QString, text);
    const QString path = samplePath(file);
    if (!QFileInfo::exists(path))
        QSKIP("sample table not present");
    Reader reader(path);
    const int index = reader.fieldIndex(field);
    QVERIFY(index >= 0);
    QCOMPARE(reader.fieldIndex(field.toLower()), index);
    int seen = 0;
    QVariant value;
    QString shown;
    bool blank = true;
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
    QCOMPARE(value.metaType(), expected.metaType());
    if (expected.metaType().id() == QMetaType::Double)
        QCOMPARE(value.toDouble(), expected.toDouble());
    else
        QCOMPARE(value, expected);
    if (!text.isEmpty())
        QCOMPARE(shown, text);
}

void TestParadox::sampleBlanks()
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
        if (!QFileInfo::exists(path))
            QSKIP("sample table not present");
        Reader reader(path);
        const int index = reader.fieldIndex(QString::fromLatin1(c.field));
        QVERIFY(index >= 0);
        int seen = 0;
        bool checked = false, blank = false, valid = true, logical = true;
        QString text = QStringLiteral("x");
        qint32 integer = -1;
        QDate date(2000, 1, 1);
        reader.scan([&](const Reader::Record &r) {
            if (seen++ == c.row) {
                blank = r.isBlank(index);
                valid = r.value(index).isValid();
                text = r.text(index);
                integer = r.integer(index);
                logical = r.logical(index);
                date = r.date(index);
                checked = true;
            }
            return true;
        });
        QVERIFY2(blank && !valid && text.isEmpty() && integer == 0 && !logical && !date.isValid(), c.file);
        QVERIFY2(checked, c.file);
    }
}

void TestParadox::codePageTables_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("icuName");
    QTest::newRow("1252") << 1252 << QByteArray("windows-1252");
    QTest::newRow("437") << 437 << QByteArray("IBM437");
    QTest::newRow("850") << 850 << QByteArray("IBM850");
}

// The built-in tables must agree with the system's converters for every byte, and encode back to the same byte.
void TestParadox::codePageTables()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, icuName);
    const TextCodec codec(codePage);
    QVERIFY(codec.isSingleByte());
    QByteArray all;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F)
            all += char(b);
    const QString mine = codec.decode(all.constData(), all.size());
    QCOMPARE(mine.size(), all.size());
    QByteArray back;
    QVERIFY(codec.encode(mine, back));
    QCOMPARE(back, all);
    QStringDecoder system(icuName.constData());
    if (!system.isValid())
        QSKIP("the system has no converter to compare with");
    QCOMPARE(mine, system.decode(all));
}

// ---- writer ----

void TestParadox::roundTripEveryKind()
{
    const QString path = m_dir.filePath(QStringLiteral("KINDS.DB"));
    Writer writer(everyWritableKind(), {});
    const QDateTime stamp(QDate(1999, 12, 31), QTime(23, 59, 58, 125), QTimeZone::utc());
    const QVector<QVariant> full = {
        QStringLiteral("Grüße €"), QDate(1, 1, 1), -32767, -2147483647, 1234.5, -0.001, false,
        QVariant(), QTime(0, 0), stamp, 7, QStringLiteral("-12.345"), QByteArray("\x01\x00\xff", 3)};
    const QVector<QVariant> other = {
        QStringLiteral("twelve chars"), QDate(9999, 12, 31), 32767, 2147483647, 0.0, 1e300, true,
        QVariant(), QTime(23, 59, 59, 999), QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()), 8, 0.5,
        QByteArray("abcdef")};
    writer.addRecord(full);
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
    const QVector<QVariantList> rows = readAll(path);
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
    QVERIFY(fileBytes(path).contains(stored));
    Reader reader(path);
    QCOMPARE(reader.header().codePage, codePage);
    QCOMPARE(readAll(path).value(0).value(0), QVariant(text));
}

void TestParadox::writtenHeader()
{
    const QString path = m_dir.filePath(QStringLiteral("HEAD.DB"));
    Writer writer({{QStringLiteral("Key"), FieldType::Alpha, 8}, {QStringLiteral("N"), FieldType::AutoIncrement, 0},
                   {QStringLiteral("Flag"), FieldType::Logical, 0}},
                  {850, 2, 2});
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
    QCOMPARE(h.recordSize, 13);
    QCOMPARE(h.blockSize, 2048);
    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes.size(), 2048 + 2048);
    QCOMPARE(uchar(bytes[0x39]), uchar(12));
    QCOMPARE(uchar(bytes[0x49]), uchar(42));   // the last autoincrement value
    QVERIFY(bytes.contains(QByteArray("HEAD.DB")));

    const QString unkeyed = m_dir.filePath(QStringLiteral("PLAIN.DB"));
    Writer plain({{QStringLiteral("Key"), FieldType::Alpha, 8}}, {});
    plain.save(unkeyed);   // an empty table has no data block
    Reader empty(unkeyed);
    QVERIFY(!empty.header().keyed);
    QCOMPARE(empty.header().recordCount, 0);
    QCOMPARE(readAll(unkeyed).size(), 0);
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
    QVector<int> order;
    for (const QVariantList &row : readAll(path))
        order << row[2].toInt();
    QCOMPARE(order, (QVector<int>{6, 2, 4, 3, 7, 11, 5, 1, 9, 10, 8}));
}

void TestParadox::manyBlocks()
{
    const QString path = m_dir.filePath(QStringLiteral("MANY.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 50}},
                  {1252, 1, 1});
    const int count = 2000;   // 18 records a block: over a hundred blocks
    for (int i = count - 1; i >= 0; --i)
        writer.addRecord({i, QStringLiteral("row %1").arg(i)});
    writer.save(path);
    const QVector<QVariantList> rows = readAll(path);
    QCOMPARE(rows.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(rows[i][0].toInt(), i);
        QCOMPARE(rows[i][1].toString(), QStringLiteral("row %1").arg(i));
    }
}

// Scans read the file in slices of several blocks: a table far larger than one slice comes back whole and in
// order, and a scan stopped early stops at once.
void TestParadox::largeTableScan()
{
    const QString path = m_dir.filePath(QStringLiteral("LARGE.DB"));
    Writer writer({{QStringLiteral("Id"), FieldType::Long, 0}, {QStringLiteral("Text"), FieldType::Alpha, 240}},
                  {1252, 1, 4});
    const int count = 12000;   // about 3 MB
    for (int i = 0; i < count; ++i)
        writer.addRecord({i, QStringLiteral("row %1 ").arg(i).repeated(i % 7 + 1)});
    writer.save(path);
    QVERIFY(QFileInfo(path).size() > 2 * 1024 * 1024);

    Reader reader(path);
    int seen = 0;
    bool inOrder = true;
    reader.scan([&](const Reader::Record &r) {
        inOrder = inOrder && r.integer(0) == seen && r.text(1) == QStringLiteral("row %1 ").arg(seen).repeated(seen % 7 + 1);
        ++seen;
        return true;
    });
    QCOMPARE(seen, count);
    QVERIFY(inOrder);

    int visited = 0;
    reader.scan([&](const Reader::Record &) { return ++visited < 5000; });
    QCOMPARE(visited, 5000);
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

    Reader reader(path);
    QCOMPARE(reader.header().recordCount, 3000);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
    }
    int seen = 0;
    QVERIFY_THROWS_EXCEPTION(Error, reader.scan([&](const Reader::Record &) { ++seen; return true; }));
    QVERIFY(seen < 3000);
}

void TestParadox::refusedValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("text too long") << 0 << QVariant(QStringLiteral("thirteen char")) << "longer than the 12 characters";
    QTest::newRow("unmappable text") << 0 << QVariant(QStringLiteral("日本")) << "cannot be written in code page 1252";
    QTest::newRow("date as text") << 1 << QVariant(QStringLiteral("2001-01-01")) << "cannot hold";
    QTest::newRow("date before year 1") << 1 << QVariant(QDate(-5, 1, 1)) << "before the year 1";
    QTest::newRow("short overflow") << 2 << QVariant(32768) << "cannot hold";
    QTest::newRow("short minimum") << 2 << QVariant(-32768) << "cannot hold";
    QTest::newRow("long overflow") << 3 << QVariant(qint64(1) << 31) << "cannot hold";
    QTest::newRow("long fraction") << 3 << QVariant(1.5) << "cannot hold";
    QTest::newRow("number as text") << 4 << QVariant(QStringLiteral("1")) << "cannot hold";
    QTest::newRow("logical as number") << 6 << QVariant(1) << "cannot hold";
    QTest::newRow("memo value") << 7 << QVariant(QStringLiteral("x")) << "only blanks";
    QTest::newRow("time as date") << 8 << QVariant(QDate(2000, 1, 1)) << "cannot hold";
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
    QVector<QVariant> values(everyWritableKind().size());
    values[field] = value;
    try {
        writer.addRecord(values);
        QFAIL("the value was accepted");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // A refused record leaves nothing behind.
    values[field] = QVariant();
    writer.addRecord(values);
    const QString path = m_dir.filePath(QStringLiteral("REFUSED.DB"));
    writer.save(path);
    QCOMPARE(readAll(path).size(), 1);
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
    QTest::newRow("long of 2 bytes") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Long, 2}} << 0 << 2 << 1252;
    QTest::newRow("empty name") << QVector<FieldDef>{{QString(), FieldType::Long, 0}} << 0 << 2 << 1252;
    QTest::newRow("more keys than fields") << one << 2 << 2 << 1252;
    QTest::newRow("block size 5") << one << 0 << 5 << 1252;
    QTest::newRow("record wider than block") << QVector<FieldDef>{{QStringLiteral("A"), FieldType::Alpha, 255},
        {QStringLiteral("B"), FieldType::Alpha, 255}, {QStringLiteral("C"), FieldType::Alpha, 255},
        {QStringLiteral("D"), FieldType::Alpha, 255}, {QStringLiteral("E"), FieldType::Alpha, 255}} << 0 << 1 << 1252;
    QTest::newRow("unknown code page") << one << 0 << 2 << 99999;
}

void TestParadox::refusedDefinitions()
{
    QFETCH(QVector<FieldDef>, fields);
    QFETCH(int, keyFields);
    QFETCH(int, blockKB);
    QFETCH(int, codePage);
    QVERIFY_THROWS_EXCEPTION(Error, Writer(fields, {codePage, keyFields, blockKB}));
}

void TestParadox::deterministic()
{
    QTemporaryDir a, b;
    for (const QString &dir : {a.path(), b.path()}) {
        Writer writer(everyWritableKind(), {1252, 2, 4});
        for (int i = 0; i < 300; ++i)
            writer.addRecord({QStringLiteral("n%1").arg(i % 17), QDate(2000, 1, 1).addDays(i), i % 100, 300 - i,
                              i * 0.25, QVariant(), i % 2 == 0, QVariant(), QTime(1, 2, 3), QVariant(), i,
                              QStringLiteral("%1.5").arg(i), QByteArray::number(i)});
        writer.save(dir + QStringLiteral("/SAME.DB"));
    }
    const QByteArray first = fileBytes(a.filePath(QStringLiteral("SAME.DB")));
    QVERIFY(!first.isEmpty());
    QCOMPARE(first, fileBytes(b.filePath(QStringLiteral("SAME.DB"))));
}

// ---- lookups and key order ----

void TestParadox::findTableFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << QStringList{"FILES.DB"} << "FILES.DB" << "FILES.DB";
    QTest::newRow("other case") << QStringList{"files.db"} << "FILES.DB" << "files.db";
    QTest::newRow("exact wins") << QStringList{"Files.Db", "FILES.DB", "files.db"} << "files.db" << "files.db";
    QTest::newRow("exact wins 2") << QStringList{"Files.Db", "FILES.DB", "files.db"} << "Files.Db" << "Files.Db";
    QTest::newRow("several, none exact: first by name")
        << QStringList{"files.db", "FILES.DB"} << "Files.db" << "FILES.DB";
    QTest::newRow("missing") << QStringList{"SITES.DB"} << "FILES.DB" << "";
    QTest::newRow("no prefix match") << QStringList{"FILES.DB.bak", "FILES"} << "FILES.DB" << "";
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
        writeBytes(dir.filePath(name), name.toUtf8());
    }
    const QString path = kca::px::findTableFile(dir.path(), wanted);
    if (found.isEmpty()) {
        QVERIFY(path.isEmpty());
    } else {
        QCOMPARE(QFileInfo(path).fileName(), found);
        QCOMPARE(fileBytes(path), found.toUtf8());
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
    QTest::newRow("ascii 1252: e-acute after a-umlaut") << "ascii" << 1252 << "é" << "ä" << 1;
    QTest::newRow("ascii 437: e-acute before a-umlaut") << "ascii" << 437 << "é" << "ä" << -1;
    QTest::newRow("ascii 437: after the ASCII prefix") << "ascii" << 437 << "abé" << "abz" << 1;
    QTest::newRow("intl: case second") << "ANSII850" << 1252 << "apple" << "Banana" << -1;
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
    Header h;
    h.sortOrderName = sortOrder;
    h.sortOrder = sortOrder == QLatin1String("ascii") ? 0 : 0x11;
    h.codePage = codePage;
    QCOMPARE(kca::px::compareKeys(a, b, h), expected);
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
    const QByteArray good = fileBytes(goodPath);
    const int headerSize = 2048, blockSize = 1024, recordSize = 30 + 4 + 4 + 17 + 8 + 1;
    const int blocks = (good.size() - headerSize) / blockSize;
    QCOMPARE(readAll(goodPath).size(), 60);
    QVERIFY(blocks >= 4);

    const QString path = m_dir.filePath(QStringLiteral("DAMAGED.DB"));
    int opened = 0, refused = 0;
    // must: 1 = has to fail, 0 = either outcome
    const auto attempt = [&](const QByteArray &bytes, bool mustFail, const QString &what) {
        writeBytes(path, bytes);
        try {
            readAll(path);
            ++opened;
            if (mustFail)
                QFAIL(qPrintable(QStringLiteral("damage went unnoticed: ") + what));
        } catch (const Error &e) {
            ++refused;
            QVERIFY2(e.message().contains(QStringLiteral("DAMAGED.DB")), qPrintable(e.message()));
        }
    };
    const auto withLe = [&](int offset, int width, quint64 value) {
        QByteArray bytes = good;
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = char(value >> (8 * i));
        return bytes;
    };

    // Truncations: anything short of the last record is damage.
    const int lastRecordEnd = headerSize + (blocks - 1) * blockSize + 6 + ((60 - 1) % ((blockSize - 6) / recordSize) + 1) * recordSize;
    for (int size = 0; size < good.size(); size += (size < headerSize + 64 ? 7 : 61)) {
        attempt(good.left(size), size < lastRecordEnd, QStringLiteral("cut at %1").arg(size));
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
    for (const auto &w : wrong) {
        attempt(withLe(w.offset, w.width, w.value), true, QString::fromLatin1(w.what));
        if (QTest::currentTestFailed())
            return;
    }

    // Block chains: loops, pointers beyond the end, record offsets out of range.
    for (int block = 1; block <= blocks; ++block) {
        const int at = headerSize + (block - 1) * blockSize;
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
        const int offset = headerSize + 6 + int(random.bounded(recordSize * 8));
        for (int k = 0; k < 32 && offset + k < bytes.size(); ++k)
            bytes[offset + k] = char(random.bounded(256));
        attempt(bytes, false, QStringLiteral("random record %1").arg(i));
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(opened > 50);
    QVERIFY(refused > 200);
}

QTEST_MAIN(TestParadox)
#include "tst_paradox.moc"
