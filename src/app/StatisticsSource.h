#pragma once

#include "reference/BandStatistics.h"

#include <QString>

namespace orvanto {

class Program;

// What the statistics of a band are computed from, read through the program's tables: the
// band's QSOs through the statistics query (in serial-number order), the own locator of the
// contest header, the band's point sum and the country lookup given. The antenna angle is left
// at its default for the window to set. Throws DbError when the log cannot be read.
StatisticsInput ReadStatisticsInput(Program& program, const QString& band,
                                    CountryPrefixLookup basePrefix);

}  // namespace orvanto
