#include "reference/ui/QSOMap.h"

#include "TestApp.h"
#include "reference/ui/PaintBox.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace orvanto;

namespace {

bool Near(QRgb p, const QColor& c, int tolerance = 24) {
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

int Count(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += Near(image.pixel(x, y), colour, 8) ? 1 : 0;
        }
    }
    return n;
}

const QColor kLime(0, 255, 0);
const QColor kSea(0, 0, 255);
const QColor kCorner(255, 0, 0);

class QSOMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        // The operator's picture of field JN: blue, its north-west square (JN09) red. Qt reads
        // it by its content whatever the name says.
        QDir(dir_.path()).mkdir(QStringLiteral("Maps"));
        QImage picture(240, 240, QImage::Format_RGB32);
        picture.fill(kSea);
        QPainter(&picture).fillRect(QRect(0, 0, 24, 24), kCorner);
        ASSERT_TRUE(picture.save(dir_.filePath("Maps/JN.gif"), "PNG"));
    }

    QImage Show(const QString& locator, const QSize& size, const QString& name) {
        map_.resize(size);
        map_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&map_));
        map_.ShowLocator(locator);
        EXPECT_EQ(map_.WorkedWWL()->size(), size);
        const QString path = dir_.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(map_.WorkedWWL()->grab().save(path));
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir dir_;
    T_QSOMap map_{dir_.path(), dir_.filePath("no-world.jpg")};
};

TEST_F(QSOMapTest, StretchesTheFieldAndDotsTheSubSquare) {
    // 480 x 240: the field's columns are two pixels wide, its rows one pixel high.
    const QImage image = Show(QStringLiteral("jn76to"), QSize(480, 240), QStringLiteral("dot"));
    EXPECT_TRUE(Near(image.pixel(40, 20), kCorner)) << "JN09 is 48 pixels wide";
    EXPECT_TRUE(Near(image.pixel(60, 20), kSea));
    EXPECT_TRUE(Near(image.pixel(470, 230), kSea));
    // JN76TO: column 7 * 24 + 19 = 187, row 3 * 24 + 23 - 14 = 81.
    const QPoint centre(375, 81);
    EXPECT_TRUE(Near(image.pixel(centre), kLime, 8));
    EXPECT_FALSE(Near(image.pixel(centre + QPoint(0, 4)), kLime, 60)) << "the black outline";
    EXPECT_TRUE(Near(image.pixel(centre + QPoint(8, 0)), kSea));
    EXPECT_GE(Count(image, kLime), 9);
    EXPECT_LE(Count(image, kLime), 60) << "one dot of radius 4";
}

TEST_F(QSOMapTest, ShowsTheFieldWithoutADotOrNothingAtAll) {
    const struct {
        const char* locator;
        QSize size;
        bool map;
    } cases[] = {
        {"JN76", QSize(480, 240), true},   // four characters: the map, no dot
        {"JN", QSize(480, 240), true},     // the field alone
        {"JN76T?", QSize(480, 240), true}, // a character not typed yet
        {"J", QSize(480, 240), false},     // fewer than two characters
        {"KN23AA", QSize(480, 240), false},  // no picture of KN, no world image
        {"JN76TO", QSize(10, 200), false},   // a box 10 pixels wide or less
        {"JN76TO", QSize(200, 10), false},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locator);
        const QImage image =
            Show(QString::fromLatin1(c.locator), c.size, QStringLiteral("case%1").arg(i++));
        EXPECT_EQ(Count(image, kSea) > 0, c.map);
        EXPECT_EQ(Count(image, kLime), 0);
    }
}

}  // namespace
