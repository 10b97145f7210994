// Damaged catalogue tables reach the engine: opening the catalogue reports a CatalogueError naming the table and
// never crashes or hangs, whichever table is spoiled and however.
#include "HardeningTests.h"
#include "Unprivileged.h"
#include "catalogue/Catalogue.h"
#include "support/FixtureCatalogue.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

using kca::Catalogue;
using kca::CatalogueError;
using kca::test::FixtureCatalogue;
using kca::test::readBytes;
using kca::test::writeBytes;

namespace {

// Header facts of a Paradox table.
constexpr int kRecordSizeAt = 0x00, kHeaderSizeAt = 0x02, kBlockSizeAt = 0x05, kRecordCountAt = 0x06,
              kFirstBlockAt = 0x0E;

// Reads `width` bytes from `at`, lowest byte first: 00 08 gives 0x0800, 2048. The cast to quint8
// keeps a byte of 0x80 or more from being sign-extended over the higher bits. The caller keeps `at
// + width` within the array.
quint32 le(const QByteArray &b, int at, int width)
{
    quint32 v = 0;
    for (int i = 0; i < width; ++i)
        v |= quint32(quint8(b[at + i])) << (8 * i);
    return v;
}

// The inverse of le(): stores the low `width` bytes of `v` and drops the higher ones. It
// overwrites bytes in place, so the array must already reach that far.
void putLe(QByteArray &b, qsizetype at, int width, quint32 v)
{
    for (int i = 0; i < width; ++i)
        b[at + i] = char(v >> (8 * i));
}

// A catalogue whose FILES.DB spans several blocks.
FixtureCatalogue catalogue()
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.files.clear();
    // Names run from FILE00.ZIP to FILE13.ZIP, padded to two digits. The tests below count on 14
    // records with FILE00.ZIP first.
    for (int i = 0; i < 14; ++i)
        fx.files.push_back({.fileName = QStringLiteral("FILE%1.ZIP").arg(i, 2, 10, QLatin1Char('0'))});
    fx.sites = {{.id = 1}, {.id = 2}};
    fx.mirrors = {{}, {.country = QStringLiteral("Elbonia")}};
    return fx;
}

// Directory and Unreadable change the file itself; the others edit its bytes. A new value needs a
// row in openFails_data() and a case in openFails().
enum class Damage {
    ZeroLength, CutInHeader, CutAfterHeader, CutInFirstRecord, Directory, Unreadable, CountTooHigh, CountTooLow,
    HeaderSizeBeyondFile, RecordSizeBeyondBlock, BadBlockSize, FirstBlockBeyondFile, ChainLoopsToItself,
    ChainLoopsToFirst
};

} // namespace

// Lets a QTest data column carry a Damage, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(Damage)

class DamagedTables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openFails_data();
    void openFails();
    void filesReplacedAfterOpen_data();
    void filesReplacedAfterOpen();
};

// QTest runs this first and skips the other tests if it fails.
void DamagedTables::initTestCase()
{
    // The fixture is sound: every failure below comes from the damage alone.
    FixtureCatalogue fx = catalogue();
    Catalogue cat(fx.write());
    cat.open();
    QCOMPARE(cat.files().recordCount(), 14);
    const QByteArray files = readBytes(fx.path(QStringLiteral("FILES.DB")));
    // The block size is stored in units of 1024 bytes. With a header of 2048 and a size byte of 2,
    // a file of 8192 bytes has (8192 - 2048) / 2048 = 3 blocks.
    const int blocks = int((files.size() - le(files, kHeaderSizeAt, 2)) / (le(files, kBlockSizeAt, 1) * 1024));
    QVERIFY2(blocks >= 3, "FILES.DB should span several blocks");
}

