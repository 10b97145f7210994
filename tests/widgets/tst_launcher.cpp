/*
 * Tests how an address becomes a browser command and how that command is started on a desktop that
 * follows the freedesktop conventions. The first tests call the static lookups, from a single Exec
 * line up to the choice between associations and fallback programs. The later ones run real shell
 * scripts in place of browsers and of xdg-settings; these leave their results in files, which the
 * tests poll. A PrivateDesktop has to be created before a launcher searches, because it redirects
 * PATH and the XDG variables to a temporary folder. The message box and the replaceable launcher
 * instance come last.
 */
#include "widgets/BrowserLauncher.h"
#include "widgets/DesktopBrowserLauncher.h"
#include "widgets/NoBrowserMessage.h"

#include "support/ModalHelper.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using kca::DesktopBrowserLauncher;
using Command = DesktopBrowserLauncher::Command;

// Lets the optional command serve as a column type, since test data travels through Qt's meta-type
// system.
Q_DECLARE_METATYPE(std::optional<Command>)

namespace {

void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // runs on.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// Points the desktop's folders and PATH at a private folder for the test's lifetime.
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        for (const char *name : {"PATH", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                 "XDG_CURRENT_DESKTOP"})
            m_saved.append({name, qgetenv(name)});
        // PATH holds this one folder, so a browser installed on the machine is not found by name.
        // It also means the scripts must use shell built-ins or full paths such as /bin/sleep.
        qputenv("PATH", QFile::encodeName(path("bin")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path("etc")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path("share")));
        // This variable selects desktop-specific association files, which would make the outcome
        // depend on the session the tests run in.
        qunsetenv("XDG_CURRENT_DESKTOP");
        QDir().mkpath(path("bin"));
    }
    ~PrivateDesktop()
    {
        for (const auto &[name, value] : m_saved)
            qputenv(name, value);
    }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    // Deleted with its content after the destructor's body has run, so the environment no longer
    // points here by then.
    QTemporaryDir m_dir;
    // Only the pointers to the names are kept, which is enough because they are string literals.
    QList<std::pair<const char *, QByteArray>> m_saved;
};

// Wraps a path in single quotes for the shell scripts; the path itself must not contain a single
// quote.
QByteArray quoted(const QString &path)
{
    return "'" + QFile::encodeName(path) + "'";
}

// A fake browser that appends its one argument, as a line, to a file.
void writeRecordingBrowser(const QString &path, const QString &record)
{
    writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + quoted(record) + "\n", true);
}

// A missing file counts as no lines, so this can be polled before a script has written anything.
// The lines are sorted because browsers started one after the other are separate processes and may
// write in either order.
QStringList recordedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Gives 0 while the file is missing, empty or not a number, which callers take as "not started
// yet".
qint64 pidIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// Running: present and not a zombie waiting to be reaped.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The line reads like "12 (name) S 1", and the name may itself hold spaces or brackets.
    // Searching for the last ")" skips it whole, and the state letter stands two characters
    // further on.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

// Keeps the addresses it is given instead of starting anything.
class Recorder : public kca::AddressLauncher {
public:
    void open(const QString &address) override { opened << address; }
    QStringList opened;
};

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void execLine_data();
    void execLine();
    void desktopFileValue();
    void defaultBrowserFromAssociations();
    void alternativesWhenNoDefault();
    void nothingWithoutBrowser();
    void addressReachesBrowserAsOneArgument();
    void lookupLeavesTheEventLoopRunning();
    void timedOutLookupLeavesNoProcess();
    void noBrowserReportsTheAddress();
    void noBrowserMessage();
    void instanceCanBeReplaced();
};

