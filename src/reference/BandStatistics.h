#pragma once

#include "log/QsoRecord.h"
#include "reference/AzimuthStatistics.h"
#include "reference/DistanceClasses.h"
#include "reference/HourStatistics.h"
#include "reference/PrefixStatistics.h"
#include "reference/WorkedSquares.h"

#include <QPoint>
#include <vector>

namespace orvanto {

class Dataset;

// What the statistics of one band are computed from.
struct StatisticsInput {
    std::vector<QsoRecord> qsos;  // the band's QSOs in serial-number order
    QString ownLocator;           // WWL_sent of the contest header
    int antennaAngle = 30;        // degrees
    int bandPointSum = 0;         // the band's point sum (TBandInfo::PointSum)
    CountryPrefixLookup basePrefix;  // the country table's lookup; the call's own prefix if unset
};

// Every statistic of the band, as the statistics window and orvanto-cli show them.
struct BandStatistics {
    DistanceClasses distances;
    HourStatistics hours;
    AzimuthStatistics azimuth;
    std::vector<PrefixRow> prefixes;
    WorkedSquares squares;
    std::vector<QPoint> mapDots;
};

BandStatistics ComputeBandStatistics(const StatisticsInput& input);

// Every row of the dataset (a band query on the log) as QSO records, ordered by the sent serial
// number; rows with equal numbers keep the dataset's order. Throws DbError.
std::vector<QsoRecord> ReadQsosBySerial(Dataset& rows);

}  // namespace orvanto
