/*
 * Builds and runs one query that collects the exchange numbers worked in each mode. Its UNION adds
 * the own exchange once for each mode the log holds. The reader keeps only rows whose mode is CW
 * or SSB and whose exchange is a number from 0 to 99, storing them in sets, so differently written
 * forms of one number merge into one entry.
 */
#include "reference/WorkedMultipliers.h"

#include "db/Query.h"

#include <QStringList>

namespace orvanto {

namespace {

constexpr int kHighestNumber = 99;
const QString kOwnExchange = QStringLiteral("OwnExchange");

}  // namespace

QString MultiplierQueryText(const QString& tableFile) {
    const QString from = QStringLiteral("FROM ") + Query::QuotedName(tableFile);
    // UNION removes repeated rows, so each of the two own-exchange selects, which yield one row
    // per QSO in their mode, collapses to a single row.
    return QStringList{
        QStringLiteral("SELECT DISTINCT Mode, Received_exchange"),
        from,
        QStringLiteral("WHERE QSO_Points>0"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT 'CW', :") + kOwnExchange,
        from + QStringLiteral(" WHERE Mode='CW'"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT 'SSB', :") + kOwnExchange,
        from + QStringLiteral(" WHERE Mode='SSB'"),
        QStringLiteral("ORDER BY Mode, Received_exchange"),
    }
        .join(u'\n');
}

WorkedMultipliers ReadWorkedMultipliers(Query& query, const QString& tableFile,
                                        const QString& ownExchange) {
    query.Close();
    query.SetSQL(MultiplierQueryText(tableFile));
    query.ClearParams();
    query.SetParam(kOwnExchange, ownExchange);
    query.Open();
    WorkedMultipliers worked;
    for (query.First(); !query.Eof(); query.Next()) {
        bool ok = false;
        // Column 1 is the exchange. For example, " 05" trims to "05" and parses to 5, the same as
        // "5"; base 10 keeps a leading zero from being read as octal.
        const int number = query.AsString(1).trimmed().toInt(&ok, 10);
        if (!ok || number < 0 || number > kHighestNumber) {
            continue;
        }
        const QString mode = query.AsString(0);
        if (mode == QLatin1String("CW")) {
            worked.cw.insert(number);
        } else if (mode == QLatin1String("SSB")) {
            worked.ssb.insert(number);
        }
    }
    query.Close();
    return worked;
}

}  // namespace orvanto
