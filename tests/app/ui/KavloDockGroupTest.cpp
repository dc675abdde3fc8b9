/*
 * Exercises the tool-window groups that wrap each content widget in a dock widget, along with the
 * free functions that save and restore their placement, their always-on-top flag and the main
 * window's dock arrangement through an INI file in a fresh test home. Each test builds a main
 * window and adds groups to it. It then acts on them through their menu actions, Qt mouse events
 * or direct calls, and checks both the widgets and the keys written. Placement is restored before
 * a group is shown and saved after it. RestoreAlwaysOnTop and RestoreDockState are separate, later
 * steps.
 */
#include "app/ui/KavloDockGroup.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// A main window with a central widget and tool-window groups added by name.
struct Window {
    // The central widget gives docked groups something to sit around; without one, as in
    // ADockedGroupKeepsRoomForItsRows, a group docked on top can take the whole height.
    Window() {
        main.setCentralWidget(new QLabel(QStringLiteral("centre"), &main));
        main.setGeometry(50, 50, 900, 650);
    }

    // The content label is parented to the group and the group to the main window, so both are
    // destroyed with the Window; groups only keeps raw pointers so tests can loop over them.
    TKavloDockGroup* Add(const QString& section) {
        auto* content = new QLabel(section);
        // The two-line title lets tests check that only the first line becomes the group's
        // caption.
        content->setWindowTitle(section + QStringLiteral(" window\nsecond line"));
        auto* group = new TKavloDockGroup(section, content, &main);
        groups.push_back(group);
        return group;
    }

    void Show() {
        main.show();
        // Waiting for exposure means geometry and frame sizes read afterwards belong to a mapped
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    QMainWindow main;
    std::vector<TKavloDockGroup*> groups;
};

// Where a docked group's title bar is: above its content.
QPoint TitlePoint(const TKavloDockGroup& group) {
    // Half of the content's top offset falls inside the strip between the group's top edge and its
    // content, where a docked group's title is drawn.
    return {group.width() / 3, group.widget()->geometry().top() / 2};
}

// A double click that floats the group leaves its last release with the old window; the main
// window takes one more so no button stays down for the tests that follow.
void DoubleClickTitle(TKavloDockGroup& group, QMainWindow& main) {
    QTest::mouseDClick(&group, Qt::LeftButton, Qt::NoModifier, TitlePoint(group));
    // The release goes to the main window only when a button is still reported down, so the helper
    // works whether or not the double click floated the group.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTest::mouseRelease(&main, Qt::LeftButton);
    }
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

class KavloDockGroupTest : public ::testing::Test {
protected:
    // EnsureApp runs before the test body creates any widget, so a QApplication exists for them.
    KavloDockGroupTest() { EnsureApp(); }

