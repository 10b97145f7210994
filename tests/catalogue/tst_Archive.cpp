// The catalogue archive: the five tables of a zip unpacked into a folder, all or nothing; hostile archives write
// nothing anywhere and say what is wrong; the archive is never changed.
#include "support/FixtureCatalogue.h"
#include "support/ZipFixture.h"
#include "catalogue/CatalogueArchive.h"
#include "catalogue/CatalogueCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kca;
using kca::test::FixtureCatalogue;
using kca::test::ZipEntry;

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file and folder under `root` (hidden ones too) with a digest of its contents.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<folder>")
                                           : QCryptographicHash::hash(read(path), QCryptographicHash::Sha1));
    }
    return files;
}

// A catalogue whose FILES.DB names one file, so that unpacked tables can be told from others.
FixtureCatalogue catalogueNaming(const QString &fileName)
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.files.front().fileName = fileName;
    fx.write();
    return fx;
}

QList<ZipEntry> withData(QList<ZipEntry> entries, const QByteArray &name, const QByteArray &data)
{
    for (ZipEntry &e : entries) {
        if (e.name == name)
            e.data = data;
    }
    return entries;
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void unpacks_data();
    void unpacks();
    void unpacksArchiveOfAnotherWriter();
    void replacesTablesInAnyCase();
    void refuses_data();
    void refuses();
    void failedMovePutsEverythingBack();
    void hostileNamesWriteNothing_data();
    void hostileNamesWriteNothing();
    void findsArchiveInAnyCase();
};

void TestArchive::unpacks_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<ZipEntry>>("extra");

    QTest::newRow("top level") << QByteArray() << false << false << QList<ZipEntry>();
    QTest::newRow("lower case") << QByteArray() << true << false << QList<ZipEntry>();
    QTest::newRow("inside a folder, stored") << QByteArray("kca_db/") << false << true << QList<ZipEntry>();
    QTest::newRow("folder named with a backslash") << QByteArray("KCA_DB\\") << true << false << QList<ZipEntry>();
    QTest::newRow("beside a readme and other files")
        << QByteArray("kca_db/") << true << false
        << QList<ZipEntry>{{"readme.txt", "Unpack me."},
                           {"kca_db/", ""},
                           {"kca_db/FILES.PX", "index"},
                           {"kca_db/FILES.DB.bak", "old"},
                           {"other/notes/FILES.DB", "not a table"}};
}

void TestArchive::unpacks()
{
    QFETCH(QByteArray, prefix);
    QFETCH(bool, lowerCase);
    QFETCH(bool, stored);
    QFETCH(QList<ZipEntry>, extra);

    const FixtureCatalogue fx = catalogueNaming(QStringLiteral("FROM-ZIP.ZIP"));
    QList<ZipEntry> entries = kca::test::tableEntries(fx.folder(), prefix, lowerCase);
    for (ZipEntry &e : entries)
        e.stored = stored;
    entries = extra.mid(0, 1) + entries + extra.mid(1);
    QTemporaryDir work;
    const QString zipPath = work.filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(kca::test::writeZip(zipPath, entries));
    const QByteArray zipBefore = read(zipPath);
    QTemporaryDir target;

    const CatalogueArchive::Result result = CatalogueArchive::unpack(zipPath, target.path());
    QVERIFY2(result.unpacked, qPrintable(result.problem));
    QVERIFY(result.problem.isEmpty());

    // The five tables under their own names, as they were written, and nothing else.
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"DIR.DB", "FILES.DB", "HTML.DB", "MIRRORS.DB", "SITES.DB"}));
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY2(read(target.filePath(name)) == read(fx.path(name)), qPrintable(name));
    QVERIFY(CatalogueCheck::checkFolder(target.path()).usable());
    QCOMPARE(read(zipPath), zipBefore);
}

