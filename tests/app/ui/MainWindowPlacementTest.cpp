// Where the main window and its tool windows go: a second program started beside the first
// opens offset from it, and the multiplier window has room for all its numbers.
#include "app/ui/Orvanto.h"

#include "app/ui/KavloDockGroup.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QTest>
#include <memory>

#include "StartedWindow.h"
#include "TestApp.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

TEST(MainWindowPlacement, ASecondProgramOpensOffsetAndStoresTheFirstOnesPlace) {
    EnsureApp();
    TestHome home;
    QPoint first;
    {
        StartedWindow started;
        first = started.window.pos();
        started.window.MoveForInstance(0);
        EXPECT_EQ(started.window.pos(), first) << "the first program stays where it was";
        started.window.MoveForInstance(1);
        EXPECT_NE(started.window.pos(), first);
        EXPECT_GT(started.window.pos().x(), first.x());
        EXPECT_GT(started.window.pos().y(), first.y());
    }
    IniFile ini(home.File(QStringLiteral("Orvanto.ini")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("_Orvanto"), QStringLiteral("FormLeft"), -1),
              first.x());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("_Orvanto"), QStringLiteral("FormTop"), -1),
              first.y());
}

// Docked, the multiplier window keeps room for both grids instead of a one-row strip.
TEST(MainWindowPlacement, TheDockedMultiplierWindowShowsAllItsNumbers) {
    EnsureApp();
    TestHome home;
    StartedWindow started;
    auto* group =
        started.window.findChild<TKavloDockGroup*>(QStringLiteral("Multiplier_window"));
    ASSERT_NE(group, nullptr);
    group->setFloating(false);
    group->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&started.window));
    QTest::qWait(0);
    EXPECT_GE(group->widget()->height(), group->widget()->sizeHint().height());
}

}  // namespace