    TestHome home_;
    // Member order matters: home_ must exist before file_ opens a path inside it, and file_ must
    // exist before settings_ wraps it.
    IniFile file_{home_.File("Orvanto.ini")};
    Settings settings_{file_};
};

TEST_F(KavloDockGroupTest, CaptionIsTheContentTitlesFirstLine) {
    Window w;
    TKavloDockGroup* group = w.Add("Clock");
    // The caption is the content's window title up to its line break, the menu item starts with
    // the same text, and the object name is the section.
    EXPECT_EQ(group->windowTitle(), "Clock window");
    EXPECT_EQ(group->MenuItem()->text(), "Clock window");
    EXPECT_EQ(group->objectName(), "Clock");
    // Once the menu item's text is set by hand, later title changes still update the group's
    // caption but leave the menu text alone.
    group->MenuItem()->setText("Clock");
    group->widget()->setWindowTitle("Changed\nagain");
    EXPECT_EQ(group->windowTitle(), "Changed");
    EXPECT_EQ(group->MenuItem()->text(), "Clock") << "the menu keeps its own caption";
}

TEST_F(KavloDockGroupTest, TheMenuItemTogglesTheGroupAndAShownFrameStaysOnTop) {
    Window w;
    w.Show();
    TKavloDockGroup* group = w.Add("Clock");
    // With nothing stored, restoring leaves the group floating and hidden, so the first trigger
    // shows it as a frame.
    RestoreGroupPlacement(settings_, *group, w.main);
    ASSERT_TRUE(group->isFloating());
    ASSERT_TRUE(group->isHidden());

    group->MenuItem()->trigger();
    EXPECT_TRUE(group->isVisible());
    EXPECT_TRUE(group->MenuItem()->isChecked());
    // Showing a floating frame through the menu item turns always-on-top on, and it does so again
    // on the next show even after SetAlwaysOnTop(false).
    EXPECT_TRUE(group->AlwaysOnTop());
    EXPECT_TRUE(group->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    group->MenuItem()->trigger();
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(group->MenuItem()->isChecked());

    // Shown again, after its frame was taken off the top by hand.
    group->SetAlwaysOnTop(false);
    group->MenuItem()->trigger();
    EXPECT_TRUE(group->AlwaysOnTop());
    // Hidden with the main window only, it stays ticked.
    w.main.hide();
    EXPECT_TRUE(group->MenuItem()->isChecked());
}

TEST_F(KavloDockGroupTest, AFrameShownForTheFirstTimeGoesBesideTheMainWindow) {
    Window w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The main window takes the top-left quarter of the available screen, which leaves room to its
    // right and below it for the new frame.
    w.main.setGeometry(screen.left(), screen.top(), screen.width() / 2, screen.height() / 2);
    w.Show();
    TKavloDockGroup* group = w.Add("Clock");
    // The first size applies when the frame first shows; here it is a quarter of the screen each
    // way.
    group->SetFirstSize(QSize(screen.width() / 4, screen.height() / 4));
    RestoreGroupPlacement(settings_, *group, w.main);  // nothing stored
    SaveGroupPlacement(settings_, *group, w.main);
    EXPECT_FALSE(file_.ValueExists("Clock", "FormLeft")) << "no place to keep before it shows";

    group->MenuItem()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(group));
    EXPECT_EQ(group->size(), QSize(screen.width() / 4, screen.height() / 4));
    EXPECT_TRUE(screen.contains(group->frameGeometry()));
    EXPECT_FALSE(group->frameGeometry().intersects(w.main.frameGeometry()))
        << "there is room beside the main window";
    SaveGroupPlacement(settings_, *group, w.main);
    // For a group, the saved FormLeft is geometry().left(), the client area's corner; plain
    // windows saved by SaveFormPlacement store pos(), the frame's corner.
    EXPECT_EQ(file_.ReadInteger("Clock", "FormLeft", -1), group->geometry().left());

    // Shown again, it stays where the operator left it.
    group->MenuItem()->trigger();
    group->move(group->x() + 10, group->y() + 10);
    const QPoint moved = group->pos();
    // Hiding and then showing again through the menu item keeps the moved position; the first-time
    // placement is not repeated.
    group->MenuItem()->trigger();
    EXPECT_EQ(group->pos(), moved);
}

// A group without a first size of its own (the multiplier window) shows its content whole the
// first time: the frame's title bar comes on top of what the content asks for.
TEST_F(KavloDockGroupTest, AFrameWithoutAFirstSizeShowsItsContentWhole) {
    Window w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w.main.setGeometry(screen.left(), screen.top(), screen.width() / 3, screen.height() / 3);
    w.Show();
    // Content that asks for a size without insisting on it.
    struct Hinted : QWidget {
        // The content has a size hint but no minimum size, so only the placement code can make it
        // at least 250 by 440.
        QSize sizeHint() const override { return {250, 440}; }
    };
    // No SetFirstSize is called, so the frame is sized from the content's hint.
    auto* group = new TKavloDockGroup(QStringLiteral("Multiplier_window"), new Hinted, &w.main);
    // A title bar inside the frame, as Qt draws it on X11 whatever the window manager.
    auto* title = new QLabel(QStringLiteral("Multiplier window"));
    title->setMinimumHeight(20);
    // The title bar is at least 20 pixels high; unless the frame adds it on top of the content's
    // hinted height, the content comes out short of 440.
    group->setTitleBarWidget(title);
    RestoreGroupPlacement(settings_, *group, w.main);
    group->MenuItem()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(group));
    EXPECT_GE(group->widget()->height(), 440);
    EXPECT_GE(group->widget()->width(), 250);
}

