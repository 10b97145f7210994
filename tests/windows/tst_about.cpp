// The about box and its mail link.

#include "WindowsTestSupport.h"

#include "widgets/LinkLabel.h"
#include "windows/AboutTexts.h"
#include "windows/unAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void contents();
    void closes_data();
    void closes();
    void reopensWhereMoved();
    void mailLink();
    void screenshot();
};

void AboutTest::cleanup()
{
    kca::LinkLabel::setMailOpener({});
}

void AboutTest::contents()
{
    TfAbout box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About KCA Explorer"));
    QCOMPARE(box.size(), QSize(198, 166));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.Label1->text(), QStringLiteral("KCA Explorer"));
    QCOMPARE(box.Label2->text(), QStringLiteral("Version 1.1"));
    QCOMPARE(box.Label3->text(), QStringLiteral("Author"));
    QVERIFY(!box.Label4->text().isEmpty());
    QVERIFY(box.ASLink1->text().contains('@'));
    QVERIFY(box.rect().contains(box.ASLink1->geometry()));
    QVERIFY(box.ASLink1->width() >= box.ASLink1->sizeHint().width());
    QVERIFY(!box.Label5->text().isEmpty());
    QCOMPARE(box.Button1->text(), QStringLiteral("&Ok"));
    QCOMPARE(box.Image1->geometry(), QRect(13, 20, 32, 32));
    QVERIFY(!box.Image1->pixmap().isNull());
    QCOMPARE(box.Image1->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    // Every text is whole inside the box.
    for (QLabel *label : {box.Label1, box.Label2, box.Label3, box.Label4, box.Label5}) {
        QVERIFY2(box.rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }

    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), box.Button1);
}

void AboutTest::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse on Ok") << "click";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Space") << "space";
    QTest::newRow("close box") << "close";
}

void AboutTest::closes()
{
    QFETCH(QString, how);
    TfAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    if (how == "click")
        QTest::mouseClick(box.Button1, Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(box.Button1, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(box.Button1, Qt::Key_Space);
    else
        box.close();
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), how == "close" ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void AboutTest::reopensWhereMoved()
{
    TfAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint screenCentre = box.screen()->availableGeometry().center();
    QVERIFY((box.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    box.move(30, 40);
    QTest::mouseClick(box.Button1, Qt::LeftButton);
    box.show();
    QCOMPARE(box.pos(), QPoint(30, 40));
}

void AboutTest::mailLink()
{
    QList<QUrl> opened;
    kca::LinkLabel::setMailOpener([&](const QUrl &url) { opened << url; });
    TfAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.ASLink1, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), "mailto:" + kca::about::AuthorMail);
    QCOMPARE(box.ASLink1->text(), kca::about::AuthorMail);
    QVERIFY(box.isVisible());
}

void AboutTest::screenshot()
{
    TfAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.grab().save(KCA_BUILD_DIR "/about.png"));
}

int runAboutTests(int argc, char **argv)
{
    AboutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about.moc"