void TestLauncher::execLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QString>("address");
    QTest::addColumn<std::optional<Command>>("expected");

    // Wraps the expected command in an optional, so rows that expect a refusal can use an empty
    // one in the same column.
    const auto cmd = [](const QString &program, const QStringList &arguments) {
        return std::optional<Command>(Command{program, arguments});
    };
    const QString web = QStringLiteral("http://www.example.org/a b/");
    QTest::newRow("url code") << "firefox %u" << web << cmd("firefox", {web});
    QTest::newRow("no code: address appended") << "x-www-browser" << web << cmd("x-www-browser", {web});
    QTest::newRow("quoted program, fixed option")
        << R"("/opt/My Browser/br" --new-window %U)" << web << cmd("/opt/My Browser/br", {"--new-window", web});
    // Inside the quotes a backslash escapes the next character, so the argument becomes a"b\c$d.
    // The code %f takes the address just as %u does.
    QTest::newRow("escapes inside quotes") << R"(br "a\"b\\c\$d" %f)" << web << cmd("br", {R"(a"b\c$d)", web});
    // The codes %i, %c and %k vanish without leaving empty arguments behind.
    QTest::newRow("other field codes dropped") << "br %i %c %k --x %u" << web << cmd("br", {"--x", web});
    QTest::newRow("percent sign") << "br --zoom=100%% %u" << web << cmd("br", {"--zoom=100%", web});
    // The address goes in at %u, and the later %F is dropped instead of passing it twice.
    QTest::newRow("only the first file code") << "br %u %F" << web << cmd("br", {web});
    QTest::newRow("tabs and repeated blanks") << "br\t  --a   %u  " << web << cmd("br", {"--a", web});

    // Whatever the address holds, it is one argument and nothing in it is read as quoting or a code.
    const QString shell = QStringLiteral("http://x/$(touch pwned); rm -rf ~ | cat `id` && echo");
    QTest::newRow("shell text in the address") << "br %u" << shell << cmd("br", {shell});
    const QString quotes = QStringLiteral(R"(http://x/"a b" 'c d' \e)");
    QTest::newRow("quotes in the address") << "br %u" << quotes << cmd("br", {quotes});
    QTest::newRow("field code in the address") << "br %u" << "http://x/%u%U%%" << cmd("br", {"http://x/%u%U%%"});
    QTest::newRow("line break in the address") << "br %u" << "a\nb" << cmd("br", {"a\nb"});
    QTest::newRow("download address with backslashes")
        << "br %u" << R"(ftp://ftp.example.org/kca/ftp\tools\a.zip)" << cmd("br", {R"(ftp://ftp.example.org/kca/ftp\tools\a.zip)"});

    // A leading "-" must never be read as an option.
    QTest::newRow("leading dash, browser that ends options at --")
        << "/usr/bin/chromium %U" << "--remote-debugging-port=1" << cmd("/usr/bin/chromium", {"--", "--remote-debugging-port=1"});
    // The "--" goes directly before the address, not at the end of the line, and the fixed
    // argument keeps its place after it.
    QTest::newRow("leading dash before later arguments")
        << "google-chrome-stable %U --x" << "-a" << cmd("google-chrome-stable", {"--", "-a", "--x"});
    // For a browser not known to honour "--" there is no command at all, rather than one that
    // could take the address as an option.
    QTest::newRow("leading dash, other browser") << "firefox %u" << "-profile" << std::optional<Command>();
    QTest::newRow("leading dash, no code") << "/nowhere/x-www-browser" << "-new" << std::optional<Command>();

    QTest::newRow("empty line") << "" << web << std::optional<Command>();
    QTest::newRow("blank line") << "   " << web << std::optional<Command>();
    QTest::newRow("unterminated quote") << R"("br %u)" << web << std::optional<Command>();
    // A field code cannot name the program, otherwise the address itself would be run.
    QTest::newRow("code as the program") << "%u --x" << web << std::optional<Command>();
}

void TestLauncher::execLine()
{
    QFETCH(QString, exec);
    QFETCH(QString, address);
    QFETCH(std::optional<Command>, expected);

    const auto command = DesktopBrowserLauncher::commandFromExec(exec, address);
    // Compared first because a mismatch leaves the test here; below, command is dereferenced only
    // when both hold a value.
    QCOMPARE(command.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(command->program, expected->program);
        QCOMPARE(command->arguments, expected->arguments);
    }
}

