#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace orvanto {

class Table;

// The country base prefix of a call (the country table's lookup).
using CountryPrefixLookup = std::function<QString(const QString& call)>;

// One row of the QSOs by prefix.
struct PrefixRow {
    QString prefix;                  // the country base prefix, at most 4 characters
    std::array<int, 10> areas{};     // QSOs per call-area digit
    int sum = 0;
    int points = 0;
    int percentPoints = 0;           // of the band's point sum, rounded
};

// The QSOs with points counted by country base prefix and call-area digit, sorted by prefix.
// The percentage divides by the band's point sum (0 when that sum is 0).
std::vector<PrefixRow> CountPrefixes(const std::vector<QsoRecord>& qsos,
                                     const CountryPrefixLookup& basePrefix, int bandPointSum);

// Empties the prefix-count table (fields as PrefixCountFields) and fills it with the rows.
// Throws DbError.
void FillPrefixTable(Table& table, const std::vector<PrefixRow>& rows);

// "Number of DXCC worked = " and the number of rows.
QString DxccWorkedText(int rows);

}  // namespace orvanto
