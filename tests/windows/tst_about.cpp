// The about box and its mail link.

#include "WindowsTestSupport.h"

#include "widgets/LinkLabel.h"
#include "windows/AboutTexts.h"
#include "windows/AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

namespace {

// The box's controls, found as anyone holding its design would find them.
struct AboutControls {
    // findChild matches type and object name and gives null when either differs, so these strings
    // have to follow the names set in the dialog. The pointers belong to the box and must not
    // outlive it.
    explicit AboutControls(const kca::AboutDialog &box)
        : Image1(box.findChild<QLabel *>("Image1")), Label1(box.findChild<QLabel *>("Label1")),
          Label2(box.findChild<QLabel *>("Label2")), Label3(box.findChild<QLabel *>("Label3")),
          Label4(box.findChild<QLabel *>("Label4")), Label5(box.findChild<QLabel *>("Label5")),
          ASLink1(box.findChild<kca::LinkLabel *>("ASLink1")), Button1(box.findChild<QPushButton *>("Button1"))
    {
    }
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    kca::LinkLabel *ASLink1;
    QPushButton *Button1;
};

} // namespace

// Each test builds a dialog of its own and reaches its controls through AboutControls.
class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void contents();
    void closes_data();
    void closes();
    void reopensWhereMoved();
    void mailLink();
};

void AboutTest::cleanup()
{
    // Runs after each test, failed ones included. The opener is shared by all link labels, and the
    // one set in mailLink refers to a local list that is gone by now.
    kca::LinkLabel::setMailOpener({});
}

void AboutTest::contents()
{
    kca::AboutDialog box;
    const AboutControls c(box);
    QCOMPARE(box.windowTitle(), QStringLiteral("About KCA Explorer"));
    QCOMPARE(box.size(), QSize(198, 166));
    // Equal limits mean that the box cannot be resized.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(c.Label1->text(), QStringLiteral("KCA Explorer"));
    QCOMPARE(c.Label2->text(), QStringLiteral("Version 1.1"));
    QCOMPARE(c.Label3->text(), QStringLiteral("Author"));
    QVERIFY(!c.Label4->text().isEmpty());
    QVERIFY(c.ASLink1->text().contains('@'));
    QVERIFY(box.rect().contains(c.ASLink1->geometry()));
    // A label narrower than its size hint would cut off its text.
    QVERIFY(c.ASLink1->width() >= c.ASLink1->sizeHint().width());
    QVERIFY(!c.Label5->text().isEmpty());
    QCOMPARE(c.Button1->text(), QStringLiteral("&Ok"));
    QCOMPARE(c.Image1->geometry(), QRect(13, 20, 32, 32));
    QVERIFY(!c.Image1->pixmap().isNull());
    // Measured in device-independent pixels, so the check also holds on a scaled screen.
    QCOMPARE(c.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    // Every text is whole inside the box.
    for (QLabel *label : {c.Label1, c.Label2, c.Label3, c.Label4, c.Label5}) {
        QVERIFY2(box.rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }

    box.show();
    // There is a focus widget only while one of the application's windows is active, so being
    // visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), c.Button1);
}

void AboutTest::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse on Ok") << "click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Space") << "space";
    // This value has no branch of its own in closes(): it is what the final else stands for.
    QTest::newRow("close box") << "close";
}

void AboutTest::closes()
{
    QFETCH(QString, how);
    kca::AboutDialog box;
    const AboutControls c(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    if (how == "click")
        QTest::mouseClick(c.Button1, Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(c.Button1, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(c.Button1, Qt::Key_Space);
    else
        box.close();
    QVERIFY(!box.isVisible());
    // The button accepts the dialog, by mouse or by key, while closing the window rejects it.
    QCOMPARE(box.result(), how == "close" ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void AboutTest::reopensWhereMoved()
{
    kca::AboutDialog box;
    const AboutControls c(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint screenCentre = box.screen()->availableGeometry().center();
    // Two pixels are allowed for the rounding that halving odd sizes brings.
    QVERIFY((box.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    box.move(30, 40);
    QTest::mouseClick(c.Button1, Qt::LeftButton);
    box.show();
    // The second show must keep the moved position instead of centring the box again.
    QCOMPARE(box.pos(), QPoint(30, 40));
}

void AboutTest::mailLink()
{
    QList<QUrl> opened;
    // Collects the address in place of starting a mail program.
    kca::LinkLabel::setMailOpener([&](const QUrl &url) { opened << url; });
    kca::AboutDialog box;
    const AboutControls c(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(c.ASLink1, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), "mailto:" + kca::about::AuthorMail);
    QCOMPARE(c.ASLink1->text(), kca::about::AuthorMail);
    // Following the link must not close the box.
    QVERIFY(box.isVisible());
}

int runAboutTests(int argc, char **argv)
{
    AboutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about.moc"
