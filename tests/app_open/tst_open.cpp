// Reaching a catalogue from the first screen: the command line, the missing-tables box with its details and
// Open..., which folder a start looks in and which it keeps for the next start, kca_db.zip unpacked on the way.
#include "hardening/Unprivileged.h"
#include "support/AppHarness.h"
#include "support/ZipFixture.h"

#include "app/Application.h"
#include "app/CatalogueLocator.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "catalogue/CatalogueCheck.h"
#include "catalogue/ShortDate.h"
#include "settings/ProfileFile.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

using namespace kca::test;

namespace {

// Compared whole with the text of the box, spelling included, so a change of wording in the
// program has to be made here too.
const QString MissingTablesText = QStringLiteral(
    "KCA Tables not exists. Clicking the \"Yes\" yo will download kca_db.zip. Then you need to UnZip kca_db.zip "
    "to folder where you have KCA Explorer. After that you can restart KCA Explorer. Download?");
// The closing line of the details, which detailsFor() sets off from the table states by an empty
// line.
const QString SampleLine =
    QStringLiteral("To try the program on a generated sample catalogue, run kca-sample FOLDER and open FOLDER.");
// The default storedFolder() reads with, so that an absent Catalogue key can be told from one that
// is there but empty.
const QString NoKey = QStringLiteral("<none>");

QString programPath()
{
    return QStringLiteral(KCA_BUILD_DIR "/kca-explorer");
}

// Hidden entries and subfolders are listed too, so anything left behind by unpacking shows up in a
// comparison. The result is sorted by name, so expected lists must be alphabetical.
QStringList fileNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A short write counts as a failure, and a file already there is replaced.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The details the box shows for a folder whose tables are in these states, FILES.DB first.
QString detailsFor(const QString &folder, const QStringList &states, const QStringList &more = {})
{
    // `states` must hold five entries in the order of `names`, which is not the alphabetical order
    // fileNames() gives. Lines in `more` come after the states and before the empty line.
    QStringList lines{QStringLiteral("Folder searched: %1").arg(folder)};
    const QStringList names{"FILES.DB", "SITES.DB", "MIRRORS.DB", "HTML.DB", "DIR.DB"};
    for (int i = 0; i < 5; ++i)
        lines.append(names.at(i) + QStringLiteral(": ") + states.at(i));
    return (lines + more + QStringList{QString(), SampleLine}).join(QLatin1Char('\n'));
}

// Chooses `path` in the catalogue file dialog, as a user selects it there and presses Open.
ModalAnswer choose(const QString &path)
{
    // The path is captured by value, because the function runs only when the dialog is up, after
    // choose() has returned.
    return ModalAnswer(
        [path](QWidget *window) {
            if (auto *dialog = qobject_cast<QFileDialog *>(window)) {
                // The dialog goes to the parent first, so that the choice is an entry of the
                // folder on view. This lets a folder be chosen the same way as a file: for /a/cat
                // the dialog shows /a and selects cat.
                dialog->setDirectory(QFileInfo(path).absolutePath());
                dialog->selectFile(path);
            }
        },
        QStringLiteral("&Open"));
}

// A start as the program makes it, on a settings file of its own, the browser recorded.
class StartRun {
public:
    // AddressLauncher is given the address of a member, so the destructor has to take it back
    // before the member goes.
    StartRun() { kca::AddressLauncher::setInstance(&launcher); }
    ~StartRun()
    {
        // The window goes first, while the recording launcher is still in place. Left to the
        // member destructors, it would go only after the launcher had been taken away.
        startup.reset();
        kca::AddressLauncher::setInstance(nullptr);
    }
    // A copy would hold a second launcher while the registered address stayed that of the first.
    StartRun(const StartRun &) = delete;
    StartRun &operator=(const StartRun &) = delete;

    QString settingsPath() const { return m_settings.filePath(QStringLiteral("KCAExplr.INI")); }
    QString storedFolder() const
    {
        return kca::ProfileFile(settingsPath())
            .readString(QStringLiteral("Settings"), QStringLiteral("Catalogue"), NoKey);
    }
    // Call this before start(), or the run chooses its folder without the stored one.
    void storeFolder(const QString &folder) const
    {
        kca::ProfileFile(settingsPath()).writeString(QStringLiteral("Settings"), QStringLiteral("Catalogue"), folder);
    }

