#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <array>
#include <vector>

namespace orvanto {

// One of the three bearings where the most km were worked within the antenna's angle.
struct QtfMax {
    int bearing = -1;     // -1 when no bearing qualifies
    qint64 distance = 0;  // km summed over the window around the bearing
    int qsos = 0;         // QSOs in that window
};

// The texts of one maximum, as the polar plot's text column shows them behind "= ".
struct QtfMaxTexts {
    QString bearing;     // "10°"
    QString ptsIn;       // "Pts in 10 ± 15°"
    QString share;       // "100.0 %", "0 %" when no km were worked
    QString averageQrb;  // "300 km", "0 km" when the window has no QSO
    QString qsos;        // "1"
};

// Distance worked by bearing, summed over a window of the antenna angle around each bearing.
struct AzimuthStatistics {
    static constexpr int kBearings = 360;

    int antennaAngle = 30;  // A, degrees
    int halfWindow = 15;    // round(A / 2)
    qint64 totalDistance = 0;  // D
    std::array<qint64, kBearings> distanceAt{};  // km at each bearing
    std::array<int, kBearings> qsosAt{};
    std::array<qint64, kBearings> windowDistance{};  // S
    std::array<int, kBearings> windowQsos{};
    std::array<double, kBearings> percent{};  // P, one decimal
    std::array<QtfMax, 3> maxima;
    int scaleMax = 0;      // percent
    double scaleMid = 0;   // scaleMax / 2
    int scaleMin = 0;

    QtfMaxTexts Texts(int k) const;
};

// The antenna's beam width in whole degrees, as the options accept it and the statistics use
// it. A full circle is left out: its window would hold the bearing opposite twice.
inline constexpr int kMinAntennaAngle = 1;
inline constexpr int kMaxAntennaAngle = 359;

// The antenna angle as the statistics use it: a value outside kMinAntennaAngle..kMaxAntennaAngle
// (a settings file edited by hand) is held in.
int UsableAntennaAngle(int degrees);

// totalDistance is D of the hour statistics: km over the QSOs with points.
AzimuthStatistics ComputeAzimuth(const std::vector<QsoRecord>& qsos, const QString& ownLocator,
                                 int antennaAngle, qint64 totalDistance);

}  // namespace orvanto
