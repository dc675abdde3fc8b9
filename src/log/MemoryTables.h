#pragma once

#include "db/FieldDef.h"

#include <QString>

namespace orvanto {

class Dataset;
class Table;

// Fields of the band-map table: one spot record per row.
namespace spot {
inline constexpr const char* Call = "Call";                    // spotted call, or "CQ FREQUENCY"
inline constexpr const char* Time = "Time";                    // spot time, UTC
inline constexpr const char* Freq = "Freq";                    // kHz
inline constexpr const char* Band = "Band";                    // band label
inline constexpr const char* Remarks = "Remarks";              // comment
inline constexpr const char* Duplicate_QSO = "Duplicate_QSO";  // already in the log on that band
inline constexpr const char* Received_exchange = "Received_exchange";
inline constexpr const char* Multiplier = "Multiplier";  // "M" for a new multiplier
inline constexpr const char* Display = "Display";        // text drawn in the band map
inline constexpr const char* DeCall = "DeCall";          // spotter
inline constexpr const char* OffSet = "OffSet";          // kHz from the band-map marker
inline constexpr const char* SpotType = "SpotType";      // "B", "M", "Q" or "F"

inline constexpr int kCallSize = 14;
inline constexpr int kBandSize = 7;
inline constexpr int kRemarksSize = 6;
inline constexpr int kExchangeSize = 6;
inline constexpr int kMultiplierSize = 1;
inline constexpr int kDisplaySize = 25;
inline constexpr int kDeCallSize = 14;
inline constexpr int kSpotTypeSize = 1;
}  // namespace spot

// Fields of the table of QSO counts by prefix; the counts per call-area digit are the fields
// "0" to "9".
namespace prefixcount {
inline constexpr const char* Prefix = "Prefix";
inline constexpr const char* Sum = "sum";
inline constexpr const char* Points = "Points";
inline constexpr const char* PercentPoints = "PercentPoints";

inline constexpr int kPrefixSize = 4;
}  // namespace prefixcount

// Names of the in-memory tables of the database window.
inline const QString kBandMapTableName = QStringLiteral("BandMapTable");
inline const QString kPacketSpotsTableName = QStringLiteral("PacketSpotsTable");
inline const QString kPrefixTableName = QStringLiteral("QSOsByPrefixTable");

// The band map: every spot field, sorted for drawing through the index "ByOffset"
// (OffSet, then Time).
const FieldDefs& BandMapFields();
const IndexDefs& BandMapIndexes();

// The packet spots: the band map's fields without OffSet and SpotType; rows in the order
// they were added.
const FieldDefs& PacketSpotFields();
const IndexDefs& PacketSpotIndexes();

// The prefix counts: Prefix, "0" to "9", sum, Points, PercentPoints; index "ByPrefix".
const FieldDefs& PrefixCountFields();
const IndexDefs& PrefixCountIndexes();
// The title a grid shows over a prefix-count field: "pts" for Points, "% pts" for
// PercentPoints, the field name otherwise.
QString PrefixCountTitle(const QString& field);
// The row filter of the prefix counts: accepts the current row when its sum is above 0.
bool PrefixRowHasQsos(const Dataset& row);

// Points the table object at the in-memory table of that name, creating the table with the
// fields and indexes when the engine has none yet, and opens it. Throws DbError.
void OpenMemoryTable(Table& table, const QString& name, const FieldDefs& fields,
                     const IndexDefs& indexes);

}  // namespace orvanto
