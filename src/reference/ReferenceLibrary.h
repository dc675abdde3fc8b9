#pragma once

#include "db/FieldDef.h"

#include <QString>

namespace orvanto {

class Table;
class TableEngine;

// The reference library "vhfmstr": one record per known station and locator (a station with
// two locators has two records), in the order the imports wrote them.
namespace library {
inline constexpr const char* Call = "Call";                // callsign, upper case
inline constexpr const char* WWL = "WWL";                  // the station's locator
inline constexpr const char* QRV = "QRV";                  // band mask of its bands
inline constexpr const char* Last_active = "Last_active";  // year of its last known activity
inline constexpr const char* Info = "Info";                // free text, such as its exchange

enum Position { CallPos, WWLPos, QRVPos, Last_activePos, InfoPos, FieldCount };

inline constexpr int kCallSize = 14;
inline constexpr int kWwlSize = 6;
inline constexpr int kInfoSize = 40;
}  // namespace library

inline const QString kLibraryTableName = QStringLiteral("vhfmstr");

// The library's fields in the order the imports append them, and its one index, "ByCall".
// Rows carry no primary index: their table order is the order they were appended in.
const FieldDefs& LibraryFields();
const IndexDefs& LibraryIndexes();

// Creates "vhfmstr.dat" and ".idx" in the folder unless the table is there already.
void CreateLibraryTable(TableEngine& engine, const QString& directory);

// Opens the table object on the library in the folder, creating the library when it is
// missing. Throws DbError when the table cannot be opened.
void OpenLibraryTable(Table& table, const QString& directory);

}  // namespace orvanto
