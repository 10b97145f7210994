/*
 * Checks that the program's images can be drawn and told apart. One data-driven test renders the
 * icons of the shared support list at 16 and 32 pixels and counts their visible pixels. The others
 * ask for images that do not exist and compare the tree images pair by pair. The runner at the end
 * hands back the number of failures.
 */
#include "support/ProgramImages.h"
#include "widgets/Images.h"

#include <QTest>

namespace {

// Pixels that are not fully transparent.
int drawnPixels(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

class TestImages : public QObject {
    Q_OBJECT
private slots:
    void everyImageRenders_data();
    void everyImageRenders();
    void unknownImagesAreNull();
    void treeImagesDiffer();
};

void TestImages::everyImageRenders_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<int>("size");
    for (const auto &[name, icon] : kca::test::programImages()) {
        for (int size : {16, 32})
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size))) << icon << size;
    }
}

void TestImages::everyImageRenders()
{
    QFETCH(QIcon, icon);
    QFETCH(int, size);
    QVERIFY(!icon.isNull());
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    QVERIFY(!pixmap.isNull());
    // The height must be exact, while the width only has to be positive, so a narrower image
    // passes too.
    QVERIFY(pixmap.width() > 0 && pixmap.height() == size);
    // Something is drawn, and not just a filled square.
    const int drawn = drawnPixels(pixmap);
    // Integer division puts the floor at 12 pixels for size 16 (256 / 20) and at 51 for size 32
    // (1024 / 20).
    QVERIFY2(drawn > size * size / 20, qPrintable(QString::number(drawn)));
    QVERIFY2(drawn < pixmap.width() * pixmap.height(), qPrintable(QString::number(drawn)));
}

void TestImages::unknownImagesAreNull()
{
    // One value below and one above the enumeration's range; this relies on Plug being its last
    // enumerator.
    QVERIFY(kca::treeImage(kca::TreeImage(-1)).isNull());
    QVERIFY(kca::treeImage(kca::TreeImage(int(kca::TreeImage::Plug) + 1)).isNull());
    QVERIFY(kca::treeImageName(kca::TreeImage(-1)).isEmpty());
    QVERIFY(kca::toolbarImage(QStringLiteral("nothing")).isNull());
    QVERIFY(kca::toolbarImage(QString()).isNull());
}

void TestImages::treeImagesDiffer()
{
    const QList<kca::TreeImage> images = kca::treeImages();
    QCOMPARE(images.size(), 24);
    QList<QImage> seen;
    for (const kca::TreeImage image : images) {
        const QImage drawn = kca::treeImage(image).pixmap(QSize(16, 16)).toImage();
        // One drawing is added per turn, so seen[j] belongs to images.at(j) and the message can
        // name both.
        for (int j = 0; j < seen.size(); ++j)
            QVERIFY2(seen[j] != drawn, qPrintable(QStringLiteral("%1 and %2").arg(kca::treeImageName(images.at(j)),
                                                                                  kca::treeImageName(image))));
        seen << drawn;
    }
}

int runImageTests(int argc, char **argv)
{
    TestImages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_images.moc"
