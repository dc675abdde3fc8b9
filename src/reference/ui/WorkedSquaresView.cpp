/*
 * Lays the worked squares out on a grid centred on the own square, one cell per square coloured by
 * its percent. A ten-row legend sits at the right and the locator count at the bottom. SetSquares
 * stores a copy of the squares and the own square. Paint places every cell through CellOf, which
 * measures offsets from the own square in SquareGrid's global columns and rows.
 */
#include "reference/ui/WorkedSquaresView.h"

#include <QPainter>

namespace orvanto {

namespace {

constexpr int kLegendWidth = 110;

// Column (east) and row (north) of a square on the whole globe; false when it is no square.
bool SquareGrid(const QString& square, int& east, int& north) {
    if (square.size() < 4) {
        return false;
    }
    const QChar f1 = square[0].toUpper();
    const QChar f2 = square[1].toUpper();
    if (f1 < u'A' || f1 > u'R' || f2 < u'A' || f2 > u'R' || !square[2].isDigit() ||
        !square[3].isDigit()) {
        return false;
    }
    // Only the first four characters are read, so "JN76TO" works: J gives 9 and N gives 13, so
    // east is 97 and north is 136. Field letters may be lower case; "jn76" gives the same result.
    east = (f1.unicode() - u'A') * 10 + square[2].digitValue();
    north = (f2.unicode() - u'A') * 10 + square[3].digitValue();
    return true;
}

QColor ColourOf(int percent) {
    const Rgb c = SquareColour(percent);
    return QColor(c.red, c.green, c.blue);
}

}  // namespace

TWorkedSquaresView::TWorkedSquaresView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(400, 300);
}

void TWorkedSquaresView::SetSquares(const WorkedSquares& squares, const QString& ownLocator) {
    squares_ = squares;
    ownSquare_ = SquareOf(ownLocator);
    update();
}

QSize TWorkedSquaresView::CellSize() const {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Every cell has this one size, wide enough for a bold four-character name plus a margin, so
    // the grid's columns and rows line up.
    return {metrics.horizontalAdvance(QStringLiteral("MM00")) + 6, metrics.height() + 4};
}

QRect TWorkedSquaresView::CellOf(const QString& square, QSize size) const {
    int east = 0;
    int north = 0;
    int ownEast = 0;
    int ownNorth = 0;
    if (!SquareGrid(square, east, north) || !SquareGrid(ownSquare_, ownEast, ownNorth)) {
        return {};
    }
    const QSize cell = CellSize();
    const int areaWidth = size.width() - kLegendWidth;
    // Example: a 600x400 area with 50x20 cells leaves a 490-wide drawing area. The own square's
    // cell is at (220, 190), JN86 one east at (270, 190), and JN77 one north at (220, 170). Far
    // squares get rects outside the widget, not empty ones. Only a name SquareGrid rejects, for
    // this square or the own one, gives an empty rect.
    const int left = areaWidth / 2 - cell.width() / 2 + (east - ownEast) * cell.width();
    const int top = size.height() / 2 - cell.height() / 2 - (north - ownNorth) * cell.height();
    return {QPoint(left, top), cell};
}

void TWorkedSquaresView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
}

void TWorkedSquaresView::Paint(QPainter& painter, QSize size) const {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setFont(font());
    QFont bold = font();
    bold.setBold(true);

    bool ownDrawn = false;
    for (const WorkedSquare& square : squares_.squares) {
        const QRect cell = CellOf(square.square, size);
        if (cell.isEmpty()) {
            continue;
        }
        // The own square is recognised by exact string equality with SquareOf's result, and only
        // that square's name is drawn bold.
        const bool own = square.square == ownSquare_;
        ownDrawn = ownDrawn || own;
        painter.fillRect(cell, ColourOf(square.percent));
        painter.setPen(Qt::gray);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.setFont(own ? bold : font());
        painter.drawText(cell, Qt::AlignCenter, square.square);
    }
    // An own square that is not among the worked ones still gets its name drawn in bold at the
    // centre, with no fill and no frame.
    if (!ownDrawn && !ownSquare_.isEmpty()) {
        const QRect cell = CellOf(ownSquare_, size);
        painter.setPen(Qt::black);
        painter.setFont(bold);
        painter.drawText(cell, Qt::AlignCenter, ownSquare_);
    }

    painter.setFont(font());
    painter.setPen(Qt::black);
    const int line = painter.fontMetrics().height() + 2;
    const int legendLeft = size.width() - kLegendWidth + 8;
    int y = 8;
    painter.drawText(QRect(legendLeft, y, kLegendWidth - 8, line), Qt::AlignLeft,
                     QStringLiteral("QSO's in UL"));
    y += line;
    // Ten rows for 10% to 100%. Each swatch is coloured like a cell of that percent and labelled
    // with legend[0] to legend[9] in turn.
    for (int r = 1; r <= 10; ++r) {
        painter.fillRect(QRect(legendLeft, y, 20, line - 2), ColourOf(r * 10));
        painter.drawText(QRect(legendLeft + 26, y, kLegendWidth - 34, line), Qt::AlignLeft,
                         squares_.legend[static_cast<size_t>(r - 1)]);
        y += line;
    }
    painter.drawText(QRect(4, size.height() - line - 4, size.width() - 8, line), Qt::AlignLeft,
                     squares_.LocatorCountText());
    painter.restore();
}

}  // namespace orvanto
