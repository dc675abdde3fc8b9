/*
 * Tests the in-memory tables behind the band map, packet spots and prefix counts: their field
 * lists, index order and filters, and that tables opened under one name share rows.
 * OpenMemoryTable takes a Table, a table name, fields and indexes. Rows are added either through
 * Append, SetValue and Post, or through AppendRecord with values in field order.
 */
#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/MemoryTables.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace orvanto;

namespace {

class MemoryTablesTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
};

// Collects field names in definition order, so field lists compare as plain string lists.
QStringList Names(const FieldDefs& fields) {
    QStringList names;
    for (const FieldDef& field : fields) {
        names << field.name;
    }
    return names;
}

TEST_F(MemoryTablesTest, SpotTablesHoldTheSpotFields) {
    EXPECT_EQ(Names(BandMapFields()),
              QStringList({"Call", "Time", "Freq", "Band", "Remarks", "Duplicate_QSO",
                           "Received_exchange", "Multiplier", "Display", "DeCall", "OffSet",
                           "SpotType"}));
    // The packet spot fields are the band map's first ten, without OffSet and SpotType.
    EXPECT_EQ(Names(PacketSpotFields()),
              QStringList({"Call", "Time", "Freq", "Band", "Remarks", "Duplicate_QSO",
                           "Received_exchange", "Multiplier", "Display", "DeCall"}));
}

TEST_F(MemoryTablesTest, TheBandMapSortsByOffsetThenTime) {
    Table bandMap(engine_);
    OpenMemoryTable(bandMap, kBandMapTableName, BandMapFields(), BandMapIndexes());
    struct Spot {
        const char* call;
        QTime time;
        double offset;
    };
    // Q0A and Q0B share an offset of 0.5, so their earlier-time-first order comes from the second
    // key; Q0C has the larger offset.
    for (const Spot& s : {Spot{"Q0C", QTime(10, 0), 2.0}, Spot{"Q0B", QTime(9, 0), 0.5},
                          Spot{"Q0A", QTime(8, 0), 0.5}}) {
        bandMap.Append();
        bandMap.SetValue(u"Call", QString::fromLatin1(s.call));
        bandMap.SetValue(u"Time", s.time);
        bandMap.SetValue(u"OffSet", s.offset);
        bandMap.Post();
    }
    bandMap.SetIndexName(QStringLiteral("ByOffset"));
    QStringList calls;
    for (bandMap.First(); !bandMap.Eof(); bandMap.Next()) {
        calls << bandMap.AsString(u"Call");
    }
    EXPECT_EQ(calls, QStringList({"Q0A", "Q0B", "Q0C"}));
}

TEST_F(MemoryTablesTest, TheDefaultBandMapFilterSelectsOneBandsNewStations) {
    Table bandMap(engine_);
    OpenMemoryTable(bandMap, kBandMapTableName, BandMapFields(), BandMapIndexes());
    // AppendRecord fills fields in order (Call, Time, Freq, Band, then Remarks and Duplicate_QSO),
    // and only Q0B is marked as a duplicate.
    bandMap.AppendRecord({"Q0A", QTime(8, 0), 144300.0, "144 MHz"});
    bandMap.AppendRecord({"Q0B", QTime(8, 0), 144310.0, "144 MHz", "", true});
    bandMap.AppendRecord({"Q0C", QTime(8, 0), 432200.0, "432 MHz"});
    // The filter keeps 144 MHz rows whose Duplicate_QSO equals empty text, which here is Q0A
    // alone.
    bandMap.SetFilter(QStringLiteral("Band='144 MHz' AND Duplicate_QSO=''"));
    bandMap.SetFiltered(true);
    ASSERT_EQ(bandMap.RecordCount(), 1);
    bandMap.First();
    EXPECT_EQ(bandMap.AsString(u"Call"), "Q0A");
}

TEST_F(MemoryTablesTest, PrefixCountsShowOnlyRowsWithQsos) {
    Table prefixes(engine_);
    OpenMemoryTable(prefixes, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
    EXPECT_EQ(Names(PrefixCountFields()),
              QStringList({"Prefix", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "sum",
                           "Points", "PercentPoints"}));
    prefixes.SetIndexName(QStringLiteral("ByPrefix"));
    // The index, callback and filter are set before any row is posted, so rows added later are
    // filtered and ordered as well.
    prefixes.SetFilterCallback(&PrefixRowHasQsos);
    prefixes.SetFiltered(true);
    // 9A has a sum of 0 and must be hidden; the other two are listed in ByPrefix order.
    for (const auto& [prefix, sum] : {std::pair{"S5", 3}, std::pair{"9A", 0}, std::pair{"OE", 1}}) {
        prefixes.Append();
        prefixes.SetValue(u"Prefix", QString::fromLatin1(prefix));
        prefixes.SetValue(u"5", sum);
        prefixes.SetValue(u"sum", sum);
        prefixes.Post();
    }
    QStringList shown;
    for (prefixes.First(); !prefixes.Eof(); prefixes.Next()) {
        shown << prefixes.AsString(u"Prefix");
    }
    EXPECT_EQ(shown, QStringList({"OE", "S5"}));
    // The two points columns get shorter titles, while sum keeps its own name.
    EXPECT_EQ(PrefixCountTitle("Points"), "pts");
    EXPECT_EQ(PrefixCountTitle("PercentPoints"), "% pts");
    EXPECT_EQ(PrefixCountTitle("sum"), "sum");
}

TEST_F(MemoryTablesTest, TwoTableObjectsShareOneInMemoryTable) {
    Table first(engine_);
    Table second(engine_);
    OpenMemoryTable(first, kPacketSpotsTableName, PacketSpotFields(), PacketSpotIndexes());
    OpenMemoryTable(second, kPacketSpotsTableName, PacketSpotFields(), PacketSpotIndexes());
    first.AppendRecord({"Q0A", QTime(8, 0), 144300.0, "144 MHz"});
    // The second object sees the row posted through the first only after Refresh.
    second.Refresh();
    EXPECT_EQ(second.RecordCount(), 1);
}

}  // namespace
