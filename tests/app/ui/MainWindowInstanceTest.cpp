// A second program started beside the first opens offset from it, and keeps its place as the
// first program's, so that programs run side by side do not creep across the screen.
#include "app/ui/Orvanto.h"

#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <QTest>
#include <memory>

#include "StartedWindow.h"
#include "TestApp.h"
#include "TestHome.h"

using namespace orvanto;

namespace {

TEST(MainWindowInstance, ASecondProgramOpensOffsetAndStoresTheFirstOnesPlace) {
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

}  // namespace
