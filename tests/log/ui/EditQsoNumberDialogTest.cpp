#include "log/ui/EditQsoNumberDialog.h"

#include <gtest/gtest.h>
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
    QTest::keyClicks(dialog.Field(), QStringLiteral("0a7-x"));
    EXPECT_EQ(dialog.Field()->text(), QStringLiteral("07"));
    EXPECT_EQ(dialog.Number(), 7) << "leading zeros go";
    dialog.Field()->clear();
    EXPECT_EQ(dialog.Number(), 0);
}

}  // namespace
}  // namespace orvanto
