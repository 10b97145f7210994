// The settings file under a writer that dies mid-write, a full disk, a folder or file it may not write, and a file
// edited by hand. Whatever happens, what was stored before stays readable.
#include "HardeningTests.h"
#include "gui/FormStorage.h"
#include "settings/ProfileFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

using kca::FormStorage;
using kca::ProfileError;
using kca::test::readBytes;
using kca::test::writeBytes;
using kca::ProfileFile;

namespace {

const QString kListSection = QStringLiteral("fMain.SL_Strings");
constexpr int kListLength = 3000;
constexpr int kNobody = 65534;

// A settings file long enough that rewriting it takes a while; generation k stores "gen k" under Item0.
QByteArray listFile(qint64 generation)
{
    QByteArray bytes = "[Settings]\nVersion=1.1\nURL=ftp://mirror.example.org/kca/\n\n[fMain.SL_Strings]\nCount="
                       + QByteArray::number(kListLength) + "\nItem0=gen " + QByteArray::number(generation) + "\n";
    for (int i = 1; i < kListLength; ++i)
        bytes += "Item" + QByteArray::number(i) + "=FILE" + QByteArray::number(i) + ".ZIP," + QByteArray::number(i % 40)
                 + ",7\n";
    bytes += "\n[fMain]\nNormPos=10,10,800,600\n";
    return bytes;
}

// Entry i of the marked files list that generation g of the window stores.
QString markedEntry(qint64 generation, int i)
{
    return QStringLiteral("G%1-FILE%2.ZIP,%3,7").arg(generation).arg(i, 4, 10, QLatin1Char('0')).arg(i % 40);
}

struct ChildResult {
    int exitCode = -1;
    QString output;
};

ChildResult runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    ChildResult result;
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return result;
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    return result;
}

// Folder and file modes for the permission cases: "rw" lets anyone write, "ro" nobody but root.
void setMode(const QString &path, bool writable, bool folder)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (folder)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (writable)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QVERIFY(QFile::setPermissions(path, p));
}

} // namespace

// ---- the child side ----

int runSettingsChild(const QStringList &arguments)
{
    const QString role = arguments.value(0);
    if (role == QLatin1String("writer")) {
        // Rewrites Item0 with the next generation until killed.
        ProfileFile file(arguments.value(1));
        qint64 generation = file.readString(kListSection, QStringLiteral("Item0"), QString()).mid(4).toLongLong();
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            file.writeString(kListSection, QStringLiteral("Item0"), QStringLiteral("gen %1").arg(++generation));
    }
    if (role == QLatin1String("window-save")) {
        // window-save <path> <marked files> <generation>: the main window's storage saves a list of that length
        // whose entries carry the generation, at a close; prints "ready" before the close and "saved <ms>" after.
        ProfileFile file(arguments.value(1));
        QStringList marked;
        for (int i = 0; i < arguments.value(2).toInt(); ++i)
            marked << markedEntry(arguments.value(3).toLongLong(), i);
        QWidget window;
        auto *storage = new FormStorage(&window, &file, QStringLiteral("fMain"), true);
        storage->addStoredInt(QStringLiteral("PanelLeft_Width"), [] { return 185; }, [](int) {});
        storage->addStoredList(QStringLiteral("SL_Strings"), [&] { return marked; }, [](const QStringList &) {});
        window.show();
        std::printf("ready\n");
        std::fflush(stdout);
        QElapsedTimer clock;
        clock.start();
        window.close();
        std::printf("saved %lld\n", clock.elapsed());
        return 0;
    }
    if (role == QLatin1String("change")) {
        // change <path> write|erase <section> <key> <value> [fsize <bytes>] [nobody]
        const QString path = arguments.value(1);
        for (int i = 6; i < arguments.size(); ++i) {
            if (arguments[i] == QLatin1String("fsize")) {
                // A disk that fills after this many bytes of any file.
                const rlimit limit{rlim_t(arguments.value(++i).toLongLong()), RLIM_INFINITY};
                std::signal(SIGXFSZ, SIG_IGN);
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return 10;
            } else if (arguments[i] == QLatin1String("nobody") && geteuid() == 0) {
                // Permissions only stop a user who is not root.
                if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                    return 11;
            }
        }
        ProfileFile file(path);
        try {
            if (arguments.value(2) == QLatin1String("erase"))
                file.eraseSection(arguments.value(3));
            else
                file.writeString(arguments.value(3), arguments.value(4), arguments.value(5));
        } catch (const ProfileError &e) {
            std::printf("%s\n", e.what());
            return 3;
        }
        return 0;
    }
    return 2;
}

