/*
 * Checks the picture FieldMap gives for a two-letter field: a 960 by 480 cut from the world
 * picture, with letters read in either case. An operator's picture under Maps in the given folder
 * is used instead when present, and an operator's Maps/World.png replaces the world picture
 * FieldMap was given. A single letter, "ZZ" or a missing world picture gives a null image.
 */
#include "reference/ui/FieldMap.h"

#include "TestApp.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvanto;

namespace {

// A 360 x 180 world, one pixel per degree: field JN (0..20 E, 40..50 N) is red, the rest blue.
QString WriteWorld(const QTemporaryDir& dir) {
    QImage world(360, 180, QImage::Format_RGB32);
    world.fill(Qt::blue);
    // At one pixel per degree x is longitude plus 180 and y is 90 minus latitude, so 0 E, 50 N
    // lands at (180, 40).
    QPainter(&world).fillRect(QRect(180, 40, 20, 10), Qt::red);
    const QString path = dir.filePath("earth.png");
    world.save(path);
    return path;
}

TEST(FieldMapTest, CutsAFieldOutOfTheWorldUnlessTheOperatorHasAPicture) {
    EnsureApp();
    QTemporaryDir dir;
    FieldMap maps(dir.path(), WriteWorld(dir));

    const QImage cut = maps.Picture(QStringLiteral("jn"));
    ASSERT_FALSE(cut.isNull());
    // The 20 by 10 degree field is scaled 48 times, so (480, 240) is its middle.
    EXPECT_EQ(cut.size(), QSize(960, 480));
    EXPECT_EQ(QColor(cut.pixel(480, 240)), QColor(Qt::red));
    // JO gets none of JN's red.
    EXPECT_EQ(QColor(maps.Picture(QStringLiteral("JO")).pixel(480, 240)), QColor(Qt::blue));

    // The operator's own picture wins (Qt reads it by its content, whatever the name says).
    QDir(dir.path()).mkdir("Maps");
    QImage own(100, 50, QImage::Format_RGB32);
    own.fill(Qt::green);
    own.save(dir.filePath("Maps/KN.gif"), "PNG");
    const QImage picture = maps.Picture(QStringLiteral("KN"));
    EXPECT_EQ(picture.size(), QSize(100, 50));
    EXPECT_EQ(QColor(picture.pixel(10, 10)), QColor(Qt::green));
}

TEST(FieldMapTest, AWorldPictureOfTheOperatorsOwnIsCutInsteadOfTheSystemsOne) {
    EnsureApp();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Maps");
    QImage own(360, 180, QImage::Format_RGB32);
    own.fill(Qt::yellow);
    own.save(dir.filePath("Maps/World.png"));
    FieldMap maps(dir.path(), WriteWorld(dir));
    EXPECT_EQ(QColor(maps.Picture(QStringLiteral("JN")).pixel(480, 240)), QColor(Qt::yellow));
}

TEST(FieldMapTest, GivesNoPictureForWhatCannotBeMapped) {
    EnsureApp();
    QTemporaryDir dir;
    FieldMap maps(dir.path(), WriteWorld(dir));
    EXPECT_TRUE(maps.Picture(QStringLiteral("J")).isNull());
    EXPECT_TRUE(maps.Picture(QStringLiteral("ZZ")).isNull());
    // Without a world picture even a valid field has nothing to cut from.
    FieldMap noWorld(dir.path(), dir.filePath("missing.jpg"));
    EXPECT_TRUE(noWorld.Picture(QStringLiteral("JN")).isNull());
}

}  // namespace
