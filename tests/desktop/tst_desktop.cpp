// Hand-offs to the desktop: which addresses go, in which form, through the desktop's real opener (a stand-in
// xdg-open on PATH); and the program's end asked for from outside.
#include "desktop/AddressLauncher.h"
#include "desktop/DesktopOpener.h"
#include "desktop/OpenableAddress.h"
#include "desktop/SessionEnd.h"

#include "support/StandInOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

using kca::test::StandInOpener;

namespace {

class Recorder final : public kca::AddressLauncher {
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};

// The disposition of a signal: its handler, or SIG_DFL / SIG_IGN.
void (*handlerOf(int number))(int)
{
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void openableUrl_data();
    void openableUrl();
    void opensThroughTheDesktopsOpener();
    void addressIsOneArgument();
    void failedHandOffIsReported_data();
    void failedHandOffIsReported();
    void openerOutlivesTheProgram();
    void instanceCanBeReplaced();
    void signalsAskForTheEnd_data();
    void signalsAskForTheEnd();
    void ignoredSignalStaysIgnored();
    void sessionManagerAsksForTheEnd();
};

void TestDesktop::openableUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("handed");   // "" = refused

    QTest::newRow("http") << "http://www.example.org/a/b.htm" << "http://www.example.org/a/b.htm";
    QTest::newRow("https, scheme in capitals") << "HTTPS://www.example.org/" << "https://www.example.org/";
    QTest::newRow("ftp") << "ftp://ftp.example.org/pub/kca/" << "ftp://ftp.example.org/pub/kca/";
    QTest::newRow("blanks around") << "  http://www.example.org/  " << "http://www.example.org/";
    QTest::newRow("blank inside") << "http://www.example.org/a b.zip" << "http://www.example.org/a%20b.zip";
    QTest::newRow("MailTo") << "MailTo:someone@example.org" << "mailto:someone@example.org";
    QTest::newRow("mailto without an address") << "MailTo:" << "mailto:";
    QTest::newRow("backslashes in the path") << "ftp://ftp.example.org/kca/ftp\\docs\\X.ZIP"
                                             << "ftp://ftp.example.org/kca/ftp/docs/X.ZIP";
    QTest::newRow("backslash after the query kept") << "http://x.example.org/a\\b?q=c\\d"
                                                    << "http://x.example.org/a/b?q=c%5Cd";
    QTest::newRow("host") << "www.x.org/" << "http://www.x.org/";
    QTest::newRow("host alone") << "www.x.org" << "http://www.x.org";
    QTest::newRow("host with a port") << "www.x.org:8080/a" << "http://www.x.org:8080/a";
    QTest::newRow("ftp host") << "ftp.x.org" << "ftp://ftp.x.org";
    QTest::newRow("ftp host with a path") << "FTP.x.org/pub/" << "ftp://ftp.x.org/pub/";
    QTest::newRow("mailbox") << "name@host.example.org" << "mailto:name@host.example.org";
    QTest::newRow("international host") << "http://bücher.example/" << "http://xn--bcher-kva.example/";

    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "   " << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("javascript in capitals") << "JavaScript:alert(1)" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("data") << "data:text/html,<b>x</b>" << "";
    QTest::newRow("a program's scheme") << "steam://run/1" << "";
    QTest::newRow("web without a host") << "http:///etc/passwd" << "";
    QTest::newRow("relative path") << "ftp\\docs\\BUTTO1002.ZIP" << "";
    QTest::newRow("option") << "-new-window" << "";
    QTest::newRow("words") << "see readme" << "";
    QTest::newRow("host of one label") << "intranet/page" << "";
}

void TestDesktop::openableUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, handed);
    const std::optional<QUrl> url = kca::openableUrl(address);
    QCOMPARE(url ? QString::fromUtf8(url->toEncoded()) : QString(), handed);
}

// Mail and web addresses alike go to xdg-open, which gives each to the desktop's program for its scheme. The
// opener runs in a session of its own: nothing said to the program's terminal reaches it.
void TestDesktop::opensThroughTheDesktopsOpener()
{
    StandInOpener opener;
    kca::DesktopOpener desktop;
    QSignalSpy failed(&desktop, &kca::AddressLauncher::handOffFailed);
    desktop.open(QUrl(QStringLiteral("mailto:someone@example.org")));
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded(), QStringList{QStringLiteral("mailto:someone@example.org")}, 20000);
    desktop.open(QUrl(QStringLiteral("http://www.example.org/")));
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded().size(), 2, 20000);
    QCOMPARE(opener.recorded().last(), QStringLiteral("http://www.example.org/"));
    QTRY_VERIFY(opener.session() > 0);
    QVERIFY(opener.session() != ::getsid(0));
    QTRY_COMPARE(desktop.running(), 0);
    QCOMPARE(failed.size(), 0);
}

