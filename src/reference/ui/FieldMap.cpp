/*
 * Supplies map pictures of two-letter grid fields and draws the square grid over a painted
 * picture. Picture checks the field and looks in its cache, keyed by the upper-cased field. On a
 * miss it tries a GIF in the program folder's Maps folder, then falls back to CutFromWorld, which
 * loads the world image on first need and cuts the field's 20° by 10° rectangle out of it. Each
 * result is cached, a null one included. DrawSquareGrid is static and works on whatever rectangle
 * the caller painted the picture into.
 */
#include "reference/ui/FieldMap.h"

#include "reference/FieldCells.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <utility>

namespace orvanto {

namespace {

// A cut field is scaled to four pixels per sub-square column and two per row, so the grid and
// the dots of the worked map fall on whole pixels.
constexpr int kCutWidth = kFieldCells * 4;
// The 2:1 width-to-height ratio matches a field's 20° by 10° span, so a cut keeps the world
// image's proportions.
constexpr int kCutHeight = kFieldCells * 2;

}  // namespace

FieldMap::FieldMap(QString programDirectory, QString worldImage)
    : programDirectory_(std::move(programDirectory)), worldImagePath_(std::move(worldImage)) {}

QImage FieldMap::Picture(const QString& field) {
    // A rejected field returns a null image without touching the cache.
    if (!IsField(field)) {
        return {};
    }
    // Upper-casing makes "jn" and "JN" share one cache entry and one file name.
    const QString key = field.toUpper();
    if (const auto found = pictures_.constFind(key); found != pictures_.constEnd()) {
        return *found;
    }
    const QString own = QDir(programDirectory_).filePath(QStringLiteral("Maps/") + key + ".gif");
    QImage picture;
    if (QFileInfo::exists(own)) {
        // A file that exists but fails to load leaves the picture null, so it falls through to the
        // world cut.
        picture.load(own);
    }
    if (picture.isNull()) {
        picture = CutFromWorld(key);
    }
    // Null results are cached too, so a failed field is not looked up on disk again by this
    // object.
    pictures_.insert(key, picture);
    return picture;
}

QImage FieldMap::CutFromWorld(const QString& field) {
    if (!worldLoaded_) {
        // Set before loading, so a world image that fails to load is not retried; world_ stays
        // null and every later cut returns a null image.
        worldLoaded_ = true;
        const QString own = QDir(programDirectory_).filePath(QStringLiteral("Maps/World.png"));
        world_.load(QFileInfo::exists(own) ? own : worldImagePath_);
    }
    if (world_.isNull()) {
        return {};
    }
    // Equirectangular: longitude -180..180 across the width, latitude 90..-90 down the height.
    const double east = (field[0].toLatin1() - 'A') * 20.0;            // degrees from -180
    const double northEdge = 180.0 - (field[1].toLatin1() - 'A' + 1) * 10.0;  // degrees from 90
    const QRectF source(east / 360.0 * world_.width(), northEdge / 180.0 * world_.height(),
                        20.0 / 360.0 * world_.width(), 10.0 / 180.0 * world_.height());
    QImage picture(kCutWidth, kCutHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    // Smooth scaling interpolates the enlarged cut instead of showing blocks of repeated pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(picture.rect()), world_, source);
    return picture;
}

void FieldMap::DrawSquareGrid(QPainter& painter, const QRectF& target, const QString& field) {
    painter.save();
    const double cellWidth = target.width() / 10.0;
    const double cellHeight = target.height() / 10.0;
    // Width 0 is a one-pixel cosmetic pen whatever the painter's scale; the white is
    // half-transparent so the map stays visible.
    painter.setPen(QPen(QColor(255, 255, 255, 140), 0));
    for (int i = 1; i < 10; ++i) {
        painter.drawLine(QPointF(target.left() + i * cellWidth, target.top()),
                         QPointF(target.left() + i * cellWidth, target.bottom()));
        painter.drawLine(QPointF(target.left(), target.top() + i * cellHeight),
                         QPointF(target.right(), target.top() + i * cellHeight));
    }
    QFont font = painter.font();
    // A quarter of a square's height, never below 6 pixels.
    font.setPixelSize(std::max(6, static_cast<int>(cellHeight / 4)));
    painter.setFont(font);
    const QString letters = field.toUpper();
    // Labels that would not fit their square only clutter a small map.
    if (QFontMetricsF(font).horizontalAdvance(letters + QStringLiteral("00")) > cellWidth - 3) {
        painter.restore();
        return;
    }
    painter.setPen(QColor(255, 255, 255, 200));
    for (int east = 0; east < 10; ++east) {
        for (int north = 0; north < 10; ++north) {
            // Square numbers grow northwards, so north 0 is the bottom row: "JN76" sits in column
            // 7, fourth row from the top.
            const QRectF cell(target.left() + east * cellWidth,
                              target.top() + (9 - north) * cellHeight, cellWidth, cellHeight);
            painter.drawText(cell.adjusted(2, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop,
                             letters + QString::number(east) + QString::number(north));
        }
    }
    painter.restore();
}

}  // namespace orvanto
