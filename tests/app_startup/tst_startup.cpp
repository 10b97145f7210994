// Start-up and life of the main window: missing tables, the directory list, the settings version, the error
// report, window state across two runs.
#include "support/AppHarness.h"
#include "support/StandInOpener.h"

#include "app/CatalogueTree.h"
#include "app/Application.h"
#include "app/MainSite.h"
#include "app/TreePanel.h"
#include "app/MainWindow.h"
#include "catalogue/ShortDate.h"
#include "desktop/DesktopOpener.h"
#include "settings/ProfileFile.h"
#include "widgets/ImageButton.h"
#include "windows/AboutDialog.h"
#include "windows/DateFilterDialog.h"
#include "windows/UploadStatisticsWindow.h"

#include <QLabel>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <csignal>

using kca::test::AppHarness;
using kca::test::FileRow;
using namespace kca::test;

namespace {

const QString MissingTablesText = QStringLiteral(
    "KCA Tables not exists. Clicking the \"Yes\" yo will download kca_db.zip. Then you need to UnZip kca_db.zip "
    "to folder where you have KCA Explorer. After that you can restart KCA Explorer. Download?");

void minimalRows(kca::test::FixtureCatalogue &fx)
{
    fx = kca::test::FixtureCatalogue::minimal();
}

// Drags the splitter bar by dx pixels, as the mouse does.
void dragSplitter(QWidget *handle, int dx)
{
    const QPoint local(1, 10);
    const QPoint global = handle->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(dx, 0), global + QPoint(dx, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kca::shortdate::setSystemPatternOverride(QStringLiteral("dd/MM/yyyy")); }

    void missingTables_data();
    void missingTables();
    void missingTablesEndsEventLoop();
    void missingTablesYesHandsOverBeforeTheEnd();
    void directoryTableMissing();
    void directoryList_data();
    void directoryList();
    void windowsAndTree();
    void versionCheck_data();
    void versionCheck();
    void versionResetCannotWrite();
    void settingsAcrossTwoRuns();
    void errorReport();
    void exitClosesAndReleases();
    void endedFromOutside_data();
    void endedFromOutside();
    void endedWhileTheStartBoxWaits();
    void titlesCarryNoAddition();
    void firstStartShowsEveryControl();
    void treeStaysUsable_data();
    void treeStaysUsable();
    void windowKeepsItsSize_data();
    void windowKeepsItsSize();
};

void TestStartup::missingTables_data()
{
    QTest::addColumn<QString>("omitted");
    QTest::addColumn<QString>("filesFault");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("download");

    QTest::newRow("FILES.DB, yes") << "FILES.DB" << "" << "&Yes" << true;
    QTest::newRow("SITES.DB, no") << "SITES.DB" << "" << "&No" << false;
    QTest::newRow("HTML.DB, yes") << "HTML.DB" << "" << "&Yes" << true;
    QTest::newRow("MIRRORS.DB only, no") << "MIRRORS.DB" << "" << "&No" << false;
    QTest::newRow("MIRRORS.DB only, yes") << "MIRRORS.DB" << "" << "&Yes" << true;
    QTest::newRow("FILES.DB lacks FileSize") << "" << "FileSize" << "&No" << false;
}

void TestStartup::missingTables()
{
    QFETCH(QString, omitted);
    QFETCH(QString, filesFault);
    QFETCH(QString, answer);
    QFETCH(bool, download);

    AppHarness h;
    minimalRows(h.fx);
    if (!omitted.isEmpty())
        h.fx.omit = {omitted};
    if (!filesFault.isEmpty())
        h.fx.filesFault = {filesFault, kca::test::FieldFault::Missing};
    h.start({answer}, false);

    QCOMPARE(h.startBoxes.size(), 1);
    const kca::test::ModalSeen &box = h.startBoxes.first();
    QCOMPARE(box.title, QStringLiteral("Information"));
    QCOMPARE(box.text, MissingTablesText);
    QCOMPARE(box.icon, QMessageBox::Information);
    // Besides Yes and No: Open... and the details (tests/app_open).
    QCOMPARE(box.buttons.size(), 4);
    QVERIFY(box.buttons.contains(QStringLiteral("&Yes")));
    QVERIFY(box.buttons.contains(QStringLiteral("&No")));
    QVERIFY(box.answered);

    QCOMPARE(h.launcher.opened,
             download ? QStringList{QStringLiteral("http://kca.example.org/off-line/kca_db.zip")} : QStringList());
    QCOMPARE(h.launcher.opened.isEmpty(), !download);
    QVERIFY(mainWindow()->startFailed());
    // Nothing after the failed open ran: no settings written, no tree.
    QCOMPARE(h.readSetting(QStringLiteral("Settings"), QStringLiteral("Version")), QStringLiteral("<none>"));
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QVERIFY(state().directories().isEmpty());
    // The other windows are still created.
    QVERIFY(sideWindow<kca::AboutDialog>("fAbout"));
    QVERIFY(sideWindow<kca::DateFilterDialog>("fFilter"));
    QVERIFY(sideWindow<kca::UploadStatisticsWindow>("fUploadStat"));
}

// Yes hands the archive's address to the desktop's real opener, which goes on after the program has ended.
void TestStartup::missingTablesYesHandsOverBeforeTheEnd()
{
    kca::test::StandInOpener opener(0, 1.0);   // records a second later, when the program is gone
    {
        kca::DesktopOpener desktop;
        AppHarness h;
        kca::AddressLauncher::setInstance(&desktop);
        minimalRows(h.fx);
        h.fx.omit = {QStringLiteral("FILES.DB")};
        h.start({"&Yes"}, false);
        QVERIFY(h.startBoxes.value(0).answered);
        // The event loop's one turn, then everything the program made goes.
        QCoreApplication::processEvents();
        h.stop();
    }
    QVERIFY(opener.recorded().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded(), QStringList{kca::mainsite::archiveAddress()}, 20000);
}

void TestStartup::missingTablesEndsEventLoop()
{
    AppHarness h;
    minimalRows(h.fx);
    h.fx.omit = {QStringLiteral("HTML.DB")};
    h.start({"&No"}, false);
    QVERIFY(mainWindow()->startFailed());

    // As the program does: show the main window and run the event loop, which must end at its first turn.
    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [&hung] {
        hung = true;
        QCoreApplication::exit(2);
    });
    guard.start(20000);
    mainWindow()->show();
    const int result = QCoreApplication::exec();
    QVERIFY(!hung);
    QCOMPARE(result, 0);
}

