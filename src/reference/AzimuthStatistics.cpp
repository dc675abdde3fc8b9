/*
 * Builds the polar distance statistics of a band. Each QSO's km is added at its integer bearing
 * from the own locator. Every bearing then gets the km and QSO counts summed over a window of
 * about the antenna angle centred on it, and that sum as a percentage of the total distance. Up to
 * three maxima are picked in turn, each skipping bearings within the antenna angle of those picked
 * before it, and the top percentage sets the plot scale. Texts formats one maximum for display.
 */
#include "reference/AzimuthStatistics.h"

#include "log/Locator.h"
#include "reference/StatisticsRounding.h"

#include <algorithm>
#include <cstdlib>

namespace orvanto {

namespace {

constexpr int kN = AzimuthStatistics::kBearings;

// Maps any int onto 0..359, negatives included: -3 gives 357 and 361 gives 1.
int Wrap(int bearing) {
    return ((bearing % kN) + kN) % kN;
}

// True when bearing lies within `angle` degrees either side of centre, going round through 0.
bool Near(int bearing, int centre, int angle) {
    // Example: 350 and 10 are 340 apart one way and 20 the other, so they count as near for any
    // angle of 20 or more.
    const int apart = std::abs(bearing - centre) % kN;
    return std::min(apart, kN - apart) <= angle;
}

// The first bearing (0..359) with the largest percentage above 0, leaving out those near the
// bearings already chosen; -1 when none qualifies.
int FindMaximum(const AzimuthStatistics& s, const std::vector<int>& taken) {
    int best = -1;
    for (int i = 0; i < kN; ++i) {
        bool excluded = false;
        for (int centre : taken) {
            excluded = excluded || Near(i, centre, s.antennaAngle);
        }
        if (excluded || s.percent[static_cast<size_t>(i)] <= 0.0) {
            continue;
        }
        // The comparison is strictly greater, so on a tie the lowest bearing wins.
        if (best < 0 || s.percent[static_cast<size_t>(i)] > s.percent[static_cast<size_t>(best)]) {
            best = i;
        }
    }
    return best;
}

}  // namespace

int UsableAntennaAngle(int degrees) {
    return std::clamp(degrees, kMinAntennaAngle, kMaxAntennaAngle);
}

AzimuthStatistics ComputeAzimuth(const std::vector<QsoRecord>& qsos, const QString& ownLocator,
                                 int antennaAngle, qint64 totalDistance) {
    AzimuthStatistics s;
    s.antennaAngle = UsableAntennaAngle(antennaAngle);
    s.totalDistance = totalDistance;
    // For A = 30 the window runs from -15 to +15, 31 bearings in all; halfWindow keeps the upper
    // end for the texts.
    const int low = static_cast<int>(RoundToEven(-s.antennaAngle / 2.0));
    const int high = static_cast<int>(RoundToEven(s.antennaAngle / 2.0));
    s.halfWindow = high;

    for (const QsoRecord& qso : qsos) {
        // Only QSOs with a six-character locator and a positive distance are counted.
        if (qso.Received_WWL.size() != 6 || qso.QSO_distance <= 0) {
            continue;
        }
        const int bearing = Qtf(ownLocator, qso.Received_WWL);
        if (bearing < 0 || bearing >= kN) {
            continue;
        }
        s.distanceAt[static_cast<size_t>(bearing)] += qso.QSO_distance;
        ++s.qsosAt[static_cast<size_t>(bearing)];
    }

    for (int i = 0; i < kN; ++i) {
        qint64 distance = 0;
        int count = 0;
        for (int j = low; j <= high; ++j) {
            const auto at = static_cast<size_t>(Wrap(i + j));
            distance += s.distanceAt[at];
            count += s.qsosAt[at];
        }
        const auto index = static_cast<size_t>(i);
        s.windowDistance[index] = distance;
        s.windowQsos[index] = count;
        const double share =
            totalDistance > 0 ? static_cast<double>(distance) / static_cast<double>(totalDistance)
                              : 0.0;
        // The share is taken in tenths of a percent, rounded, then scaled back: 1234 km of 5000
        // gives 246.8, which rounds to 247 and becomes 24.7.
        s.percent[index] = static_cast<double>(RoundToEven(share * 1000.0)) / 10.0;
    }

    std::vector<int> taken;
    // The loop stops at the first maximum that finds no bearing, leaving that one and any later
    // ones at bearing -1 with zero distance and QSOs.
    for (QtfMax& max : s.maxima) {
        max.bearing = FindMaximum(s, taken);
        if (max.bearing < 0) {
            break;
        }
        taken.push_back(max.bearing);
        max.distance = s.windowDistance[static_cast<size_t>(max.bearing)];
        max.qsos = s.windowQsos[static_cast<size_t>(max.bearing)];
    }

    const double top =
        s.maxima[0].bearing >= 0 ? s.percent[static_cast<size_t>(s.maxima[0].bearing)] : 0.0;
    // Half a percent is added before rounding, so 24.7 gives a scale of 25; with no maximum the
    // scale is 0.
    s.scaleMax = static_cast<int>(RoundToEven(top + 0.5));
    s.scaleMid = s.scaleMax / 2.0;
    s.scaleMin = 0;
    return s;
}

QtfMaxTexts AzimuthStatistics::Texts(int k) const {
    // at() throws std::out_of_range for any k outside 0..2.
    const QtfMax& max = maxima.at(static_cast<size_t>(k));
    QtfMaxTexts texts;
    texts.bearing = QString::number(max.bearing) + QStringLiteral("°");
    texts.ptsIn = QStringLiteral("Pts in %1 ± %2°").arg(max.bearing).arg(halfWindow);
    if (totalDistance < 1) {
        texts.share = QStringLiteral("0 %");
    } else {
        // The share is recomputed from the maximum's own distance with the same
        // tenths-of-a-percent rounding used for percent.
        const double share =
            static_cast<double>(RoundToEven(static_cast<double>(max.distance) * 1000.0 /
                                            static_cast<double>(totalDistance))) /
            10.0;
        texts.share = QString::number(share, 'f', 1) + QStringLiteral(" %");
    }
    texts.averageQrb =
        max.qsos == 0
            ? QStringLiteral("0 km")
            : QString::number(RoundToEven(static_cast<double>(max.distance) / max.qsos)) +
                  QStringLiteral(" km");
    texts.qsos = QString::number(max.qsos);
    return texts;
}

}  // namespace orvanto
