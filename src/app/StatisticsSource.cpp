/*
 * Gathers a band's statistics input on the calling thread; the band must be selected on the tables
 * before the statistics query is read, and a band missing from the contest leaves bandPointSum at
 * its default.
 */
#include "app/StatisticsSource.h"

#include "app/Program.h"
#include "log/Bands.h"

namespace orvanto {

StatisticsInput ReadStatisticsInput(Program& program, const QString& band,
                                    CountryPrefixLookup basePrefix) {
    StatisticsInput input;
    DatabaseTables& tables = program.Tables();
    tables.SelectBandQuery(band);
    input.qsos = ReadQsosBySerial(tables.StatistikaQuery());
    input.ownLocator = program.Session().Header().WWL_sent;
    if (const TBandInfo* info = program.Contest().FindBand(BandIndex(band))) {
        input.bandPointSum = info->PointSum;
    }
    input.basePrefix = std::move(basePrefix);
    return input;
}

}  // namespace orvanto