    // Runs one start to its end, with `answers` in the order the windows are expected. The
    // answerer has to exist before run(), since a modal box holds run() up until it is answered,
    // and what it saw is copied out before it goes at the end of this method. A box that comes up
    // later has no answerer.
    void start(const QString &argument, const QString &working, QList<ModalAnswer> answers = {})
    {
        ModalAnswerer answerer(std::move(answers));
        startup = std::make_unique<kca::Startup>(argument, working, settingsPath());
        startup->run();
        seen = answerer.seen();
    }
    // The window came up on a catalogue: its tree has its root.
    bool started() const
    {
        // Before start() there is no startup, so both pointers are null and the answer is false.
        kca::MainWindow *window = startup ? startup->window() : nullptr;
        auto *tree = window ? window->findChild<QTreeWidget *>(QStringLiteral("TreeView1")) : nullptr;
        return tree && !window->startFailed() && tree->topLevelItemCount() == 1;
    }
    // Needs a window, so check started() first; nothing here tests for null.
    QString folder() const { return startup->window()->state().catalogue().database().folder(); }

    RecordingLauncher launcher;
    std::unique_ptr<kca::Startup> startup;
    // The windows of the latest start(), in the order they came up; empty when the start asked
    // nothing.
    QList<ModalSeen> seen;

private:
    // Each run has a temporary folder for its settings, so a run begins with no stored folder
    // unless storeFolder() puts one there.
    QTemporaryDir m_settings;
};

} // namespace

// Qt Test runs the private slots as tests: initTestCase() once before the others, and each slot
// ending in _data to supply the rows for the slot it is named after. The command line is tested
// both as a class and through the built program; most box and folder tests go through StartRun,
// boxDetails() uses AppHarness, and the last test calls CatalogueLocator directly.
class TestOpen : public QObject {
    Q_OBJECT
private slots:
    // Pins the date pattern, so that results do not vary with the locale of the machine.
    void initTestCase() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void commandLine_data();
    void commandLine();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();

    void boxDetails_data();
    void boxDetails();
    void openFromBox_data();
    void openFromBox();
    void openFromBoxSaysWhatIsWrong_data();
    void openFromBoxSaysWhatIsWrong();

    void whichFolder_data();
    void whichFolder();
    void keyJoinsItsSection();
    void archiveThatCannotBeUnpacked();
    void unwritableFolderUnpacksElsewhere();
};

void TestOpen::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");   // after the program's own
    QTest::addColumn<int>("exitCode");             // -1: the program goes on
    QTest::addColumn<QString>("output");           // the start of what is printed
    QTest::addColumn<QString>("path");             // relative to the working folder; "" for none

    // Only the first line of the usage text; outputs are compared by their beginning, so the
    // option list below it may change freely.
    const QString usage = QStringLiteral("Usage: kca-explorer [options] [FOLDER|ZIP]\n");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
    // Help wins although a valid folder is given, and the path stays empty.
    QTest::newRow("-h, beside a folder") << QStringList{"cat", "-h"} << 0 << usage << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "kca-explorer 1.1\n" << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << "kca-explorer 1.1\n" << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "cat"} << 2
                                    << "kca-explorer: Unknown option 'frobnicate'.\n" + usage << "";
    QTest::newRow("two folders") << QStringList{"cat", "cat"} << 2
                                 << "kca-explorer: Give one folder or archive, not 2.\n" + usage << "";
    // A path that does not exist gets its own message, without the usage text that follows a
    // wrongly formed command line.
    QTest::newRow("no such folder") << QStringList{"nowhere"} << 2
                                    << "kca-explorer: nowhere: no such file or folder\n" << "";
    QTest::newRow("nothing") << QStringList{} << -1 << "" << "";
    QTest::newRow("a folder") << QStringList{"cat"} << -1 << "" << "cat";
    // The expected path is compared as text, so the dots have to be resolved and not merely lead
    // to the same file.
    QTest::newRow("an archive, roundabout") << QStringList{"./cat/../cat/kca_db.zip"} << -1 << ""
                                            << "cat/kca_db.zip";
    // The value after -platform is the delicate part: if xcb were taken for a folder, the line
    // would have two and end with exit code 2.
    QTest::newRow("Qt's own options let through") << QStringList{"-style=fusion", "-reverse", "-platform", "xcb", "cat"}
                                                  << -1 << "" << "cat";
}

