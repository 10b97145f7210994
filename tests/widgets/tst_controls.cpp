/*
 * Drives three small widgets, a mail link, a check box and a picture button, with simulated mouse
 * and key events, and checks the signals, colours and grabbed pixels that follow. The function
 * that opens mail is shared by all link labels, so tests swap in one that records the URLs, and
 * cleanup() resets it after each test. Tests of access keys show a window and wait until it is
 * active, since Qt delivers shortcuts only there.
 */
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/LinkLabel.h"

#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// A single colour lets one pixel tell which picture an icon returned or a button drew.
QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The centre is worked out from the returned image and not from the requested 20 x 20, because on
// a scaled screen the pixmap can have more pixels than asked for.
QColor centreOf(const QIcon &icon, QIcon::Mode mode)
{
    const QImage image = icon.pixmap(QSize(20, 20), mode).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void linkOpensMailAddress_data();
    void linkOpensMailAddress();
    void linkNeedsAWholeClick();
    void linkColourFollowsMouse();

    void displayOnlyIgnoresUser_data();
    void displayOnlyIgnoresUser();
    void displayOnlyStillShowsState();
    void glyphsDiffer();
    void captionLeftPutsBoxRight();

    void imageButtonLayout();
    void imageButtonDisabledPicture();
    void imageButtonAccessKey();
};

// QtTest calls this after every test function and data row, failed ones too. The openers capture a
// local list by reference, so one left in place would write to a list that no longer exists.
void TestControls::cleanup()
{
    kca::LinkLabel::setMailOpener({});
}

void TestControls::linkOpensMailAddress_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain address") << QStringLiteral("anna@example.org");
    // The plus sign has to reach the URL unchanged: the text expected is "mailto:" followed by the
    // caption as it stands.
    QTest::newRow("plus and dots") << QStringLiteral("first.last+kca@mail.example.com");
}

void TestControls::linkOpensMailAddress()
{
    QFETCH(QString, caption);
    QList<QUrl> opened;
    kca::LinkLabel::setMailOpener([&](const QUrl &url) { opened << url; });
    kca::LinkLabel label(caption);
    // mouseClick without a position hits the middle of the widget, so the label needs its real
    // size first.
    label.resize(label.sizeHint());
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), QStringLiteral("mailto:") + caption);
    QCOMPARE(opened.first().scheme(), QStringLiteral("mailto"));
    QVERIFY(label.isVisible());
}

void TestControls::linkNeedsAWholeClick()
{
    QList<QUrl> opened;
    kca::LinkLabel::setMailOpener([&](const QUrl &url) { opened << url; });
    kca::LinkLabel label(QStringLiteral("anna@example.org"));
    label.resize(120, 13);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // The label is 120 pixels wide, so a release at x = 500 falls outside it. A press inside
    // followed by a release outside is no click, and neither is the right button.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(500, 5));
    QCOMPARE(opened.size(), 0);

    // Without a caption there is no address, so even a proper left click opens nothing.
    label.setText(QString());
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(opened.size(), 0);
}

void TestControls::linkColourFollowsMouse()
{
    kca::LinkLabel label(QStringLiteral("anna@example.org"));
    QVERIFY(label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    // The events are sent straight to the label, so the result does not depend on where the real
    // pointer is. The colour goes from dark blue to full blue and back.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&label, &enter);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 0xff));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
}

void TestControls::displayOnlyIgnoresUser_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse click") << "click";
    QTest::newRow("space key") << "space";
    QTest::newRow("access key") << "alt";
}

void TestControls::displayOnlyIgnoresUser()
{
    QFETCH(QString, how);
    QWidget window;
    auto *box = new kca::GlyphCheckBox(QStringLiteral("&Source"), &window);
    box->setGeometry(10, 10, 80, 17);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy toggled(box, &QCheckBox::toggled);

    // One action serves both halves of the test. That it works once the box is no longer
    // display-only shows that the silence before was not caused by a click or key that missed.
    const auto act = [&] {
        if (how == QLatin1String("click")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
        } else if (how == QLatin1String("space")) {
            // Focus is set in code because the space key goes to the focused widget, and a click
            // would not focus a display-only box.
            box->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            // The key is sent to the window, and Qt finds the box through the "&S" in its caption.
            QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        }
    };

    box->setDisplayOnly(true);
    // Tab reaches it, so that it is read like any value; a click does not focus it.
    QCOMPARE(box->focusPolicy(), Qt::TabFocus);
    act();
    QVERIFY(!box->isDown()); // an access key presses the box first and clicks it a moment later
    QVERIFY(!box->isChecked());
    QCOMPARE(toggled.size(), 0);

    // The same action changes a box the user may work.
    box->setDisplayOnly(false);
    QVERIFY(box->focusPolicy() != Qt::NoFocus);
    act();
    // An access key clicks the box only after a short delay, so the check waits for the signal
    // instead of reading it at once.
    QTRY_VERIFY(toggled.size() > 0);
}