// The cluster and statistics windows are windows of their own: never placed, they open beside
// the main window, not at the desktop's corner over its menu bar.
TEST_F(KavloDockGroupTest, AWindowOfItsOwnNeverPlacedOpensBesideTheMainWindow) {
    Window w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w.main.setGeometry(screen.left(), screen.top(), screen.width() / 2, screen.height() / 2);
    w.Show();
    QWidget cluster;
    // A plain widget gets its size from the caller. With nothing stored, RestoreFormPlacement only
    // chooses its position, using the main window passed as the last argument.
    cluster.resize(screen.width() / 4, screen.height() / 4);
    RestoreFormPlacement(settings_, "_DXCluster", cluster, nullptr, &w.main);  // nothing stored
    SaveFormPlacement(settings_, "_DXCluster", cluster);
    EXPECT_FALSE(file_.ValueExists("_DXCluster", "FormLeft")) << "no place to keep before it shows";

    cluster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cluster));
    EXPECT_TRUE(screen.contains(cluster.frameGeometry()));
    EXPECT_FALSE(cluster.frameGeometry().intersects(w.main.frameGeometry()));
    SaveFormPlacement(settings_, "_DXCluster", cluster);
    // For a plain window the stored FormLeft is pos().x(), the frame's corner, whereas a group
    // stores geometry().left().
    EXPECT_EQ(file_.ReadInteger("_DXCluster", "FormLeft", -1), cluster.pos().x());

    // Its stored place holds the next time.
    QWidget again;
    // A fresh widget restored from the stored values ends up with the same frame geometry, so both
    // the size and the frame corner round-trip.
    RestoreFormPlacement(settings_, "_DXCluster", again, nullptr, &w.main);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.frameGeometry(), cluster.frameGeometry());
}

TEST_F(KavloDockGroupTest, ADockedGroupKeepsRoomForItsRows) {
    // Without a central widget the group docked on top takes all the height it can, and a
    // group docked on another side is left its minimum.
    QMainWindow main;
    main.setGeometry(50, 50, 600, 400);
    auto* big = new TKavloDockGroup("LogForm", new QLabel("log"), &main);
    auto* small = new TKavloDockGroup("ParitalCallSearch", new QLabel("calls"), &main);
    // The docked minimum of 60 applies only while docked: it drops to 0 when the group floats and
    // comes back when it docks again.
    small->SetDockedMinimumHeight(60);
    main.addDockWidget(Qt::TopDockWidgetArea, big);
    main.addDockWidget(Qt::LeftDockWidgetArea, small);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // processEvents lets the main window lay out its dock areas before the content heights are
    // read.
    QApplication::processEvents();
    EXPECT_GE(small->widget()->height(), 60);

    small->setFloating(true);
    QApplication::processEvents();
    EXPECT_EQ(small->widget()->minimumHeight(), 0) << "a frame keeps the content's own minimum";
    small->setFloating(false);
    QApplication::processEvents();
    EXPECT_EQ(small->widget()->minimumHeight(), 60);
}

