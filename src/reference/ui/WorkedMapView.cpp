/*
 * Paints the own field's map picture with up to eight neighbouring fields around it, each overlaid
 * with the squares' grid, and the worked cells as green dots on top. SetDots stores the field and
 * the dots, then asks for a repaint. paintEvent and any other caller go through Paint with an
 * explicit size. OwnFieldRect fixes where the own picture sits, and every neighbour and every dot
 * is offset from that rect.
 */
#include "reference/ui/WorkedMapView.h"

#include "reference/FieldCells.h"
#include "reference/ui/FieldMap.h"

#include <QPainter>

namespace orvanto {

namespace {

// The field `east` fields east and `north` fields north of the given one; empty off the grid.
QString NeighbourField(const QString& field, int east, int north) {
    // Letters A to R give 0 to 17. So "JN" moved one east and one south (north -1) gives K and M,
    // "KM". Moving west of "AA" gives -1 and an empty result; there is no wrap-around.
    const int lon = field[0].unicode() - u'A' + east;
    const int lat = field[1].unicode() - u'A' + north;
    if (lon < 0 || lon > 17 || lat < 0 || lat > 17) {
        return {};
    }
    return QString(QChar(u'A' + lon)) + QChar(u'A' + lat);
}

}  // namespace

TWorkedMapView::TWorkedMapView(FieldMap& maps, QWidget* parent) : QWidget(parent), maps_(maps) {
    setMinimumSize(300, 300);
}

void TWorkedMapView::SetDots(const QString& ownField, std::vector<QPoint> dots) {
    ownField_ = ownField.toUpper();
    dots_ = std::move(dots);
    update();
}

QRect TWorkedMapView::OwnFieldRect(QSize size) const {
    if (!IsField(ownField_)) {
        return {};
    }
    const QImage own = maps_.Picture(ownField_);
    if (own.isNull()) {
        return {};
    }
    // Three fields across and down, the own one in the middle, each as the own picture's shape.
    const double scale = std::min(size.width() / (3.0 * own.width()),
                                  size.height() / (3.0 * own.height()));
    // Example: a 200x100 picture in a 600x600 area gives scale min(1, 2) = 1, so the rect is
    // 200x100 at (200, 250) and the 3x3 block fills the width. max(1, …) keeps a tiny area from
    // giving an empty rect, which Paint would read as a missing picture.
    const int w = std::max(1, static_cast<int>(own.width() * scale));
    const int h = std::max(1, static_cast<int>(own.height() * scale));
    return {(size.width() - w) / 2, (size.height() - h) / 2, w, h};
}

void TWorkedMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
}

void TWorkedMapView::Paint(QPainter& painter, QSize size) const {
    // save and restore leave the caller's painter state as it was, on both the early return and
    // the normal end.
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRect own = OwnFieldRect(size);
    if (own.isEmpty()) {
        painter.restore();
        return;
    }
    auto& maps = maps_;
    for (int north = -1; north <= 1; ++north) {
        for (int east = -1; east <= 1; ++east) {
            const QString field = NeighbourField(ownField_, east, north);
            if (field.isEmpty()) {
                continue;
            }
            const QImage picture = maps.Picture(field);
            if (picture.isNull()) {
                continue;
            }
            // Screen y grows downward, so a field to the north is moved up by -north. Each
            // neighbour is drawn at the own rect's size, whatever its own picture's shape.
            const QRect target = own.translated(east * own.width(), -north * own.height());
            painter.drawImage(target, picture);
            FieldMap::DrawSquareGrid(painter, target, field);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 255, 0));
    const double cellWidth = static_cast<double>(own.width()) / kFieldCells;
    const double cellHeight = static_cast<double>(own.height()) / kFieldCells;
    // Cell (0,0) is the own field's north-west cell, and its dot is centred half a cell in.
    // Indices outside 0..kFieldCells-1 land on the neighbouring pictures.
    for (const QPoint& dot : dots_) {
        const QPointF centre(own.left() + (dot.x() + 0.5) * cellWidth,
                             own.top() + (dot.y() + 0.5) * cellHeight);
        painter.drawEllipse(centre, kDotRadius, kDotRadius);
    }
    painter.restore();
}

}  // namespace orvanto
