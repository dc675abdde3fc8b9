/*
 * Checks the window-placement helpers against fixed numbers. KeepOnScreen pulls a saved window
 * back onto the union of the screens, and FirstPlacement finds a first spot beside, under or over
 * the main window while avoiding windows already shown. The dock-site names are checked against
 * the dock areas, and group and form placements are round-tripped through the settings file. The
 * file tests write through one Settings on an IniFile, then read back through a fresh IniFile on
 * the same path, so what they check is what reached the disk. Each parameterised case carries a
 * name, and that name becomes the test's name.
 */
#include "app/WindowPlacement.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <QFile>
#include <vector>

namespace orvanto {
namespace {

// One saved window and the screens it is checked against; expected is the top-left KeepOnScreen
// must give, while the size must stay as it was.
struct ScreenCase {
    const char* name;
    QRect bounds;
    std::vector<QRect> screens;
    QPoint expected;
};

class KeepOnScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(KeepOnScreenTest, MovesTheWindowBackOntoTheDesktop) {
    const ScreenCase& c = GetParam();
    const QRect placed = KeepOnScreen(c.bounds, c.screens);
    EXPECT_EQ(placed.topLeft(), c.expected);
    EXPECT_EQ(placed.size(), c.bounds.size()) << "only the position may change";
}

// The primary screen of the cases below; the desktop is the union of all screens given, so with a
// second 1280 by 1024 screen at x 1024 it is 2304 wide and 1024 tall.
const QRect kScreen(0, 0, 1024, 768);

// Only a window wholly past a desktop edge moves: LeftBeyondWidth has its left at 1500, beyond
// 1024, and comes back to 1024 - 200 = 824, while PartlyOffRight at 1000 and AtTheEdge at exactly
// 1024 stay; BeyondSecondScreen gives 2304 - 200 = 2104 and 1024 - 100 = 924, and with no screens
// nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepOnScreenTest,
    ::testing::Values(
        ScreenCase{"Inside", {100, 50, 200, 100}, {kScreen}, {100, 50}},
        ScreenCase{"NegativeLeft", {-40, 50, 200, 100}, {kScreen}, {0, 50}},
        ScreenCase{"NegativeTop", {100, -3, 200, 100}, {kScreen}, {100, 0}},
        ScreenCase{"BothNegative", {-500, -500, 200, 100}, {kScreen}, {0, 0}},
        ScreenCase{"LeftBeyondWidth", {1500, 50, 200, 100}, {kScreen}, {824, 50}},
        ScreenCase{"TopBeyondHeight", {100, 900, 200, 100}, {kScreen}, {100, 668}},
        ScreenCase{"BeyondBoth", {3000, 3000, 200, 100}, {kScreen}, {824, 668}},
        // A window only partly off the desktop is left alone, as is one at the far edge.
        ScreenCase{"PartlyOffRight", {1000, 50, 200, 100}, {kScreen}, {1000, 50}},
        ScreenCase{"AtTheEdge", {1024, 768, 200, 100}, {kScreen}, {1024, 768}},
        // Wider than the desktop: its left edge stays on the desktop.
        ScreenCase{"WiderThanDesktop", {2000, 10, 1500, 100}, {kScreen}, {0, 10}},
        // Two screens side by side make one desktop.
        ScreenCase{
            "SecondScreen", {1500, 50, 200, 100}, {kScreen, {1024, 0, 1280, 1024}}, {1500, 50}},
        ScreenCase{"BeyondSecondScreen",
                   {2400, 1100, 200, 100},
                   {kScreen, {1024, 0, 1280, 1024}},
                   {2104, 924}},
        // A desktop that does not start at 0 (a screen left of the primary).
        ScreenCase{"ScreenLeftOfPrimary",
                   {-2000, 50, 200, 100},
                   {{-1280, 0, 1280, 1024}, kScreen},
                   {-1280, 50}},
        ScreenCase{"NoScreens", {-40, -40, 200, 100}, {}, {-40, -40}}),
    [](const ::testing::TestParamInfo<ScreenCase>& c) { return std::string(c.param.name); });

// anchor is the main window's frame, screen the screen it stands on, and cascade the count handed
// to FirstPlacement; with the main window at the top, cascade 1 puts the new window at y 30.
struct FirstPlaceCase {
    const char* name;
    QRect anchor;  // the main window's frame
    QSize size;
    QRect screen;
    int cascade;
    QRect expected;
};

class FirstPlacementTest : public ::testing::TestWithParam<FirstPlaceCase> {};

TEST_P(FirstPlacementTest, BesideTheMainWindowAndWhollyOnItsScreen) {
    const FirstPlaceCase& c = GetParam();
    const QRect placed = FirstPlacement(c.anchor, c.size, c.screen, c.cascade);
    EXPECT_EQ(placed, c.expected);
    // Whatever the case, the result must lie wholly inside the screen, even when the asked size is
    // larger than the screen.
    EXPECT_TRUE(c.screen.contains(placed)) << "off the screen";
}

const QRect kWideScreen(0, 0, 1280, 1024);

// Right of a 1000-wide main window there are 280 pixels, enough for 220 but not for 720, so the
// 720-wide window goes under it at y 620, cut to 1024 - 620 = 404 high; LeftWhenTheRightIsFull has
// no room right of 1280 but 400 on the left, giving x 400 - 300 = 100; KeptAboveTheScreensBottom
// is lifted to 1024 - 360 = 664; a main window at y -50 puts the new one at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPlacementTest,
    ::testing::Values(
        // A first start without a window manager: the main window at the screen's corner.
        FirstPlaceCase{"RightOfTheMainWindow",
                       {0, 0, 1000, 620},
                       {220, 360},
                       kWideScreen,
                       1,
                       {1000, 30, 220, 360}},
        FirstPlaceCase{"LeftWhenTheRightIsFull",
                       {400, 100, 880, 600},
                       {300, 200},
                       kWideScreen,
                       0,
                       {100, 100, 300, 200}},
        // No room on either side: under the main window, as tall as the room there allows.
        FirstPlaceCase{"UnderTheMainWindowWhenNeitherSideHasRoom",
                       {0, 0, 1000, 620},
                       {720, 460},
                       kWideScreen,
                       0,
                       {0, 620, 720, 404}},
        // No room on any side: over the main window's right edge, below its menus.
        FirstPlaceCase{"OverAMaximisedMainWindow",
                       {0, 0, 1280, 1024},
                       {720, 460},
                       kWideScreen,
                       4,
                       {560, 200, 720, 460}},
        FirstPlaceCase{"KeptAboveTheScreensBottom",
                       {0, 700, 1000, 300},
                       {220, 360},
                       kWideScreen,
                       2,
                       {1000, 664, 220, 360}},
        FirstPlaceCase{"NoLargerThanTheScreen",
                       {0, 0, 1000, 620},
                       {2000, 1500},
                       kWideScreen,
                       0,
                       {0, 620, 1280, 404}},
        // The main window on a second screen right of the first.
        FirstPlaceCase{"OnTheMainWindowsScreen",
                       {1400, 100, 800, 600},
                       {300, 300},
                       {1280, 0, 1920, 1080},
                       0,
                       {2200, 100, 300, 300}},
        FirstPlaceCase{"MainWindowPartlyOffItsScreen",
                       {-200, -50, 700, 500},
                       {300, 200},
                       kWideScreen,
                       0,
                       {500, 0, 300, 200}}),
    [](const ::testing::TestParamInfo<FirstPlaceCase>& c) { return std::string(c.param.name); });

