#include "log/DatabaseTables.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "log/BandQuery.h"
#include "log/BeaconList.h"
#include "log/MemoryTables.h"
#include "platform/ProgramDirectory.h"

namespace orvanto {

namespace {

// The reference library's table in the program directory.
const QString kLibraryTable = QStringLiteral("vhfmstr");

}  // namespace

DatabaseTables::DatabaseTables(TableEngine& engine)
    : tekmovanje_(engine),
      statistika_(engine),
      prefixes_(engine),
      bandMap_(engine),
      packetSpots_(engine),
      library_(engine) {}

QStringList DatabaseTables::OpenTables() {
    QStringList problems;
    OpenMemoryTables(problems);
    QString error;
    if (!OpenLibrary(&error) && !error.isEmpty()) {
        problems << error;
    }
    return problems;
}

void DatabaseTables::OpenMemoryTables(QStringList& problems) {
    try {
        if (!prefixes_.Active()) {
            OpenMemoryTable(prefixes_, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
            prefixes_.SetIndexName(QStringLiteral("ByPrefix"));
            prefixes_.SetFilterCallback(&PrefixRowHasQsos);
            prefixes_.SetFiltered(true);
        }
    } catch (const DbError& error) {
        problems << error.Message();
    }
    try {
        if (!bandMap_.Active()) {
            OpenMemoryTable(bandMap_, kBandMapTableName, BandMapFields(), BandMapIndexes());
            LoadBeacons(problems);
        }
    } catch (const DbError& error) {
        problems << error.Message();
    }
    try {
        if (!packetSpots_.Active()) {
            OpenMemoryTable(packetSpots_, kPacketSpotsTableName, PacketSpotFields(),
                            PacketSpotIndexes());
        }
    } catch (const DbError& error) {
        problems << error.Message();
    }
}

void DatabaseTables::LoadBeacons(QStringList& problems) {
    const BeaconList list = LoadBeaconList(ProgramDirectory() + kBeaconListFileName);
    for (const QString& problem : list.problems) {
        problems << kBeaconListFileName + QStringLiteral(": ") + problem;
    }
    AddBeaconsToBandMap(bandMap_, list.beacons);
}

bool DatabaseTables::OpenLibrary(QString* error) {
    if (library_.Active()) {
        return true;
    }
    const QString directory = ProgramDirectory();
    if (!library_.Engine().Exists(directory, kLibraryTable)) {
        return false;
    }
    try {
        library_.SetDatabaseName(directory);
        library_.SetTableName(kLibraryTable);
        library_.Open();
        return true;
    } catch (const DbError& failure) {
        if (error != nullptr) {
            *error = failure.Message();
        }
        return false;
    }
}

void DatabaseTables::SelectBandQuery(const QString& band) {
    const QString file = TableEngine::BaseName(tekmovanje_.TableName()) + QStringLiteral(".dat");
    orvanto::SelectBandQuery(statistika_, tekmovanje_.DatabaseName(), file, band);
}

}  // namespace orvanto