void TestStartup::directoryTableMissing()
{
    AppHarness h;
    minimalRows(h.fx);
    h.fx.omit = {QStringLiteral("DIR.DB")};
    h.writeCatalogue();

    h.start({"OK"});
    QCOMPARE(h.startBoxes.size(), 1);
    const kca::test::ModalSeen &box = h.startBoxes.first();
    QCOMPARE(box.title, QStringLiteral("KCA Explorer"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(box.text, QStringLiteral("Table 'DIR.DB' does not exist."));

    QVERIFY(!mainWindow()->startFailed());
    QVERIFY(mainWindow()->isVisible());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    // The steps before the failure ran.
    QCOMPARE(h.readSetting(QStringLiteral("Settings"), QStringLiteral("Version")), QStringLiteral("1.1"));
    QVERIFY(!(&state().fileSource())->isEnabled());
}

void TestStartup::directoryList_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("1, 2, 3") << QList<int>{1, 2, 3} << QStringList{"a", "b", "c"}
                             << QStringList{"yyy", "a", "b", "c"};
    QTest::newRow("stored out of ID order") << QList<int>{3, 1, 2} << QStringList{"c", "a", "b"}
                                            << QStringList{"yyy", "a", "b", "c"};
    QTest::newRow("empty") << QList<int>{} << QStringList{} << QStringList{"yyy"};
}

void TestStartup::directoryList()
{
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);

    AppHarness h;
    minimalRows(h.fx);
    h.fx.dirs.clear();
    for (int i = 0; i < ids.size(); ++i)
        h.fx.dirs.push_back({ids.at(i), names.at(i)});
    h.start();
    QVERIFY(h.startBoxes.isEmpty());
    QCOMPARE(state().directories(), expected);
    // The directory statement leaves the file list query closed.
    QVERIFY(!state().fileList().isOpen());
}

