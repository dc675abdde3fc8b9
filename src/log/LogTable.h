#pragma once

#include <QString>

namespace orvanto {

class Table;
class TableEngine;

// Operations on the log table of a contest: "<name>.dat" and "<name>.idx" beside the contest
// file "<name>.vhf".

// Creates the log table at the full path of its data file, unless it exists already.
void CreateLogTable(TableEngine& engine, const QString& dataFilePath);

struct LogOpenResult {
    bool opened = false;
    // For the operator: empty after a plain open; "Table was corrupted, <n> QSO's recovered"
    // after a repair (the open succeeded); "Table was valid!" or "Unknown error!!" when the
    // open failed; the engine's message, naming the file and the object, for a file holding a
    // trigger or a view (it is not repaired).
    QString message;
};

// Opens one table object on the log; a table-engine error on opening leads to a repair.
LogOpenResult OpenLogTable(Table& table, const QString& directory, const QString& tableName);

// Restricts the table to one band, rows in Sent_QSO_number order, cursor on the last row.
void SelectBand(Table& table, const QString& bandLabel);

// The number offered for the next QSO of the selected band.
int NextQsoNumber(Table& table);

}  // namespace orvanto
