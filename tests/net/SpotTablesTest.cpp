/*
 * Tests SpotTables, which turns spots into band-map records and, for cluster spots, into
 * packet-spot copies, over tables that SpotTablesHome creates in a fresh folder. Each test adds
 * spots through AddSpot or AddRequest and reads the band map back one record at a time with
 * ReadRecord. Hooks such as FindInLog, KnownStationInfo, IsNewMultiplier, NarrowLogView and
 * EntryBand are replaced by lambdas, to see what SpotTables asks and how the answers shape a
 * record. Ageing is driven either by Age at a given time or by AgeNow with a fixed clock, and the
 * limits come from settings each test writes first.
 */
#include "net/SpotTables.h"
#include "net/SpotTablesHome.h"

#include "TestCoreApp.h"
#include "TestHome.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/DatabaseTables.h"
#include "log/MemoryTables.h"
#include "log/Posting.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTimeZone>
#include <algorithm>

using namespace orvanto;

namespace {

class SpotTablesTest : public ::testing::Test, protected SpotTablesHome {
protected:
    // Every test needs the tables open. OpenTables reports its problems as a list, which must be
    // empty.
    void SetUp() override { ASSERT_TRUE(tables_.OpenTables().isEmpty()); }

    // Every spot comes from spotter Q0SPT and is a cluster spot unless a type is given. The result
    // tells whether the spot was taken.
    bool Add(const QString& call, const QString& time, const QString& kHz,
             const QString& remarks = {}, QChar type = SpotRecord::kCluster) {
        return spots_.AddSpot(call, time, kHz, remarks, QStringLiteral("Q0SPT"), type);
    }

    // Every band-map record, in the table's own order.
    std::vector<SpotRecord> BandMap() {
        std::vector<SpotRecord> records;
        Table& table = tables_.BandMapTable();
        // Walks the table's cursor from First until Eof and reads the record under the cursor at
        // each step, so the cursor is left at the end.
        for (table.First(); !table.Eof(); table.Next()) {
            records.push_back(SpotTables::ReadRecord(table));
        }
        return records;
    }

    std::optional<SpotRecord> Find(const QString& call) {
        // Returns the first record with this call in table order, so when one call is on two
        // bands, which record comes back depends on that order.
        for (const SpotRecord& record : BandMap()) {
            if (record.call == call) {
                return record;
            }
        }
        return std::nullopt;
    }
};

TEST_F(SpotTablesTest, ClusterSpotBecomesARecordOnItsBand) {
    // One spot must give exactly one BandMapChanged.
    QSignalSpy changed(&spots_, &SpotTables::BandMapChanged);
    ASSERT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:34"), QStringLiteral("144300.0"),
                    QStringLiteral("59 JN76TO tnx")));
    const auto record = Find(QStringLiteral("Q0ABC"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->band, QStringLiteral("144 MHz"));
    EXPECT_EQ(record->time, QTime(12, 34));
    EXPECT_DOUBLE_EQ(record->freq, 144300.0);
    EXPECT_EQ(record->spotType, SpotRecord::kCluster);
    // "59 JN76TO tnx" cut to 6 characters gives "59 JN7". The exchange drops the spaces before
    // cutting, giving "59JN76". The display is the call, a space, and the whole remarks without
    // spaces.
    EXPECT_EQ(record->remarks, QStringLiteral("59 JN7"));           // cut to 6
    EXPECT_EQ(record->receivedExchange, QStringLiteral("59JN76"));  // spaces gone, cut to 6
    EXPECT_EQ(record->display, QStringLiteral("Q0ABC 59JN76TOtnx"));
    EXPECT_EQ(record->deCall, QStringLiteral("Q0SPT"));
    EXPECT_FALSE(record->duplicate);
    EXPECT_TRUE(record->multiplier.isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SpotTablesTest, LongTextsAreCutToTheFieldSizes) {
    // An 18-character call is stored as its first 14 characters. The display is exactly 25
    // characters and starts with the cut call and a space.
    const QString call = QStringLiteral("Q0ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(Add(call, QStringLiteral("12:34"), QStringLiteral("144300"),
                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    const std::vector<SpotRecord> all = BandMap();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].call, call.left(14));
    EXPECT_EQ(all[0].display.size(), 25);
    EXPECT_TRUE(all[0].display.startsWith(call.left(14) + u' '));
}