void TestControls::displayOnlyStillShowsState()
{
    kca::GlyphCheckBox box(QStringLiteral("Demo"));
    box.setDisplayOnly(true);
    box.resize(box.sizeHint());
    const QImage unticked = box.grab().toImage();
    // Display-only blocks the user, not the program: setChecked still changes the state and the
    // picture.
    box.setChecked(true);
    QVERIFY(box.isChecked());
    const QImage ticked = box.grab().toImage();
    QVERIFY(unticked != ticked);
    // The tick of a display-only box is blue.
    bool blue = false;
    for (int y = 0; y < ticked.height() && !blue; ++y)
        for (int x = 0; x < ticked.width() && !blue; ++x) {
            // The limits leave room for smoothed edges, so the tick need not be one exact shade of
            // blue.
            const QColor c = ticked.pixelColor(x, y);
            blue = c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    QVERIFY(blue);
}

void TestControls::glyphsDiffer()
{
    kca::GlyphCheckBox box(QStringLiteral("Filtered"));
    box.setTristate(true);
    box.resize(box.sizeHint());
    QList<QImage> images;
    for (Qt::CheckState state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        box.setCheckState(state);
        images << box.grab().toImage();
    }
    // All three pairs are compared, because the first and last picture could be equal even though
    // both differ from the middle one.
    QVERIFY(images[0] != images[1]);
    QVERIFY(images[1] != images[2]);
    QVERIFY(images[0] != images[2]);
}

void TestControls::captionLeftPutsBoxRight()
{
    kca::GlyphCheckBox box(QStringLiteral("Filtered"));
    box.resize(61, 17);
    // Returns -1 when no column qualifies. Each matching pixel adds one, and a column counts once
    // it has at least GlyphSize - 2 of them, which leaves room for corners and keeps stray grey
    // caption pixels from being taken for the frame.
    const auto boxColumn = [&] {
        // The first column from the left that holds the box's grey frame: a line of frame colour.
        const QImage image = box.grab().toImage();
        for (int x = 0; x < image.width(); ++x) {
            int frame = 0;
            for (int y = 0; y < image.height(); ++y)
                frame += image.pixelColor(x, y) == QColor(0x80, 0x80, 0x80);
            if (frame >= kca::GlyphCheckBox::GlyphSize - 2)
                return x;
        }
        return -1;
    };
    const int right = boxColumn();
    QVERIFY(right >= 0 && right < 10);
    box.setCaptionLeft(true);
    // With the caption on the left, the frame has to start within the last GlyphSize + 6 of the 61
    // pixels.
    QVERIFY(boxColumn() > 61 - kca::GlyphCheckBox::GlyphSize - 6);
}

void TestControls::imageButtonLayout()
{
    kca::ImageButton button(QStringLiteral("&First"), QStringLiteral("Goto First Record"), solidIcon(Qt::red));
    QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(button.toolTip(), QStringLiteral("Goto First Record"));
    QCOMPARE(button.text(), QStringLiteral("&First"));
    // The hint is at least 49 x 45 even for a short caption and a small picture.
    QVERIFY(button.sizeHint().width() >= 49);
    QVERIFY(button.sizeHint().height() >= 45);
}

void TestControls::imageButtonDisabledPicture()
{
    kca::ImageButton button(QStringLiteral("De&fault"), QStringLiteral("Default Downloading Site"),
                            solidIcon(Qt::red));
    // Without its own disabled picture the style greys the picture out.
    QVERIFY(centreOf(button.icon(), QIcon::Disabled) != QColor(Qt::green));

    button.setDisabledPicture(solidIcon(Qt::green));
    QCOMPARE(centreOf(button.icon(), QIcon::Normal), QColor(Qt::red));
    QCOMPARE(centreOf(button.icon(), QIcon::Disabled), QColor(Qt::green));

    // A new picture keeps the disabled one.
    button.setPicture(solidIcon(Qt::blue));
    QCOMPARE(centreOf(button.icon(), QIcon::Normal), QColor(Qt::blue));
    QCOMPARE(centreOf(button.icon(), QIcon::Disabled), QColor(Qt::green));

    // What is drawn follows the state.
    button.resize(49, 45);
    button.setEnabled(false);
    const QImage drawn = button.grab().toImage();
    // Neither the red nor the blue picture contains pure green, so one such pixel proves that the
    // disabled picture was painted.
    bool green = false;
    for (int y = 0; y < drawn.height() && !green; ++y)
        for (int x = 0; x < drawn.width() && !green; ++x)
            green = drawn.pixelColor(x, y) == QColor(Qt::green);
    QVERIFY(green);
}

void TestControls::imageButtonAccessKey()
{
    QWidget window;
    auto *button = new kca::ImageButton(QStringLiteral("F&ind"), QString(), solidIcon(Qt::red), &window);
    button->setGeometry(0, 0, 49, 45);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The ampersand in "F&ind" stands before the i, so the access key is Alt+I, not Alt+F. The
    // click follows the key press with a delay, hence the waiting comparison.
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    QTRY_COMPARE(clicked.size(), 1);
}

int runControlTests(int argc, char **argv)
{
    TestControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_controls.moc"