void TestDesktop::addressIsOneArgument()
{
    StandInOpener opener;
    QTemporaryDir dir;
    const QString address = QStringLiteral("http://x.example.org/a b;$(touch %1/pwned) \"q\" 'r' | `id`").arg(dir.path());
    const std::optional<QUrl> url = kca::openableUrl(address);
    QVERIFY(url);
    kca::DesktopOpener desktop;
    desktop.open(*url);
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded(), QStringList{QString::fromUtf8(url->toEncoded())}, 20000);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pwned"))));
}

// An opener that cannot start or that ends with an error is reported with the address, once.
void TestDesktop::failedHandOffIsReported_data()
{
    QTest::addColumn<int>("exitCode");   // -1: no xdg-open at all
    QTest::addColumn<bool>("failed");
    QTest::newRow("opened") << 0 << false;
    QTest::newRow("no program for the address") << 3 << true;
    QTest::newRow("the program failed") << 4 << true;
    QTest::newRow("no opener") << -1 << true;
}

void TestDesktop::failedHandOffIsReported()
{
    QFETCH(int, exitCode);
    QFETCH(bool, failed);

    StandInOpener opener(std::max(exitCode, 0));
    if (exitCode < 0)
        QVERIFY(QFile::remove(QDir(opener.folder()).filePath(QStringLiteral("xdg-open"))));
    kca::DesktopOpener desktop;
    QSignalSpy reports(&desktop, &kca::AddressLauncher::handOffFailed);
    const QUrl url(QStringLiteral("mailto:someone@example.org"));
    desktop.open(url);
    if (exitCode < 0) {
        // Said at once: there is nothing to wait for.
        QCOMPARE(reports.size(), 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(opener.recorded().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.running(), 0, 20000);
    }
    QCOMPARE(reports.size(), failed ? 1 : 0);
    if (failed)
        QCOMPARE(reports.first().first().toUrl(), url);
}

// The hand-off has started when open() returns, and goes on when the program ends right after, as after the
// missing-tables box: here a program of its own that hands an address over and ends at once.
void TestDesktop::openerOutlivesTheProgram()
{
    StandInOpener opener(0, 1.0);
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--open-and-end"), QStringLiteral("http://www.example.org/kca_db.zip")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(opener.recorded().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(opener.recorded(), QStringList{QStringLiteral("http://www.example.org/kca_db.zip")},
                              20000);
}

void TestDesktop::instanceCanBeReplaced()
{
    kca::AddressLauncher *standard = kca::AddressLauncher::instance();
    QVERIFY(qobject_cast<kca::DesktopOpener *>(standard));
    Recorder recorder;
    kca::AddressLauncher::setInstance(&recorder);
    kca::AddressLauncher::instance()->open(QUrl(QStringLiteral("mailto:someone@example.org")));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:someone@example.org"))});
    kca::AddressLauncher::setInstance(nullptr);
    QCOMPARE(kca::AddressLauncher::instance(), standard);
}

void TestDesktop::signalsAskForTheEnd_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// The signal is answered on the event loop; afterwards the signal is what it was before.
void TestDesktop::signalsAskForTheEnd()
{
    QFETCH(int, signal);
    const auto before = handlerOf(signal);
    ::signal(signal, SIG_DFL);
    {
        kca::SessionEnd end;
        QSignalSpy asked(&end, &kca::SessionEnd::endRequested);
        QVERIFY(handlerOf(signal) != SIG_DFL);
        ::raise(signal);
        QCOMPARE(asked.size(), 0);
        QTRY_COMPARE(asked.size(), 1);
    }
    QVERIFY(handlerOf(signal) == SIG_DFL);
    ::signal(signal, before);
}

void TestDesktop::ignoredSignalStaysIgnored()
{
    const auto before = handlerOf(SIGHUP);
    ::signal(SIGHUP, SIG_IGN);
    {
        kca::SessionEnd end;
        QSignalSpy asked(&end, &kca::SessionEnd::endRequested);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        ::raise(SIGHUP);
        QTest::qWait(50);
        QCOMPARE(asked.size(), 0);
    }
    QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
    ::signal(SIGHUP, before);
}

// The session manager's end of the session: commitDataRequest cannot be sent without a session manager, so the
// connection is looked for and the slot it reaches is called.
void TestDesktop::sessionManagerAsksForTheEnd()
{
    kca::SessionEnd end;
    QSignalSpy asked(&end, &kca::SessionEnd::endRequested);
    end.requestEnd();
    QCOMPARE(asked.size(), 1);
    QVERIFY(QObject::disconnect(qGuiApp, &QGuiApplication::commitDataRequest, &end, &kca::SessionEnd::requestEnd));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--open-and-end") == 0) {
        QCoreApplication app(argc, argv);
        kca::DesktopOpener desktop;
        desktop.open(QUrl(QString::fromUtf8(argv[2])));
        return 0;
    }
    QGuiApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