TEST_F(SpotTablesTest, FrequencyThatIsNotANumberGivesNoSpot) {
    // "14 4300" is refused because of the space inside the number, unlike the spaces around a
    // number below.
    for (const char* text :
         {"", "abc", "144,300.0", "144300,5", "14 4300", "inf", "nan", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(
            Add(QStringLiteral("Q0ABC"), QStringLiteral("12:34"), QString::fromLatin1(text)));
    }
    // A refused spot leaves both the band map and the packet spots empty.
    EXPECT_TRUE(BandMap().empty());
    EXPECT_TRUE(spots_.PacketSpots({}).empty());
    // Spaces round a number are no harm.
    EXPECT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:34"), QStringLiteral(" 3510.5 ")));
}

TEST_F(SpotTablesTest, SameCallOnSameBandEarlierIsIgnoredSameOrLaterReplaces) {
    struct Case {
        const char* time;
        bool replaces;
    };
    // The stored spot is at 12:34. A spot at 12:33 is older and is ignored; a spot at 12:34 or
    // 12:35 replaces the record, frequency included.
    for (const Case& c : {Case{"12:33", false}, Case{"12:34", true}, Case{"12:35", true}}) {
        SCOPED_TRACE(c.time);
        // Empties the band map before each case by deleting at the cursor until the table is
        // empty.
        tables_.BandMapTable().First();
        while (!tables_.BandMapTable().IsEmpty()) {
            tables_.BandMapTable().Delete();
        }
        ASSERT_TRUE(
            Add(QStringLiteral("Q0ABC"), QStringLiteral("12:34"), QStringLiteral("144300")));
        // Another band keeps its own spot of the call.
        ASSERT_TRUE(
            Add(QStringLiteral("Q0ABC"), QStringLiteral("12:00"), QStringLiteral("432200")));
        ASSERT_TRUE(
            Add(QStringLiteral("Q0ABC"), QString::fromLatin1(c.time), QStringLiteral("144310")));
        const std::vector<SpotRecord> all = BandMap();
        // Still two records, so a replacement edits the 144 MHz record instead of adding one.
        ASSERT_EQ(all.size(), 2u);
        for (const SpotRecord& record : all) {
            if (record.band == QStringLiteral("432 MHz")) {
                EXPECT_EQ(record.time, QTime(12, 0));
                continue;
            }
            EXPECT_DOUBLE_EQ(record.freq, c.replaces ? 144310.0 : 144300.0);
            EXPECT_EQ(record.time, c.replaces
                                       ? QTime::fromString(QString::fromLatin1(c.time), u"hh:mm")
                                       : QTime(12, 34));
        }
    }
}

TEST_F(SpotTablesTest, LogHookGivesDupeAndExchangeOnTheSpotsBandAndMode) {
    QStringList asked;
    // Logs each question as call|band|mode. The mode comes from the frequency: 3510 kHz asks for
    // CW and 3700 kHz for SSB, both on "3,5 MHz".
    spots_.FindInLog = [&](const QString& call, const QString& band,
                           const QString& mode) -> std::optional<LoggedStation> {
        asked << call + u'|' + band + u'|' + mode;
        if (call == QStringLiteral("Q0DUP")) {
            return LoggedStation{true, QStringLiteral("JN76TO")};
        }
        if (call == QStringLiteral("Q0SSB")) {
            return LoggedStation{false, QStringLiteral("JN65AA")};
        }
        return std::nullopt;
    };
    QStringList narrowed;
    // Each spot narrows the log view to its own band and then back to the entry band, which gives
    // four calls for two spots.
    spots_.NarrowLogView = [&](const QString& band) { narrowed << band; };
    spots_.EntryBand = [] { return QStringLiteral("144 MHz"); };

    ASSERT_TRUE(Add(QStringLiteral("Q0DUP"), QStringLiteral("10:00"), QStringLiteral("3510")));
    ASSERT_TRUE(Add(QStringLiteral("Q0SSB"), QStringLiteral("10:00"), QStringLiteral("3700"),
                    QStringLiteral("JN 99")));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Q0DUP|3,5 MHz|CW"),
                                  QStringLiteral("Q0SSB|3,5 MHz|SSB")}));
    EXPECT_EQ(narrowed, (QStringList{QStringLiteral("3,5 MHz"), QStringLiteral("144 MHz"),
                                     QStringLiteral("3,5 MHz"), QStringLiteral("144 MHz")}));

    const auto dupe = Find(QStringLiteral("Q0DUP"));
    ASSERT_TRUE(dupe);
    // Q0DUP has no remarks, so its exchange and display take the logged JN76TO.
    EXPECT_TRUE(dupe->duplicate);
    EXPECT_EQ(dupe->receivedExchange, QStringLiteral("JN76TO"));
    EXPECT_EQ(dupe->display, QStringLiteral("Q0DUP JN76TO"));

    // Worked in another mode: no dupe; the remarks win over the logged exchange.
    const auto other = Find(QStringLiteral("Q0SSB"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->duplicate);
    EXPECT_EQ(other->receivedExchange, QStringLiteral("JN99"));
    EXPECT_EQ(other->display, QStringLiteral("Q0SSB JN99"));
}

