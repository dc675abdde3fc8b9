#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

namespace orvanto {

class FieldMap;

// The worked QSOs as green dots on the map pictures of the own field and the fields around it,
// with the squares' grid over each picture. Nothing is drawn without the own field's picture.
class TWorkedMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotRadius = 2;

    explicit TWorkedMapView(FieldMap& maps, QWidget* parent = nullptr);

    // dots: sub-square cells counted from the own field's north-west corner (WorkedMapDots).
    void SetDots(const QString& ownField, std::vector<QPoint> dots);

    void Paint(QPainter& painter, QSize size) const;
    // The own field's picture in a paint area of that size; empty when it is missing.
    QRect OwnFieldRect(QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FieldMap& maps_;
    QString ownField_;
    std::vector<QPoint> dots_;
};

}  // namespace orvanto