TEST_F(KavloDockGroupTest, PlacementRoundTripThroughTheSettingsFile) {
    {
        Window w;
        w.Show();
        TKavloDockGroup* floating = w.Add("Clock");
        TKavloDockGroup* docked = w.Add("BandMap");
        TKavloDockGroup* hidden = w.Add("Frequencies");
        // With nothing stored, each group comes back floating, unchecked and hidden.
        for (TKavloDockGroup* g : w.groups) {
            RestoreGroupPlacement(settings_, *g, w.main);  // first start: nothing stored
        }
        EXPECT_TRUE(floating->isFloating()) << "a tool window floats by default";
        EXPECT_FALSE(floating->MenuItem()->isChecked());
        EXPECT_TRUE(floating->isHidden());

        // The geometry is set before showing, so the frame appears where it will be saved from.
        floating->setGeometry(100, 120, 300, 200);
        floating->show();
        floating->SetAlwaysOnTop(true);
        // setFloating(false) comes before addDockWidget, so the group is saved as docked in the
        // right area, which the file records as "DockSite2".
        docked->setFloating(false);
        w.main.addDockWidget(Qt::RightDockWidgetArea, docked);
        docked->show();
        // The group stays hidden; its saved Dockable "0" has to restore as no allowed dock areas
        // and an unchecked dock action.
        hidden->SetDockable(false);
        hidden->setGeometry(200, 220, 250, 150);
        EXPECT_TRUE(floating->MenuItem()->isChecked());
        EXPECT_TRUE(docked->MenuItem()->isChecked());
        for (TKavloDockGroup* g : w.groups) {
            SaveGroupPlacement(settings_, *g, w.main);
        }
    }
    // Booleans are stored as the strings "1" and "0".
    EXPECT_EQ(file_.ReadString("Clock", "AlwaysOnTop", ""), "1");
    EXPECT_EQ(file_.ReadString("BandMap", "FormParent", ""), "DockSite2");
    EXPECT_EQ(file_.ReadString("Frequencies", "Dockable", ""), "0");

    // A new IniFile and Settings over the same path read the saved values back, as a later start
    // of the program would.
    IniFile reread(home_.File("Orvanto.ini"));
    Settings settings(reread);
    Window w;
    w.Show();
    TKavloDockGroup* floating = w.Add("Clock");
    TKavloDockGroup* docked = w.Add("BandMap");
    TKavloDockGroup* hidden = w.Add("Frequencies");
    for (TKavloDockGroup* g : w.groups) {
        RestoreGroupPlacement(settings, *g, w.main);
    }

    EXPECT_TRUE(floating->isFloating());
    EXPECT_EQ(floating->geometry(), QRect(100, 120, 300, 200));
    EXPECT_TRUE(floating->MenuItem()->isChecked());
    EXPECT_TRUE(floating->isVisible());
    // RestoreGroupPlacement leaves always-on-top off. RestoreAlwaysOnTop is the later step that
    // turns it on and sets the stay-on-top window flag without hiding the frame.
    EXPECT_FALSE(floating->AlwaysOnTop()) << "on top only once all settings are loaded";
    RestoreAlwaysOnTop(settings, *floating);
    EXPECT_TRUE(floating->AlwaysOnTop());
    EXPECT_TRUE(floating->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(floating->isVisible()) << "new window flags must not hide the frame";

    EXPECT_FALSE(docked->isFloating());
    EXPECT_EQ(w.main.dockWidgetArea(docked), Qt::RightDockWidgetArea);
    EXPECT_TRUE(docked->MenuItem()->isChecked());
    EXPECT_TRUE(docked->isVisible());
    RestoreAlwaysOnTop(settings, *docked);
    // The docked group was saved without the flag, so it stays off.
    EXPECT_FALSE(docked->AlwaysOnTop());

    EXPECT_TRUE(hidden->isFloating());
    EXPECT_FALSE(hidden->MenuItem()->isChecked());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(hidden->Dockable());
    EXPECT_FALSE(hidden->DockAction()->isChecked());
    EXPECT_EQ(hidden->allowedAreas(), Qt::NoDockWidgetArea);
    // The geometry of a group that was never shown still round-trips.
    EXPECT_EQ(hidden->geometry(), QRect(200, 220, 250, 150));
}

TEST_F(KavloDockGroupTest, RestoredFrameIsKeptOnTheDesktop) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored left is 500 pixels past the screen's right edge and the top is 40 above it.
    // Restoring keeps the 200 by 100 size and moves the frame so it meets the screen's right and
    // top edges: left = screen.left() + screen.width() - 200, top = screen.top().
    file_.WriteInteger("Clock", "FormLeft", screen.right() + 500);
    file_.WriteInteger("Clock", "FormTop", -40);
    file_.WriteInteger("Clock", "FormWidth", 200);
    file_.WriteInteger("Clock", "FormHeight", 100);
    file_.WriteBool("Clock", "Visible", true);
    file_.WriteInteger("GeneralOptions", "EdgeSize", 7);
    Window w;
    TKavloDockGroup* group = w.Add("Clock");
    // EdgeSize starts at 5 and takes the GeneralOptions value of 7 only when placement is
    // restored.
    EXPECT_EQ(group->EdgeSize(), 5);
    RestoreGroupPlacement(settings_, *group, w.main);
    EXPECT_EQ(group->geometry(),
              QRect(screen.left() + screen.width() - 200, screen.top(), 200, 100));
    EXPECT_EQ(group->EdgeSize(), 7);
}