void TestLauncher::desktopFileValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("br.desktop"));
    // Only the Exec of the [Desktop Entry] group counts, not those of the action groups before and
    // after it. In the file the value holds \s and \\, which must come back as a blank and a
    // single backslash. The quotes stay, since splitting into arguments is left to
    // commandFromExec.
    writeFile(path, "[Desktop Action new]\nExec=other --new\n\n"
                    "# comment\n[Desktop Entry]\nName=Br\nExec=\"/opt/a\\sb/br\" --dir=c:\\\\x %u\nType=Application\n"
                    "[Desktop Action private]\nExec=br --private\n");
    const QString exec = DesktopBrowserLauncher::execOfDesktopFile(path);
    QCOMPARE(exec, QStringLiteral(R"("/opt/a b/br" --dir=c:\x %u)"));
    QCOMPARE(DesktopBrowserLauncher::execOfDesktopFile(dir.filePath(QStringLiteral("missing.desktop"))), QString());
}

void TestLauncher::defaultBrowserFromAssociations()
{
    PrivateDesktop desktop;
    // The blank in the file name makes the quotes in the Exec line below necessary; without them
    // the program would be read as "fake".
    const QString browser = desktop.path(QStringLiteral("bin/fake browser"));
    writeFile(browser, "#!/bin/sh\n", true);
    writeFile(desktop.path(QStringLiteral("share/applications/fake.desktop")),
              "[Desktop Entry]\nExec=\"" + browser.toUtf8() + "\" --new-tab %u\n");
    // Listed for http only under [Added Associations], so the test fails if that group is
    // preferred to the defaults.
    writeFile(desktop.path(QStringLiteral("share/applications/text.desktop")), "[Desktop Entry]\nExec=/bin/sh %u\n");
    // The first listed application that is not installed is passed over.
    writeFile(desktop.path(QStringLiteral("config/mimeapps.list")),
              "[Added Associations]\nx-scheme-handler/http=text.desktop;\n"
              "[Default Applications]\nx-scheme-handler/http=missing.desktop;fake.desktop;\n");
    // A usable fallback is present as well, so the results below show that an association ranks
    // before it.
    writeFile(desktop.path(QStringLiteral("bin/x-www-browser")), "#!/bin/sh\n", true);

    QCOMPARE(DesktopBrowserLauncher::defaultApplicationFor(QStringLiteral("x-scheme-handler/http")),
             QStringLiteral("fake.desktop"));
    const auto command = DesktopBrowserLauncher::commandFor(QStringLiteral("http://example.org/"));
    QVERIFY(command);
    QCOMPARE(command->program, browser);
    QCOMPARE(command->arguments, QStringList({QStringLiteral("--new-tab"), QStringLiteral("http://example.org/")}));

    // Without an http handler the one for web pages is taken.
    writeFile(desktop.path(QStringLiteral("config/mimeapps.list")), "[Default Applications]\ntext/html=text.desktop\n");
    const auto html = DesktopBrowserLauncher::commandFor(QStringLiteral("http://example.org/"));
    QVERIFY(html);
    // Reached through text/html, although x-www-browser is still in the folder.
    QCOMPARE(html->program, QStringLiteral("/bin/sh"));
}

void TestLauncher::alternativesWhenNoDefault()
{
    PrivateDesktop desktop;
    writeFile(desktop.path(QStringLiteral("bin/xdg-open")), "#!/bin/sh\n", true);
    auto command = DesktopBrowserLauncher::commandFor(QStringLiteral("http://example.org/"));
    QVERIFY(command);
    QCOMPARE(command->program, desktop.path(QStringLiteral("bin/xdg-open")));

    // With both programs there, x-www-browser must win over xdg-open. The second call has to see
    // the new file, so the static lookup may not keep its earlier answer.
    writeFile(desktop.path(QStringLiteral("bin/x-www-browser")), "#!/bin/sh\n", true);
    command = DesktopBrowserLauncher::commandFor(QStringLiteral("http://example.org/"));
    QVERIFY(command);
    QCOMPARE(command->program, desktop.path(QStringLiteral("bin/x-www-browser")));
    QCOMPARE(command->arguments, QStringList{QStringLiteral("http://example.org/")});
}

