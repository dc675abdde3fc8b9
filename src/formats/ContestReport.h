#pragma once

#include "formats/ContestReportTables.h"
#include "log/BandInfo.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

// What the contest report of one band is written from.
struct ContestReportInput {
    const ContestHeader& header;
    int bandIndex = 0;                   // 1 to kBandCount
    const TBandInfo& totals;             // the band's totals, recounted from its QSOs
    const std::vector<QsoRecord>& qsos;  // the band's QSOs in the order of the band query
    QString identification;              // the program identification text
    BasePrefixLookup basePrefix;
};

// The lines of the report: station data, totals, distance classes with the country table
// beside them, the ten longest QSOs and the map of the worked squares. When a square cannot be
// placed on the map, error says so and the lines stop before the map.
struct ContestReportText {
    QStringList lines;
    QString error;
};
ContestReportText ContestReportLines(const ContestReportInput& input);

// "OP's:" line and the line after it: the checked operators of the first and of the second
// half of the operator slots, joined by ", ".
QStringList ReportOperatorLines(const ContestHeader& header);

// A distance-class line ("100 - 200 km : 3") with a country row beside it, its prefix in
// column 38; without a row, the class line alone.
QString ReportClassLine(int distanceClass, int count, const ReportCountry* country);
// A country row after the nine class lines: 37 spaces and the row.
QString ReportCountryLine(const ReportCountry& country);

}  // namespace orvanto