void TestStartup::windowsAndTree()
{
    AppHarness h;
    minimalRows(h.fx);
    h.start();
    QVERIFY(h.startBoxes.isEmpty());
    QCOMPARE(mainWindow()->windowTitle(), QStringLiteral("KCA Explorer"));
    QVERIFY(sideWindow<kca::AboutDialog>("fAbout") && sideWindow<kca::DateFilterDialog>("fFilter") && sideWindow<kca::UploadStatisticsWindow>("fUploadStat"));

    // Only the root and its five headings exist; nothing is expanded or selected, no panel is shown.
    QTreeWidget *tree = kca::test::tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("KCA"));
    QVERIFY(!root->isExpanded());
    QCOMPARE(tree->currentItem(), nullptr);
    QCOMPARE(AppHarness::captions(root),
             (QStringList{"Authors", "Files", "Main Site", "Marked Files", "Mirrors"}));
    for (int i = 0; i < root->childCount(); ++i)
        QCOMPARE(root->child(i)->childCount(), 0);
    QVERIFY(!control<QWidget>("PanelFiles")->isVisible());
    QVERIFY(!control<QWidget>("PanelMirrors")->isVisible());
    QVERIFY(!control<QWidget>("PanelMasterSite")->isVisible());
    QVERIFY(!(&state().fileSource())->isEnabled());
    // The designed 185 pixels at the least; more with a desktop font larger than the design's.
    QVERIFY(control<QWidget>("PanelLeft")->width() >= 185);
}

void TestStartup::versionCheck_data()
{
    QTest::addColumn<QString>("stored");     // "<none>": no Version key
    QTest::addColumn<bool>("reset");

    QTest::newRow("first run") << "<none>" << true;
    QTest::newRow("1.10") << "1.10" << true;
    QTest::newRow("1.0") << "1.0" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("1.1") << "1.1" << false;
}

void TestStartup::versionCheck()
{
    QFETCH(QString, stored);
    QFETCH(bool, reset);

    AppHarness h;
    minimalRows(h.fx);
    if (stored != QLatin1String("<none>"))
        h.writeSetting(QStringLiteral("Settings"), QStringLiteral("Version"), stored);
    h.writeSetting(QStringLiteral("Settings"), QStringLiteral("URL"), QStringLiteral("ftp://site.example.org/"));
    h.writeSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width"), QStringLiteral("200"));
    h.writeSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count"), QStringLiteral("2"));
    h.writeSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Item0"), QStringLiteral("a.zip,1,1"));
    h.writeSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Item1"), QStringLiteral("B.zip,2,3"));
    h.start();
    QVERIFY(h.startBoxes.isEmpty());

    QCOMPARE(h.readSetting(QStringLiteral("Settings"), QStringLiteral("Version")), QStringLiteral("1.1"));
    QCOMPARE(state().markedFiles().entries(), reset ? QStringList() : (QStringList{"a.zip,1,1", "B.zip,2,3"}));
    QCOMPARE(h.readSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count")),
             reset ? QStringLiteral("<none>") : QStringLiteral("2"));
    // The reset keeps everything else.
    QCOMPARE(h.readSetting(QStringLiteral("Settings"), QStringLiteral("URL")), QStringLiteral("ftp://site.example.org/"));
    QCOMPARE(control<QWidget>("PanelLeft")->width(), 200);
}

