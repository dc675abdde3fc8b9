/*
 * Drives the TCPartialSearch widget over a PartialCallSearch whose library table holds sixty calls
 * and whose log table is empty. The fixture fills and wires both tables before each test. The
 * tests then search and check the widget's column layout, its hover and click handling, and that
 * the search fills its results only while a widget showing it is visible.
 */
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/LogTable.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"
#include "reference/ui/CPartialSearch.h"

#include "TestApp.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace orvanto;

class CPartialSearchTest : public ::testing::Test {
protected:
    // EnsureApp comes first so widgets can be built; the appends sit in one transaction that
    // Commit closes before the search is given the table.
    void SetUp() override {
        EnsureApp();
        OpenLibraryTable(library_, dir_.path());
        library_.StartTransaction();
        for (int i = 0; i < 60; ++i) {
            // Zero-padding gives Q0A00 to Q0A59, so "Q0A" matches all sixty and "Q0A1" matches
            // exactly the ten from Q0A10 to Q0A19.
            library_.AppendRecord({QStringLiteral("Q0A%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("JN76TO"), 0, 2024});
        }
        library_.Commit();
        search_.SetLibDataSet(&library_);
        CreateLogTable(engine_, dir_.filePath("log.dat"));
        ASSERT_TRUE(OpenLogTable(log_, dir_.path(), "log").opened);
        search_.SetLogDataSet(&log_);
    }

    // Members are built in this order: the folder must exist before the engine takes a path inside
    // it, and the engine before the tables built on it.
    QTemporaryDir dir_;
    TableEngine engine_{dir_.filePath("Temp")};
    Table library_{engine_};
    Table log_{engine_};
    PartialCallSearch search_;
};

TEST_F(CPartialSearchTest, DrawsTheResultsInColumnsThatFitTheControl) {
    TCPartialSearch control(search_);
    control.resize(200, 100);
    control.show();
    search_.SearchCall(QStringLiteral("Q0A"), QStringLiteral("3,5 MHz"), 0, QString());
    ASSERT_EQ(search_.ResultCount(), 60);

    const std::vector<TPartialCall> boxes = control.Layout();
    ASSERT_FALSE(boxes.empty());
    const QFontMetrics metrics = control.fontMetrics();
    const int line = metrics.height();
    // Rows per column: with a 16-pixel line, (100 - 16) / 16 + 1 gives 6 rows, with tops 0 to 80.
    const int perColumn = (100 - line) / line + 1;
    const int columnStep = metrics.horizontalAdvance(QStringLiteral("Q0A00")) + 3;
    // Top to bottom, then a new column three pixels right of the widest call.
    EXPECT_EQ(boxes[0].left, 0);
    EXPECT_EQ(boxes[0].top, 0);
    EXPECT_EQ(boxes[1].top, line);
    EXPECT_EQ(boxes[static_cast<std::size_t>(perColumn)].left, columnStep);
    EXPECT_EQ(boxes[static_cast<std::size_t>(perColumn)].top, 0);
    for (const TPartialCall& box : boxes) {
        EXPECT_LT(box.right, 200);  // only calls that fit are drawn
        // A box may reach at most one line past the bottom edge.
        EXPECT_LE(box.bottom, 100 + line);
        EXPECT_EQ(box.colour, control.InLibColor);
    }
    // Sixty calls cannot all fit in 200 by 100, so some are left out.
    EXPECT_LT(static_cast<int>(boxes.size()), 60);
    EXPECT_EQ(boxes[0].call, search_.ResultCall(0));
}

TEST_F(CPartialSearchTest, HoverUnderlinesAndAClickRaisesTheCall) {
    TCPartialSearch control(search_);
    control.resize(300, 200);
    control.show();
    search_.SearchCall(QStringLiteral("Q0A1"), QStringLiteral("3,5 MHz"), 0, QString());
    ASSERT_FALSE(control.HitBoxes().empty());
    const TPartialCall box = control.HitBoxes()[1];
    const QPoint inside((box.left + box.right) / 2, (box.top + box.bottom) / 2);

    QTest::mouseMove(&control, inside);
    ASSERT_NE(control.Hovered(), nullptr);
    EXPECT_EQ(control.Hovered()->call, box.call);
    // No call is drawn in the far corner, so hovering there clears the hover.
    QTest::mouseMove(&control, QPoint(299, 199));
    EXPECT_EQ(control.Hovered(), nullptr);

    QSignalSpy clicked(&control, &TCPartialSearch::OnCallClicked);
    QTest::mouseClick(&control, Qt::LeftButton, {}, inside);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.front().front().toString(), box.call);
    // Neither a right click on a call nor a left click on empty space adds a signal.
    QTest::mouseClick(&control, Qt::RightButton, {}, inside);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(299, 199));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(CPartialSearchTest, OnlyAVisibleControlMakesTheSearchBuildItsList) {
    {
        TCPartialSearch control(search_);
        control.resize(300, 200);
        // Before show() the search takes the text but builds no results.
        search_.SearchCall(QStringLiteral("Q0A1"), QStringLiteral("3,5 MHz"), 0, QString());
        EXPECT_FALSE(search_.Shown());
        EXPECT_EQ(search_.ResultCount(), 0);
        control.show();
        EXPECT_TRUE(search_.Shown());
        EXPECT_EQ(search_.ResultCount(), 10);  // shown: the current text is searched in full
        control.hide();
        EXPECT_FALSE(search_.Shown());
    }
    EXPECT_FALSE(search_.Shown());
}
