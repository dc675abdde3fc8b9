/*
 * Checks the beacon list reader. The first line is skipped as a heading, and each later line is
 * frequency;band;call with an optional fourth field. Bad lines are reported by line number and
 * reading goes on. Bytes are read as Windows-1250, and a missing file gives an empty list. It also
 * checks which folder the file is taken from, and that beacons are added to the band map as fixed
 * rows.
 */
#include "TestHome.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/BeaconList.h"
#include "log/MemoryTables.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>

using namespace orvanto;

namespace {

// Accepted cases give the parsed fields. Rejected cases must give no beacon and exactly one
// problem.
struct BeaconLineCase {
    const char* line;
    bool accepted;
    double frequency;
    const char* band;
    const char* call;
};

// Lets GoogleTest name a failing parameter by its line text.
void PrintTo(const BeaconLineCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class BeaconLine : public ::testing::TestWithParam<BeaconLineCase> {};

TEST_P(BeaconLine, ReadsOrReportsTheLine) {
    const BeaconLineCase& c = GetParam();
    const BeaconList list =
        ParseBeaconList(QStringLiteral("Frequency;Band;Call;Info\r\n") + QString::fromUtf8(c.line));
    if (c.accepted) {
        ASSERT_EQ(list.beacons.size(), 1u);
        EXPECT_TRUE(list.problems.isEmpty());
        EXPECT_DOUBLE_EQ(list.beacons[0].frequency, c.frequency);
        EXPECT_EQ(list.beacons[0].band.toStdString(), c.band);
        EXPECT_EQ(list.beacons[0].call.toStdString(), c.call);
    } else {
        EXPECT_TRUE(list.beacons.empty());
        ASSERT_EQ(list.problems.size(), 1);
        EXPECT_TRUE(list.problems[0].startsWith(QStringLiteral("Line 2: ")))
            << list.problems[0].toStdString();
    }
}

// Spaces around fields are trimmed. A line is refused when it is short of fields, uses a comma as
// the decimal mark, groups digits wrongly, has no valid positive frequency, or has a blank call.
INSTANTIATE_TEST_SUITE_P(
    Lines, BeaconLine,
    ::testing::Values(
        BeaconLineCase{"144412.5;144 MHz;Q0BCN;JN76", true, 144412.5, "144 MHz", "Q0BCN"},
        // Groups of three digits separated by ",", "." before the decimals.
        BeaconLineCase{"144,412.5;144 MHz;Q0BCN;x", true, 144412.5, "144 MHz", "Q0BCN"},
        BeaconLineCase{"1,296,900;1,3 GHz;Q0UHF;x", true, 1296900.0, "1,3 GHz", "Q0UHF"},
        BeaconLineCase{" 50010 ; 50 MHz ; Q0SIX ;", true, 50010.0, "50 MHz", "Q0SIX"},
        // The fourth field may be missing: it is not used.
        BeaconLineCase{"3579;3,5 MHz;Q0HF", true, 3579.0, "3,5 MHz", "Q0HF"},
        BeaconLineCase{"144412.5\r", false, 0, "", ""},
        BeaconLineCase{"144412.5;144 MHz", false, 0, "", ""},
        BeaconLineCase{"144.412,5;144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{"1,44412.5;144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{"abc;144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{"-144412;144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{"0;144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{";144 MHz;Q0BCN;x", false, 0, "", ""},
        BeaconLineCase{"144412;144 MHz; ;x", false, 0, "", ""}));

TEST(BeaconList, SkipsTheHeadingAndEmptyLinesAndKeepsGoingAfterABadLine) {
    const BeaconList list =
        ParseBeaconList(QByteArray("50010;50 MHz;Q0HEAD;not a beacon\r\n"
                                   "144412;144 MHz;Q0AAA;a\r\n"
                                   "\r\n"
                                   "junk\r\n"
                                   "432400;432 MHz;Q0BBB;b"));
    ASSERT_EQ(list.beacons.size(), 2u);
    EXPECT_EQ(list.beacons[0], (Beacon{144412.0, "144 MHz", "Q0AAA"}));
    EXPECT_EQ(list.beacons[1], (Beacon{432400.0, "432 MHz", "Q0BBB"}));
    EXPECT_EQ(list.problems, QStringList({"Line 4: expected frequency;band;call"}));
}

TEST(BeaconList, ReadsWindows1250Calls) {
    // "Š" is 0x8A in Windows-1250.
    const BeaconList list = ParseBeaconList(QByteArray("h\n144412;144 MHz;Q0\x8A;x\n"));
    ASSERT_EQ(list.beacons.size(), 1u);
    EXPECT_EQ(list.beacons[0].call, QStringLiteral("Q0\u0160"));
}

TEST(BeaconList, AMissingFileIsAnEmptyList) {
    QTemporaryDir dir;
    // A missing file is not reported as a problem.
    const BeaconList list = LoadBeaconList(dir.filePath("BeaconList.csv"));
    EXPECT_TRUE(list.beacons.empty());
    EXPECT_TRUE(list.problems.isEmpty());
}

// The list is read from the folder the program was started in; the program directory stands
// in only when that folder has none.
TEST(BeaconList, IsReadFromTheWorkingFolderFirst) {
    TestHome home(TestHome::Start::Empty);
    QTemporaryDir working;
    // The starting folder is saved so it can be restored after the test changes the working
    // folder.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString inWorking = QDir(working.path()).filePath(kBeaconListFileName);
    const QString inHome = home.File(kBeaconListFileName);
    struct Case {
        bool workingHasOne;
        bool homeHasOne;
        QString expected;
    };
    for (const Case& c : {Case{true, false, inWorking}, Case{true, true, inWorking},
                          Case{false, true, inHome}, Case{false, false, inHome}}) {
        // The trace value encodes the case as 2 for the working folder plus 1 for the program
        // folder, for example 3 when both have the file.
        SCOPED_TRACE(c.workingHasOne * 2 + c.homeHasOne);
        // Both files are removed and then only the wanted ones are written, so each case is
        // independent of the one before.
        for (const auto& [path, wanted] :
             {std::pair{inWorking, c.workingHasOne}, std::pair{inHome, c.homeHasOne}}) {
            QFile::remove(path);
            if (wanted) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("Frequency;Band;Call;Locator\r\n144412;144 MHz;Q0BCN;JN76\r\n");
            }
        }
        // Comparing absolute paths makes a relative and an absolute form of the same file count as
        // equal.
        EXPECT_EQ(QFileInfo(BeaconListPath()).absoluteFilePath(),
                  QFileInfo(c.expected).absoluteFilePath());
    }
    ASSERT_TRUE(QDir::setCurrent(started));
}

TEST(BeaconList, BecomeFixedEntriesOfTheBandMap) {
    QTemporaryDir dir;
    TableEngine engine(dir.filePath("Temp"));
    Table bandMap(engine);
    // An in-memory band map with the program's own fields and indexes.
    OpenMemoryTable(bandMap, kBandMapTableName, BandMapFields(), BandMapIndexes());
    AddBeaconsToBandMap(bandMap, {Beacon{144412.5, "144 MHz", "Q0BCN"},
                                  Beacon{432400.0, "432 MHz", "Q0LONGCALLSIGN123"}});
    ASSERT_EQ(bandMap.RecordCount(), 2);
    bandMap.First();
    EXPECT_EQ(bandMap.AsString(u"Call"), "Q0BCN");
    // A beacon row shows its call as the display text, at time 00:00, with spot type "F".
    EXPECT_EQ(bandMap.AsString(u"Display"), "Q0BCN");
    EXPECT_EQ(bandMap.AsTime(u"Time"), QTime(0, 0));
    EXPECT_DOUBLE_EQ(bandMap.AsFloat(u"Freq"), 144412.5);
    EXPECT_EQ(bandMap.AsString(u"Band"), "144 MHz");
    EXPECT_EQ(bandMap.AsString(u"SpotType"), "F");
    EXPECT_DOUBLE_EQ(bandMap.AsFloat(u"OffSet"), 0.0);
    // The offset is stored as 0, not left null, while the fields below stay null.
    EXPECT_FALSE(bandMap.IsNull(u"OffSet"));
    for (const char16_t* empty :
         {u"Remarks", u"Received_exchange", u"Multiplier", u"DeCall", u"Duplicate_QSO"}) {
        EXPECT_TRUE(bandMap.IsNull(QStringView(empty)))
            << QStringView(empty).toString().toStdString();
    }
    bandMap.Next();
    // The call is cut to the field's 14 characters.
    EXPECT_EQ(bandMap.AsString(u"Call"), "Q0LONGCALLSIGN");
}

}  // namespace
