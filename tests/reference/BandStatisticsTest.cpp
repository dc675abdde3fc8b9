/*
 * Checks the band statistics built from lists of QSO records: distance classes, hourly bars with
 * running totals, azimuth windows and their three maxima, prefix rows and their memory-table fill,
 * the worked-squares colour ramp and counts, and map dots. Qso builds records that set only the
 * fields these functions read. LocatorAtBearing searches real locators so the azimuth tests rest
 * on the real Qtf, not on made-up bearings. Most tests call one computing function directly. One
 * test goes through ComputeBandStatistics with the own locator JN76TO.
 */
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Locator.h"
#include "log/MemoryTables.h"
#include "reference/BandStatistics.h"
#include "reference/WorkedMapDots.h"

#include "TestHome.h"

#include <gtest/gtest.h>

using namespace orvanto;

namespace {

// Origin for every bearing, distance and map dot in these tests.
const QString kOwn = QStringLiteral("JN76TO");

// The time is parsed with the "hh:mm" pattern; fields not set here keep their QsoRecord defaults.
// The locator defaults to empty and the call to "S51A", so tests that ignore prefixes still pass a
// call.
QsoRecord Qso(const char* time, int points, int km, const char* wwl = "", const char* call = "S51A") {
    QsoRecord q;
    q.Time = QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm"));
    q.QSO_points = points;
    q.QSO_distance = km;
    q.Received_WWL = QString::fromLatin1(wwl);
    q.Call = QString::fromLatin1(call);
    return q;
}

// A locator whose bearing from the own one is exactly `bearing`, found by the real Qtf.
QString LocatorAtBearing(int bearing) {
    // The scan runs field by field, then square 00..99, then every seventh of the 24 * 24 letter
    // pairs, and the first hit wins. sub / 24 picks the first letter and sub % 24 the second: sub
    // 31 gives 'B' then 'H'. An empty result means no scanned locator matched, and the callers
    // stop on it with ASSERT_FALSE.
    for (const char* field : {"JN", "KN", "JO", "KO", "JM", "KM", "IN", "IO", "IM"}) {
        for (int square = 0; square < 100; ++square) {
            for (int sub = 0; sub < 24 * 24; sub += 7) {
                const QString locator = QString::fromLatin1(field) +
                                        QString::number(square / 10) +
                                        QString::number(square % 10) + QChar(u'A' + sub / 24) +
                                        QChar(u'A' + sub % 24);
                // Only a locator whose computed bearing equals the asked value is taken.
                if (Qtf(kOwn, locator) == bearing) {
                    return locator;
                }
            }
        }
    }
    return {};
}

// The cases: 0 and negative distances belong to no class (-1), 1..99 km is class 0, each further
// 100 km is one class up, and everything from 800 km is class 8.
TEST(DistanceClassesTest, CountsQsosWithPointsByHundredsOfKm) {
    const struct {
        int km;
        int index;
    } cases[] = {{0, -1}, {-5, -1}, {1, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2},
                 {799, 7}, {800, 8}, {5000, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(DistanceClassOf(c.km), c.index) << c.km;
    }
    EXPECT_EQ(DistanceClasses::Names()[1], QStringLiteral("100-200 km"));
    EXPECT_EQ(DistanceClasses::Names()[8], QStringLiteral(">800 km"));

    // 0 km with points: in the title's count but in no class; 0 points: nowhere.
    const auto classes = CountDistanceClasses(
        {Qso("10:00", 2, 100), Qso("10:01", 1, 0), Qso("10:02", 0, 300), Qso("10:03", 1, 251)});
    EXPECT_EQ(classes.validQsos, 3);
    EXPECT_EQ(classes.totalDistance, 351);
    EXPECT_EQ(classes.counts[1], 1);
    EXPECT_EQ(classes.counts[2], 1);
    EXPECT_EQ(classes.counts[3], 0);
    int classed = 0;
    for (int n : classes.counts) {
        classed += n;
    }
    EXPECT_EQ(classed, 2);
    EXPECT_EQ(classes.title, QStringLiteral("QRB/QSO = 117 km/QSO - 3 QSO's"));
    // 117.0 exactly; 2 QSOs at 1 and 2 km give 1.5 -> 2 (halves to even).
    EXPECT_EQ(CountDistanceClasses({Qso("10:00", 1, 1), Qso("10:01", 1, 2)}).title,
              QStringLiteral("QRB/QSO = 2 km/QSO - 2 QSO's"));
}

// Only 0-point QSOs: everything stays empty, a maximum with bearing -1 marks an unused slot, and
// the share text drops its decimal when the slot is unused.
TEST(BandStatisticsTest, ABandWithoutPointsShowsNothingWorked) {
    StatisticsInput input;
    input.ownLocator = kOwn;
    input.qsos = {Qso("10:00", 0, 300, "JN86AA"), Qso("11:00", 0, 120, "JN66AA")};
    const BandStatistics s = ComputeBandStatistics(input);
    EXPECT_EQ(s.distances.validQsos, 0);
    EXPECT_EQ(s.distances.title, QStringLiteral("QRB/QSO = 0 km/QSO - 0 QSO's"));
    EXPECT_EQ(s.hours.totalDistance, 0);
    for (double p : s.azimuth.percent) {
        ASSERT_EQ(p, 0.0);
    }
    for (const QtfMax& max : s.azimuth.maxima) {
        EXPECT_EQ(max.bearing, -1);
    }
    EXPECT_EQ(s.azimuth.scaleMax, 0);
    EXPECT_EQ(s.azimuth.Texts(0).share, QStringLiteral("0 %"));
    EXPECT_TRUE(s.prefixes.empty());
    EXPECT_TRUE(s.mapDots.empty());
}

// One table-driven case; name goes into each failure message.
struct HourCase {
    const char* name;
    std::vector<QsoRecord> qsos;
    std::vector<HourBar> bars;  // hour, qsos, points, cumulative qsos, cumulative points
};

TEST(HourStatisticsTest, BarsPerHourCountOnThroughMidnight) {
    // The expected points columns match each hour's kilometres in thousands. Hour 10 has 2500 km,
    // 2.5 rounds to 2 and the cumulative 2.5 cuts to 2. Hour 11 has 1.5, which rounds to 2, with
    // cumulative 4.0. Hour 13 has 0.499, which rounds to 0, with cumulative 4.499 cutting to 4.
    // Hours with no QSOs between the first and the last (0 across midnight, 12) still get bars.
    const HourCase cases[] = {
        {"23:50 then 01:10: hour 0 is an empty bar, the totals carry through it",
         {Qso("23:50", 1, 700), Qso("01:10", 2, 900)},
         {{23, 1, 1, 1, 0}, {0, 0, 0, 1, 0}, {1, 1, 1, 2, 1}}},
        {"points per hour round halves to even, the cumulative cuts",
         {Qso("10:00", 1, 1500), Qso("10:30", 1, 1000), Qso("11:00", 1, 1500), Qso("13:05", 1, 499)},
         {{10, 2, 2, 2, 2}, {11, 1, 2, 3, 4}, {12, 0, 0, 3, 4}, {13, 1, 0, 4, 4}}},
        {"QSOs without points stay out, their hour still gets its bar",
         {Qso("08:00", 0, 800), Qso("09:00", 1, 2500)},
         {{8, 0, 0, 0, 0}, {9, 1, 2, 1, 2}}},
        {"no QSOs, no bars", {}, {}},
    };
    for (const HourCase& c : cases) {
        const HourStatistics s = CountHours(c.qsos);
        ASSERT_EQ(s.bars.size(), c.bars.size()) << c.name;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            const HourBar& got = s.bars[i];
            const HourBar& want = c.bars[i];
            EXPECT_EQ(got.hour, want.hour) << c.name << " bar " << i;
            EXPECT_EQ(got.qsos, want.qsos) << c.name << " bar " << i;
            EXPECT_EQ(got.points, want.points) << c.name << " bar " << i;
            EXPECT_EQ(got.cumulativeQsos, want.cumulativeQsos) << c.name << " bar " << i;
            EXPECT_EQ(got.cumulativePoints, want.cumulativePoints) << c.name << " bar " << i;
        }
    }
    // 700 + 900 = 1600 km; the 50 km QSO has no points and is left out of the total.
    EXPECT_EQ(CountHours({Qso("23:50", 1, 700), Qso("01:10", 2, 900), Qso("01:20", 0, 50)})
                  .totalDistance,
              1600);
}

// A single QSO at bearing 10 with angle 30 gives a half window of 15. So every bearing from 355
// through 25, wrapping past 0, sees all of it.
TEST(AzimuthStatisticsTest, WindowOfTheAntennaAngleAroundEachBearing) {
    const QString at10 = LocatorAtBearing(10);
    ASSERT_FALSE(at10.isEmpty());
    const int km = Qrb(kOwn, at10);
    const std::vector<QsoRecord> one{Qso("10:00", 1, km, at10.toLatin1().constData())};

    // The last argument is the distance that percentages are taken against; passing the QSO's own
    // km makes its window 100 %.
    const AzimuthStatistics a30 = ComputeAzimuth(one, kOwn, 30, km);
    for (int i = 0; i < 360; ++i) {
        const bool inWindow = i >= 355 || i <= 25;
        EXPECT_EQ(a30.percent[static_cast<size_t>(i)], inWindow ? 100.0 : 0.0) << i;
    }
    // The first maximum is bearing 0, the lowest index of the tied window, so ties go to the
    // smallest bearing.
    EXPECT_EQ(a30.maxima[0].bearing, 0);
    EXPECT_EQ(a30.maxima[0].qsos, 1);
    EXPECT_EQ(a30.maxima[0].distance, km);
    EXPECT_EQ(a30.maxima[1].bearing, -1);
    EXPECT_EQ(a30.maxima[2].bearing, -1);
    EXPECT_EQ(a30.scaleMax, 100);  // round(100.5), the half to even
    EXPECT_EQ(a30.scaleMid, 50.0);
    const QtfMaxTexts texts = a30.Texts(0);
    EXPECT_EQ(texts.bearing, QStringLiteral("0°"));
    EXPECT_EQ(texts.ptsIn, QStringLiteral("Pts in 0 ± 15°"));
    EXPECT_EQ(texts.share, QStringLiteral("100.0 %"));
    EXPECT_EQ(texts.averageQrb, QString::number(km) + QStringLiteral(" km"));
    EXPECT_EQ(texts.qsos, QStringLiteral("1"));

    // A = 25: the window runs -12..12.
    const AzimuthStatistics a25 = ComputeAzimuth(one, kOwn, 25, km);
    EXPECT_EQ(a25.halfWindow, 12);
    EXPECT_EQ(a25.percent[358], 100.0);
    EXPECT_EQ(a25.percent[357], 0.0);
    EXPECT_EQ(a25.percent[22], 100.0);
    EXPECT_EQ(a25.percent[23], 0.0);
    EXPECT_EQ(a25.maxima[0].bearing, 0);
    EXPECT_EQ(a25.Texts(0).ptsIn, QStringLiteral("Pts in 0 ± 12°"));
}

// The options accept the same range: what a settings file edited by hand holds outside it is
// held in, so the statistics never use an angle the options would refuse.
TEST(AzimuthStatisticsTest, TheAntennaAngleKeepsToTheRangeTheOptionsAccept) {
    // Stored angles map to 1..359: values up to 1 become 1 and values from 360 up become 359.
    // ComputeAzimuth applies the same rule even with no QSOs.
    const struct {
        int stored;
        int used;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {30, 30}, {359, 359}, {360, 359}, {720, 359}};
    for (const auto& c : cases) {
        EXPECT_EQ(UsableAntennaAngle(c.stored), c.used) << c.stored;
        EXPECT_EQ(ComputeAzimuth({}, kOwn, c.stored, 0).antennaAngle, c.used) << c.stored;
    }
}

// Worked through: 100 is seen from 85..115 and 125 from 110..140, so 110..115 see both for 800 km
// out of 1000, which is 80 %. Excluding 30° each side of 110 removes 80..140. That leaves 200,
// whose window starts at 185. Excluding 30° around 185 leaves nothing of 125's window, so the
// third slot stays -1.
TEST(AzimuthStatisticsTest, LaterMaximaLeaveOutTheFullAngleAroundEarlierOnes) {
    const QString at100 = LocatorAtBearing(100);
    const QString at125 = LocatorAtBearing(125);
    const QString at200 = LocatorAtBearing(200);
    ASSERT_FALSE(at100.isEmpty());
    ASSERT_FALSE(at125.isEmpty());
    ASSERT_FALSE(at200.isEmpty());
    // 100° holds the most; 125° is within 30° of every bearing of 100°'s window top, so the
    // second maximum comes from 200°'s window, the third from what is left near 125°.
    std::vector<QsoRecord> qsos{Qso("10:00", 1, 600, at100.toLatin1().constData()),
                                Qso("10:01", 1, 300, at200.toLatin1().constData()),
                                Qso("10:02", 1, 200, at125.toLatin1().constData())};
    // A QSO with "?" or a short locator is left out; 0 km too.
    qsos.push_back(Qso("10:03", 1, 500, "JN8?AA"));
    qsos.push_back(Qso("10:04", 1, 500, "JN86"));
    qsos.push_back(Qso("10:05", 1, 0, at200.toLatin1().constData()));
    // 1000 is the denominator: 600 + 200 at bearing 110 gives 80 %, and the average QRB is 800 / 2
    // = 400 km.
    const AzimuthStatistics s = ComputeAzimuth(qsos, kOwn, 30, 1000);
    EXPECT_EQ(s.maxima[0].bearing, 110);  // first of 110..115, which see both 100 and 125
    EXPECT_EQ(s.maxima[0].distance, 800);
    EXPECT_EQ(s.maxima[0].qsos, 2);
    EXPECT_EQ(s.maxima[1].bearing, 185);
    EXPECT_EQ(s.maxima[1].distance, 300);
    EXPECT_EQ(s.maxima[2].bearing, -1);  // 125's whole window lies within 30° of 110... up to 140
    EXPECT_EQ(s.percent[110], 80.0);
    EXPECT_EQ(s.Texts(0).share, QStringLiteral("80.0 %"));
    EXPECT_EQ(s.Texts(0).averageQrb, QStringLiteral("400 km"));
    EXPECT_EQ(s.scaleMax, 80);  // round(80.5), half to even
}

// The lookup stands in for the country table; any call it does not know maps to an 8-character
// prefix, to test the cut to four.
TEST(PrefixStatisticsTest, RowsPerBasePrefixAndAreaDigit) {
    const CountryPrefixLookup lookup = [](const QString& call) {
        if (call.startsWith(u"S5")) {
            return QStringLiteral("S5");
        }
        if (call.startsWith(u"9A")) {
            return QStringLiteral("9A");
        }
        if (call.startsWith(u"OE")) {
            return QStringLiteral("OE");
        }
        return QStringLiteral("VERYLONG");
    };
    const std::vector<QsoRecord> qsos{
        Qso("10:00", 2, 100, "", "S51A"),   Qso("10:01", 1, 100, "", "S57B"),
        Qso("10:02", 2, 100, "", "S51C"),   Qso("10:03", 1, 100, "", "9A1A"),
        Qso("10:04", 0, 100, "", "OE3X"),   // only 0-point QSOs: no row
        Qso("10:05", 1, 100, "", "XX2XX"),  // cut to the field's four characters
    };
    // 8 is the band point sum that percentPoints is taken against. S5 holds 2 + 1 + 2 = 5 points,
    // and 5 / 8 = 62.5 becomes 62. 9A holds 1 / 8 = 12.5, which becomes 12. Rows come out sorted
    // by prefix: 9A, S5, VERY.
    const std::vector<PrefixRow> rows = CountPrefixes(qsos, lookup, 8);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].prefix, QStringLiteral("9A"));
    EXPECT_EQ(rows[1].prefix, QStringLiteral("S5"));
    EXPECT_EQ(rows[2].prefix, QStringLiteral("VERY"));
    EXPECT_EQ(rows[1].areas[1], 2);
    EXPECT_EQ(rows[1].areas[7], 1);
    EXPECT_EQ(rows[1].sum, 3);
    EXPECT_EQ(rows[1].points, 5);
    EXPECT_EQ(rows[1].percentPoints, 62);  // 62.5 -> 62
    EXPECT_EQ(rows[0].percentPoints, 12);  // 12.5 -> 12
    EXPECT_EQ(rows[2].areas[2], 1);
    EXPECT_EQ(DxccWorkedText(static_cast<int>(rows.size())),
              QStringLiteral("Number of DXCC worked = 3"));
    // A band point sum of 0 gives 0 %, not a division by zero.
    EXPECT_EQ(CountPrefixes(qsos, lookup, 0)[1].percentPoints, 0);

    // The in-memory table takes the rows; an earlier fill is emptied first.
    TestHome home;
    TableEngine engine(home.Path() + QStringLiteral("Temp"));
    Table table(engine);
    OpenMemoryTable(table, QStringLiteral("PrefixTest"), PrefixCountFields(), PrefixCountIndexes());
    table.SetIndexName(QStringLiteral("ByPrefix"));
    FillPrefixTable(table, rows);
    FillPrefixTable(table, rows);
    ASSERT_EQ(table.RecordCount(), 3);
    table.First();
    table.Next();
    EXPECT_EQ(table.AsString(QStringLiteral("Prefix")), QStringLiteral("S5"));
    EXPECT_EQ(table.AsInteger(QStringLiteral("1")), 2);
    EXPECT_EQ(table.AsInteger(QStringLiteral("sum")), 3);
    EXPECT_EQ(table.AsInteger(QStringLiteral("PercentPoints")), 62);
}

