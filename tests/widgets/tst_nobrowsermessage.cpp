// The message that shows an address the desktop could not open, so that the user can copy it.
#include "widgets/NoBrowserMessage.h"

#include "support/ModalHelper.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

// Opens the real message box and lets a ModalAnswerer press OK, so the test needs no user and
// checks the box through the values copied while it was open.
class TestNoBrowserMessage : public QObject {
    Q_OBJECT
private slots:
    void showsTheAddressToCopy();
};

void TestNoBrowserMessage::showsTheAddressToCopy()
{
    QWidget parent;
    // The tags and the entity would change their look if the label read them as rich text.
    const QString address = QStringLiteral("http://x/<b>bold</b>&amp;");
    bool plainText = false, selectable = false, ownedByParent = false;
    QString shown;
    kca::test::ModalAnswerer answer({kca::test::ModalAnswer(
        [&](QWidget *window) {
            auto *box = qobject_cast<QMessageBox *>(window);
            ownedByParent = box && box->parentWidget() == &parent;
            // This is the name QMessageBox itself gives to its text label, as the box offers no
            // accessor for that widget.
            auto *label = window->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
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
    // Only the end is compared, so the wording before the address can change without breaking the
    // test.
    QVERIFY2(shown.endsWith(QStringLiteral("\n") + address), qPrintable(shown));
}

int runNoBrowserMessageTests(int argc, char **argv)
{
    TestNoBrowserMessage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nobrowsermessage.moc"