TEST_F(KavloDockGroupTest, ClosingAGroupUnchecksItsMenuItem) {
    Window w;
    w.Show();
    TKavloDockGroup* floating = w.Add("Clock");
    TKavloDockGroup* docked = w.Add("BandMap");
    w.main.addDockWidget(Qt::LeftDockWidgetArea, floating);
    w.main.addDockWidget(Qt::LeftDockWidgetArea, docked);
    floating->setFloating(true);
    floating->show();
    docked->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));
    ASSERT_TRUE(floating->MenuItem()->isChecked());
    // The spy counts Closed emissions; the close() below produces exactly one.
    QSignalSpy closed(floating, &TKavloDockGroup::Closed);

    // What the frame's close box does.
    EXPECT_TRUE(floating->close());
    EXPECT_FALSE(floating->MenuItem()->isChecked());
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(closed.count(), 1);

    // Qt names the close button on a dock widget's own title bar qt_dockwidget_closebutton;
    // clicking it closes a docked group and unticks its item, just as close() does for a frame.
    auto* closeButton = docked->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_NE(closeButton, nullptr);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    EXPECT_FALSE(docked->MenuItem()->isChecked());
    EXPECT_FALSE(docked->isVisible());

    // The menu item brings it back.
    docked->MenuItem()->trigger();
    EXPECT_TRUE(docked->isVisible());
    EXPECT_TRUE(docked->MenuItem()->isChecked());
}

