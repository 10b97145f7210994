// The caption delegate measures as the style lays a caption out: never narrower, and wider only by what kerning
// takes back, under a pixel a character.
#include "widgets/CaptionDelegate.h"

#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

namespace {

// A tree that hands out the options it gives its delegate.
class Tree final : public QTreeWidget {
public:
    // The call to initViewItemOption has to come from a subclass because the view declares it
    // protected. It fills in the tree's font, palette and icon size, on which a delegate's
    // sizeHint depends.
    QStyleOptionViewItem itemOption()
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

} // namespace

class TestCaptionDelegate : public QObject {
    Q_OBJECT
private slots:
    void measuresAsTheStyleLaysOut_data();
    void measuresAsTheStyleLaysOut();
};

void TestCaptionDelegate::measuresAsTheStyleLaysOut_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("decorated");
    QTest::newRow("file name") << QStringLiteral("VGRID32.ZIP") << true;
    QTest::newRow("kerned pairs") << QStringLiteral("AVAWAY To Ty Vo LT") << true;
    QTest::newRow("wide letters") << QStringLiteral("WWWWWWWWWWWWMMMM") << false;
    QTest::newRow("narrow letters") << QStringLiteral("iiiiiiiiiiilllll1") << false;
    QTest::newRow("words and signs") << QStringLiteral("Visual Grid 3.2 (c) 1997, #1 & ~more~") << true;
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Ünal Çelik – Straße") << true;
    // An empty caption still gets a slack of 0 / 2 + 2 = 2 pixels, and its size then comes from
    // the icon and the margins alone.
    QTest::newRow("empty") << QString() << true;
}

void TestCaptionDelegate::measuresAsTheStyleLaysOut()
{
    QFETCH(QString, caption);
    QFETCH(bool, decorated);
    Tree tree;
    // The icon size travels to the delegates inside the option, so it is set before itemOption()
    // is called.
    tree.setIconSize(QSize(16, 16));
    auto *item = new QTreeWidgetItem(QStringList{caption});
    if (decorated) {
        QPixmap picture(16, 16);
        picture.fill(Qt::darkBlue);
        item->setIcon(0, QIcon(picture));
    }
    // The tree takes ownership of the item here, and index(0, 0) is valid only once the item is
    // in.
    tree.addTopLevelItem(item);
    const QModelIndex index = tree.model()->index(0, 0);
    const QStyleOptionViewItem option = tree.itemOption();

    // Both delegates get the same option and index, so a difference in size can only come from the
    // delegates themselves.
    const QSize laidOut = QStyledItemDelegate().sizeHint(option, index);
    const QSize measured = kca::CaptionDelegate().sizeHint(option, index);
    QCOMPARE(measured.height(), laidOut.height());
    // Half a pixel a character plus two for rounding: "VGRID32.ZIP" has 11 characters and may
    // measure up to 11 / 2 + 2 = 7 pixels wider than laid out, but not one narrower.
    const int slack = int(caption.size()) / 2 + 2;
    QVERIFY2(measured.width() >= laidOut.width() && measured.width() <= laidOut.width() + slack,
             qPrintable(QStringLiteral("%1 measured, %2 laid out").arg(measured.width()).arg(laidOut.width())));
}

int runCaptionDelegateTests(int argc, char **argv)
{
    TestCaptionDelegate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captiondelegate.moc"