void TestOpen::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, path);

    QTemporaryDir working;
    QVERIFY(QDir(working.path()).mkdir(QStringLiteral("cat")));
    // The parser is tested on the existence of the path alone, so three bytes that are no archive
    // will do.
    QVERIFY(writeFile(working.filePath(QStringLiteral("cat/kca_db.zip")), "zip"));
    // The first argument stands for the program's own name, as in argv.
    const kca::CommandLine line(QStringList{QStringLiteral("/usr/bin/kca-explorer")} + arguments, working.path());
    QCOMPARE(line.exits(), exitCode >= 0);
    if (line.exits()) {
        QCOMPARE(line.exitCode(), exitCode);
        QVERIFY2(line.output().startsWith(output), qPrintable(line.output()));
    }
    // Checked for the rows that exit as well: with "cat -h" the folder must not be reported.
    QCOMPARE(line.path(), path.isEmpty() ? QString() : working.filePath(path));
}

void TestOpen::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << "--help" << 0 << "Usage: kca-explorer [options] [FOLDER|ZIP]\n" << "";
    QTest::newRow("--version") << "--version" << 0 << "kca-explorer 1.1\n" << "";
    QTest::newRow("unknown option") << "--bogus" << 2 << "" << "kca-explorer: Unknown option 'bogus'.\nUsage: ";
}

// The built program itself, with no display to reach and no platform named.
void TestOpen::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these a program that set up its window system before reading the options would
    // abort, as Qt does when it finds no display.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(programPath(), {option});
    // Also false when the program could not be started, for instance because it has not been
    // built.
    QVERIFY(program.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
    // An empty expectation demands an empty stream. It needs its own branch because every string
    // starts with the empty string.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
}

void TestOpen::boxDetails_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("more");

    const QString found = QStringLiteral("found");
    QTest::newRow("missing") << "FILES.DB" << "missing" << QStringList{"not found", found, found, found, found}
                             << QStringList();
    QTest::newRow("cut short") << "SITES.DB" << "cut"
                               << QStringList{found, "cut short (block 1 is cut short)", found, found, found}
                               << QStringList();
    QTest::newRow("unreadable") << "MIRRORS.DB" << "unreadable"
                                << QStringList{found, found, "no permission to read it", found, found}
                                << QStringList();
    QTest::newRow("zero bytes") << "HTML.DB" << "empty" << QStringList{found, found, found, "empty (0 bytes)", found}
                                << QStringList();
    // All five files are present and whole here, so each state is "found"; the fault shows only
    // when the tables are opened together, and it is reported on a line of its own.
    QTest::newRow("a field missing") << "FILES.DB" << "field" << QStringList{found, found, found, found, found}
                                     << QStringList{"The tables do not open as a catalogue: FILES.DB: Field "
                                                    "'FileSize' not found"};
}

void TestOpen::boxDetails()
{
    QFETCH(QString, table);
    QFETCH(QString, fault);
    QFETCH(QStringList, states);
    QFETCH(QStringList, more);

    AppHarness h;
    h.fx = FixtureCatalogue::minimal();
    // A missing table and a missing field are set on the fixture before it is written; the other
    // faults are done to the finished file.
    if (fault == QLatin1String("missing"))
        h.fx.omit = {table};
    if (fault == QLatin1String("field"))
        h.fx.filesFault = {QStringLiteral("FileSize"), FieldFault::Missing};
    const QString folder = h.writeCatalogue();
    const QString path = h.fx.path(table);
    if (fault == QLatin1String("cut")) {
        // Ten bytes past the header: into the first block.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(4);
        f.close();
        // Bytes 2 and 3 hold the header size, low byte first. With 0x00 and 0x08 it is 0 + 256 * 8
        // = 2048, and the file is cut to 2058 bytes. The casts matter because a plain char above
        // 127 may be negative.
        QVERIFY(QFile::resize(path, quint8(head[2]) + 256 * quint8(head[3]) + 10));
    } else if (fault == QLatin1String("empty")) {
        QVERIFY(QFile::resize(path, 0));
    }
    // Filled only for the unreadable table, so the other rows run as the user who started the
    // test.
    std::optional<Unprivileged> user;
    if (fault == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(path, {}));
        // The folder stays open to everybody, so that only the one table is out of reach and the
        // other four still read as found.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
        user.emplace();
        QVERIFY2(user->isUnprivileged(), "cannot take the user nobody's permissions");
    }
    h.start({"&No"}, false);
    // The other user has to be given up before the next line, since only the owner or root may
    // change a file's permissions.
    user.reset();
    // The result is left unchecked because in the "missing" row there is no such file.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QCOMPARE(h.startBoxes.size(), 1);
    const ModalSeen &box = h.startBoxes.first();
    // The box as it always was, with Open... and the details besides.
    QCOMPARE(box.title, QStringLiteral("Information"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.text, MissingTablesText);
    QStringList buttons = box.buttons;
    // Sorted so that the order in which the box lists its buttons does not matter. "Show
    // Details..." is the button Qt adds to a message box that has a detailed text.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&No", "&Open...", "&Yes", "Show Details..."}));
    QCOMPARE(box.detailedText, detailsFor(folder, states, more));
    QVERIFY(mainWindow()->startFailed());
    // Answering No must not send the browser to the download.
    QVERIFY(h.launcher.opened.isEmpty());
}