// ---- the tests ----

class SettingsDurability : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLeavesOldOrNewContent();
    void killedWindowSaveKeepsTheList();
    void failedWriteLosesNothing_data();
    void failedWriteLosesNothing();
    void handEditedFile();
};

void SettingsDurability::killedWriterLeavesOldOrNewContent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KCAExplr.INI"));
    QVERIFY(writeBytes(path, listFile(0)));
    // Kills land within the time of a few writes, however long one takes in this build (the sanitizers slow it).
    QElapsedTimer clock;
    clock.start();
    ProfileFile(path).writeString(kListSection, QStringLiteral("Item0"), QStringLiteral("gen 0"));
    const quint32 killWithinUs = quint32(std::clamp<qint64>(3 * clock.nsecsElapsed() / 1000, 20000, 2000000));
    QCOMPARE(readBytes(path), listFile(0));

    QRandomGenerator random(20260101);   // fixed, so a failure can be repeated
    qint64 last = 0;
    int advanced = 0;
    for (int round = 0; round < 300; ++round) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("writer"), path});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(60000));
        QThread::usleep(random.bounded(killWithinUs));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        // Exactly the bytes of one generation, never an earlier one, never a cut or mixed file.
        const QByteArray bytes = readBytes(path);
        const qsizetype at = bytes.indexOf("\nItem0=gen ");
        QVERIFY2(at > 0, qPrintable(QStringLiteral("round %1: %2 bytes without the list").arg(round).arg(bytes.size())));
        const qint64 generation = bytes.mid(at + 11, bytes.indexOf('\n', at + 1) - at - 11).toLongLong();
        QVERIFY2(bytes == listFile(generation), qPrintable(QStringLiteral("round %1: damaged file").arg(round)));
        QVERIFY(generation >= last);
        advanced += generation > last;
        last = generation;
    }
    // The writer got work done between kills, so the kills met it at many points of its writes.
    QVERIFY2(advanced >= 10, qPrintable(QStringLiteral("only %1 rounds wrote anything").arg(advanced)));
    QCOMPARE(ProfileFile(path).readString(kListSection, QStringLiteral("Item0"), QString()),
             QStringLiteral("gen %1").arg(last));
}

