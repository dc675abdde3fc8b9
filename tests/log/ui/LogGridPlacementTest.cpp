#include "log/ui/LogGridPlacement.h"

#include <gtest/gtest.h>
#include <ostream>

namespace orvanto {

void PrintTo(const EntryPlacement& p, std::ostream* os) {
    *os << p.field.toStdString() << " at " << p.left << " width " << p.width;
}

namespace {

struct PlacementCase {
    const char* name;
    std::vector<GridColumnSpan> columns;
    QStringList withControl;
    std::vector<EntryPlacement> expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, LinesControlsUpUnderTheirColumns) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlaceUnderColumns(c.columns, c.withControl), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlacementCase{"none visible", {}, {"Time"}, {}},
                      PlacementCase{"no column has a control", {{"QSO_points", 40}}, {"Time"}, {}},
                      // A single control is both the first (+13) and the last (+10).
                      PlacementCase{"one", {{"Time", 40}}, {"Time"}, {{"Time", 1, 63}}},
                      PlacementCase{"three in a row",
                                    {{"Time", 40}, {"Call", 80}, {"Sent_RST", 30}},
                                    {"Time", "Call", "Sent_RST"},
                                    {{"Time", 1, 53}, {"Call", 55, 80}, {"Sent_RST", 136, 40}}},
                      // Columns without a control are passed over and leave no gap.
                      PlacementCase{"gaps closed",
                                    {{"Date", 70}, {"Time", 40}, {"QSO_points", 50}, {"Call", 80}},
                                    {"Time", "Call"},
                                    {{"Time", 1, 53}, {"Call", 55, 90}}},
                      // Display order decides, whatever the order of the control list.
                      PlacementCase{"display order",
                                    {{"Mode", 45}, {"Time", 40}},
                                    {"Time", "Mode"},
                                    {{"Mode", 1, 58}, {"Time", 60, 50}}},
                      PlacementCase{"field names without regard to case",
                                    {{"TIME", 40}, {"call", 80}},
                                    {"Time", "Call"},
                                    {{"TIME", 1, 53}, {"call", 55, 90}}}));

TEST(EntryControlFields, NameTheTwelveCounterparts) {
    EXPECT_EQ(EntryControlFields(),
              QStringList({"Time", "Call", "Sent_RST", "Sent_QSO_number", "Received_RST",
                           "Received_QSO_number", "Mode", "Received_Exchange", "Received_WWL",
                           "QSO_distance", "QSO_azimuth", "Duplicate_QSO"}));
}

}  // namespace
}  // namespace orvanto