void DamagedTables::openFails_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Damage>("damage");
    const struct {
        const char *name;
        Damage damage;
    } damages[] = {
        {"zero length", Damage::ZeroLength},
        {"cut inside the header", Damage::CutInHeader},
        {"cut after the header", Damage::CutAfterHeader},
        {"cut inside the first record", Damage::CutInFirstRecord},
        {"a folder in its place", Damage::Directory},
        {"unreadable", Damage::Unreadable},
        {"record count too high", Damage::CountTooHigh},
        {"record count too low", Damage::CountTooLow},
        {"header size beyond the file", Damage::HeaderSizeBeyondFile},
        {"record size beyond a block", Damage::RecordSizeBeyondBlock},
        {"invalid block size", Damage::BadBlockSize},
        {"first block beyond the file", Damage::FirstBlockBeyondFile},
        {"block chain loops to itself", Damage::ChainLoopsToItself},
        {"block chain loops back to the first block", Damage::ChainLoopsToFirst},
    };
    // Every damage meets every table: 4 tables by 14 damages make 56 rows, each with a fixture of
    // its own.
    for (const char *table : {"FILES.DB", "SITES.DB", "HTML.DB", "MIRRORS.DB"})
        for (const auto &d : damages)
            QTest::addRow("%s, %s", table, d.name) << QString::fromLatin1(table) << d.damage;
}