void TestStartup::versionResetCannotWrite()
{
    AppHarness h;
    minimalRows(h.fx);
    // A folder where the settings file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(h.settingsPath()));
    h.start({"OK"});

    QCOMPARE(h.startBoxes.size(), 1);
    QCOMPARE(h.startBoxes.first().text, QStringLiteral("Unable to write to %1.").arg(h.settingsPath()));
    QCOMPARE(h.startBoxes.first().icon, QMessageBox::Critical);
    // The steps after the failing one were skipped, and the window is up.
    QVERIFY(state().directories().isEmpty());
    QCOMPARE(tree()->topLevelItemCount(), 0);
    QVERIFY(mainWindow()->isVisible());
}

void TestStartup::settingsAcrossTwoRuns()
{
    AppHarness h;
    h.fx = kca::test::FixtureCatalogue::minimal();
    h.fx.files = {FileRow{.fileName = "b.zip", .storedInDir = 2, .category = 1},
                  FileRow{.fileName = "A.zip", .storedInDir = 1, .category = 1},
                  FileRow{.fileName = "c.zip", .storedInDir = 1, .category = 1}};
    h.fx.html = {{.pageTitle = "Page", .pageSubTitle = "Sub", .category = 1, .d30 = false}};
    h.fx.dirs = {{1, "one"}, {2, "two"}};

    h.start();
    mainWindow()->setGeometry(120, 90, 760, 520);
    const int dragged = control<QWidget>("PanelLeft")->width() + 40;
    dragSplitter(control<QWidget>("Splitter1"), 40);
    QCOMPARE(control<QWidget>("PanelLeft")->width(), dragged);
    QTreeWidgetItem *category = h.open({"KCA", "Files", "Page", "Sub"});
    QVERIFY(category);
    QCOMPARE(AppHarness::captions(category), (QStringList{"A.zip", "b.zip", "c.zip"}));
    // Marked in the order b, A: the list keeps them sorted without regard to case.
    for (const char *name : {"b.zip", "A.zip"}) {
        h.select(AppHarness::child(category, QLatin1String(name)));
        control<kca::ImageButton>("ctrFileMark")->click();
    }
    QCOMPARE(state().markedFiles().entries(), (QStringList{"A.zip,1,1", "b.zip,2,1"}));
    action("mExit")->trigger();
    QVERIFY(!mainWindow()->isVisible());
    QApplication::processEvents();
    const QSize size = mainWindow()->size();
    h.stop();

    QCOMPARE(h.readSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width")), QString::number(dragged));
    QCOMPARE(h.readSetting(QStringLiteral("fMain"), QStringLiteral("Visible")), QStringLiteral("0"));
    QCOMPARE(h.readSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count")), QStringLiteral("2"));

    h.start();
    QCOMPARE(control<QWidget>("PanelLeft")->width(), dragged);
    QCOMPARE(mainWindow()->size(), size);
    QCOMPARE(state().markedFiles().entries(), (QStringList{"A.zip,1,1", "b.zip,2,1"}));
    QTreeWidgetItem *marked = h.open({"KCA", "Marked Files"});
    QCOMPARE(AppHarness::captions(marked), (QStringList{"A.zip", "b.zip"}));
}

void TestStartup::errorReport()
{
    AppHarness h;
    minimalRows(h.fx);
    h.start();

    const auto seen = h.deliver([] { throw std::runtime_error("Sample failure"); }, {"OK"});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("KCA Explorer"));
    QCOMPARE(seen.first().text, QStringLiteral("Sample failure."));
    QCOMPARE(seen.first().icon, QMessageBox::Critical);
    QCOMPARE(seen.first().buttons, QStringList{QStringLiteral("OK")});

    // The program goes on: the next event is handled as usual.
    bool ran = false;
    QVERIFY(h.deliver([&ran] { ran = true; }).isEmpty());
    QVERIFY(ran);
    QVERIFY(mainWindow()->isVisible());
}

void TestStartup::exitClosesAndReleases()
{
    AppHarness h;
    minimalRows(h.fx);
    h.start();
    QVERIFY(state().settings());
    QSignalSpy closed(mainWindow(), &kca::MainWindow::closed);
    const int treeWidth = control("PanelLeft")->width();

    action("mExit")->trigger();
    QVERIFY(!mainWindow()->isVisible());
    QCOMPARE(closed.size(), 1);
    QVERIFY(!state().settings());
    // First run: the window state is saved on the close.
    QCOMPARE(h.readSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width")), QString::number(treeWidth));
    QCOMPARE(h.readSetting(QStringLiteral("fMain"), QStringLiteral("Visible")), QStringLiteral("0"));
    QCOMPARE(h.readSetting(QStringLiteral("fMain.SL_Strings"), QStringLiteral("Count")), QStringLiteral("<none>"));
}

// The program ended by a signal (a logout, a shutdown, a closed terminal, Ctrl+C) closes as when the user closes
// it: the real program, in a process of its own, saves its window and its marks and ends normally.
void TestStartup::endedFromOutside_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStartup::endedFromOutside()
{
    QFETCH(int, signal);

    kca::test::FixtureCatalogue fx = kca::test::FixtureCatalogue::minimal();
    const QString folder = fx.write();
    QTemporaryDir config;
    const QString settings = config.filePath(QStringLiteral("KCAExplr.INI"));
    kca::ProfileFile(settings).writeString(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width"), QStringLiteral("150"));
    const auto stored = [&settings](const char *section, const char *key) {
        return kca::ProfileFile(settings).readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    };

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    // Started as from a desktop or a terminal, whatever this test was started with.
    program.setChildProcessModifier([] {
        for (int number : {SIGTERM, SIGHUP, SIGINT})
            ::signal(number, SIG_DFL);
    });
    program.start(QStringLiteral(KCA_BUILD_DIR "/kca-explorer"), {});
    QVERIFY(program.waitForStarted());
    // The settings version is written while the main window is made, when the signals are taken already.
    QTRY_COMPARE_WITH_TIMEOUT(stored("Settings", "Version"), QStringLiteral("1.1"), 20000);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    // Saved by a close, not by a destruction, with everything a close saves.
    QCOMPARE(stored("fMain", "Visible"), QStringLiteral("0"));
    QCOMPARE(stored("fMain", "PanelLeft_Width"), QStringLiteral("150"));
    QVERIFY(stored("fMain", "NormPos") != QLatin1String("<none>"));
}

// Whether the process has a handler of its own for the signal (SigCgt of /proc/PID/status).
static bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// A logout while the missing-tables box waits for its answer: nothing has been shown that a close would save, and
// the box must not hold the program (and the logout) up.
void TestStartup::endedWhileTheStartBoxWaits()
{
    QTemporaryDir empty, config;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(empty.path());
    program.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
    program.start(QStringLiteral(KCA_BUILD_DIR "/kca-explorer"), {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(program.processId(), SIGTERM), 20000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY2(program.waitForFinished(20000), "the program outlived the end it was asked for");
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFile::exists(config.filePath(QStringLiteral("KCAExplr.INI"))));
}

void TestStartup::titlesCarryNoAddition()
{
    // A display name set on the application is appended to every title the desktop shows ("Information —
    // KCA Explorer"); unset, it merely follows the application's name.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("KCA Explorer"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QStringLiteral("KCA Explorer"));
    QCOMPARE(displayName, QStringLiteral("probe"));
}

// The designed 603 x 498 is the least a first start opens at: the window is as large as its layout needs with the
// desktop's font, so that no control of a panel is cut off, and no larger than the screen.
void TestStartup::firstStartShowsEveryControl()
{
    AppHarness h;
    minimalRows(h.fx);
    h.start();
    QWidget *window = mainWindow();
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(window->width() >= 603 && window->height() >= 498, qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
    QVERIFY(control("PanelLeft")->width() >= 185);

    h.select(h.open({"KCA", "Authors", "Author One", "FILE.ZIP"}, false));
    QCoreApplication::processEvents();
    auto *area = control<QScrollArea>("PanelRight");
    for (const char *name : {"ctrFind", "oSize", "oC10", "oWithDemo", "DBMemo1"}) {
        QWidget *shown = control(name);
        const QRect inView(shown->mapTo(area->viewport(), QPoint(0, 0)), shown->size());
        QVERIFY2(area->viewport()->rect().contains(inView), name);
    }
    QVERIFY(!area->horizontalScrollBar()->isVisible());
}

// The tree is the only means of navigation: it never gets narrower than a usable width, whatever is stored or
// dragged. A stored width it cannot take gives the width of a first start.
void TestStartup::treeStaysUsable_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("taken");

    QTest::newRow("none") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("negative") << "-300" << false;
    QTest::newRow("not a number") << "abc" << false;
    QTest::newRow("a sliver") << "3" << false;
    QTest::newRow("wider than any screen") << "99999" << false;
    QTest::newRow("usable") << "150" << true;
}

void TestStartup::treeStaysUsable()
{
    QFETCH(QString, stored);
    QFETCH(bool, taken);

    int firstStart = 0;
    {
        AppHarness first;
        minimalRows(first.fx);
        first.start();
        firstStart = control("PanelLeft")->width();
    }
    AppHarness h;
    minimalRows(h.fx);
    if (!stored.isEmpty())
        h.writeSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width"), stored);
    h.start();
    QWidget *panel = control("PanelLeft");
    QCOMPARE(panel->width(), taken ? stored.toInt() : firstStart);

    // Dragged as far left as the mouse goes, it stops at a usable width.
    dragSplitter(control<QWidget>("Splitter1"), -2000);
    QCoreApplication::processEvents();
    const int least = panel->width();
    QVERIFY2(least >= 100, qPrintable(QString::number(least)));
    // A narrower window does not take it either.
    mainWindow()->resize(200, 300);
    QCoreApplication::processEvents();
    QCOMPARE(panel->width(), least);
    action("mExit")->trigger();
    QCOMPARE(h.readSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width")), QString::number(least));
}

void TestStartup::windowKeepsItsSize_data()
{
    QTest::addColumn<QString>("panelWidth");   // stored PanelLeft_Width, "" for none
    QTest::addColumn<QString>("normPos");      // stored NormPos, "" for none
    QTest::addColumn<QSize>("size");           // the window's size once a file is shown
    QTest::addColumn<int>("treeWidth");

    QTest::newRow("stored") << "250" << "20,30,720,530" << QSize(700, 500) << 250;
    QTest::newRow("tree wider than the window") << "590" << "20,30,620,530" << QSize(600, 500) << -1;
}

void TestStartup::windowKeepsItsSize()
{
    QFETCH(QString, panelWidth);
    QFETCH(QString, normPos);
    QFETCH(QSize, size);
    QFETCH(int, treeWidth);

    AppHarness h;
    minimalRows(h.fx);
    if (!panelWidth.isEmpty())
        h.writeSetting(QStringLiteral("fMain"), QStringLiteral("PanelLeft_Width"), panelWidth);
    if (!normPos.isEmpty())
        h.writeSetting(QStringLiteral("fMain"), QStringLiteral("NormPos"), normPos);
    h.start();
    h.select(h.open({"KCA", "Authors", "Author One", "FILE.ZIP"}, false));
    QVERIFY(control("PanelFiles")->isVisible());
    QCoreApplication::processEvents();

    // The panels give way; the window keeps its stored or designed size.
    QCOMPARE(mainWindow()->size(), size);
    QWidget *tree = control("PanelLeft");
    if (treeWidth >= 0)
        QCOMPARE(tree->width(), treeWidth);
    QVERIFY2(tree->width() < mainWindow()->width(), qPrintable(QString::number(tree->width())));

    // And it can be made narrower while a file is shown.
    mainWindow()->resize(360, 300);
    QCoreApplication::processEvents();
    QCOMPARE(mainWindow()->size(), QSize(360, 300));
    QVERIFY(tree->width() < 360);
}

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    kca::Application app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