// The main window saving a long marked files list, killed at any moment (a logout): the file then holds one whole
// list, the one of an earlier save or of this one, beside the other sections; never none, never part of one.
void SettingsDurability::killedWindowSaveKeepsTheList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KCAExplr.INI"));
    constexpr int kMarked = 300;
    {
        ProfileFile file(path);
        ProfileFile::Batch first(file);
        first.writeString(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("ftp://mirror.example.org/"));
        first.writeString(kListSection, QStringLiteral("Count"), QString::number(kMarked));
        for (int i = 0; i < kMarked; ++i)
            first.writeString(kListSection, QStringLiteral("Item%1").arg(i), markedEntry(0, i));
        first.commit();
    }

    QRandomGenerator random(20260316);   // fixed, so a failure can be repeated
    qint64 last = 0;
    int saved = 0, cut = 0;
    quint32 killWithinUs = 0;
    for (qint64 generation = 1; generation <= 40; ++generation) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("window-save"), path, QString::number(kMarked),
                     QString::number(generation)});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));
        if (killWithinUs == 0) {
            // The first child saves to the end: kills then land within twice its time from "ready" to its end,
            // however long that is in this build.
            QElapsedTimer clock;
            clock.start();
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            killWithinUs = quint32(std::max<qint64>(2 * clock.nsecsElapsed() / 1000, 1000));
        } else {
            QThread::usleep(random.bounded(killWithinUs));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(60000));
        }

        const ProfileFile file(path);
        const QList<std::pair<QString, QString>> list = file.readSection(kListSection);
        QCOMPARE(list.size(), kMarked + 1);
        QCOMPARE(list.value(0), (std::pair<QString, QString>(QStringLiteral("Count"), QString::number(kMarked))));
        const qint64 stored = list.value(1).second.section(u'-', 0, 0).mid(1).toLongLong();
        for (int i = 0; i < kMarked; ++i)
            QCOMPARE(list.value(i + 1), (std::pair<QString, QString>(QStringLiteral("Item%1").arg(i), markedEntry(stored, i))));
        QVERIFY(stored == last || stored == generation);
        QCOMPARE(file.readString(QStringLiteral("Settings"), QStringLiteral("URL"), QString()),
                 QStringLiteral("ftp://mirror.example.org/"));
        (stored == generation ? saved : cut) += 1;
        last = stored;
    }
    // Kills met the child before its save as well as after it.
    QVERIFY2(saved >= 3 && cut >= 3, qPrintable(QStringLiteral("%1 saved, %2 cut").arg(saved).arg(cut)));
}

void SettingsDurability::failedWriteLosesNothing_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<bool>("fails");

    const QStringList write{QStringLiteral("write"), QStringLiteral("Settings"), QStringLiteral("URL"),
                            QStringLiteral("ftp://other.example.org/pub/kca/")};
    const QStringList erase{QStringLiteral("erase"), kListSection, QString(), QString()};
    const auto with = [](QStringList change, const QStringList &extra) { return change + extra; };
    const QStringList nobody{QStringLiteral("nobody")};

    // The same child writes where it may, so a refusal below comes from what is tested and nothing else.
    QTest::newRow("control: may write") << true << true << true << with(write, nobody) << false;
    QTest::newRow("control: may erase") << true << true << true << with(erase, nobody) << false;
    QTest::newRow("read-only file") << true << false << true << with(write, nobody) << true;
    QTest::newRow("read-only folder") << true << true << false << with(write, nobody) << true;
    QTest::newRow("read-only folder, erase") << true << true << false << with(erase, nobody) << true;
    QTest::newRow("read-only folder, new file") << false << true << false << with(write, nobody) << true;
    QTest::newRow("disk full") << true << true << true << with(write, {QStringLiteral("fsize"), QStringLiteral("0")}) << true;
    QTest::newRow("disk full, erase") << true << true << true << with(erase, {QStringLiteral("fsize"), QStringLiteral("0")})
                                     << true;
    QTest::newRow("disk full, new file") << false << true << true
                                         << with(write, {QStringLiteral("fsize"), QStringLiteral("0")}) << true;
    // Room for part of the file only: the write stops in the middle.
    QTest::newRow("disk fills during the write") << true << true << true
                                                 << with(write, {QStringLiteral("fsize"), QStringLiteral("20000")}) << true;
}

