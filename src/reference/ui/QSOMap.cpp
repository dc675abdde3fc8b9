/*
 * Paints the two-character field of the current locator on a paint box. The field picture from
 * FieldMap is stretched over the box with its square grid, and for a six-character locator a dot
 * marks the sub-square. The widget only keeps the locator: ShowLocator stores it in uppercase and
 * asks the box to repaint. The box's OnPaint callback then runs Paint, which reads the box's own
 * rect each time.
 */
#include "reference/ui/QSOMap.h"

#include "reference/FieldCells.h"
#include "reference/ui/PaintBox.h"

#include <QPainter>
#include <QVBoxLayout>

namespace orvanto {

namespace {

constexpr int kSmallest = 10;  // a box this size or smaller shows nothing
constexpr int kFullLocator = 6;

}  // namespace

T_QSOMap::T_QSOMap(const QString& programDirectory, const QString& worldImage, QWidget* parent)
    : QWidget(parent), maps_(programDirectory, worldImage) {
    setObjectName(QStringLiteral("QSOMap"));
    setWindowTitle(QStringLiteral("QSO Map"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    workedWWL_ = new TPaintBox(this);
    workedWWL_->setObjectName(QStringLiteral("WorkedWWL"));
    workedWWL_->OnPaint = [this](QPainter& painter) { Paint(painter); };
    layout->addWidget(workedWWL_);
}

void T_QSOMap::ShowLocator(const QString& locator) {
    locator_ = locator.toUpper();
    workedWWL_->update();
}

void T_QSOMap::Paint(QPainter& painter) {
    const QRect box = workedWWL_->rect();
    // The guards are checked in order: a box of 10 pixels or less on either side, then a locator
    // shorter than a field, then a field without a picture.
    if (box.width() <= kSmallest || box.height() <= kSmallest || locator_.size() < 2) {
        return;
    }
    const QString field = locator_.left(2);
    const QImage picture = maps_.Picture(field);
    if (picture.isNull()) {
        return;
    }
    // Stretched over the whole box: width and height are scaled each on its own.
    const QRectF target(box);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    FieldMap::DrawSquareGrid(painter, target, field);
    // Four-character or five-character locators stop after the grid.
    if (locator_.size() != kFullLocator) {
        return;
    }
    // When SubSquareCell finds no cell, only the grid is shown.
    const std::optional<QPoint> cell = SubSquareCell(field, locator_);
    if (!cell) {
        return;
    }
    // The dot sits on the middle of its sub-square's cell.
    const QPointF centre(target.left() + (cell->x() + 0.5) * target.width() / kFieldCells,
                         target.top() + (cell->y() + 0.5) * target.height() / kFieldCells);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0, 255, 0));
    painter.drawEllipse(centre, kDotRadius, kDotRadius);
}

}  // namespace orvanto