TEST_F(SpotTablesTest, KnownStationInfoIsTheExchangeWhenTheLogHasNone) {
    // FindInLog is left unset here. Even with the remarks "599", the exchange comes from
    // KnownStationInfo, while a call it does not know shows only the call.
    spots_.KnownStationInfo = [](const QString& call) -> std::optional<QString> {
        if (call == QStringLiteral("Q0KNW")) {
            return QStringLiteral("JN45AB");
        }
        return std::nullopt;
    };
    ASSERT_TRUE(Add(QStringLiteral("Q0KNW"), QStringLiteral("10:00"), QStringLiteral("144300"),
                    QStringLiteral("599")));
    ASSERT_TRUE(Add(QStringLiteral("Q0NEW"), QStringLiteral("10:00"), QStringLiteral("144301")));
    const auto known = Find(QStringLiteral("Q0KNW"));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->receivedExchange, QStringLiteral("JN45AB"));
    EXPECT_EQ(known->display, QStringLiteral("Q0KNW JN45AB"));
    const auto unknown = Find(QStringLiteral("Q0NEW"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->display, QStringLiteral("Q0NEW"));
}

TEST_F(SpotTablesTest, NewMultiplierIsMarked) {
    QStringList keys;
    // The key is the locator from the remarks, a dash, and the mode. Only the key the hook calls
    // new gets the mark "M".
    spots_.IsNewMultiplier = [&](const QString& key) {
        keys << key;
        return key == QStringLiteral("JN76-CW");
    };
    ASSERT_TRUE(Add(QStringLiteral("Q0NEW"), QStringLiteral("10:00"), QStringLiteral("3510"),
                    QStringLiteral("JN76")));
    ASSERT_TRUE(Add(QStringLiteral("Q0OLD"), QStringLiteral("10:00"), QStringLiteral("3710"),
                    QStringLiteral("JN76")));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("JN76-CW"), QStringLiteral("JN76-SSB")}));
    EXPECT_EQ(Find(QStringLiteral("Q0NEW"))->multiplier, QStringLiteral("M"));
    EXPECT_TRUE(Find(QStringLiteral("Q0OLD"))->multiplier.isEmpty());
}

