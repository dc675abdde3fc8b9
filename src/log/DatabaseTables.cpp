/*
 * Builds the shared table objects on one engine and opens the in-memory ones. Each failure is
 * collected as a text, so one table that cannot open does not stop the rest. The prefix table is
 * filtered to rows that have QSOs, and the band map is filled with beacons as soon as it opens.
 * The statistics query is pointed at the log table's file, either for one band or for the whole
 * log. SelectLogQuery and CloseStatistika report the change through StatistikaChanged, including
 * an open that failed.
 */
#include "log/DatabaseTables.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "log/BandQuery.h"
#include "log/BeaconList.h"
#include "log/MemoryTables.h"

namespace orvanto {

// All six objects are built on the same engine, so the in-memory tables and the log's file are
// reached through one place.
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
    return problems;
}

void DatabaseTables::OpenMemoryTables(QStringList& problems) {
    // Each table has its own try block, so a DbError from one table is recorded and the next table
    // is still attempted.
    try {
        // The Active check makes a repeated OpenTables open nothing twice and keeps the index and
        // filter from being set again.
        if (!prefixes_.Active()) {
            OpenMemoryTable(prefixes_, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
            prefixes_.SetIndexName(QStringLiteral("ByPrefix"));
            // The filter callback is installed before filtering is switched on, so the table never
            // filters without a callback.
            prefixes_.SetFilterCallback(&PrefixRowHasQsos);
            prefixes_.SetFiltered(true);
        }
    } catch (const DbError& error) {
        problems << error.Message();
    }
    try {
        if (!bandMap_.Active()) {
            OpenMemoryTable(bandMap_, kBandMapTableName, BandMapFields(), BandMapIndexes());
            // Beacons are loaded only on the call that opened the band map; a band map that was
            // already active keeps its rows.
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
    const BeaconList list = LoadBeaconList(BeaconListPath());
    for (const QString& problem : list.problems) {
        // Each problem is prefixed with the beacon list's file name and a colon, so the caller can
        // tell which file it came from.
        problems << kBeaconListFileName + QStringLiteral(": ") + problem;
    }
    AddBeaconsToBandMap(bandMap_, list.beacons);
}

void DatabaseTables::SelectBandQuery(const QString& band) {
    // The query reads the log's file by its base name plus ".dat", inside the log table's database
    // folder.
    const QString file = TableEngine::BaseName(tekmovanje_.TableName()) + QStringLiteral(".dat");
    orvanto::SelectBandQuery(statistika_, tekmovanje_.DatabaseName(), file, band);
}

namespace {

// The whole log: the file is named in the query's own folder.
QString LogQueryText(const QString& tableFile) {
    QString file = tableFile;
    // Embedded double quotes are doubled so the name stays one quoted identifier: a"b becomes
    // "a""b".
    file.replace(u'"', QLatin1String("\"\""));
    return QStringLiteral("SELECT * FROM \"%1\" ORDER BY Date,Time,Sent_QSO_Number,Call").arg(file);
}

}  // namespace

void DatabaseTables::SelectLogQuery() {
    const QString file = TableEngine::BaseName(tekmovanje_.TableName()) + QStringLiteral(".dat");
    // The query is closed before its database name and SQL are replaced, then opened again.
    statistika_.Close();
    statistika_.SetDatabaseName(tekmovanje_.DatabaseName());
    statistika_.SetSQL(LogQueryText(file));
    try {
        statistika_.Open();
    } catch (...) {
        NotifyStatistika();
        throw;
    }
    NotifyStatistika();
}

void DatabaseTables::CloseStatistika() {
    // When the query is already closed, nothing is reported.
    if (statistika_.Active()) {
        statistika_.Close();
        NotifyStatistika();
    }
}

void DatabaseTables::NotifyStatistika() {
    // StatistikaChanged may be left empty, in which case nothing is called.
    if (StatistikaChanged) {
        StatistikaChanged();
    }
}

}  // namespace orvanto
