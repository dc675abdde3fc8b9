#pragma once

#include "reference/BandStatistics.h"

#include <QString>
#include <QStringList>

namespace orvanto {

class Table;

// Draws every tab of the statistics window for the band into PNG files in the folder, named as
// the save dialog proposes them with ".png" ("QSOsPerH.png"), through a window that is never
// shown on a screen. Needs a QApplication. Returns an error text, empty when every file was
// written; written lists the files written.
QString WriteStatisticsPictures(const StatisticsInput& input, Table& prefixTable,
                                const QString& programDirectory, const QString& folder,
                                QStringList& written);

}  // namespace orvanto
