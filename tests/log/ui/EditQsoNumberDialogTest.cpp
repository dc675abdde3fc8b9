/*
 * Checks the QSO number dialog: the field opens with the given number fully selected, accepts only
 * digits, reads an empty field as 0, has one label tied to the field, and sizes itself wider than
 * its title.
 */
#include "log/ui/EditQsoNumberDialog.h"

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "TestApp.h"

namespace orvanto {
namespace {

TEST(EditQsoNumberDialog, TakesDigitsOnlyAndReadsEmptyAsZero) {
    EnsureApp();
    TEditQsoNumberDialog dialog(41);
    EXPECT_EQ(dialog.Field()->text(), QStringLiteral("41"));
    EXPECT_EQ(dialog.Field()->selectedText(), QStringLiteral("41")) << "typing replaces it";
    // With "41" selected, typing replaces it; only 0 and 7 of "0a7-x" are accepted, giving "07",
    // which Number reads as 7.
    QTest::keyClicks(dialog.Field(), QStringLiteral("0a7-x"));
    EXPECT_EQ(dialog.Field()->text(), QStringLiteral("07"));
    EXPECT_EQ(dialog.Number(), 7) << "leading zeros go";
    dialog.Field()->clear();
    EXPECT_EQ(dialog.Number(), 0);
}

TEST(EditQsoNumberDialog, SaysWhatTheFieldIsAndLeavesTheTitleRoom) {
    EnsureApp();
    TEditQsoNumberDialog dialog(41);
    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->buddy(), dialog.Field());
    EXPECT_FALSE(labels.front()->text().isEmpty());
    dialog.adjustSize();
    EXPECT_GT(dialog.width(),
              QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()));
}

}  // namespace
}  // namespace orvanto