void DamagedTables::openFails()
{
    QFETCH(QString, table);
    QFETCH(Damage, damage);

    FixtureCatalogue fx = catalogue();
    fx.write();
    const QString path = fx.path(table);
    QByteArray bytes = readBytes(path);
    // These sizes are taken while the header is still sound; the cases below compute their offsets
    // from them after fields have been overwritten.
    const quint32 headerSize = le(bytes, kHeaderSizeAt, 2);
    const quint32 blockSize = le(bytes, kBlockSizeAt, 1) * 1024;
    const quint32 recordSize = le(bytes, kRecordSizeAt, 2);
    const quint32 blocks = quint32((bytes.size() - headerSize) / blockSize);
    QVERIFY(blocks >= 1);
    // The next-block pointer of block n (from 1) is the first word of the block.
    const auto nextOf = [&](quint32 block) { return qsizetype(headerSize + (block - 1) * blockSize); };

    switch (damage) {
    case Damage::ZeroLength: bytes.clear(); break;
    case Damage::CutInHeader: bytes.truncate(0x40); break;
    case Damage::CutAfterHeader: bytes.truncate(headerSize); break;
    // The records of a block start 6 bytes in, so half a record more cuts through the first one:
    // with records of 100 bytes, 56 bytes remain after the header.
    case Damage::CutInFirstRecord: bytes.truncate(headerSize + 6 + recordSize / 2); break;
    case Damage::Directory:
        // The file has to go first, as mkdir cannot take a name in use.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        break;
    case Damage::Unreadable:
        QVERIFY(QFile::setPermissions(path, {}));
        break;
    case Damage::CountTooHigh: putLe(bytes, kRecordCountAt, 4, le(bytes, kRecordCountAt, 4) + 1); break;
    case Damage::CountTooLow: putLe(bytes, kRecordCountAt, 4, le(bytes, kRecordCountAt, 4) - 1); break;
    case Damage::HeaderSizeBeyondFile: putLe(bytes, kHeaderSizeAt, 2, 0xFFFF); break;
    // A record as long as the block cannot fit, since 6 bytes of the block are taken already: of
    // 2048 only 2042 are left.
    case Damage::RecordSizeBeyondBlock: putLe(bytes, kRecordSizeAt, 2, blockSize); break;
    case Damage::BadBlockSize: putLe(bytes, kBlockSizeAt, 1, 5); break;
    // Blocks count from 1, so `blocks + 1` is the first number with no block behind it: 4 in a
    // file of three.
    case Damage::FirstBlockBeyondFile: putLe(bytes, kFirstBlockAt, 2, blocks + 1); break;
    case Damage::ChainLoopsToItself: putLe(bytes, nextOf(le(bytes, kFirstBlockAt, 2)), 2, le(bytes, kFirstBlockAt, 2)); break;
    case Damage::ChainLoopsToFirst: {
        // Follow the chain to its last block and point that back to the first.
        quint32 block = le(bytes, kFirstBlockAt, 2);
        // A next pointer of 0 ends the chain. The walk ends because the bytes are still undamaged
        // here. In a table of one block the last block is also the first, and this damage equals
        // ChainLoopsToItself.
        for (quint32 next; (next = le(bytes, int(nextOf(block)), 2)) != 0;)
            block = next;
        putLe(bytes, nextOf(block), 2, le(bytes, kFirstBlockAt, 2));
        break;
    }
    }
    // A folder cannot be written as a file, and an unreadable one has its bytes unchanged.
    if (damage != Damage::Directory && damage != Damage::Unreadable)
        QVERIFY(writeBytes(path, bytes));

    Catalogue cat(fx.folder());
    std::optional<kca::test::Unprivileged> user;
    if (damage == Damage::Unreadable) {
        // The user nobody may read the other tables.
        QVERIFY(QFile::setPermissions(fx.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther));
        // Held in an optional so that only this case gives up root. Being declared after `fx` and
        // `cat`, it is destroyed before them, so root is back for their clean-up even when a
        // failed check returns early.
        user.emplace();
        QVERIFY2(user->isUnprivileged(), "cannot take the user nobody's permissions");
    }
    try {
        cat.open();
        QFAIL("the damaged table was accepted");
    } catch (const CatalogueError &e) {
        // An error alone is not enough: its message must name the spoiled table.
        QVERIFY2(e.message().contains(table), qPrintable(e.message()));
    }
    // Root must be back before the mode is changed, as nobody does not own the file.
    user.reset();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void DamagedTables::filesReplacedAfterOpen_data()
{
    QTest::addColumn<QByteArray>("replacement");   // "<half>": the first half of the file as it was
    QTest::newRow("emptied") << QByteArray();
    QTest::newRow("cut in half") << QByteArray("<half>");
    QTest::newRow("garbage") << QByteArray(40000, '\x5A');
}

// A catalogue archive unpacked over the folder while the program runs rewrites FILES.DB in place. Records are read
// only when first needed, so they must come from what was there at open, or fail as damage, never crash.
void DamagedTables::filesReplacedAfterOpen()
{
    QFETCH(QByteArray, replacement);
    FixtureCatalogue fx = catalogue();
    Catalogue cat(fx.write());
    cat.open();
    const QString path = fx.path(QStringLiteral("FILES.DB"));
    // The marker is resolved only here, because the data function has no file to halve.
    if (replacement == "<half>")
        replacement = readBytes(path).left(readBytes(path).size() / 2);
    QVERIFY(writeBytes(path, replacement));

    QStringList names;
    // Two outcomes pass: all 14 records as they were at open, or a CatalogueError naming FILES.DB.
    // A shorter list without an error fails.
    try {
        for (cat.files().first(); !cat.files().eof(); cat.files().next())
            names << cat.files().fieldByName(QStringLiteral("FileName")).asString()
                         + cat.files().fieldByName(QStringLiteral("URL")).asString();
        QCOMPARE(names.size(), 14);
        // The fixture's sites set only their ids, so the URL expected is the default of SiteRow.
        QCOMPARE(names.first(), QStringLiteral("FILE00.ZIP") + kca::test::SiteRow{}.url);
    } catch (const CatalogueError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("FILES.DB")), qPrintable(e.message()));
    }
    // The statement engine reads the file afresh: the damage is reported there.
    cat.fileList().setSql(QStringLiteral("SELECT * FROM \"FILES.DB\""));
    // Here an error is the only outcome accepted, even if the loop above got all its records.
    QVERIFY_THROWS_EXCEPTION(CatalogueError, cat.fileList().open());
}

// Returns qExec's result, which main adds to the other groups' failures.
int runDamagedTableTests(int argc, char **argv)
{
    DamagedTables test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_damaged_tables.moc"