void SettingsDurability::failedWriteLosesNothing()
{
    QFETCH(bool, fileExists);
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    QFETCH(QStringList, change);
    QFETCH(bool, fails);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("settings"));
    QVERIFY(QDir().mkpath(folder));
    // The unprivileged child must reach the folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString path = folder + QStringLiteral("/KCAExplr.INI");
    const QByteArray original = listFile(7);
    if (fileExists) {
        QVERIFY(writeBytes(path, original));
        setMode(path, fileWritable, false);
    }
    setMode(folder, folderWritable, true);

    const ChildResult result = runChild(QStringList{QStringLiteral("change"), path} + change);
    setMode(folder, true, true);
    QVERIFY2(result.exitCode == (fails ? 3 : 0), qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(result.output)));

    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (fails) {
        QCOMPARE(result.output, QStringLiteral("Unable to write to ") + path);
        // Nothing already stored is lost, and no half-written file is left about.
        if (fileExists) {
            QCOMPARE(readBytes(path), original);
            QCOMPARE(ProfileFile(path).readString(kListSection, QStringLiteral("Item0"), QString()), QStringLiteral("gen 7"));
        }
        QCOMPARE(left, fileExists ? QStringList{QStringLiteral("KCAExplr.INI")} : QStringList{});
    } else {
        QVERIFY(readBytes(path) != original);
        QCOMPARE(left, QStringList{QStringLiteral("KCAExplr.INI")});
    }
}

void SettingsDurability::handEditedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KCAExplr.INI"));
    const QByteArray longValue(5000, 'x');
    const QByteArray urlLine = "URL=\"ftp://mirror.example.org/kca/\"\r\n";
    const QByteArray original = "\xEF\xBB\xBF; saved by an editor that writes a byte order mark\r\n"
                                "[SETTINGS]\r\n"
                                "  version =  '1.1'  \r\n"
                                + urlLine
                                + "[fMain\r\n"
                                  "NormPos=1,2,3,4\r\n"
                                  "garbage without an equals sign \x01\x02\xff\r\n"
                                  "=value without a key\r\n"
                                  "\t[fMain.SL_Strings]   \t\r\n"
                                  "Count = 4\r\n"
                                  "Item0 = 'A.ZIP,1,2\"\r\n"
                                  "Item1=B\xe9.ZIP,3,4\r\n"
                                  "Item2="
                                + longValue + "\r\nItem3=" + QByteArray("\x00\x01ok\xff", 5) + "\r\n[]\r\n[fUploadStat]";
    QVERIFY(writeBytes(path, original));

    ProfileFile file(path);
    const struct {
        const char *section, *key, *value;
    } expected[] = {
        {"Settings", "Version", "1.1"},
        {"Settings", "URL", "ftp://mirror.example.org/kca/"},
        {"fMain", "NormPos", "1,2,3,4"},
        {"fMain", "garbage without an equals sign \x01\x02", "<default>"},
        {"fMain.SL_Strings", "count", "4"},
        {"fMain.SL_Strings", "Item0", "'A.ZIP,1,2\""},
        {"fMain.SL_Strings", "Item1", "B\xc3\xa9.ZIP,3,4"},
        {"fUploadStat", "Flags", "<default>"},
    };
    for (const auto &e : expected)
        QCOMPARE(file.readString(QString::fromUtf8(e.section), QString::fromUtf8(e.key), QStringLiteral("<default>")),
                 QString::fromUtf8(e.value));
    QCOMPARE(file.readString(kListSection, QStringLiteral("Item2"), QString()), QString(ProfileFile::MaxValueLength, u'x'));
    QCOMPARE(file.readString(kListSection, QStringLiteral("Item3"), QString()), QString::fromLatin1("\x00\x01ok\xff", 5));

    // A write changes its own line and keeps every other byte, line ends included.
    file.writeString(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("ftp://other.example.org/"));
    QByteArray after = original;
    after.replace(urlLine, "URL=ftp://other.example.org/\r\n");
    QCOMPARE(readBytes(path), after);
    // A key for the unterminated last section goes after it on a line of its own.
    file.writeString(QStringLiteral("fUploadStat"), QStringLiteral("Flags"), QStringLiteral("0"));
    QCOMPARE(readBytes(path), after + "\r\nFlags=0\r\n");
}

int runSettingsDurabilityTests(int argc, char **argv)
{
    SettingsDurability test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_durability.moc"