// The ramp runs from cyan at 0 to red at 100; values above 100 stay red.
TEST(WorkedSquaresTest, ColourRampFromCyanToRed) {
    const struct {
        int percent;
        Rgb colour;
    } cases[] = {
        {0, {0, 255, 255}},   {33, {0, 255, 3}},  {50, {128, 255, 0}},
        {67, {255, 252, 0}},  {100, {255, 0, 0}}, {150, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SquareColour(c.percent), c.colour) << c.percent;
    }
}

// JN86 holds four QSOs, which makes it the largest; JN66 with two is 2 / 4 = 50 %. The "JN4?"
// entry yields no square. Squares come out sorted by name. Legend entry i shows largest * (i + 1)
// / 10: 0.4 shows as "< 0", 2.0 as "< 2" and 4.0 as "< 4".
TEST(WorkedSquaresTest, CountsSquaresAgainstTheLargest) {
    const std::vector<QsoRecord> qsos{
        Qso("10:00", 1, 100, "JN86AA"), Qso("10:01", 1, 100, "JN86BB"),
        Qso("10:02", 1, 100, "JN86CC"), Qso("10:03", 1, 100, "JN86DD"),
        Qso("10:04", 1, 100, "JN66AA"), Qso("10:05", 1, 100, "JN66BB"),
        Qso("10:06", 0, 100, "JN55AA"),  // counts toward M, but is not drawn without points
        Qso("10:07", 1, 0, "JN4?"),      // never a square
    };
    const WorkedSquares s = CountWorkedSquares(qsos);
    EXPECT_EQ(s.largest, 4);
    ASSERT_EQ(s.squares.size(), 2u);
    EXPECT_EQ(s.squares[0].square, QStringLiteral("JN66"));
    EXPECT_EQ(s.squares[0].percent, 50);
    EXPECT_EQ(s.squares[1].square, QStringLiteral("JN86"));
    EXPECT_EQ(s.squares[1].percent, 100);
    EXPECT_EQ(s.LocatorCountText(), QStringLiteral("Number of locators: 2"));
    EXPECT_EQ(s.legend[0], QStringLiteral("< 0"));  // 0.4
    EXPECT_EQ(s.legend[4], QStringLiteral("< 2"));
    EXPECT_EQ(s.legend[9], QStringLiteral("< 4"));
    // An empty locator never makes a square.
    EXPECT_TRUE(CountWorkedSquares({Qso("10:00", 1, 0, "")}).squares.empty());
}

TEST(WorkedMapDotsTest, DotsAtSubSquaresFromTheOwnFieldsCorner) {
    const auto dots = WorkedMapDots({Qso("10:00", 1, 10, "JN09AX"), Qso("10:01", 1, 10, "JN76TO"),
                                     Qso("10:02", 0, 10, "JN76TO"), Qso("10:03", 1, 0, "JN7?TO")},
                                    kOwn);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0], QPoint(0, 0));
    EXPECT_EQ(dots[1], QPoint(187, 81));
    EXPECT_TRUE(WorkedMapDots({Qso("10:00", 1, 10, "JN76TO")}, QStringLiteral("??")).empty());
}

}  // namespace
