#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace orvanto {

class TableEngine;

// Building the country table "Country.dat" from a country file in the common cty.dat format:
// per country an entity line "Name: CQ: ITU: Continent: Lat: Lon: TZ: PrimaryPrefix:" and
// then its aliases, separated by "," and ended by ";", over as many lines as needed.
//
// Each alias gives one row with the entity's primary prefix as BasePrefix. Zone, position and
// time overrides attached to an alias ("(4)", "[7]", "<lat/lon>", "{NA}", "~-5~") are dropped.
// An alias "=CALL" is an exact call and is kept as it stands, "=" included (see CountryTable).
// A primary prefix that begins with "*" marks an area counted separately by some awards but
// not a country of its own: its rows get IARU_Approved false, so the lookup never sees them,
// and BasePrefix is the prefix without the "*".

// One row of the country table.
struct CountryRow {
    QString prefix;  // a callsign beginning, or "=" followed by an exact call
    QString basePrefix;
    bool iaruApproved = true;
};

struct CtyParseResult {
    std::vector<CountryRow> rows;
    int entities = 0;
    QString error;  // empty when the whole file was read
    int errorLine = 0;
};

// Reads the country file's bytes. Stops at the first fault (a byte that does not belong in a
// text file, an entity line cut short, aliases without their closing ";", an alias that is not
// a prefix or a call) with the line where it was found.
CtyParseResult ParseCty(const QByteArray& bytes);

struct CtyImportResult {
    QString error;  // for the operator; empty on success
    int entities = 0;
    int records = 0;     // rows written to the table
    bool built = false;  // false when EnsureCountryTable found the table in place
    bool Ok() const { return error.isEmpty(); }
};

// The country file of the system's ham-radio data package.
inline const QString kSystemCtyFile = QStringLiteral("/usr/share/hamradio-files/cty.dat");

// Builds the country table in the directory from the country file. The rows are written in
// one transaction to a table under a temporary name that replaces "Country.dat" only when it
// is complete; on any fault the table in place stays as it was.
CtyImportResult ImportCty(TableEngine& engine, const QString& ctyFile, const QString& directory);

// On first start: builds the country table from the system's country file when the program
// directory has none. Does nothing when the table exists.
CtyImportResult EnsureCountryTable(TableEngine& engine, const QString& programDirectory,
                                   const QString& systemCtyFile = kSystemCtyFile);

}  // namespace orvanto
