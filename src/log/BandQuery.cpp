/*
 * Builds and runs the SQL that selects one band's QSOs from a log table file.
 */
#include "log/BandQuery.h"

#include "db/Query.h"
#include "platform/ProgramDirectory.h"

namespace orvanto {

QString BandQueryText(const QString& directory, const QString& tableFile, const QString& band) {
    QString path = WithTrailingSeparator(directory) + tableFile;
    // Doubling embedded quotes keeps the path and the band label inside their quoted SQL literals.
    // For example, a label 10'G becomes '10''G'.
    path.replace(u'"', QLatin1String("\"\""));
    QString label = band;
    label.replace(u'\'', QLatin1String("''"));
    return QStringLiteral(
               "SELECT * FROM \"%1\" WHERE Band='%2' ORDER BY Date,Time,Sent_QSO_Number,Call")
        .arg(path, label);
}

void SelectBandQuery(Query& query, const QString& directory, const QString& tableFile,
                     const QString& band) {
    query.Close();
    query.SetSQL(BandQueryText(directory, tableFile, band));
    query.Open();
}

}  // namespace orvanto