TEST_F(SpotTablesTest, OnlyClusterSpotsAreCopiedToThePacketSpots) {
    // Manual and QSO spots stay in the band map only. The packet copy keeps band, exchange and
    // spotter but has an empty display.
    QSignalSpy changed(&spots_, &SpotTables::PacketSpotsChanged);
    ASSERT_TRUE(Add(QStringLiteral("Q0B"), QStringLiteral("10:00"), QStringLiteral("144300"),
                    QStringLiteral("JN76")));
    ASSERT_TRUE(Add(QStringLiteral("Q0M"), QStringLiteral("10:00"), QStringLiteral("144301"), {},
                    SpotRecord::kManual));
    ASSERT_TRUE(Add(QStringLiteral("Q0Q"), QStringLiteral("10:00"), QStringLiteral("144302"), {},
                    SpotRecord::kQso));
    const auto packet = spots_.PacketSpots({});
    ASSERT_EQ(packet.size(), 1u);
    EXPECT_EQ(packet[0].call, QStringLiteral("Q0B"));
    EXPECT_EQ(packet[0].band, QStringLiteral("144 MHz"));
    EXPECT_EQ(packet[0].receivedExchange, QStringLiteral("JN76"));
    EXPECT_EQ(packet[0].deCall, QStringLiteral("Q0SPT"));
    EXPECT_TRUE(packet[0].display.isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // Writing the offsets edits the records; edits copy nothing.
    spots_.SortedByOffset(144300);
    EXPECT_EQ(spots_.PacketSpots({}).size(), 1u);
}

TEST_F(SpotTablesTest, PacketSpotKeepsALaterTimeAndIsReplacedByTheSameOrLater) {
    // The band map drops cluster spots after 60 s. At 12:45 the 12:40 spot is 300 s old, which is
    // past that limit but within the packet spots' default of 600 s.
    settings_.SetInteger(setting::DeleteSpotsFromBandMap, 60);
    ASSERT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:40"), QStringLiteral("144300")));
    // The band map lets its spot go sooner than the packet spots do.
    spots_.Age(QTime(12, 45));
    ASSERT_FALSE(Find(QStringLiteral("Q0ABC")));
    ASSERT_EQ(spots_.PacketSpots({}).size(), 1u);

    // The band map takes the 12:30 spot as new. The packet copy at 12:40 is later, so the older
    // spot leaves its frequency of 144300 in place.
    ASSERT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:30"), QStringLiteral("144310")));
    ASSERT_TRUE(Find(QStringLiteral("Q0ABC")));  // new to the band map
    auto packet = spots_.PacketSpots({});
    ASSERT_EQ(packet.size(), 1u);
    EXPECT_DOUBLE_EQ(packet[0].freq, 144300.0);  // the later one stays

    // Ages out the 12:30 band-map record. Then a spot at the packet copy's own time of 12:40
    // replaces it, giving 144320.
    spots_.Age(QTime(12, 45));
    ASSERT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:40"), QStringLiteral("144320")));
    packet = spots_.PacketSpots({});
    ASSERT_EQ(packet.size(), 1u);
    EXPECT_DOUBLE_EQ(packet[0].freq, 144320.0);
}

TEST_F(SpotTablesTest, PacketSpotsOfOneBandLeaveOutDuplicates) {
    // Q0DUP is logged as a dupe. An empty band lists every packet spot in the order they were
    // added, dupes included. A named band lists only its own spots that are not dupes.
    spots_.FindInLog = [](const QString& call, const QString&,
                          const QString&) -> std::optional<LoggedStation> {
        if (call == QStringLiteral("Q0DUP")) {
            return LoggedStation{true, {}};
        }
        return std::nullopt;
    };
    ASSERT_TRUE(Add(QStringLiteral("Q0DUP"), QStringLiteral("10:00"), QStringLiteral("144300")));
    ASSERT_TRUE(Add(QStringLiteral("Q0ONE"), QStringLiteral("10:01"), QStringLiteral("144301")));
    ASSERT_TRUE(Add(QStringLiteral("Q0TWO"), QStringLiteral("10:02"), QStringLiteral("432100")));
    auto calls = [](const std::vector<SpotRecord>& records) {
        QStringList list;
        for (const SpotRecord& record : records) {
            list << record.call;
        }
        return list;
    };
    EXPECT_EQ(
        calls(spots_.PacketSpots({})),
        (QStringList{QStringLiteral("Q0DUP"), QStringLiteral("Q0ONE"), QStringLiteral("Q0TWO")}));
    EXPECT_EQ(calls(spots_.PacketSpots(QStringLiteral("144 MHz"))),
              QStringList{QStringLiteral("Q0ONE")});
    EXPECT_EQ(calls(spots_.PacketSpots(QStringLiteral("432 MHz"))),
              QStringList{QStringLiteral("Q0TWO")});
}

TEST_F(SpotTablesTest, AgeingUsesEachTypesLimitWrapsPastMidnightAndKeepsBeacons) {
    // The limits are 600 s for cluster spots, 300 s for manual spots and 1200 s for QSOs. An age
    // equal to the limit is kept, one second more is dropped. A current time earlier than the
    // spot's time counts as the next day: 23:55 to 00:04 is 540 s, and 12:00 to 11:59 is 86340 s.
    // The fixed entry survives any age.
    settings_.SetInteger(setting::DeleteSpotsFromBandMap, 600);
    settings_.SetInteger(setting::DeleteManualSpotsFromBandMap, 300);
    settings_.SetInteger(setting::DeleteQSOsFromBandMap, 1200);
    struct Case {
        const char* call;
        const char* time;
        QChar type;
        QTime now;
        bool kept;
    };
    const Case cases[] = {
        {"Q0B1", "12:00", SpotRecord::kCluster, QTime(12, 10, 0), true},   // age = limit
        {"Q0B2", "12:00", SpotRecord::kCluster, QTime(12, 10, 1), false},  // one second more
        {"Q0B3", "23:55", SpotRecord::kCluster, QTime(0, 4), true},        // 540 s over midnight
        {"Q0B4", "23:55", SpotRecord::kCluster, QTime(0, 6), false},       // 660 s over midnight
        {"Q0B5", "12:00", SpotRecord::kCluster, QTime(11, 59), false},     // a day less a minute
        {"Q0M1", "12:00", SpotRecord::kManual, QTime(12, 5), true},
        {"Q0M2", "12:00", SpotRecord::kManual, QTime(12, 6), false},
        {"Q0Q1", "12:00", SpotRecord::kQso, QTime(12, 20), true},
        {"Q0Q2", "12:00", SpotRecord::kQso, QTime(12, 21), false},
        {"Q0F1", "00:00", SpotRecord::kFixed, QTime(23, 59), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(Add(QString::fromLatin1(c.call), QString::fromLatin1(c.time),
                        QStringLiteral("144300"), {}, c.type));
        // The spy is made after the Add, so it counts only the ageing's BandMapChanged: one when
        // the record goes, none when it stays.
        QSignalSpy changed(&spots_, &SpotTables::BandMapChanged);
        // AgeNow takes its time from this clock, whereas Age is given the time directly.
        spots_.SetClock([&] { return QDateTime(QDate(2024, 3, 2), c.now, Qt::UTC); });
        spots_.AgeNow();
        EXPECT_EQ(Find(QString::fromLatin1(c.call)).has_value(), c.kept);
        EXPECT_EQ(changed.count(), c.kept ? 0 : 1);
        if (c.kept) {
            // Kept records are deleted by hand, so that each case's record is alone in the table.
            tables_.BandMapTable().Locate(QStringLiteral("Call"), {QString::fromLatin1(c.call)});
            tables_.BandMapTable().Delete();
        }
    }
}

// A beacon spotted on the cluster keeps its fixed entry: the spot comes and ages out beside it,
// a later spot replaces only the spot.
TEST_F(SpotTablesTest, ABeaconsFixedEntryOutlivesItsSpots) {
    settings_.SetInteger(setting::DeleteSpotsFromBandMap, 600);
    // The sorted types show the fixed entry as F and a cluster spot beside it as B. F is what
    // remains after ageing.
    ASSERT_TRUE(Add(QStringLiteral("Q0BCN"), QStringLiteral("00:00"), QStringLiteral("144412"), {},
                    SpotRecord::kFixed));
    const auto types = [this] {
        QString found;
        for (const SpotRecord& record : BandMap()) {
            if (record.call == QStringLiteral("Q0BCN")) {
                found += record.spotType;
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    ASSERT_TRUE(Add(QStringLiteral("Q0BCN"), QStringLiteral("12:00"), QStringLiteral("144412.5"),
                    QStringLiteral("559")));
    EXPECT_EQ(types(), QStringLiteral("BF"));
    // The 12:05 spot replaces only the cluster record, and there is still a single packet spot.
    ASSERT_TRUE(Add(QStringLiteral("Q0BCN"), QStringLiteral("12:05"), QStringLiteral("144412.5")));
    EXPECT_EQ(types(), QStringLiteral("BF"));
    EXPECT_EQ(spots_.PacketSpots({}).size(), 1u);

    // At 13:00 the 12:05 spot is 3300 s old, past the 600 s limit, so only the fixed entry
    // remains.
    spots_.Age(QTime(13, 0));
    EXPECT_EQ(types(), QStringLiteral("F"));
    ASSERT_TRUE(Add(QStringLiteral("Q0BCN"), QStringLiteral("13:01"), QStringLiteral("144412")));
    EXPECT_EQ(types(), QStringLiteral("BF"));
}

TEST_F(SpotTablesTest, PacketSpotsAgeWithTheirOwnLimit) {
    // With an hour for the band map, only the packet limit acts. 600 s at 12:10 is kept, 601 s is
    // dropped, and PacketSpotsChanged fires once.
    settings_.SetInteger(setting::DeleteSpotsFromBandMap, 3600);
    ASSERT_TRUE(Add(QStringLiteral("Q0ABC"), QStringLiteral("12:00"), QStringLiteral("144300")));
    QSignalSpy changed(&spots_, &SpotTables::PacketSpotsChanged);
    spots_.Age(QTime(12, 10));
    EXPECT_EQ(spots_.PacketSpots({}).size(), 1u);  // default 600 s: not yet
    spots_.Age(QTime(12, 10, 1));
    EXPECT_TRUE(spots_.PacketSpots({}).empty());
    EXPECT_TRUE(Find(QStringLiteral("Q0ABC")));  // the band map's limit is longer
    EXPECT_EQ(changed.count(), 1);

    // With a limit of 60 s, a spot 61 s old is dropped.
    spots_.SetPacketSpotLimit(60);
    ASSERT_TRUE(Add(QStringLiteral("Q0DEF"), QStringLiteral("12:00"), QStringLiteral("144310")));
    spots_.Age(QTime(12, 1, 1));
    EXPECT_TRUE(spots_.PacketSpots({}).empty());
}

TEST_F(SpotTablesTest, AgeingTimerTicksEveryMinute) {
    // The timer runs from construction and fires every 60000 ms.
    EXPECT_TRUE(spots_.AgeingTimer().isActive());
    EXPECT_EQ(spots_.AgeingTimer().interval(), 60000);
}

TEST_F(SpotTablesTest, SortedByOffsetOrdersByDistanceThenTimeAndWritesOffsets) {
    // Distances from a marker at 144300 are 10 for Q0FAR, 1 for Q0LATE and Q0EARLY, 0 for Q0ON and
    // 140790 for Q0HF. The tie at 1 goes to the earlier spot, Q0EARLY at 12:05.
    ASSERT_TRUE(Add(QStringLiteral("Q0FAR"), QStringLiteral("12:00"), QStringLiteral("144310")));
    ASSERT_TRUE(Add(QStringLiteral("Q0LATE"), QStringLiteral("12:10"), QStringLiteral("144301")));
    ASSERT_TRUE(Add(QStringLiteral("Q0EARLY"), QStringLiteral("12:05"), QStringLiteral("144299")));
    ASSERT_TRUE(Add(QStringLiteral("Q0ON"), QStringLiteral("12:20"), QStringLiteral("144300")));
    ASSERT_TRUE(Add(QStringLiteral("Q0HF"), QStringLiteral("12:20"), QStringLiteral("3510")));

    const auto sorted = spots_.SortedByOffset(144300);
    QStringList calls;
    for (const SpotRecord& record : sorted) {
        calls << record.call;
    }
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Q0ON"), QStringLiteral("Q0EARLY"),
                                  QStringLiteral("Q0LATE"), QStringLiteral("Q0FAR"),
                                  QStringLiteral("Q0HF")}));
    ASSERT_EQ(sorted.size(), 5u);
    // Q0EARLY at 144299 and Q0FAR at 144310 both get positive offsets, so an offset is a distance
    // with no sign.
    EXPECT_DOUBLE_EQ(sorted[1].offset, 1.0);
    EXPECT_DOUBLE_EQ(sorted[3].offset, 10.0);
    // The table itself holds the offsets; a new marker rewrites them.
    EXPECT_DOUBLE_EQ(Find(QStringLiteral("Q0HF"))->offset, 144300.0 - 3510.0);
    const auto again = spots_.SortedByOffset(3500);
    EXPECT_EQ(again.front().call, QStringLiteral("Q0HF"));
    EXPECT_DOUBLE_EQ(again.front().offset, 10.0);
}

TEST_F(SpotTablesTest, EntryLineRequestsBecomeSpotsOfTheirKind) {
    // Type "Q" makes a QSO record, and the call passed to AddRequest becomes the spotter. QSO
    // records are never copied to the packet spots.
    BandMapRequest request{QStringLiteral("CQ FREQUENCY"), QStringLiteral("08:15"),
                           QStringLiteral("Q"), QString(), QStringLiteral("144290.5")};
    ASSERT_TRUE(spots_.AddRequest(request, QStringLiteral("Q0OWN")));
    const auto record = Find(QStringLiteral("CQ FREQUENCY"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->spotType, SpotRecord::kQso);
    EXPECT_EQ(record->deCall, QStringLiteral("Q0OWN"));
    EXPECT_DOUBLE_EQ(record->freq, 144290.5);
    EXPECT_EQ(record->time, QTime(8, 15));
    EXPECT_TRUE(spots_.PacketSpots({}).empty());
}

}  // namespace