// Written as a stream, with the sizes after the data (libarchive's writer, through cmake).
void TestArchive::unpacksArchiveOfAnotherWriter()
{
    const FixtureCatalogue fx = catalogueNaming(QStringLiteral("FROM-ZIP.ZIP"));
    QTemporaryDir work;
    const QString packed = work.filePath(QStringLiteral("kca_db"));
    QVERIFY(QDir().mkpath(packed));
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY(QFile::copy(fx.path(name), QDir(packed).filePath(name)));
    QProcess cmake;
    cmake.setWorkingDirectory(work.path());
    cmake.start(QStringLiteral(KCA_CMAKE), {"-E", "tar", "cf", "kca_db.zip", "--format=zip", "kca_db"});
    QVERIFY(cmake.waitForFinished(30000) && cmake.exitCode() == 0);
    QTemporaryDir target;

    const CatalogueArchive::Result result =
        CatalogueArchive::unpack(work.filePath(QStringLiteral("kca_db.zip")), target.path());
    QVERIFY2(result.unpacked, qPrintable(result.problem));
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY2(read(target.filePath(name)) == read(fx.path(name)), qPrintable(name));
}

void TestArchive::replacesTablesInAnyCase()
{
    const FixtureCatalogue fresh = catalogueNaming(QStringLiteral("NEW.ZIP"));
    const FixtureCatalogue old = catalogueNaming(QStringLiteral("OLD.ZIP"));
    QTemporaryDir target;
    // An older catalogue in lower case, one table of it damaged, beside a file of the user's.
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY(QFile::copy(old.path(name), target.filePath(name.toLower())));
    FixtureCatalogue::damage(target.filePath(QStringLiteral("sites.db")), FixtureCatalogue::Damage::GarbageHeader);
    QVERIFY(write(target.filePath(QStringLiteral("notes.txt")), "mine"));
    QTemporaryDir work;
    const QString zipPath = work.filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(kca::test::writeZip(zipPath, kca::test::tableEntries(fresh.folder())));

    const CatalogueArchive::Result result = CatalogueArchive::unpack(zipPath, target.path());
    QVERIFY2(result.unpacked, qPrintable(result.problem));
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"DIR.DB", "FILES.DB", "HTML.DB", "MIRRORS.DB", "SITES.DB", "notes.txt"}));
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY2(read(target.filePath(name)) == read(fresh.path(name)), qPrintable(name));
    QCOMPARE(read(target.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
}

void TestArchive::refuses_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");   // a part of the explanation

    QTest::newRow("a table cut short") << "cut" << "FILES.DB in %1 cannot be used: cut short";
    QTest::newRow("only four tables") << "four" << "%1 does not hold DIR.DB.";
    QTest::newRow("10 GB declared") << "10GB" << "FILES.DB in %1 is too large";
    QTest::newRow("more data than declared") << "more" << "FILES.DB in %1 holds more than the 100 bytes it declares.";
    QTest::newRow("data changed after packing") << "crc" << "SITES.DB in %1 is damaged";
    QTest::newRow("a table encrypted") << "encrypted" << "SITES.DB in %1 is encrypted.";
    QTest::newRow("a table twice") << "twice" << "%1 holds FILES.DB more than once.";
    QTest::newRow("tables in two folders") << "split" << "The tables in %1 lie in different folders.";
    QTest::newRow("tables two folders deep") << "deep" << "%1 does not hold FILES.DB, SITES.DB, MIRRORS.DB, "
                                                          "HTML.DB, DIR.DB.";
    QTest::newRow("tables that are no catalogue") << "schema" << "The tables in %1 do not open as a catalogue: "
                                                                 "FILES.DB: Field 'FileSize' not found";
    QTest::newRow("not a zip") << "garbage" << "%1 is not a zip archive.";
    QTest::newRow("zip cut short") << "halved" << "%1 ";
    QTest::newRow("no file") << "missing" << "%1 is not a file.";
}