void TestLauncher::nothingWithoutBrowser()
{
    PrivateDesktop desktop;
    // Associated, but the program is not there.
    writeFile(desktop.path(QStringLiteral("data/applications/gone.desktop")), "[Desktop Entry]\nExec=gone %u\n");
    writeFile(desktop.path(QStringLiteral("config/mimeapps.list")), "[Default Applications]\ntext/html=gone.desktop\n");
    QCOMPARE(DesktopBrowserLauncher::findBrowserExec(), QString());
    // Naming the desktop file directly does not help either, because its program cannot be found
    // in PATH.
    QCOMPARE(DesktopBrowserLauncher::findBrowserExec(QStringLiteral("gone.desktop")), QString());
    QVERIFY(!DesktopBrowserLauncher::commandFor(QStringLiteral("http://example.org/")));
}

void TestLauncher::addressReachesBrowserAsOneArgument()
{
    PrivateDesktop desktop;
    // The script creates the second file only after it has written the first, so once "done"
    // exists the arguments are complete.
    const QString out = desktop.path(QStringLiteral("args"));
    const QString done = desktop.path(QStringLiteral("done"));
    // Records its arguments, each ended by a NUL; only shell built-ins, as PATH is empty.
    writeFile(desktop.path(QStringLiteral("bin/x-www-browser")),
              "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + out.toUtf8() + "'\n: > '" + done.toUtf8() + "'\n", true);
    const QString address = QStringLiteral("http://x/a b;$(touch %1/pwned) \"q\" 'r' | `id`").arg(desktop.path("."));
    // The launcher is a temporary that ends with this statement, so the browser has to carry on
    // without it.
    DesktopBrowserLauncher().open(address);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 20000);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A single NUL at the end proves a single argument; an address split at its blanks would show
    // several.
    QCOMPARE(file.readAll(), address.toUtf8() + '\0');
    QVERIFY(!QFile::exists(desktop.path(QStringLiteral("pwned"))));
}

// The desktop's answer takes as long as it likes; the event loop goes on meanwhile, and every address given
// before the answer is opened with the browser it names.
void TestLauncher::lookupLeavesTheEventLoopRunning()
{
    PrivateDesktop desktop;
    const QString opened = desktop.path(QStringLiteral("opened")), fallback = desktop.path(QStringLiteral("fallback"));
    const QString queries = desktop.path(QStringLiteral("queries")), release = desktop.path(QStringLiteral("release"));
    writeRecordingBrowser(desktop.path(QStringLiteral("bin/fake-browser")), opened);
    writeFile(desktop.path(QStringLiteral("share/applications/fake.desktop")),
              "[Desktop Entry]\nExec=fake-browser %u\n");
    writeRecordingBrowser(desktop.path(QStringLiteral("bin/x-www-browser")), fallback);
    // Answers only once the test's timer has created the release file.
    writeFile(desktop.path(QStringLiteral("bin/xdg-settings")),
              "#!/bin/sh\necho run >> " + quoted(queries) + "\nwhile [ ! -e " + quoted(release)
                  + " ]; do /bin/sleep 0.01; done\necho fake.desktop\n",
              true);

    DesktopBrowserLauncher launcher;
    // Far longer than the script needs, so a fallback caused by the timeout cannot pass for a
    // correct answer.
    launcher.setLookupTimeout(60000);
    QSignalSpy missing(&launcher, &kca::AddressLauncher::noBrowser);
    // The release file appears at the tenth tick, about 50 ms after the start at the earliest. The
    // ticks need a running event loop: if open() blocked, the script would go on waiting for the
    // file.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 10)
            writeFile(release, "");
    });
    timer.start();
    // Both addresses arrive while the script is still waiting, so the launcher has to hold them
    // until the browser is known.
    launcher.open(QStringLiteral("http://example.org/first"));
    launcher.open(QStringLiteral("MailTo:second@example.org"));
    QVERIFY(recordedLines(opened).isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(recordedLines(opened).size(), 2, 30000);
    QVERIFY(ticks >= 10);
    // The sorted order puts "MailTo" first because capitals come before small letters; it says
    // nothing about which was opened first.
    QCOMPARE(recordedLines(opened),
             QStringList({QStringLiteral("MailTo:second@example.org"), QStringLiteral("http://example.org/first")}));
    QVERIFY(recordedLines(fallback).isEmpty());
    QCOMPARE(missing.size(), 0);

    // Found once for the session.
    launcher.open(QStringLiteral("http://example.org/third"));
    QTRY_COMPARE_WITH_TIMEOUT(recordedLines(opened).size(), 3, 30000);
    // The script adds one line per run, so a single "run" after three addresses shows that the
    // answer was kept.
    QCOMPARE(recordedLines(queries), QStringList{QStringLiteral("run")});
}