TEST_F(KavloDockGroupTest, LockViewStopsFloatingAndMoving) {
    Window w;
    w.Show();
    TKavloDockGroup* loose = w.Add("Clock");
    TKavloDockGroup* locked = w.Add("BandMap");
    w.main.addDockWidget(Qt::LeftDockWidgetArea, loose);
    w.main.addDockWidget(Qt::RightDockWidgetArea, locked);
    loose->show();
    locked->show();
    QApplication::processEvents();
    // Locking clears the movable and floatable features but keeps closable, so a locked group can
    // still be closed.
    locked->SetLocked(true);

    EXPECT_FALSE(locked->features().testFlag(QDockWidget::DockWidgetMovable));
    EXPECT_FALSE(locked->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_TRUE(locked->features().testFlag(QDockWidget::DockWidgetClosable));

    // A double click on the title floats a group, unless it is locked.
    DoubleClickTitle(*loose, w.main);
    EXPECT_TRUE(loose->isFloating());
    DoubleClickTitle(*locked, w.main);
    EXPECT_FALSE(locked->isFloating());
    EXPECT_EQ(w.main.dockWidgetArea(locked), Qt::RightDockWidgetArea);

    // Dragging the title does not tear it off either.
    const QPoint start = TitlePoint(*locked);
    QTest::mousePress(locked, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(locked, start + QPoint(60, 60));
    QTest::mouseMove(locked, start + QPoint(200, 120));
    QTest::mouseRelease(locked, Qt::LeftButton, Qt::NoModifier, start + QPoint(200, 120));
    EXPECT_FALSE(locked->isFloating());
    EXPECT_EQ(w.main.dockWidgetArea(locked), Qt::RightDockWidgetArea);

    // Unlocking restores floatable, so the same double click now floats the group.
    locked->SetLocked(false);
    EXPECT_TRUE(locked->features().testFlag(QDockWidget::DockWidgetFloatable));
    DoubleClickTitle(*locked, w.main);
    EXPECT_TRUE(locked->isFloating());
}

TEST_F(KavloDockGroupTest, LockedFrameKeepsItsSize) {
    Window w;
    TKavloDockGroup* group = w.Add("Clock");
    RestoreGroupPlacement(settings_, *group, w.main);
    // The geometry is set before locking; locking then pins both the minimum and the maximum size
    // to the current 240 by 160.
    group->setGeometry(100, 100, 240, 160);
    const QSize freeMaximum = group->maximumSize();
    group->SetLocked(true);
    EXPECT_EQ(group->minimumSize(), QSize(240, 160));
    EXPECT_EQ(group->maximumSize(), QSize(240, 160));
    EXPECT_TRUE(group->isFloating()) << "locking a frame leaves it floating";
    // Unlocking restores the maximum recorded before locking, so the frame can be resized again.
    group->SetLocked(false);
    EXPECT_EQ(group->maximumSize(), freeMaximum);
    group->resize(300, 200);
    EXPECT_EQ(group->size(), QSize(300, 200));
}

TEST_F(KavloDockGroupTest, FrameMenuEntriesAndAlwaysOnTopFollowFloating) {
    Window w;
    w.Show();
    TKavloDockGroup* group = w.Add("Clock");
    w.main.addDockWidget(Qt::LeftDockWidgetArea, group);
    group->show();

    // While docked, the always-on-top choice is kept but only becomes a window flag once the group
    // floats.
    group->AlwaysOnTopAction()->trigger();
    EXPECT_TRUE(group->AlwaysOnTop());
    EXPECT_FALSE(group->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "docked";
    group->setFloating(true);
    QApplication::processEvents();
    EXPECT_TRUE(group->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(group->isVisible());
    // Unticking on a floating frame clears the window flag at once.
    group->AlwaysOnTopAction()->trigger();
    EXPECT_FALSE(group->AlwaysOnTop());
    EXPECT_FALSE(group->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    group->SetAlwaysOnTop(true);
    EXPECT_TRUE(group->AlwaysOnTopAction()->isChecked());

    EXPECT_TRUE(group->DockAction()->isChecked());
    // The dock action toggles Dockable: off means no allowed areas, and on means all areas.
    group->DockAction()->trigger();
    EXPECT_FALSE(group->Dockable());
    EXPECT_EQ(group->allowedAreas(), Qt::NoDockWidgetArea);
    group->SetDockable(true);
    EXPECT_TRUE(group->DockAction()->isChecked());
    EXPECT_EQ(group->allowedAreas(), Qt::AllDockWidgetAreas);
}

TEST_F(KavloDockGroupTest, WholeWindowPlacementAndClusterVisibility) {
    {
        QMainWindow main;
        main.setGeometry(60, 70, 640, 480);
        QWidget cluster;
        cluster.setGeometry(300, 200, 400, 300);
        QAction item;
        item.setCheckable(true);
        // The cluster's item is checked, so Visible "1" is written; the main window is saved
        // without an item, so it gets no Visible key but does get FormWindowState "0".
        item.setChecked(true);
        SaveFormPlacement(settings_, "_Orvanto", main);
        SaveFormPlacement(settings_, "_DXCluster", cluster, &item);
    }
    EXPECT_EQ(file_.ReadString("_DXCluster", "Visible", ""), "1");
    EXPECT_FALSE(file_.ValueExists("_Orvanto", "Visible"));
    EXPECT_EQ(file_.ReadString("_Orvanto", "FormWindowState", ""), "0");

    QMainWindow main;
    QWidget cluster;
    QAction item;
    item.setCheckable(true);
    RestoreFormPlacement(settings_, "_Orvanto", main);
    // Restoring with Visible set shows the window and ticks the item passed in.
    RestoreFormPlacement(settings_, "_DXCluster", cluster, &item);
    // The stored corner is the frame's: a window manager's title bar lands where it was.
    EXPECT_EQ(QRect(main.pos(), main.size()), QRect(60, 70, 640, 480));
    EXPECT_EQ(QRect(cluster.pos(), cluster.size()), QRect(300, 200, 400, 300));
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(cluster.isVisible());

    // FormWindowState 2 restores the main window maximized.
    file_.WriteInteger("_Orvanto", "FormWindowState", 2);
    RestoreFormPlacement(settings_, "_Orvanto", main);
    EXPECT_TRUE(main.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(KavloDockGroupTest, WholeWindowHeldInAGroupDocksWhereItsSectionSays) {
    // The section is "_DXCluster" while the group is "DXCluster": restoring a widget held in a
    // group acts on the group, docking it as the section says, and here "DockSite4" puts it in the
    // bottom area.
    file_.WriteBool("_DXCluster", "Floating", false);
    file_.WriteString("_DXCluster", "FormParent", "DockSite4");
    file_.WriteBool("_DXCluster", "Visible", true);
    Window w;
    w.Show();
    TKavloDockGroup* group = w.Add("DXCluster");
    w.main.addDockWidget(Qt::LeftDockWidgetArea, group);
    group->setFloating(true);
    group->hide();
    QWidget* cluster = group->widget();
    // The content's title is set before the restore, to show that the group's caption follows it.
    cluster->setWindowTitle("DX Cluster");
    QAction item;
    item.setCheckable(true);

    RestoreFormPlacement(settings_, "_DXCluster", *cluster, &item);
    EXPECT_FALSE(group->isFloating());
    EXPECT_EQ(w.main.dockWidgetArea(group), Qt::BottomDockWidgetArea);
    EXPECT_EQ(group->windowTitle(), "DX Cluster");
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(group->isVisible());

    item.setChecked(false);
    // After moving the group to the top area and unticking the item, saving writes "DockSite3",
    // with Floating "0" and Visible "0".
    w.main.addDockWidget(Qt::TopDockWidgetArea, group);
    SaveFormPlacement(settings_, "_DXCluster", *cluster, &item);
    EXPECT_EQ(file_.ReadString("_DXCluster", "FormParent", ""), "DockSite3");
    EXPECT_EQ(file_.ReadString("_DXCluster", "Floating", ""), "0");
    EXPECT_EQ(file_.ReadString("_DXCluster", "Visible", ""), "0");
}

TEST_F(KavloDockGroupTest, DockStateRestoresTheArrangement) {
    {
        Window w;
        w.Show();
        TKavloDockGroup* a = w.Add("LogForm");
        TKavloDockGroup* b = w.Add("BandMap");
        w.main.addDockWidget(Qt::LeftDockWidgetArea, a);
        w.main.addDockWidget(Qt::LeftDockWidgetArea, b);
        // Tabifying stacks b on a in the left area. Only the dock state keeps this: after
        // RestoreGroupPlacement alone, a has no tabbed partners.
        w.main.tabifyDockWidget(a, b);
        a->show();
        b->show();
        for (TKavloDockGroup* g : w.groups) {
            SaveGroupPlacement(settings_, *g, w.main);
        }
        b->close();  // hidden after its placement was written
        // SaveDockState writes the main window's arrangement to the _Orvanto section as a
        // non-empty DockState string.
        ASSERT_TRUE(SaveDockState(settings_, w.main));
    }
    EXPECT_FALSE(file_.ReadString("_Orvanto", "DockState", "").isEmpty());

    Window w;
    TKavloDockGroup* a = w.Add("LogForm");
    TKavloDockGroup* b = w.Add("BandMap");
    for (TKavloDockGroup* g : w.groups) {
        RestoreGroupPlacement(settings_, *g, w.main);
    }
    ASSERT_TRUE(w.main.tabifiedDockWidgets(a).isEmpty());
    // Qt matches dock widgets by object name, which here is the section, so every group must be
    // added and restored before the dock state is applied.
    ASSERT_TRUE(RestoreDockState(settings_, w.main));
    w.Show();
    EXPECT_EQ(w.main.tabifiedDockWidgets(a), QList<QDockWidget*>{b});
    // b was closed after its placement was written, yet it shows again: the checked menu item from
    // the saved placement decides visibility, not the state inside the dock arrangement.
    EXPECT_TRUE(b->MenuItem()->isChecked()) << "visibility follows the menu item";
    EXPECT_FALSE(b->isHidden());

    // When the stored value does not decode, RestoreDockState reports failure by returning false.
    file_.WriteString("_Orvanto", "DockState", "not base64 at all!");
    EXPECT_FALSE(RestoreDockState(settings_, w.main));
}

}  // namespace
}  // namespace orvanto