void TestArchive::refuses()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);

    FixtureCatalogue fx = catalogueNaming(QStringLiteral("FROM-ZIP.ZIP"));
    if (fault == QLatin1String("schema")) {
        fx.filesFault = {QStringLiteral("FileSize"), kca::test::FieldFault::Missing};
        fx.write();
    }
    QList<ZipEntry> entries = kca::test::tableEntries(fx.folder());
    if (fault == QLatin1String("cut")) {
        // A FILES.DB of several blocks, the last ones cut off.
        fx.files.clear();
        for (int i = 0; i < 60; ++i)
            fx.files.push_back({.fileName = QStringLiteral("F%1.ZIP").arg(i), .description = QString(200, 'x')});
        fx.write();
        const QByteArray whole = read(fx.path(QStringLiteral("FILES.DB")));
        entries = withData(kca::test::tableEntries(fx.folder()), "FILES.DB", whole.left(whole.size() / 2));
    } else if (fault == QLatin1String("four")) {
        entries.removeLast();
    } else if (fault == QLatin1String("encrypted")) {
        entries[1].password = "secret";
    } else if (fault == QLatin1String("twice")) {
        entries.append({"kca/files.db", entries.first().data});
    } else if (fault == QLatin1String("split")) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            entries[i].name.prepend(i < 2 ? "a/" : "b/");
    } else if (fault == QLatin1String("deep")) {
        for (ZipEntry &e : entries)
            e.name.prepend("x/kca_db/");
    } else if (fault == QLatin1String("crc")) {
        for (ZipEntry &e : entries)
            e.stored = true;
    }

    // The target holds a catalogue already, and a file of its own; the tables beside the archive too.
    const FixtureCatalogue old = catalogueNaming(QStringLiteral("OLD.ZIP"));
    QTemporaryDir target;
    for (const QString &name : CatalogueCheck::tableNames())
        QVERIFY(QFile::copy(old.path(name), target.filePath(name)));
    QVERIFY(write(target.filePath(QStringLiteral("notes.txt")), "mine"));
    const QString zipPath = target.filePath(QStringLiteral("kca_db.zip"));
    if (fault != QLatin1String("missing"))
        QVERIFY(kca::test::writeZip(zipPath, entries));
    if (fault == QLatin1String("10GB"))
        QVERIFY(kca::test::declareSize(zipPath, "FILES.DB", quint64(10) << 30));
    else if (fault == QLatin1String("more"))
        QVERIFY(kca::test::declareSize(zipPath, "FILES.DB", 100));
    else if (fault == QLatin1String("crc")) {
        // One byte of SITES.DB's stored data, far from any header.
        QByteArray zip = read(zipPath);
        const qsizetype at = zip.indexOf(entries.at(1).data.mid(0x100, 16), zip.indexOf("SITES.DB"));
        QVERIFY(at > 0);
        zip[at] = char(zip[at] ^ 0x20);
        QVERIFY(write(zipPath, zip));
    } else if (fault == QLatin1String("garbage")) {
        QVERIFY(write(zipPath, QByteArray(5000, 'Z')));
    } else if (fault == QLatin1String("halved")) {
        const QByteArray zip = read(zipPath);
        QVERIFY(write(zipPath, zip.left(zip.size() / 2)));
    }
    const QMap<QString, QByteArray> before = snapshot(target.path());

    const CatalogueArchive::Result result = CatalogueArchive::unpack(zipPath, target.path());
    QVERIFY(!result.unpacked);
    const QString expected = said.arg(QDir::toNativeSeparators(zipPath));
    QVERIFY2(result.problem.startsWith(expected), qPrintable(result.problem));
    QCOMPARE(snapshot(target.path()), before);
}

