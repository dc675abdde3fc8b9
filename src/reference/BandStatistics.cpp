/*
 * Gathers every statistic of one band from a single input, with the azimuth part taking its total
 * distance from the hour statistics. It also reads a band's log rows into QSO records in
 * sent-serial order, ready for that input.
 */
#include "reference/BandStatistics.h"

#include "db/Dataset.h"
#include "reference/WorkedMapDots.h"

#include <algorithm>

namespace orvanto {

BandStatistics ComputeBandStatistics(const StatisticsInput& input) {
    BandStatistics s;
    s.distances = CountDistanceClasses(input.qsos);
    s.hours = CountHours(input.qsos);
    s.azimuth =
        ComputeAzimuth(input.qsos, input.ownLocator, input.antennaAngle, s.hours.totalDistance);
    s.prefixes = CountPrefixes(input.qsos, input.basePrefix, input.bandPointSum);
    s.squares = CountWorkedSquares(input.qsos);
    s.mapDots = WorkedMapDots(input.qsos, input.ownLocator);
    return s;
}

std::vector<QsoRecord> ReadQsosBySerial(Dataset& rows) {
    std::vector<QsoRecord> qsos;
    // A negative record count reserves nothing.
    qsos.reserve(static_cast<size_t>(std::max(0, rows.RecordCount())));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        qsos.push_back(QsoRecord::FromDataset(rows));
    }
    std::stable_sort(qsos.begin(), qsos.end(), [](const QsoRecord& a, const QsoRecord& b) {
        return a.Sent_QSO_number < b.Sent_QSO_number;
    });
    return qsos;
}

}  // namespace orvanto
