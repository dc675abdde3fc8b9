/*
 * Counts the QSOs with points per country base prefix and call-area digit, and writes those counts
 * into the prefix-count table. CountPrefixes groups the QSOs in a map keyed by prefix, so its rows
 * come out sorted by prefix, and it works out the percentages only once every count is in.
 * FillPrefixTable then replaces the table's whole contents with those rows, in that order.
 */
#include "reference/PrefixStatistics.h"

#include "db/Table.h"
#include "log/MemoryTables.h"
#include "reference/PrefixSplit.h"
#include "reference/StatisticsRounding.h"

#include <QMap>

namespace orvanto {

std::vector<PrefixRow> CountPrefixes(const std::vector<QsoRecord>& qsos,
                                     const CountryPrefixLookup& basePrefix, int bandPointSum) {
    QMap<QString, PrefixRow> rows;  // sorted by prefix
    for (const QsoRecord& qso : qsos) {
        // QSOs worth no points are left out of every count, so they add neither to a row's sum nor
        // to its points.
        if (qso.QSO_points <= 0) {
            continue;
        }
        const PrefixSplit split = SplitPrefix(qso.Call);
        // The table's field holds four characters: longer base prefixes share the row of their
        // first four, as they would once stored.
        const QString prefix = (basePrefix ? basePrefix(qso.Call) : split.prefix)
                                   .left(prefixcount::kPrefixSize);
        PrefixRow& row = rows[prefix];
        row.prefix = prefix;
        // A prefix without a digit keeps the default area digit "0", so such a call is counted in
        // areas[0].
        const int digit = split.areaDigit.isDigit() ? split.areaDigit.digitValue() : 0;
        ++row.areas[static_cast<size_t>(digit)];
        ++row.sum;
        row.points += qso.QSO_points;
    }
    std::vector<PrefixRow> result;
    result.reserve(static_cast<size_t>(rows.size()));
    for (PrefixRow& row : rows) {
        // Rounds half to even. For example, 30 points of a band sum of 400 give 7.5, which rounds
        // to 8, while 25 of 200 give 12.5, which rounds to 12.
        row.percentPoints =
            bandPointSum == 0
                ? 0
                : static_cast<int>(RoundToEven(static_cast<double>(row.points) / bandPointSum * 100.0));
        result.push_back(row);
    }
    return result;
}

void FillPrefixTable(Table& table, const std::vector<PrefixRow>& rows) {
    // Switches the filter off so that the delete loop reaches every record and not only the
    // visible ones; the old setting is put back on both the normal and the throwing path.
    const bool filtered = table.Filtered();
    table.SetFiltered(false);
    table.DisableControls();
    try {
        table.First();
        while (!table.IsEmpty()) {
            table.Delete();
        }
        for (const PrefixRow& row : rows) {
            // The values must follow the table's field order: the prefix, the ten area counts for
            // digits 0 to 9, then sum, points and percentage.
            QVariantList values{row.prefix};
            for (int count : row.areas) {
                values << count;
            }
            values << row.sum << row.points << row.percentPoints;
            table.AppendRecord(values);
        }
    } catch (...) {
        table.EnableControls();
        table.SetFiltered(filtered);
        throw;
    }
    table.EnableControls();
    table.SetFiltered(filtered);
    table.First();
}

QString DxccWorkedText(int rows) {
    return QStringLiteral("Number of DXCC worked = ") + QString::number(rows);
}

}  // namespace orvanto
