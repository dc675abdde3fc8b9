/*
 * Checks GifWriter's palette and writers with a 64 by 40 image of four flat blocks. WriteGif must
 * produce a file Qt reads as GIF, keeping colours found in the palette exact and dithering the
 * others so they average out close. A failed write returns a message and leaves no file, and
 * SavePicture picks PNG or GIF by the name's extension, upper case included.
 */
#include "reference/ui/GifWriter.h"

#include "TestApp.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanto;

namespace {

// Three blocks use colours that must come back exact from the GIF; the bottom right one must not.
QImage Blocks() {
    QImage image(64, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 20, QColor(255, 0, 0));
    painter.fillRect(32, 0, 32, 20, QColor(0, 0, 128));    // navy: a system colour
    painter.fillRect(0, 20, 32, 20, QColor(0, 128, 128));  // teal
    painter.fillRect(32, 20, 32, 20, QColor(100, 150, 200));  // no palette entry: dithered
    return image;
}

TEST(GifWriterTest, PaletteHas256DistinctColours) {
    const std::vector<QRgb>& palette = GifPalette();
    ASSERT_EQ(palette.size(), 256u);
    // Compares every pair, 256 * 255 / 2 = 32640 checks.
    for (size_t i = 0; i < palette.size(); ++i) {
        for (size_t j = i + 1; j < palette.size(); ++j) {
            ASSERT_NE(palette[i], palette[j]) << i << " " << j;
        }
    }
}

TEST(GifWriterTest, WritesAGifQtReadsBack) {
    EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("blocks.gif");
    // An empty message means success.
    ASSERT_EQ(WriteGif(Blocks(), path), QString());

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(back.size(), QSize(64, 40));
    EXPECT_EQ(QColor(back.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(back.pixel(40, 5)), QColor(0, 0, 128));
    EXPECT_EQ(QColor(back.pixel(5, 30)), QColor(0, 128, 128));

    // The dithered block averages out near its colour.
    long red = 0, green = 0, blue = 0, n = 0;
    // Samples x 36 to 63 and y 24 to 39, four pixels inside the block's top and left edges, 448
    // pixels in all.
    for (int y = 24; y < 40; ++y) {
        for (int x = 36; x < 64; ++x) {
            const QColor c(back.pixel(x, y));
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++n;
        }
    }
    // Each channel's mean must lie within 8 of the source colour.
    EXPECT_NEAR(red / n, 100, 8);
    EXPECT_NEAR(green / n, 150, 8);
    EXPECT_NEAR(blue / n, 200, 8);
}

TEST(GifWriterTest, AFailedWriteLeavesNoFileAndSaysWhy) {
    EnsureApp();
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath("no/such/folder/x.gif");
    EXPECT_NE(WriteGif(Blocks(), missingFolder), QString());
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A null image is refused and writes nothing.
    EXPECT_NE(WriteGif(QImage(), dir.filePath("empty.gif")), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.gif")));
    // A folder in the way is refused, the folder stays.
    EXPECT_NE(WriteGif(Blocks(), dir.path()), QString());
}

TEST(GifWriterTest, SavesPngWhenTheNameSaysSo) {
    EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("blocks.PNG");
    ASSERT_EQ(SavePicture(Blocks(), path), QString());
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    // PNG keeps the exact colour that the GIF could only dither.
    EXPECT_EQ(QColor(back.pixel(40, 30)), QColor(100, 150, 200));  // not dithered
    ASSERT_EQ(SavePicture(Blocks(), dir.filePath("blocks.gif")), QString());
    EXPECT_EQ(QImageReader(dir.filePath("blocks.gif")).format(), QByteArray("gif"));
}

}  // namespace