void TestOpen::openFromBox_data()
{
    QTest::addColumn<QString>("choice");   // "zip", "folder" or "table"
    QTest::newRow("kca_db.zip elsewhere") << "zip";
    QTest::newRow("a catalogue folder") << "folder";
    QTest::newRow("a table of a catalogue folder") << "table";
}

// The working folder is empty and no folder is stored, so the start must show the box; Open...
// then leads to the file dialog, and the choice made there has to bring up a window on the
// catalogue.
void TestOpen::openFromBox()
{
    QFETCH(QString, choice);

    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.write();
    QTemporaryDir downloads;
    const QString zip = downloads.filePath(QStringLiteral("kca_db.zip"));
    // The entries lie under kca_db/ in the archive, while the tables are expected directly in the
    // working folder, so unpacking has to drop that prefix.
    QVERIFY(writeZip(zip, tableEntries(fx.folder(), "kca_db/")));
    QTemporaryDir working;

    StartRun run;
    const QString chosen = choice == QLatin1String("zip")      ? zip
                           : choice == QLatin1String("folder") ? fx.folder()
                                                               : fx.path(QStringLiteral("FILES.DB"));
    run.start(QString(), working.path(), {"&Open...", choose(chosen)});

    QCOMPARE(run.seen.size(), 2);
    QCOMPARE(run.seen.at(0).text, MissingTablesText);
    QCOMPARE(run.seen.at(1).className, QStringLiteral("kca::CatalogueFileDialog"));
    QVERIFY(run.seen.at(1).answered);
    QVERIFY(run.started());
    // An archive is unpacked into the folder the box was about.
    const QString expected = choice == QLatin1String("zip") ? working.path() : fx.folder();
    QCOMPARE(run.folder(), expected);
    QCOMPARE(run.storedFolder(), expected);
    const QStringList unpacked{"DIR.DB", "FILES.DB", "HTML.DB", "MIRRORS.DB", "SITES.DB"};
    // For a folder or a table the catalogue is used where it lies, and nothing is copied into the
    // working folder.
    QCOMPARE(fileNames(working.path()), choice == QLatin1String("zip") ? unpacked : QStringList());
    QVERIFY(run.launcher.opened.isEmpty());
    // The window that showed the box asked nobody to quit: the program goes on with the new one, as main() runs it.
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 7);
}

void TestOpen::openFromBoxSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("choice");   // "zip": an archive of four tables; "folder": a folder of none
    QTest::newRow("an archive of four tables") << "zip";
    QTest::newRow("a folder without tables") << "folder";
}

// A bad choice brings the box back instead of ending the start, hence the third answer. Its
// details then tell what was wrong with the choice.
void TestOpen::openFromBoxSaysWhatIsWrong()
{
    QFETCH(QString, choice);

    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.write();
    QTemporaryDir downloads;
    const QString zip = downloads.filePath(QStringLiteral("kca_db.zip"));
    QList<ZipEntry> entries = tableEntries(fx.folder());
    // The last entry has to be DIR.DB, the table the message below names.
    entries.removeLast();
    QVERIFY(writeZip(zip, entries));
    QTemporaryDir working;
    QTemporaryDir empty;

    StartRun run;
    run.start(QString(), working.path(),
              {"&Open...", choose(choice == QLatin1String("zip") ? zip : empty.path()), "&No"});

    QCOMPARE(run.seen.size(), 3);
    const ModalSeen &again = run.seen.at(2);
    QCOMPARE(again.text, MissingTablesText);
    const QString notFound = QStringLiteral("not found");
    const QStringList none{notFound, notFound, notFound, notFound, notFound};
    // After a bad archive the box is still about the working folder, with the problem as an extra
    // line; after a folder without tables it is about that folder.
    if (choice == QLatin1String("zip")) {
        const QString problem = zip + QStringLiteral(" does not hold DIR.DB.");
        QCOMPARE(again.detailedText, detailsFor(working.path(), none, {problem}));
    } else {
        QCOMPARE(again.detailedText, detailsFor(empty.path(), none));
    }
    QVERIFY(!run.started());
    QVERIFY(run.startup->window()->chosenCatalogue().isEmpty());
    // The four tables the archive does hold must not be left there either: it is unpacked
    // completely or not at all.
    QCOMPARE(fileNames(working.path()), QStringList());
    QCOMPARE(run.storedFolder(), NoKey);
}

