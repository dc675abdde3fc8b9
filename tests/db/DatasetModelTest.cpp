/*
 * Checks that DatasetModel shows the table's rows in view order, field names as column headers and
 * one-based row numbers, reads rows without moving the table's cursor, and picks up changes after
 * Reset.
 */
#include "DbTestFixture.h"

#include "db/DatasetModel.h"

using namespace orvanto;

TEST_F(DbTest, ModelShowsTheViewWithoutMovingTheCursor) {
    // Under the primary index Band;Nr the view order is A (144,1), C (144,3), B (432,2).
    auto table = Filled({{"C", "144", 3}, {"A", "144", 1}, {"B", "432", 2}});
    DatasetModel model(*table);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), static_cast<int>(Fields().size()));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Nr");
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);

    table->SetRecNo(2);
    const QStringList expected = {"A", "C", "B"};  // primary index: Band;Nr
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0)).toString(), expected[row]);
    }
    // View row 2 is B, whose Nr in column 2 is 2.
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "2");
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "");  // an empty field
    EXPECT_EQ(table->RecNo(), 2);
    EXPECT_EQ(table->AsString(u"Name"), "C");

    // The row being edited shows its edited values.
    table->Edit();
    table->SetValue(u"Name", "Z");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Z");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "A");
    table->Post();

    // D (432,9) sorts last under Band;Nr, so after Reset it is view row 3.
    table->AppendRecord({"D", "432", 9});
    model.Reset();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "D");
    EXPECT_FALSE(model.data(model.index(7, 0)).isValid() &&
                 !model.data(model.index(7, 0)).toString().isEmpty());

    table->Close();
    model.Reset();
    EXPECT_EQ(model.rowCount(), 0);
}