// A table cannot be moved into place (a folder of its name is there): those moved before it go back, and the
// tables they replaced come back.
void TestArchive::failedMovePutsEverythingBack()
{
    const FixtureCatalogue fresh = catalogueNaming(QStringLiteral("NEW.ZIP"));
    const FixtureCatalogue old = catalogueNaming(QStringLiteral("OLD.ZIP"));
    QTemporaryDir target;
    for (const QString &name : CatalogueCheck::tableNames()) {
        if (name != QLatin1String("HTML.DB"))
            QVERIFY(QFile::copy(old.path(name), target.filePath(name)));
    }
    QVERIFY(QDir(target.path()).mkpath(QStringLiteral("HTML.DB/inside")));
    QTemporaryDir work;
    const QString zipPath = work.filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(kca::test::writeZip(zipPath, kca::test::tableEntries(fresh.folder())));
    const QMap<QString, QByteArray> before = snapshot(target.path());

    const CatalogueArchive::Result result = CatalogueArchive::unpack(zipPath, target.path());
    QVERIFY(!result.unpacked);
    QCOMPARE(result.problem, QStringLiteral("Cannot write to %1.").arg(target.path()));
    QCOMPARE(snapshot(target.path()), before);
}

void TestArchive::hostileNamesWriteNothing_data()
{
    QTest::addColumn<bool>("withTables");   // the five tables are in the archive too
    QTest::newRow("hostile names only") << false;
    QTest::newRow("beside the tables") << true;
}

void TestArchive::hostileNamesWriteNothing()
{
    QFETCH(bool, withTables);

    const FixtureCatalogue fx = catalogueNaming(QStringLiteral("GOOD.ZIP"));
    const FixtureCatalogue evil = catalogueNaming(QStringLiteral("EVIL.ZIP"));
    // target/inner is unpacked into; target/outside is where the names point.
    QTemporaryDir root;
    const QString inner = root.filePath(QStringLiteral("inner"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(inner) && QDir().mkpath(outside));
    const QByteArray absolute = QFile::encodeName(outside);
    QList<ZipEntry> entries;
    for (const ZipEntry &table : kca::test::tableEntries(evil.folder())) {
        entries.append({"../" + table.name, table.data});
        entries.append({"../outside/" + table.name, table.data});
        entries.append({absolute + '/' + table.name, table.data});
        entries.append({'/' + table.name, table.data});
        entries.append({"kca_db/../../" + table.name, table.data});
        entries.append({"./" + table.name, table.data});
    }
    if (withTables)
        entries += kca::test::tableEntries(fx.folder(), "kca_db/");
    const QString zipPath = root.filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(kca::test::writeZip(zipPath, entries));
    const QMap<QString, QByteArray> before = snapshot(root.path());

    const CatalogueArchive::Result result = CatalogueArchive::unpack(zipPath, inner);
    QCOMPARE(result.unpacked, withTables);
    QMap<QString, QByteArray> after = snapshot(root.path());
    if (withTables) {
        // Only the tables of the sound entries, and only in the folder unpacked into.
        for (const QString &name : CatalogueCheck::tableNames()) {
            QCOMPARE(read(QDir(inner).filePath(name)), read(fx.path(name)));
            QVERIFY(after.remove(QStringLiteral("inner/") + name));
        }
    } else {
        QVERIFY2(result.problem.contains(QLatin1String("does not hold FILES.DB")), qPrintable(result.problem));
    }
    QCOMPARE(after, before);
    QVERIFY(!QFile::exists(QStringLiteral("/FILES.DB")));
}

void TestArchive::findsArchiveInAnyCase()
{
    QTemporaryDir folder;
    QCOMPARE(CatalogueArchive::findIn(folder.path()), QString());
    QVERIFY(write(folder.filePath(QStringLiteral("KCA_DB.ZIP")), "zip"));
    QCOMPARE(CatalogueArchive::findIn(folder.path()), folder.filePath(QStringLiteral("KCA_DB.ZIP")));
}

int runArchiveTests(int argc, char **argv)
{
    TestArchive t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Archive.moc"