// The rows set the order of search: the argument, then the working folder with its tables or its
// kca_db.zip, then the stored folder. The key changes only when an argument was given; a catalogue
// merely found leaves it alone, even when another folder was opened or the stored one is gone.
void TestOpen::whichFolder_data()
{
    QTest::addColumn<bool>("workingHolds");   // the working folder holds the tables
    QTest::addColumn<QString>("stored");      // the Catalogue key: "", "other" or "gone"
    QTest::addColumn<QString>("argument");    // "", "folder" (the other catalogue) or "zip"
    QTest::addColumn<bool>("zipInWorking");   // a kca_db.zip lies in the working folder
    QTest::addColumn<QString>("opened");      // "working", "other" or "" (the box, answered No)
    QTest::addColumn<QString>("keyAfter");    // "none", "working" or "other"

    QTest::newRow("working folder") << true << "" << "" << false << "working" << "none";
    QTest::newRow("working folder before the stored one") << true << "other" << "" << false << "working" << "other";
    QTest::newRow("stored folder when the working one is empty") << false << "other" << "" << false << "other"
                                                                 << "other";
    QTest::newRow("stored folder gone") << false << "gone" << "" << false << "" << "gone";
    QTest::newRow("folder argument before all") << true << "" << "folder" << false << "other" << "other";
    // The key gets the folder the tables were unpacked into, not the place of the archive.
    QTest::newRow("archive argument, unpacked into the working folder") << false << "" << "zip" << false << "working"
                                                                       << "working";
    QTest::newRow("archive in the working folder") << false << "other" << "" << true << "working" << "other";
}

void TestOpen::whichFolder()
{
    QFETCH(bool, workingHolds);
    QFETCH(QString, stored);
    QFETCH(QString, argument);
    QFETCH(bool, zipInWorking);
    QFETCH(QString, opened);
    QFETCH(QString, keyAfter);

    FixtureCatalogue other = FixtureCatalogue::minimal();
    other.files.front().fileName = QStringLiteral("OTHER.ZIP");
    other.write();
    FixtureCatalogue here = FixtureCatalogue::minimal();
    if (workingHolds)
        here.write();
    const QString working = here.folder();
    QTemporaryDir archiveFolder;
    const QString zip = archiveFolder.filePath(QStringLiteral("kca_db.zip"));
    // The temporary catalogue lives until the whole statement is done, so its tables are still
    // there while they are read into the archive.
    QVERIFY(writeZip(zip, tableEntries(FixtureCatalogue::minimal().write())));
    if (zipInWorking)
        QVERIFY(QFile::copy(zip, QDir(working).filePath(QStringLiteral("kca_db.zip"))));
    // Never created, so it stands for a stored folder that has since been removed.
    const QString gone = QDir(archiveFolder.path()).filePath(QStringLiteral("gone"));

    StartRun run;
    const QMap<QString, QString> folders{{"working", working}, {"other", other.folder()}, {"gone", gone}};
    if (!stored.isEmpty())
        run.storeFolder(folders.value(stored));
    // The answer No is on hand in every row, but a row that should open a catalogue must not use
    // it; the check that `seen` is empty makes sure of that.
    run.start(argument == QLatin1String("folder") ? other.folder()
              : argument == QLatin1String("zip")  ? zip
                                                  : QString(),
              working, {"&No"});

    if (opened.isEmpty()) {
        QVERIFY(!run.started());
        QCOMPARE(run.seen.size(), 1);
        QCOMPARE(run.seen.first().text, MissingTablesText);
        QVERIFY(run.seen.first().detailedText.startsWith(QStringLiteral("Folder searched: %1\n").arg(working)));
    } else {
        // The message may be built even when the check passes, and first() must not be called on
        // an empty list.
        QVERIFY2(run.seen.isEmpty(), qPrintable(run.seen.isEmpty() ? QString() : run.seen.first().text));
        QVERIFY(run.started());
        QCOMPARE(run.folder(), folders.value(opened));
    }
    // "none" is not in the map, so value() falls back to NoKey.
    QCOMPARE(run.storedFolder(), folders.value(keyAfter, NoKey));
}

