/*
 * Reads the approved rows of the country table into two hashes at Open, one of exact calls and one
 * of beginnings, and answers base-prefix lookups from them without touching the file.
 */
#include "reference/CountryTable.h"

#include "reference/PrefixSplit.h"

#include <algorithm>

namespace orvanto {

FieldDefs CountryTable::Fields() {
    return {{QStringLiteral("Prefix"), FieldType::String, kPrefixSize},
            {QStringLiteral("BasePrefix"), FieldType::String, kBasePrefixSize},
            {QStringLiteral("IARU_Approved"), FieldType::Boolean, 0}};
}

IndexDefs CountryTable::Indexes() {
    // Not unique: the same beginning or exact call may belong to an approved country and to
    // a non-approved area inside it.
    return {{QStringLiteral("Prefix"), QStringLiteral("Prefix"), IndexKind::Plain}};
}

CountryTable::CountryTable(TableEngine& engine) : tableCountry_(engine) {}

void CountryTable::Open(const QString& directory) {
    // Closing first lets Open be called on an open table and starts from empty hashes.
    Close();
    tableCountry_.SetDatabaseName(directory);
    tableCountry_.SetTableName(kTableName);
    tableCountry_.Open();
    try {
        // The filter and index are set before Load, so it reads only approved rows, in Prefix
        // index order.
        tableCountry_.SetFilter(QStringLiteral("IARU_Approved='True'"));
        tableCountry_.SetFiltered(true);
        tableCountry_.SetIndexName(QStringLiteral("Prefix"));
        Load();
    } catch (...) {
        // On any fault the table is closed and the hashes emptied before the exception goes on.
        Close();
        throw;
    }
}

void CountryTable::Close() {
    tableCountry_.Close();
    beginnings_.clear();
    exactCalls_.clear();
    longestBeginning_ = 0;
}

void CountryTable::Load() {
    const int prefixField = tableCountry_.FieldIndex(u"Prefix");
    const int baseField = tableCountry_.FieldIndex(u"BasePrefix");
    beginnings_.reserve(tableCountry_.RecordCount());
    for (tableCountry_.First(); !tableCountry_.Eof(); tableCountry_.Next()) {
        const QString prefix = tableCountry_.AsString(prefixField);
        if (prefix.isEmpty()) {
            continue;
        }
        const QString base = tableCountry_.AsString(baseField);
        // Of two rows with the same Prefix the first in index order holds.
        if (prefix.startsWith(u'=')) {
            const QString exactCall = prefix.mid(1);
            if (!exactCalls_.contains(exactCall)) {
                exactCalls_.insert(exactCall, base);
            }
        } else if (!beginnings_.contains(prefix)) {
            beginnings_.insert(prefix, base);
            // The longest beginning bounds the number of probes BasePrefix makes per call.
            longestBeginning_ = std::max(longestBeginning_, prefix.size());
        }
    }
    // Leaves the cursor on the first visible row.
    tableCountry_.First();
}

QString CountryTable::BasePrefix(QStringView call) const {
    const QString c = call.toString().toUpper();
    if (const auto exact = exactCalls_.constFind(c); exact != exactCalls_.cend()) {
        return exact.value();
    }
    const QString prefix = SplitPrefix(c).prefix;
    // When the call does not begin with the split's prefix, only that prefix is searched.
    const QString search = c.startsWith(prefix) ? c : prefix;
    const QString* found = nullptr;
    const qsizetype longest = std::min(search.size(), longestBeginning_);
    // Each beginning length is tried in turn and the last hit, the longest, wins: with beginnings
    // "Q" and "QA", "QA9XYZ" hits at k=1 and k=2 and takes the base prefix of "QA".
    for (qsizetype k = 1; k <= longest; ++k) {
        const auto hit = beginnings_.constFind(search.left(k));
        if (hit != beginnings_.cend()) {
            found = &hit.value();
        }
    }
    return found != nullptr ? *found : prefix;
}

}  // namespace orvanto
