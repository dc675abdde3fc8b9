#pragma once

#include "log/QsoRecord.h"

#include <vector>

namespace orvanto {

// One bar of the hour charts. An hour without QSOs between two that have some gets a bar of its
// own with 0 QSOs and 0 points; the cumulative values carry the running totals through it.
struct HourBar {
    int hour = 0;              // 0..23
    int qsos = 0;              // QSO/h: QSOs with points in the hour
    long long points = 0;      // Points/h: the hour's km / 1000, rounded
    int cumulativeQsos = 0;    // Cumulative QSO/h: QSOs with points up to the end of the hour
    long long cumulativePoints = 0;  // Cumulative PTS/h: km up to the end of the hour / 1000, cut
};

struct HourStatistics {
    std::vector<HourBar> bars;
    qint64 totalDistance = 0;  // km over every QSO with points: D of the bearing statistics
};

// Walks the QSOs in the order given (serial numbers) and groups them by the hour of their time;
// from one hour to the next the bars count on through 23 to 0.
HourStatistics CountHours(const std::vector<QsoRecord>& qsos);

}  // namespace orvanto
