#include "reference/FieldCells.h"

#include <QString>
#include <gtest/gtest.h>

using namespace orvanto;

namespace {

struct CellCase {
    const char* field;
    const char* locator;
    bool placed;
    int column;
    int row;
};

TEST(FieldCellsTest, PlacesSubSquaresFromTheFieldsNorthWestCorner) {
    const CellCase cases[] = {
        {"JN", "JN09AX", true, 0, 0},        // the north-west sub-square itself
        {"JN", "JN90XA", true, 239, 239},    // the south-east one
        {"JN", "JN76TO", true, 187, 81},
        {"jn", "jn76to", true, 187, 81},     // either case
        {"JN", "KN09AX", true, 240, 0},      // the field to the east
        {"JN", "JO00AA", true, 0, 239 - 240},   // the field just north
        {"JN", "IM99XX", true, -1, 240},     // south-west neighbour's north-east corner
        {"JN", "JN76T", false, 0, 0},        // too short
        {"JN", "JN7?TO", false, 0, 0},       // not typed yet
        {"JN", "JNA6TO", false, 0, 0},
        {"JN", "JN76YO", false, 0, 0},       // sub-square letters stop at X
        {"JS", "JN76TO", false, 0, 0},       // fields stop at R
        {"J", "JN76TO", false, 0, 0},
    };
    for (const CellCase& c : cases) {
        const auto cell = SubSquareCell(QString::fromLatin1(c.field), QString::fromLatin1(c.locator));
        ASSERT_EQ(cell.has_value(), c.placed) << c.field << " " << c.locator;
        if (c.placed) {
            EXPECT_EQ(cell->x(), c.column) << c.locator;
            EXPECT_EQ(cell->y(), c.row) << c.locator;
        }
    }
}

}  // namespace
