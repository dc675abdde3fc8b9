#pragma once

#include <QHash>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace orvanto {

// The map pictures of Maidenhead fields. A picture the operator put in the program folder's
// "Maps/" (field + ".gif") is used as it is; for a field without one, the field is cut out of an
// equirectangular world image, "Maps/World.png" when the operator put one there, else Debian's
// xplanet-images, and scaled up. Pictures are kept once loaded.
class FieldMap {
public:
    static constexpr char kDefaultWorldImage[] = "/usr/share/xplanet/images/earth.jpg";

    explicit FieldMap(QString programDirectory, QString worldImage = kDefaultWorldImage);

    // The picture of a field ("JN"); a null image when the field is not two letters A..R or
    // neither a picture in Maps/ nor the world image can be read.
    QImage Picture(const QString& field);

    // The squares' grid and their labels ("JN76") over a field's picture painted into target.
    static void DrawSquareGrid(QPainter& painter, const QRectF& target, const QString& field);

private:
    QImage CutFromWorld(const QString& field);

    QString programDirectory_;
    QString worldImagePath_;
    QImage world_;
    bool worldLoaded_ = false;
    QHash<QString, QImage> pictures_;
};

}  // namespace orvanto
