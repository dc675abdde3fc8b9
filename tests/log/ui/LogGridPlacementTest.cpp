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

// The grid's columns start after a 14-pixel frame and row indicator and follow each other
// without a gap; the controls land on the columns' edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlacementCase{"none visible", {}, {"Time"}, {}},
                      PlacementCase{"no column has a control", {{"QSO_points", 14, 40}}, {"Time"}, {}},
                      // A single control is both the first (from 1) and the last (+10).
                      PlacementCase{"one", {{"Time", 14, 40}}, {"Time"}, {{"Time", 1, 63}}},
                      PlacementCase{"three in a row",
                                    {{"Time", 14, 40}, {"Call", 54, 80}, {"Sent_RST", 134, 30}},
                                    {"Time", "Call", "Sent_RST"},
                                    {{"Time", 1, 53}, {"Call", 54, 80}, {"Sent_RST", 134, 40}}},
                      // Columns without a control are passed over; each control stays under
                      // its own column.
                      PlacementCase{"columns without a control",
                                    {{"Date", 14, 70}, {"Time", 84, 40}, {"QSO_points", 124, 50},
                                     {"Call", 174, 80}},
                                    {"Time", "Call"},
                                    {{"Time", 1, 123}, {"Call", 174, 90}}},
                      // Display order decides, whatever the order of the control list.
                      PlacementCase{"display order",
                                    {{"Mode", 14, 45}, {"Time", 59, 40}},
                                    {"Time", "Mode"},
                                    {{"Mode", 1, 58}, {"Time", 59, 50}}},
                      // A grid scrolled to the right: the first column's edge left of the
                      // grid still ends the first control where the column ends.
                      PlacementCase{"scrolled",
                                    {{"Time", -20, 40}, {"Call", 20, 80}},
                                    {"Time", "Call"},
                                    {{"Time", 1, 19}, {"Call", 20, 90}}},
                      PlacementCase{"field names without regard to case",
                                    {{"TIME", 14, 40}, {"call", 54, 80}},
                                    {"Time", "Call"},
                                    {{"TIME", 1, 53}, {"call", 54, 90}}}));

TEST(EntryControlFields, NameTheTwelveCounterparts) {
    EXPECT_EQ(EntryControlFields(),
              QStringList({"Time", "Call", "Sent_RST", "Sent_QSO_number", "Received_RST",
                           "Received_QSO_number", "Mode", "Received_Exchange", "Received_WWL",
                           "QSO_distance", "QSO_azimuth", "Duplicate_QSO"}));
}

}  // namespace
}  // namespace orvanto
