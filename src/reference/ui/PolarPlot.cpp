/*
 * Draws the bearing statistics in two parts on a white background: a text column kTextColumn
 * pixels wide on the left (scale, antenna angle, three maxima), and to its right a polar plot with
 * two circles, dotted spokes every 30 degrees, compass letters and one red ray per bearing.
 * SetStatistics keeps its own copy of the statistics and schedules a repaint. Paint works on any
 * painter and size, so the widget's paintEvent and drawing into an image give the same picture.
 * Radius is static and depends only on the size.
 */
#include "reference/ui/PolarPlot.h"

#include "reference/StatisticsRounding.h"

#include <QPainter>
#include <QtMath>

namespace orvanto {

TPolarPlot::TPolarPlot(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    // The minimum width keeps the text column plus 200 pixels for the plot; the height is at least
    // 250 pixels.
    setMinimumSize(kTextColumn + 200, 250);
}

void TPolarPlot::SetStatistics(const AzimuthStatistics& statistics) {
    statistics_ = statistics;
    update();
}

// The circle fits whichever side is tighter. If the height is smaller than the width left beside
// the text column, it uses the height less 50 pixels, otherwise the width less 210 (the 160-pixel
// column plus 50). For example, 800x600 gives 600 < 640, so (600 - 50) / 2 = 275. A size of
// 400x600 gives (400 - 210) / 2 = 95. Very small areas are clamped to 1.
int TPolarPlot::Radius(QSize size) {
    const int radius = size.height() < size.width() - kTextColumn ? (size.height() - 50) / 2
                                                                  : (size.width() - 210) / 2;
    return std::max(radius, 1);
}

void TPolarPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, size());
}

// save and restore leave the caller's pen, brush and hints as they were. The background is filled
// here because painting into an image gets no automatic background.
void TPolarPlot::Paint(QPainter& painter, QSize size) const {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintTexts(painter, size);
    PaintPlot(painter, size);
    painter.restore();
}

void TPolarPlot::PaintTexts(QPainter& painter, QSize size) const {
    const AzimuthStatistics& s = statistics_;
    painter.setPen(Qt::black);
    const int line = painter.fontMetrics().height();
    int y = line;
    // drawText takes a baseline, so y starts one line down. Each call draws at the running y and
    // then moves down one line; indented items use x = 12.
    const auto text = [&](const QString& t, int x = 4) {
        painter.drawText(x, y, t);
        y += line;
    };
    text(QStringLiteral("(QRB/QTF)/Sum points(%)"));
    y += line / 2;
    text(QStringLiteral("Scale:"));
    text(QStringLiteral("- max = %1%").arg(s.scaleMax), 12);
    text(QStringLiteral("- mid = %1%").arg(s.scaleMid), 12);
    text(QStringLiteral("- min = %1%").arg(s.scaleMin), 12);
    text(QStringLiteral("Antena angle = %1°").arg(s.antennaAngle));
    // Each of the three maxima has four lines. Above each block a separator is drawn half a line
    // above the current baseline, ending 8 pixels short of the plot.
    for (int k = 0; k < 3; ++k) {
        painter.drawLine(2, y - line / 2, kTextColumn - 8, y - line / 2);
        y += line / 2;
        const QtfMaxTexts t = s.Texts(k);
        text(QStringLiteral("QTF max %1 = %2").arg(k + 1).arg(t.bearing));
        text(t.ptsIn + QStringLiteral(" = ") + t.share, 12);
        text(QStringLiteral("Average QRB = ") + t.averageQrb, 12);
        text(QStringLiteral("QSOs = ") + t.qsos, 12);
    }
    Q_UNUSED(size);
}

void TPolarPlot::PaintPlot(QPainter& painter, QSize size) const {
    const int radius = Radius(size);
    const int plotWidth = size.width() - kTextColumn;
    // The centre is the middle of the area to the right of the text column, halfway down.
    const QPointF centre(kTextColumn + plotWidth / 2.0, size.height() / 2.0);

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.drawEllipse(centre, radius / 2.0, radius / 2.0);
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // Bearings run clockwise from north and screen y grows downward, so a point is (sin, -cos)
    // times the length. For example, 90 degrees gives (radius, 0), which is east.
    for (int bearing = 0; bearing < 360; bearing += 30) {
        const double a = qDegreesToRadians(static_cast<double>(bearing));
        painter.drawLine(centre, centre + QPointF(radius * std::sin(a), -radius * std::cos(a)));
    }
    painter.setPen(Qt::black);
    const int half = painter.fontMetrics().height() / 2;
    const auto letter = [&](const QString& t, QPointF at) {
        painter.drawText(QRectF(at.x() - 10, at.y() - half, 20, 2 * half), Qt::AlignCenter, t);
    };
    letter(QStringLiteral("N"), centre + QPointF(0, -radius - half - 2));
    letter(QStringLiteral("S"), centre + QPointF(0, radius + half + 2));
    letter(QStringLiteral("W"), centre + QPointF(-radius - 12, 0));
    letter(QStringLiteral("E"), centre + QPointF(radius + 12, 0));

    const AzimuthStatistics& s = statistics_;
    // Returning here also keeps the division by scaleMax below away from zero.
    if (s.scaleMax <= 0) {
        return;  // nothing worked: no rays
    }
    painter.setPen(QPen(Qt::red, 1));
    // The index is the bearing in degrees. A ray is scaled so that scaleMax reaches the outer
    // circle. For example, p = 5 with scaleMax = 10 and radius 275 gives 137.5 before RoundToEven.
    // Bearings with no share draw nothing.
    for (int i = 0; i < AzimuthStatistics::kBearings; ++i) {
        const double p = s.percent[static_cast<size_t>(i)];
        if (p <= 0.0) {
            continue;
        }
        const auto length = static_cast<double>(RoundToEven(p / s.scaleMax * radius));
        const double a = qDegreesToRadians(static_cast<double>(i));
        painter.drawLine(centre, centre + QPointF(length * std::sin(a), -length * std::cos(a)));
    }
}

}  // namespace orvanto