// Windows opened one after another (multiplier window, short statistics, QSO map) each find a
// place of their own instead of stacking on the cascade's clamped spot.
TEST(FirstPlacementAmongShown, AWindowShownBeforeIsNotCovered) {
    // The main window at the top-left corner with the chat window right beside it; each placed
    // window joins shown, so every later one must avoid it as well.
    const QRect anchor(0, 0, 1000, 620);
    const QRect screen(0, 0, 1920, 1080);
    std::vector<QRect> shown = {{1000, 0, 360, 220}};  // the chat window
    const QSize sizes[] = {{430, 700}, {300, 180}, {260, 260}, {400, 500}};
    // The cascade starts at 8 and grows by one per window, as for windows opened one after
    // another.
    for (int cascade = 8; const QSize size : sizes) {
        const QRect placed = FirstPlacement(anchor, size, screen, cascade++, shown);
        EXPECT_TRUE(screen.contains(placed));
        EXPECT_FALSE(placed.intersects(anchor)) << "over the entry line";
        for (const QRect& other : shown) {
            EXPECT_FALSE(placed.intersects(other))
                << placed.x() << "," << placed.y() << " over " << other.x() << "," << other.y();
        }
        shown.push_back(placed);
    }
    // Under the main window, where the chat window is: beside the chat window instead.
    const std::vector<QRect> chat = {{0, 620, 360, 220}};
    // The main window leaves 404 rows below it; the chat window takes x 0 to 360 there, so the new
    // window starts at 360, keeps its 640 width and is cut to 404 high.
    EXPECT_EQ(FirstPlacement(anchor, {640, 420}, {0, 0, 1280, 1024}, 0, chat),
              QRect(360, 620, 640, 404));
    // With no room left anywhere the cascade stands, as without other windows.
    const std::vector<QRect> full = {screen};
    // A shown window covering the whole screen leaves no free place, so the result must equal the
    // call made without shown windows.
    EXPECT_EQ(FirstPlacement(anchor, {300, 200}, screen, 1, full),
              FirstPlacement(anchor, {300, 200}, screen, 1));
}

