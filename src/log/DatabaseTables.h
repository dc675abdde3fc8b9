#pragma once

#include "db/Query.h"
#include "db/Table.h"

#include <QStringList>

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
    // the program directory, when the file exists) and the reference library. Returns what
    // went wrong, one text each; empty when all went well.
    QStringList OpenTables();
    // Opens the reference library "vhfmstr" of the program directory when it exists; true
    // when it is open. An engine error goes into error.
    bool OpenLibrary(QString* error = nullptr);

    // Sets the statistics query to every QSO of the band, in date, time, sent number and call
    // order, from the file of TekmovanjeTable, and opens it. Throws DbError.
    void SelectBandQuery(const QString& band);

private:
    void OpenMemoryTables(QStringList& problems);
    void LoadBeacons(QStringList& problems);

    Table tekmovanje_;
    Query statistika_;
    Table prefixes_;
    Table bandMap_;
    Table packetSpots_;
    Table library_;
};

}  // namespace orvanto
