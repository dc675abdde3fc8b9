#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <array>
#include <vector>

namespace orvanto {

// The QSOs with points of a band counted by distance, 100 km a class, and the chart's title.
struct DistanceClasses {
    static constexpr int kCount = 9;
    // Class names from the nearest to the farthest.
    static const std::array<QString, kCount>& Names();

    std::array<int, kCount> counts{};  // same order as Names(); a QSO at 0 km is in none
    qint64 totalDistance = 0;          // D: km over QSOs with points
    int validQsos = 0;                 // V: QSOs with points
    QString title;                     // "QRB/QSO = <D/V> km/QSO - <V> QSO's"
};

// Index into DistanceClasses::Names() of a distance in km; -1 for 0 km or less.
int DistanceClassOf(int km);

DistanceClasses CountDistanceClasses(const std::vector<QsoRecord>& qsos);

}  // namespace orvanto