TEST(DockSiteTest, NamesAndAreasMatchBothWays) {
    for (Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                    Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}) {
        // Each of the four areas must survive the trip to a site name and back.
        EXPECT_EQ(DockAreaOfSite(SiteOfDockArea(area)), area);
    }
    EXPECT_EQ(SiteOfDockArea(Qt::LeftDockWidgetArea), "DockSite1");
    // Names match without regard to case, and an unknown or empty name falls back to the left
    // area.
    EXPECT_EQ(DockAreaOfSite("docksite2"), Qt::RightDockWidgetArea);
    EXPECT_EQ(DockAreaOfSite("Panel7"), Qt::LeftDockWidgetArea);
    EXPECT_EQ(DockAreaOfSite(""), Qt::LeftDockWidgetArea);
}

// home_ must come before file_ and settings_: members are built in declaration order, and file_
// takes its path from home_.
class PlacementFileTest : public ::testing::Test {
protected:
    QString Path() const { return home_.File("Orvanto.ini"); }

    TestHome home_;
    IniFile file_{Path()};
    Settings settings_{file_};
};

TEST_F(PlacementFileTest, MissingKeysGiveDefaultsAndTheCurrentBounds) {
    const QRect current(10, 20, 300, 200);
    // With nothing in the file a group reads as floating, dockable, on DockSite1, hidden and not
    // on top, at the bounds passed in.
    const GroupPlacement p = ReadGroupPlacement(settings_, "Clock", current);
    EXPECT_TRUE(p.floating);
    EXPECT_TRUE(p.dockable);
    EXPECT_EQ(p.formParent, "DockSite1");
    EXPECT_EQ(p.bounds, current);
    EXPECT_FALSE(p.visible);
    EXPECT_FALSE(p.alwaysOnTop);

    // "wide" is no integer, so the width stays 300, while -5 is taken as it stands: a negative
    // left is not refused on reading.
    file_.WriteString("Clock", "FormWidth", "wide");
    file_.WriteString("Clock", "FormLeft", "-5");
    const GroupPlacement q = ReadGroupPlacement(settings_, "Clock", current);
    EXPECT_EQ(q.bounds, QRect(-5, 20, 300, 200)) << "a value that is no integer keeps the current";
}

TEST_F(PlacementFileTest, AWindowNeverPlacedKeepsNoBounds) {
    EXPECT_FALSE(ReadGroupPlacement(settings_, "Clock", {}).hasBounds);
    GroupPlacement unplaced;
    unplaced.bounds = {0, 0, 100, 30};
    unplaced.hasBounds = false;
    unplaced.visible = true;
    // With hasBounds false all four bound keys stay out of the file, yet other fields such as
    // Visible are still written and read back.
    ASSERT_TRUE(WriteGroupPlacement(settings_, "Clock", unplaced));
    for (const char* key : {"FormLeft", "FormTop", "FormWidth", "FormHeight"}) {
        EXPECT_FALSE(file_.ValueExists("Clock", key)) << key;
    }
    const GroupPlacement read = ReadGroupPlacement(settings_, "Clock", {5, 6, 7, 8});
    EXPECT_FALSE(read.hasBounds);
    EXPECT_TRUE(read.visible);

    // Any one of the bounds counts: the rest take the window's current values.
    file_.WriteInteger("Clock", "FormTop", 40);
    // FormTop alone sets hasBounds; left, width and height come from the passed 5, 7 and 8.
    const GroupPlacement some = ReadGroupPlacement(settings_, "Clock", {5, 6, 7, 8});
    EXPECT_TRUE(some.hasBounds);
    EXPECT_EQ(some.bounds, QRect(5, 40, 7, 8));
}