// The new key goes at the end of [Settings]; every other line stays where it was.
void TestOpen::keyJoinsItsSection()
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.write();
    QTemporaryDir working;
    StartRun run;
    // The empty line after URL is the point of interest: the key belongs before it, right after
    // the last entry of the section. The comment, the other sections and their order must come
    // through byte for byte.
    const QByteArray before = "; mine\n[Settings]\nVersion=1.1\nURL=ftp://site.example.org/\n\n[fMain]\n"
                              "PanelLeft_Width=200\n[fMain.SL_Strings]\nCount=1\nItem0=a.zip,1,1\n";
    QVERIFY(writeFile(run.settingsPath(), before));
    // Started with a folder argument, because a folder found in the working folder would not be
    // stored.
    run.start(fx.folder(), working.path());
    QVERIFY(run.started());
    QFile file(run.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(before).replace("site.example.org/\n", "site.example.org/\nCatalogue="
                                                                            + QFile::encodeName(fx.folder()) + '\n'));
}

void TestOpen::archiveThatCannotBeUnpacked()
{
    FixtureCatalogue here = FixtureCatalogue::minimal();
    // The working folder holds a catalogue, so the start has something to go on with once the
    // warning is closed.
    const QString working = here.write();
    QTemporaryDir downloads;
    const QString zip = downloads.filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(writeFile(zip, "not a zip at all"));

    StartRun run;
    run.start(zip, working, {"OK"});
    QCOMPARE(run.seen.size(), 1);
    const ModalSeen &box = run.seen.first();
    QCOMPARE(box.title, QStringLiteral("KCA Explorer"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text, zip + QStringLiteral(" is not a zip archive."));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    // Then on as without the archive; what failed is not kept as the catalogue folder.
    QVERIFY(run.started());
    QCOMPARE(run.folder(), working);
    QCOMPARE(run.storedFolder(), NoKey);
}

// Root writes anywhere: the folder is made unwritable for the user nobody.
void TestOpen::unwritableFolderUnpacksElsewhere()
{
    FixtureCatalogue fx = FixtureCatalogue::minimal();
    fx.write();
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("read-only"));
    const QString fallback = root.filePath(QStringLiteral("writable/catalogue"));
    // Only the parent of the fallback is made; the folder "catalogue" itself is left for prepare()
    // to create.
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(QFileInfo(fallback).path()));
    const QString zip = QDir(folder).filePath(QStringLiteral("kca_db.zip"));
    QVERIFY(writeZip(zip, tableEntries(fx.folder())));
    // In octal 0755. Without the owner's write bit it gives 0555 for the folder, and with write
    // for group and others 0777 for the fallback's parent.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone, so another user could not even pass
    // through it.
    QVERIFY(QFile::setPermissions(root.path(), open));
    QVERIFY(QFile::setPermissions(folder, open & ~QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(QFileInfo(fallback).path(), open | QFileDevice::WriteGroup
                                                                 | QFileDevice::WriteOther));
    QVERIFY(QFile::setPermissions(zip, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // Declared outside the block so that the checks run after the test has its own user back; only
    // prepare() has to run as nobody.
    kca::CatalogueLocator::Outcome outcome;
    {
        Unprivileged user;
        QVERIFY2(user.isUnprivileged(), "cannot take the user nobody's permissions");
        outcome = kca::CatalogueLocator::prepare(folder, folder, fallback);
    }
    QVERIFY2(outcome.problem.isEmpty(), qPrintable(outcome.problem));
    QCOMPARE(outcome.folder, fallback);
    QVERIFY(kca::CatalogueCheck::checkFolder(fallback).usable());
    // The archive stays alone in its folder, with no table or temporary file beside it.
    QCOMPARE(fileNames(folder), QStringList{"kca_db.zip"});
}

int main(int argc, char *argv[])
{
    // Has to come before the application is made, so that standard paths looked up from then on
    // lead to Qt's test locations and not to the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    kca::Application app(argc, argv);
    TestOpen test;
    // The exit code is the number of failed tests, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_open.moc"
