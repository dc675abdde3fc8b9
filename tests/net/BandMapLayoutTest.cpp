#include "net/BandMapLayout.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvanto;

namespace {

SpotRecord Spot(const char* call, double kHz) {
    SpotRecord record;
    record.call = QString::fromLatin1(call);
    record.display = record.call + QStringLiteral(" JN76");
    record.freq = kHz;
    return record;
}

TEST(BandMapGeometryTest, CentresTheScaleOnTheMarker) {
    struct Case {
        int height;
        double marker;
        double lowEdge;
        double highEdge;
        qint64 firstTick;
        int firstTickY;
    };
    const Case cases[] = {
        // half 150: 10 kHz each way; the first whole kHz above the low edge.
        {300, 144300.0, 144290.0, 144310.0, 144291, 15},
        // A fraction: the marker lies between ticks.
        {300, 144300.4, 144290.4, 144310.4, 144291, 9},
        // An odd height: half rounds up to 51.
        {101, 1000.0, 1000.0 - 51 / 15.0, 1000.0 + 51 / 15.0, 997, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const BandMapGeometry g = Geometry(c.height, c.marker);
        EXPECT_NEAR(g.lowEdge, c.lowEdge, 1e-9);
        EXPECT_NEAR(g.highEdge, c.highEdge, 1e-9);
        EXPECT_EQ(g.firstTick, c.firstTick);
        EXPECT_EQ(g.firstTickY, c.firstTickY);
        // The marker sits at mid-height.
        EXPECT_NEAR(g.Y(c.marker), c.height / 2.0, 0.5);
    }
}

TEST(BandMapGeometryTest, TicksEveryKHzLongerEveryFiveNumberedEveryTen) {
    const BandMapGeometry g = Geometry(300, 144300.0);
    const auto ticks = Ticks(g);
    ASSERT_EQ(ticks.size(), 19u);  // 144291 ... 144309
    EXPECT_EQ(ticks.front().kHz, 144291);
    EXPECT_EQ(ticks.back().kHz, 144309);
    for (const ScaleTick& tick : ticks) {
        SCOPED_TRACE(tick.kHz);
        EXPECT_EQ(tick.y, 15 + (tick.kHz - 144291) * 15);
        EXPECT_EQ(tick.x1, tick.kHz % 5 == 0 ? 60 : 65);
        EXPECT_EQ(tick.numbered, tick.kHz % 10 == 0);
    }
    EXPECT_EQ(ticks[9].kHz, 144300);
    EXPECT_EQ(ticks[9].y, 150);
    // A marker that is no frequency draws the scale round 0 instead of looping or overflowing.
    for (const double marker : {std::numeric_limits<double>::quiet_NaN(), 1e300,
                                std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Ticks(Geometry(300, marker)).size(), 19u);
    }
}

struct Placed {
    int labelY;
    int scaleY;
};

std::vector<Placed> Positions(const std::vector<TCall>& items) {
    std::vector<Placed> out;
    for (const TCall& item : items) {
        out.push_back({item.LabelY, item.ScaleY});
    }
    return out;
}

TEST(BandMapLayoutTest, PlacesLabelsAsTheRulesSay) {
    // Height 300 with the marker 144300: the low edge is 144290, y(f) = (f - 144290) * 15, the
    // marker at y 150.
    struct Case {
        const char* name;
        std::vector<double> kHz;  // nearest first
        int textHeight;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        {"two above, text fits", {144301, 144302}, 15, {{165, 165}, {180, 180}}},
        {"two above, text too high", {144301, 144302}, 20, {{165, 165}, {185, 180}}},
        {"two below, text fits", {144299, 144298}, 12, {{135, 135}, {120, 120}}},
        {"two below, text too high", {144299, 144298}, 18, {{135, 135}, {117, 120}}},
        {"on the marker: up, then down", {144300, 144300}, 14, {{150, 150}, {164, 150}}},
        {"three on the marker: up, down, up",
         {144300, 144300, 144300},
         14,
         {{150, 150}, {164, 150}, {136, 150}}},
        // A spot below the marker after one on it goes above the first one's label.
        {"below after on", {144300, 144299.5}, 14, {{150, 150}, {136, 143}}},
        // Above the marker after one on it (placed upward): below the marker's line.
        {"above after on", {144300, 144300.5}, 14, {{150, 150}, {164, 158}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SpotRecord> records;
        for (double kHz : c.kHz) {
            records.push_back(Spot("Q0ABC", kHz));
        }
        const auto items = Layout(records, 144300, Geometry(300, 144300), c.textHeight, 12);
        const auto placed = Positions(items);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[i].labelY, c.expected[i].labelY);
            EXPECT_EQ(placed[i].scaleY, c.expected[i].scaleY);
        }
    }
}

TEST(BandMapLayoutTest, StopsAfterTheFirstSpotBelowTheLowEdge) {
    // Low edge 144290: the spot at 144289 is placed, the ones after it are not; one beyond the
    // high edge before it does not stop the layout.
    const std::vector<SpotRecord> records = {Spot("Q0A", 144305), Spot("Q0B", 144311),
                                             Spot("Q0C", 144289), Spot("Q0D", 144312),
                                             Spot("Q0E", 144288)};
    const auto items = Layout(records, 144300, Geometry(300, 144300), 14, 12);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].Call, QStringLiteral("Q0C"));
    EXPECT_EQ(items[2].ScaleY, -15);
}

TEST(BandMapLayoutTest, ItemsCarryTheRecordAndTheirLabelBox) {
    SpotRecord record = Spot("Q0DUP", 144301);
    record.duplicate = true;
    record.multiplier = QStringLiteral("M");
    const auto items = Layout({record}, 144300, Geometry(300, 144300), 14, 13,
                              [](const QString& text) { return int(text.size()) * 7; });
    ASSERT_EQ(items.size(), 1u);
    const TCall& item = items[0];
    EXPECT_EQ(item.Text, QStringLiteral("Q0DUP JN76"));
    EXPECT_EQ(item.Call, QStringLiteral("Q0DUP"));
    EXPECT_TRUE(item.Dupe);
    EXPECT_TRUE(item.Multiplier);
    EXPECT_DOUBLE_EQ(item.Frequency, 144301);
    EXPECT_EQ(item.Left, 85);
    EXPECT_EQ(item.Right, 85 + 70);
    EXPECT_EQ(item.LabelY, 165);
    EXPECT_EQ(item.Top, 165 - 7);  // half of 13, rounded
    EXPECT_EQ(item.Bottom, item.Top + 13);
    EXPECT_TRUE(item.Contains(100, 165));
    EXPECT_FALSE(item.Contains(85, 165));  // the edge is outside
    EXPECT_FALSE(item.Contains(100, item.Bottom));
}

}  // namespace
