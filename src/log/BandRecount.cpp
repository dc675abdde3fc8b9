/*
 * Recounts each listed band from the log, collecting database errors rather than stopping at the
 * first one.
 */
#include "log/BandRecount.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/LogTable.h"
#include "log/Score.h"

namespace orvanto {

QStringList RecountBands(TContest& contest, TableEngine& engine, const QString& directory,
                         const QString& tableName, const QStringList& bands,
                         const ContestRules& rules, const QString& ownYear) {
    QStringList problems;
    for (const QString& band : bands) {
        const int index = BandIndex(band);
        // The band is cleared before the table is opened. A band whose open or query throws is
        // therefore left cleared, not holding its old totals.
        ResetBand(contest, index);
        Table counter(engine);
        try {
            // The log is open already (and repaired if it had to be): a plain open.
            counter.SetDatabaseName(directory);
            counter.SetTableName(tableName);
            counter.Open();
            SelectBand(counter, band);
            RecalculateBand(contest, index, &counter, rules, ownYear, std::nullopt);
        } catch (const DbError& error) {
            // The error's message is kept, and the loop goes on with the next band.
            problems << error.Message();
        }
    }
    return problems;
}

}  // namespace orvanto
