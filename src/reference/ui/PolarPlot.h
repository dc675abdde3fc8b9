#pragma once

#include "reference/AzimuthStatistics.h"

#include <QWidget>

namespace orvanto {

// The bearing statistics drawn as a polar plot: a column of texts (scale, antenna angle, the
// three maxima) and, to its right, one ray per bearing, north up and bearings clockwise.
class TPolarPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTextColumn = 160;

    explicit TPolarPlot(QWidget* parent = nullptr);

    void SetStatistics(const AzimuthStatistics& statistics);
    const AzimuthStatistics& Statistics() const { return statistics_; }

    // Draws the whole plot into a paint area of that size.
    void Paint(QPainter& painter, QSize size) const;
    // The radius of the outer circle in a paint area of that size.
    static int Radius(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintTexts(QPainter& painter, QSize size) const;
    void PaintPlot(QPainter& painter, QSize size) const;

    AzimuthStatistics statistics_;
};

}  // namespace orvanto
