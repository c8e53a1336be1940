/*
 * Checks the application icon both as orvel::AppIcon() serves it at run time and as the artwork
 * files under ORVEL_ICON_DIR hold it. One list of sizes drives the data tables and the expected
 * results, so served pixmaps, PNG files and the .ico file are held to the same set. Decoded images
 * are judged by sampling a few points of the drawing, while the .ico directory is also parsed byte
 * by byte. The tests share no mutable state and can run in any order.
 */
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTest>
#include <algorithm>

#include "app_icon.h"

namespace {

// Keep this ascending: the tests sort what they find before comparing it with lists built in this
// order. A new size also needs its two PNG files and two .ico images.
const QList<int> kSizes = {16, 24, 32, 48};

QString SourceIcon(const QString& name) {
    return QStringLiteral(ORVEL_ICON_DIR "/") + name;
}

// The artwork is laid out on a 48-unit grid centred on (24, 24); this finds the pixel under a
// point of that grid at any size.
QRgb PixelAt(const QImage& image, int x_units, int y_units) {
    // Multiplying before dividing keeps the precision: at 16 px, x_units -10 gives 14 * 16 / 48 =
    // 4. Offsets must stay within -24 to 23 to land inside the image.
    return image.pixel((24 + x_units) * image.width() / 48, (24 + y_units) * image.height() / 48);
}

bool IsLightBlue(QRgb pixel) {
    return qAlpha(pixel) == 255 && qRed(pixel) >= 120 && qRed(pixel) < qGreen(pixel) &&
           qGreen(pixel) < qBlue(pixel) && qBlue(pixel) >= 200;
}

bool IsBlack(QRgb pixel) {
    // The alpha test matters because a fully clear pixel with zero colour also has a grey value of
    // 0.
    return qAlpha(pixel) == 255 && qGray(pixel) < 40;
}

unsigned LittleEndian(const QByteArray& bytes, qsizetype at, int length) {
    unsigned value = 0;
    for (int i = length - 1; i >= 0; --i) {
        // Starting from the last byte leaves the first one lowest: bytes 01 02 give 0x0201.
        // Without the cast, a byte from 0x80 up could be sign-extended and spoil the higher bits.
        value = (value << 8U) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

}  // namespace

// Qt Test pairs each test with its _data slot by name and runs it once per row, so rename both
// together.
class AppIconTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void offersEachDrawnSize();
    void eachSizeIsItsOwnImage_data();
    void eachSizeIsItsOwnImage();
    void artwork_data();
    void artwork();
    void fileFormats_data();
    void fileFormats();
    void windowsIconHoldsEveryImage();
};

void AppIconTest::offersEachDrawnSize() {
    QList<QSize> sizes = orvel::AppIcon().availableSizes();
    std::ranges::sort(sizes, [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    QList<QSize> expected;
    for (const int size : kSizes) {
        expected.append(QSize(size, size));
    }
    QCOMPARE(sizes, expected);
}

void AppIconTest::eachSizeIsItsOwnImage_data() {
    QTest::addColumn<int>("size");
    for (const int size : kSizes) {
        QTest::addRow("%d px", size) << size;
    }
}

// A size served by scaling another size's image would look right in availableSizes() and blur.
void AppIconTest::eachSizeIsItsOwnImage() {
    QFETCH(int, size);
    const QImage drawn(SourceIcon(QStringLiteral("orvel-%1.png").arg(size)));
    QVERIFY(!drawn.isNull());
    // The ratio of 1.0 asks for exactly size x size pixels, whatever the screen's scaling.
    const QImage served = orvel::AppIcon().pixmap(QSize(size, size), 1.0).toImage();
    // A pixmap holds premultiplied pixels, so compare in that form to leave rounding out of it.
    QCOMPARE(served.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void AppIconTest::artwork_data() {
    QTest::addColumn<QImage>("image");
    for (const int size : kSizes) {
        QTest::addRow("AppIcon %d px", size)
            << orvel::AppIcon().pixmap(QSize(size, size), 1.0).toImage();
        QTest::addRow("orvel-%d-8bit.png", size)
            << QImage(SourceIcon(QStringLiteral("orvel-%1-8bit.png").arg(size)));
    }
    QImageReader ico(SourceIcon(QStringLiteral("orvel.ico")));
    // jumpToImage() returns false past the last image, which ends the loop without a count known
    // beforehand.
    for (int i = 0; ico.jumpToImage(i); ++i) {
        QTest::addRow("orvel.ico image %d", i + 1) << ico.read();
    }
}

void AppIconTest::artwork() {
    QFETCH(QImage, image);
    QVERIFY(!image.isNull());
    const int last = image.width() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    }
    // The hands point at 12 and 3, so the lower left of the face is bare at every size.
    QVERIFY(IsLightBlue(PixelAt(image, 0, 10)));
    QVERIFY(IsLightBlue(PixelAt(image, -10, 0)));
    QVERIFY(IsLightBlue(PixelAt(image, -7, 7)));
    // Rows grow downwards, so a negative y is above the centre: at 48 px this samples (24, 14).
    QVERIFY(IsBlack(PixelAt(image, 0, -10)));
    QVERIFY(IsBlack(PixelAt(image, 6, 0)));
}

void AppIconTest::fileFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("palette");
    for (const int size : kSizes) {
        const QString true_colour = QStringLiteral("orvel-%1.png").arg(size);
        const QString palette = QStringLiteral("orvel-%1-8bit.png").arg(size);
        QTest::newRow(qPrintable(true_colour)) << true_colour << false;
        QTest::newRow(qPrintable(palette)) << palette << true;
    }
}

void AppIconTest::fileFormats() {
    QFETCH(QString, file);
    QFETCH(bool, palette);
    const QImage image(SourceIcon(file));
    QVERIFY(!image.isNull());
    if (!palette) {
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        return;
    }
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY(image.colorCount() <= 256);
    // Every entry fully clear or fully opaque: the classic icon's mask has nothing in between.
    for (const QRgb entry : image.colorTable()) {
        QVERIFY2(qAlpha(entry) == 0 || qAlpha(entry) == 255,
                 qPrintable(QString::number(entry, 16)));
    }
}

void AppIconTest::windowsIconHoldsEveryImage() {
    QFile file(SourceIcon(QStringLiteral("orvel.ico")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() >= 6);
    QCOMPARE(LittleEndian(bytes, 0, 2), 0U);
    QCOMPARE(LittleEndian(bytes, 2, 2), 1U);
    const unsigned count = LittleEndian(bytes, 4, 2);
    // Six header bytes and 16 per directory entry: eight images need at least 134 bytes before any
    // entry is read.
    QVERIFY(bytes.size() >= 6 + 16 * static_cast<qsizetype>(count));

    QList<QPair<unsigned, unsigned>> images;  // (size, bits per pixel)
    for (unsigned i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * static_cast<qsizetype>(i);
        const unsigned width = LittleEndian(bytes, entry, 1);
        QCOMPARE(LittleEndian(bytes, entry + 1, 1), width);
        const unsigned length = LittleEndian(bytes, entry + 8, 4);
        const unsigned offset = LittleEndian(bytes, entry + 12, 4);
        // Widening before the addition keeps two large 32-bit values from wrapping round to a
        // small sum where qsizetype has 64 bits.
        QVERIFY(static_cast<qsizetype>(offset) + static_cast<qsizetype>(length) <= bytes.size());
        images.append({width, LittleEndian(bytes, entry + 6, 2)});
    }
    // Pairs sort by size, then depth, giving (16, 8), (16, 32), (24, 8) and so on, as built below;
    // a duplicate or extra image fails the comparison.
    std::ranges::sort(images);
    QList<QPair<unsigned, unsigned>> expected;
    for (const int size : kSizes) {
        expected.append({static_cast<unsigned>(size), 8U});
        expected.append({static_cast<unsigned>(size), 32U});
    }
    QCOMPARE(images, expected);
}

// Supplies the application object that the QPixmap calls above require.
QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
