#pragma once

#include "db/FieldDef.h"
#include "db/Table.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace orvanto {

class TableEngine;

// The country table "Country.dat" in the program directory and the country lookup over it.
//
// Fields: Prefix (a callsign beginning), BasePrefix (the country's main prefix, reported for
// all its beginnings), IARU_Approved (rows where it is false are never seen). Exact calls of
// the country file are kept in Prefix with their leading "=" ("=4U1ITU"): no callsign begins
// with "=", so they never match as a beginning, and a whole call equal to one of them takes
// that row's base prefix before any beginning is tried.
//
// The table is read-only for the program. Its visible rows are read into memory when it is
// opened, so a lookup costs no file access.
class CountryTable {
public:
    static inline const QString kTableName = QStringLiteral("Country");
    static constexpr int kPrefixSize = 20;
    static constexpr int kBasePrefixSize = 10;

    static FieldDefs Fields();
    static IndexDefs Indexes();

    explicit CountryTable(TableEngine& engine);
    CountryTable(const CountryTable&) = delete;
    CountryTable& operator=(const CountryTable&) = delete;

    // Opens "Country.dat" in the directory with the filter "IARU_Approved='True'" on and
    // reads its visible rows. Throws DbError when the table is missing or unreadable.
    void Open(const QString& directory);
    void Close();
    bool IsOpen() const { return tableCountry_.Active(); }

    // The base prefix of the call's country: the row whose Prefix is the longest beginning of
    // the call (of the designator's prefix for a call with a designator in front). When no
    // row matches, the call's own prefix.
    QString BasePrefix(QStringView call) const;

    // The table object, for a grid on the table.
    Table& TableCountry() { return tableCountry_; }

    // Visible beginnings and exact calls read at Open.
    qsizetype PrefixCount() const { return beginnings_.size(); }
    qsizetype ExactCallCount() const { return exactCalls_.size(); }

private:
    void Load();

    Table tableCountry_;
    QHash<QString, QString> beginnings_;  // Prefix -> BasePrefix
    QHash<QString, QString> exactCalls_;  // call without "=" -> BasePrefix
    qsizetype longestBeginning_ = 0;
};

}  // namespace orvanto
