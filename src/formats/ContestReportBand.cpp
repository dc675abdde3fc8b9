/*
 * Prepares one band's report data. It recounts a copy of the contest record over the
 * band-restricted table and takes the band totals from that copy. It then reads every row of the
 * band query into a QSO vector, in query order.
 */
#include "formats/ContestReportBand.h"

#include "db/Query.h"
#include "db/Table.h"
#include "log/BandQuery.h"
#include "log/Bands.h"
#include "log/LogTable.h"
#include "log/Score.h"

namespace orvanto {

ReportBand LoadReportBand(const TContest& contest, int bandIndex, Table& bandTable,
                          Query& bandQuery, const QString& directory, const QString& tableFile,
                          const ContestRules& rules, const QString& ownYear) {
    const QString label = BandLabel(bandIndex);
    TContest copy = contest;
    copy.Band(bandIndex).PointSum = 0;
    SelectBand(bandTable, label);
    RecalculateBand(copy, bandIndex, &bandTable, rules, ownYear, std::nullopt);

    ReportBand band;
    // The totals are taken from the recounted copy, not from contest.
    band.totals = copy.Band(bandIndex);
    SelectBandQuery(bandQuery, directory, tableFile, label);
    for (bandQuery.First(); !bandQuery.Eof(); bandQuery.Next()) {
        band.qsos.push_back(QsoRecord::FromDataset(bandQuery));
    }
    return band;
}

}  // namespace orvanto