// A lookup that does not answer in time is ended with every process it started, and the search goes on.
void TestLauncher::timedOutLookupLeavesNoProcess()
{
    PrivateDesktop desktop;
    const QString opened = desktop.path(QStringLiteral("opened"));
    // The script writes down its own process id and that of the sleep it starts, so the test can
    // check that both are gone and not just the direct child.
    const QString scriptPid = desktop.path(QStringLiteral("script.pid")), childPid = desktop.path(QStringLiteral("child.pid"));
    writeRecordingBrowser(desktop.path(QStringLiteral("bin/x-www-browser")), opened);
    writeFile(desktop.path(QStringLiteral("bin/xdg-settings")),
              "#!/bin/sh\n/bin/sleep 300 &\necho $! > " + quoted(childPid) + "\necho $$ > " + quoted(scriptPid)
                  + "\nwait\necho fake.desktop\n",
              true);
    // Ends leftover processes when a check fails and leaves the test early. The call to running()
    // also keeps an id of 0 away from kill(), which would signal the test's own process group.
    auto survivors = qScopeGuard([&] {
        for (const QString &file : {scriptPid, childPid})
            if (running(pidIn(file)))
                ::kill(pid_t(pidIn(file)), SIGKILL);
    });

    DesktopBrowserLauncher launcher;
    // Short enough to end the lookup soon, yet long enough for the script to write both ids first.
    launcher.setLookupTimeout(2000);
    launcher.open(QStringLiteral("http://example.org/"));
    // The address still has to arrive, now through x-www-browser, as xdg-settings gave no answer
    // in time.
    QTRY_COMPARE_WITH_TIMEOUT(recordedLines(opened), QStringList{QStringLiteral("http://example.org/")}, 30000);
    // Without these two checks the ones below would prove nothing, because running() is false for
    // an id of 0.
    QVERIFY(pidIn(scriptPid) > 0);
    QVERIFY(pidIn(childPid) > 0);
    QTRY_VERIFY(!running(pidIn(scriptPid)));
    QTRY_VERIFY(!running(pidIn(childPid)));

    // The same when the program ends during a lookup.
    for (const QString &file : {scriptPid, childPid})
        QFile::remove(file);
    {
        // The timeout is far off here, so the processes can end in time only because the launcher
        // is destroyed at the closing brace.
        DesktopBrowserLauncher ending;
        ending.setLookupTimeout(60000);
        ending.open(QStringLiteral("http://example.org/2"));
        // Both processes must be up before the launcher goes, or there would be nothing to clean
        // up.
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(scriptPid) > 0 && pidIn(childPid) > 0, 30000);
    }
    QTRY_VERIFY(!running(pidIn(scriptPid)));
    QTRY_VERIFY(!running(pidIn(childPid)));
    // The address that was waiting in the destroyed launcher is dropped, not opened late.
    QCOMPARE(recordedLines(opened), QStringList{QStringLiteral("http://example.org/")});
}

