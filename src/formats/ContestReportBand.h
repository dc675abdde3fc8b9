#pragma once

#include "log/BandInfo.h"
#include "log/Contest.h"
#include "log/QsoRecord.h"

#include <QString>
#include <vector>

namespace orvanto {

class ContestRules;
class Query;
class Table;

// What the report and the Cabrillo file of one band are written from.
struct ReportBand {
    TBandInfo totals;             // recounted from the band's QSOs
    std::vector<QsoRecord> qsos;  // in the order of the band query
};

// Recounts the band on a copy of the contest record (its point sum set to 0, so every row is
// read) over bandTable, a table object on the log, which this restricts to the band; then
// reads the band's QSOs through the band query on the log table file (folder and file name).
// The contest record itself is not changed. Throws DbError.
ReportBand LoadReportBand(const TContest& contest, int bandIndex, Table& bandTable,
                          Query& bandQuery, const QString& directory, const QString& tableFile,
                          const ContestRules& rules, const QString& ownYear);

}  // namespace orvanto
