/*
 * Checks the clock window, which paints a QSO-number line above a time line into a picture scaled
 * to the window. Its two pop-up actions switch each line on or off, emit LinesChanged, and are
 * written to and read from the Clock section of the settings file. Each test starts from a shown
 * 200 by 80 window holding "#12" and "12:34:56".
 */
#include "app/ui/Clock.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// Whether any pixel of the rows [from, to) differs from the background.
bool InkIn(const QImage& image, int from, int to, const QColor& background) {
    // Scans whole rows left to right and stops at the first differing pixel; an empty range of
    // rows gives false.
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        EnsureApp();
        clock_.resize(200, 80);
        clock_.show();
        // Waiting for the window to be exposed lets the picture take the real window size before
        // the lines are set.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&clock_));
        clock_.SetLines("#12", "12:34:56");
    }

    QColor Background() const { return clock_.palette().color(QPalette::Window); }

    T_Clock clock_;
};

TEST_F(ClockTest, DrawsTheNumberAboveTheTime) {
    EXPECT_EQ(clock_.windowTitle(), "Clock");
    EXPECT_EQ(clock_.NumberText(), "#12");
    EXPECT_EQ(clock_.TimeText(), "12:34:56");
    const QImage both = clock_.Picture();
    // With both lines shown, the number fills the upper half and the time the lower half.
    const int half = both.height() / 2;
    EXPECT_TRUE(InkIn(both, 0, half, Background()));
    EXPECT_TRUE(InkIn(both, half, both.height(), Background()));
    // Each line is drawn at the window's height, so two lines make the picture taller than the
    // window.
    EXPECT_GT(both.height(), clock_.height()) << "two lines at the window's height each";

    clock_.ShowQSONumberItem()->trigger();
    const QImage timeOnly = clock_.Picture();
    // Dropping the number line must take away more than a third of the height.
    EXPECT_LT(timeOnly.height(), both.height() * 2 / 3);
    EXPECT_TRUE(InkIn(timeOnly, 0, timeOnly.height(), Background()));

    // A longer number widens the picture only while the number is shown.
    clock_.SetLines("#1234567890", "12:34:56");
    // The number is hidden here, so its longer text must not change the width.
    EXPECT_EQ(clock_.Picture().width(), timeOnly.width());
    clock_.SetShowQSONumber(true);
    EXPECT_GT(clock_.Picture().width(), timeOnly.width());
}

TEST_F(ClockTest, WithBothLinesOffThePictureKeepsItsSizeAndIsBlank) {
    clock_.SetShowTime(false);
    // The size of the last picture that had a line is kept, so a blank clock does not collapse.
    const QSize last = clock_.Picture().size();
    clock_.SetShowQSONumber(false);
    EXPECT_EQ(clock_.Picture().size(), last);
    EXPECT_FALSE(InkIn(clock_.Picture(), 0, last.height(), Background()));
    clock_.SetLines("#13", "12:35:00");
    EXPECT_EQ(clock_.Picture().size(), last);
    // grab must still give an image when there is nothing to draw.
    EXPECT_FALSE(clock_.grab().isNull());
}

TEST_F(ClockTest, TextGrowsWithTheWindow) {
    const QSize small = clock_.Picture().size();
    clock_.resize(400, 160);
    EXPECT_GT(clock_.Picture().height(), small.height());
    EXPECT_GT(clock_.Picture().width(), small.width());
}

TEST_F(ClockTest, PopUpItemsAreStoredInTheClockSection) {
    TestHome home;
    IniFile file(home.File("Orvanto.ini"));
    Settings settings(file);
    QStringList texts;
    for (const QAction* a : clock_.actions()) {
        texts << a->text();
        // Both actions are checked at start and carry these texts in this order.
        EXPECT_TRUE(a->isChecked()) << "both lines shown at start";
    }
    EXPECT_EQ(texts, (QStringList{"Show QSO number", "Show time"}));

    QSignalSpy changed(&clock_, &T_Clock::LinesChanged);
    clock_.ShowTimeItem()->trigger();
    EXPECT_EQ(changed.count(), 1);
    clock_.WriteSettings(settings);
    IniFile reread(home.File("Orvanto.ini"));
    EXPECT_EQ(reread.ReadString("Clock", "ShowTime", ""), "0");
    EXPECT_EQ(reread.ReadString("Clock", "ShowQSONumber", ""), "1");

    // Written straight into the file, so the new clock reads these values instead of its defaults.
    file.WriteBool("Clock", "ShowTime", true);
    file.WriteBool("Clock", "ShowQSONumber", false);
    T_Clock other;
    other.ReadSettings(settings);
    EXPECT_TRUE(other.ShowTimeItem()->isChecked());
    EXPECT_FALSE(other.ShowQSONumberItem()->isChecked());
}

}  // namespace
}  // namespace orvanto
