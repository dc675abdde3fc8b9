#pragma once

#include "db/Query.h"
#include "db/Table.h"

#include <QStringList>
#include <functional>

namespace orvanto {

class TableEngine;

// The table objects the rest of the program works through beside the log window's own: the
// log table as the database window sees it, the band query of the statistics and exports, the
// in-memory tables of the prefix counts, the band map and the packet spots, and the reference
// library. The program owns them; the database window shows them.
class DatabaseTables {
public:
    explicit DatabaseTables(TableEngine& engine);
    DatabaseTables(const DatabaseTables&) = delete;
    DatabaseTables& operator=(const DatabaseTables&) = delete;

    Table& TekmovanjeTable() { return tekmovanje_; }
    Query& StatistikaQuery() { return statistika_; }
    Table& QSOsByPrefixTable() { return prefixes_; }
    Table& BandMapTable() { return bandMap_; }
    Table& PacketSpotsTable() { return packetSpots_; }
    Table& TableLib() { return library_; }

    // Opens, once, the in-memory tables (the band map with the beacons of "BeaconList.csv" in
    // the program directory, when the file exists). Returns what went wrong, one text each;
    // empty when all went well. The reference library (TableLib) is opened by the program,
    // which knows its fields and its folder.
    QStringList OpenTables();

    // Sets the statistics query to every QSO of the band, in date, time, sent number and call
    // order, from the file of TekmovanjeTable, and opens it. Throws DbError.
    void SelectBandQuery(const QString& band);
    // Sets the statistics query to every QSO of the log, in date, time, sent number and call
    // order, from the file of TekmovanjeTable, and opens it: what it shows once a log is open.
    // Throws DbError.
    void SelectLogQuery();
    // Closes the statistics query, as when no log is open.
    void CloseStatistika();
    // Called after SelectLogQuery or CloseStatistika changed the query's rows (also when the
    // query failed to open), so a grid on it reads them again.
    std::function<void()> StatistikaChanged;

private:
    void OpenMemoryTables(QStringList& problems);
    void NotifyStatistika();
    void LoadBeacons(QStringList& problems);

    Table tekmovanje_;
    Query statistika_;
    Table prefixes_;
    Table bandMap_;
    Table packetSpots_;
    Table library_;
};

}  // namespace orvanto
