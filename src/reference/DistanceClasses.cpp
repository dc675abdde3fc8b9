/*
 * Sorts the QSOs that have points into nine distance classes, 100 km wide, and builds the chart
 * title from their count and average distance. DistanceClassOf picks the class,
 * CountDistanceClasses fills the counts and totals, and Names gives the labels in the same index
 * order.
 */
#include "reference/DistanceClasses.h"

#include "reference/StatisticsRounding.h"

namespace orvanto {

const std::array<QString, DistanceClasses::kCount>& DistanceClasses::Names() {
    static const std::array<QString, kCount> names = {
        QStringLiteral("<100 km"),    QStringLiteral("100-200 km"), QStringLiteral("200-300 km"),
        QStringLiteral("300-400 km"), QStringLiteral("400-500 km"), QStringLiteral("500-600 km"),
        QStringLiteral("600-700 km"), QStringLiteral("700-800 km"), QStringLiteral(">800 km"),
    };
    return names;
}

int DistanceClassOf(int km) {
    if (km <= 0) {
        return -1;
    }
    // Integer division picks the class and the last class takes every distance from 800 km up: 250
    // km gives 2 ("200-300 km"), 100 km gives 1, 1500 km gives 15, capped to 8 (">800 km").
    return std::min(km / 100, DistanceClasses::kCount - 1);
}

DistanceClasses CountDistanceClasses(const std::vector<QsoRecord>& qsos) {
    DistanceClasses result;
    for (const QsoRecord& qso : qsos) {
        // A QSO with zero or negative points adds to no count, total or class.
        if (qso.QSO_points <= 0) {
            continue;
        }
        ++result.validQsos;
        result.totalDistance += qso.QSO_distance;
        const int index = DistanceClassOf(qso.QSO_distance);
        // A QSO with points at 0 km or less still counts in validQsos and totalDistance.
        if (index >= 0) {
            ++result.counts[static_cast<size_t>(index)];
        }
    }
    // With no valid QSOs the average is 0, so there is no division by zero; otherwise 1250 km over
    // 10 QSOs gives 125.
    const long long average =
        result.validQsos == 0
            ? 0
            : RoundToEven(static_cast<double>(result.totalDistance) / result.validQsos);
    result.title = QStringLiteral("QRB/QSO = %1 km/QSO - %2 QSO's").arg(average).arg(result.validQsos);
    return result;
}

}  // namespace orvanto