TEST_F(PlacementFileTest, GroupRoundTripThroughTheFileOnDisk) {
    const GroupPlacement floating{.floating = true,
                                  .dockable = false,
                                  .formParent = "DockSite1",
                                  .bounds = {40, 50, 320, 180},
                                  .visible = true,
                                  .alwaysOnTop = true};
    const GroupPlacement docked{.floating = false,
                                .dockable = true,
                                .formParent = "DockSite3",
                                .bounds = {0, 0, 500, 120},
                                .visible = false,
                                .alwaysOnTop = false};
    // Two groups in one file, one floating and not dockable, one docked on DockSite3; the checks
    // below show FormParent is kept only for a docked group and Dockable only for a floating one,
    // with booleans stored as "0" and "1".
    ASSERT_TRUE(WriteGroupPlacement(settings_, "BandMap", floating));
    ASSERT_TRUE(WriteGroupPlacement(settings_, "ChatForm", docked));

    IniFile reread(Path());
    Settings settings(reread);
    const GroupPlacement a = ReadGroupPlacement(settings, "BandMap", {});
    EXPECT_TRUE(a.floating);
    EXPECT_FALSE(a.dockable);
    EXPECT_EQ(a.bounds, floating.bounds);
    EXPECT_TRUE(a.visible);
    EXPECT_TRUE(a.alwaysOnTop);
    EXPECT_FALSE(reread.ValueExists("BandMap", "FormParent")) << "written only when docked";

    const GroupPlacement b = ReadGroupPlacement(settings, "ChatForm", {});
    EXPECT_FALSE(b.floating);
    EXPECT_EQ(b.formParent, "DockSite3");
    EXPECT_EQ(b.bounds, docked.bounds);
    EXPECT_FALSE(b.visible);
    EXPECT_FALSE(b.alwaysOnTop);
    EXPECT_FALSE(reread.ValueExists("ChatForm", "Dockable")) << "written only when floating";
    EXPECT_EQ(reread.ReadString("ChatForm", "Floating", ""), "0");
    EXPECT_EQ(reread.ReadString("BandMap", "AlwaysOnTop", ""), "1");
}

TEST_F(PlacementFileTest, FormRoundTripKeepsStateAndVisibleOnlyForTheClusterWindow) {
    FormPlacement main;
    main.windowState = Qt::WindowMaximized;
    main.bounds = {12, 34, 800, 600};
    FormPlacement cluster;
    cluster.floating = false;
    cluster.formParent = "DockSite4";
    cluster.bounds = {0, 0, 640, 200};
    cluster.visible = true;
    // The main window's state is stored as the number 2 for maximised; it is floating, so no
    // FormParent is written.
    ASSERT_TRUE(WriteFormPlacement(settings_, "_Orvanto", main));
    ASSERT_TRUE(WriteFormPlacement(settings_, "_DXCluster", cluster));

    IniFile reread(Path());
    Settings settings(reread);
    EXPECT_EQ(reread.ReadString("_Orvanto", "FormWindowState", ""), "2");
    EXPECT_FALSE(reread.ValueExists("_Orvanto", "Visible"));
    EXPECT_FALSE(reread.ValueExists("_Orvanto", "FormParent"));
    // Read with false as the last argument, as for the main window, a form gets no visible value;
    // _DXCluster, read with true, gets its stored one.
    const FormPlacement a = ReadFormPlacement(settings, "_Orvanto", {}, false);
    EXPECT_EQ(a.windowState, Qt::WindowMaximized);
    EXPECT_TRUE(a.floating);
    EXPECT_EQ(a.bounds, main.bounds);
    EXPECT_FALSE(a.visible.has_value());

    const FormPlacement b = ReadFormPlacement(settings, "_DXCluster", {}, true);
    EXPECT_EQ(b.windowState, Qt::WindowNoState);
    EXPECT_FALSE(b.floating);
    EXPECT_EQ(b.formParent, "DockSite4");
    EXPECT_EQ(b.bounds, cluster.bounds);
    EXPECT_EQ(b.visible, std::optional<bool>(true));
}

TEST(WindowStateTest, StoredNumbers) {
    // Stored numbers 0, 1 and 2 are no state, minimised and maximised; any other, such as 7, reads
    // as no state, and full screen is stored as 2, so it comes back maximised.
    EXPECT_EQ(WindowStateOfStored(0), Qt::WindowNoState);
    EXPECT_EQ(WindowStateOfStored(1), Qt::WindowMinimized);
    EXPECT_EQ(WindowStateOfStored(2), Qt::WindowMaximized);
    EXPECT_EQ(WindowStateOfStored(7), Qt::WindowNoState);
    EXPECT_EQ(StoredWindowState(Qt::WindowFullScreen), 2);
}

}  // namespace
}  // namespace orvanto