void TestLauncher::noBrowserReportsTheAddress()
{
    PrivateDesktop desktop;
    // The desktop names a browser that is not installed, and there is nothing else.
    writeFile(desktop.path(QStringLiteral("share/applications/gone.desktop")), "[Desktop Entry]\nExec=gone %u\n");
    writeFile(desktop.path(QStringLiteral("bin/xdg-settings")), "#!/bin/sh\necho gone.desktop\n", true);
    DesktopBrowserLauncher launcher;
    QSignalSpy missing(&launcher, &kca::AddressLauncher::noBrowser);
    // Backslashes and tags have to come back in the signal exactly as they were given.
    const QString address = QStringLiteral("ftp://ftp.example.org/kca/ftp\\tools\\<b>a</b>.zip");
    launcher.open(address);
    launcher.open(QStringLiteral("MailTo:a@example.org"));
    QTRY_COMPARE_WITH_TIMEOUT(missing.size(), 2, 30000);
    // The addresses are reported in the order they were opened, one signal for each.
    QCOMPARE(missing.at(0).at(0).toString(), address);
    QCOMPARE(missing.at(1).at(0).toString(), QStringLiteral("MailTo:a@example.org"));

    // Nor when the one browser there would take the address as an option.
    QFile::remove(desktop.path(QStringLiteral("bin/xdg-settings")));
    writeRecordingBrowser(desktop.path(QStringLiteral("bin/x-www-browser")), desktop.path(QStringLiteral("opened")));
    // The recording browser exists, but it is not one known to honour "--", so the address is
    // reported instead of being passed on.
    launcher.open(QStringLiteral("-new-window"));
    QTRY_COMPARE_WITH_TIMEOUT(missing.size(), 3, 30000);
    QCOMPARE(missing.at(2).at(0).toString(), QStringLiteral("-new-window"));
}

void TestLauncher::noBrowserMessage()
{
    QWidget parent;
    // As rich text this would turn bold and show a bare "&", so the checks below notice if the box
    // interprets it.
    const QString address = QStringLiteral("http://x/<b>bold</b>&amp;");
    bool plainText = false, selectable = false, ownedByParent = false;
    QString shown;
    // Has to be in place before the message is shown, because the box is modal. The callback looks
    // at the box while it is open and copies what it finds into the locals, which are checked
    // after it has closed.
    kca::test::ModalAnswerer answer({kca::test::ModalAnswer(
        [&](QWidget *window) {
            auto *box = qobject_cast<QMessageBox *>(window);
            ownedByParent = box && box->parentWidget() == &parent;
            auto *label = window->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            // Inside the callback this returns from the callback only; the flags then stay false
            // and the checks below fail too.
            QVERIFY(label);
            plainText = label->textFormat() == Qt::PlainText;
            // Some styles make a box's text selectable by mouse anyway; none by keyboard.
            selectable = label->textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            shown = label->text();
        },
        QStringLiteral("OK"))});
    kca::showNoBrowserMessage(&parent, address);
    QCOMPARE(answer.seen().size(), 1);
    const kca::test::ModalSeen &box = answer.seen().first();
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("KCA Explorer"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QVERIFY(ownedByParent);
    QVERIFY(plainText);
    QVERIFY(selectable);
    // The address stands on a line of its own at the end, so nothing after it can be copied by
    // mistake.
    QVERIFY2(shown.endsWith(QStringLiteral("\n") + address), qPrintable(shown));
}

void TestLauncher::instanceCanBeReplaced()
{
    kca::AddressLauncher *standard = kca::AddressLauncher::instance();
    QVERIFY(dynamic_cast<DesktopBrowserLauncher *>(standard));
    Recorder recorder;
    kca::AddressLauncher::setInstance(&recorder);
    kca::AddressLauncher::instance()->open(QStringLiteral("MailTo:someone@example.org"));
    QCOMPARE(recorder.opened, QStringList{QStringLiteral("MailTo:someone@example.org")});
    // Null brings back the standard launcher, the same object as before. This has to happen before
    // recorder goes out of scope, since it is a local object.
    kca::AddressLauncher::setInstance(nullptr);
    QCOMPARE(kca::AddressLauncher::instance(), standard);
}

int runLauncherTests(int argc, char **argv)
{
    TestLauncher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_launcher.moc"
