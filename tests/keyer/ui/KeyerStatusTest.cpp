/*
 * Checks the keyer status window against the KeyerControls it is built over. It covers the
 * window's named children, defaults and captions, and the two-way link between them: operator
 * edits in the spin box, slider, check boxes and pause field reach the controls, while changes
 * made through the controls show in the widgets without being announced a second time. The first
 * fixture shows one window bound to one controls object and records every SpeedChanged value.
 * Tests can therefore assert both the final speed and that no passing or echoed value was emitted.
 * A second fixture saves the controls to an INI file in a fresh program folder, reads them back,
 * and checks that loading updates a window already built and clamps odd stored speeds.
 */
#include "keyer/ui/KeyerStatus.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <vector>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// A shown status window over its own controls, with every speed the controls announce.
class KeyerStatusTest : public ::testing::Test {
protected:
    KeyerStatusTest() {
        EnsureApp();
        // Each emitted speed is appended in order, duplicates included, so a test can compare the
        // whole sequence of announcements and not just the last one.
        QObject::connect(&controls_, &KeyerControls::SpeedChanged,
                         [this](int wpm) { speeds_.push_back(wpm); });
        // The window is shown so that setFocus and the simulated key and mouse events act on a
        // visible widget, as they do for the operator.
        window_.show();
    }

    // Looks up a descendant by object name and records a non-fatal failure naming the missing
    // child. The null pointer is still returned, so a test that must stop on a missing child
    // follows the call with ASSERT_NE.
    template <typename T>
    T* Child(const char* name) const {
        auto* child = window_.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QSpinBox* Box() const { return Child<QSpinBox>("Hitrost"); }
    QSlider* Slider() const { return Child<QSlider>("HitrostSlider"); }
    QLineEdit* Pause() const { return Child<QLineEdit>("AutoRepeatPause"); }

    // Replaces the speed box's text by typing, as the operator does.
    void TypeSpeed(const QString& text) {
        // Focus first, so that the key events go to the box; selecting all and pressing Backspace
        // empties it before the new text is typed one key at a time.
        Box()->setFocus();
        Box()->selectAll();
        QTest::keyClick(Box(), Qt::Key_Backspace);
        QTest::keyClicks(Box(), text);
    }

    // The window takes the controls by reference. Declaring controls_ first means it is built
    // before window_ and destroyed after it.
    KeyerControls controls_;
    T_KeyerStatus window_{controls_};
    std::vector<int> speeds_;
};

TEST_F(KeyerStatusTest, NamedControlsWithCaptionsAndDefaults) {
    EXPECT_EQ(window_.objectName(), QStringLiteral("_KeyerStatus"));
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("CW/Voice keyer status"));
    // Child itself records a failure for any panel that is missing, so the returned pointer is not
    // used.
    for (const char* panel : {"PanelCWKeyer", "PanelSSBKeyer", "PanelRepeat"}) {
        Child<QWidget>(panel);
    }
    ASSERT_NE(Box(), nullptr);
    // The box allows 5 to 70 but the slider only 10 to 60; later tests rely on this gap to check
    // how a clamped slider behaves.
    EXPECT_EQ(Box()->minimum(), 5);
    EXPECT_EQ(Box()->maximum(), 70);
    EXPECT_EQ(Box()->value(), 20);
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->orientation(), Qt::Horizontal);
    EXPECT_EQ(Slider()->minimum(), 10);
    EXPECT_EQ(Slider()->maximum(), 60);
    EXPECT_EQ(Slider()->pageStep(), 5);
    EXPECT_EQ(Slider()->value(), 20);
    EXPECT_EQ(Pause()->text(), QStringLiteral("3000"));

    // findChild with no name returns one matching descendant, so this relies on the speed label
    // being the QLabel it finds.
    const auto* speedLabel = window_.findChild<QLabel*>();
    ASSERT_NE(speedLabel, nullptr);
    EXPECT_EQ(speedLabel->text(), QStringLiteral("speed (WPM)"));
    EXPECT_EQ(speedLabel->buddy(), Box());
    EXPECT_EQ(Child<QCheckBox>("CWMonitor")->text(), QStringLiteral("monitor"));
    EXPECT_EQ(Child<QCheckBox>("SSBMonitor")->text(), QStringLiteral("monitor"));
    EXPECT_EQ(Child<QCheckBox>("RepeatCheck")->text(), QStringLiteral("Repeat-pause of (ms) "));
    for (const char* check : {"CWMonitor", "SSBMonitor", "RepeatCheck"}) {
        EXPECT_FALSE(Child<QCheckBox>(check)->isChecked()) << check;
    }
    // The lamp starts Off, which the lamp test relies on when it steps through the states.
    EXPECT_EQ(Child<PttLamp>("PTTLed")->Lamp(), TCWKeyer::Lamp::Off);

    const QSize hint = window_.sizeHint();
    EXPECT_GT(hint.width(), 0);
    EXPECT_LE(hint.width(), 400) << "a small tool window";
    EXPECT_LE(hint.height(), 200);
}

TEST_F(KeyerStatusTest, SliderSetsBoxAndSpeedWhenTheMoveEnds) {
    // With the handle not held, a value change commits at once, to the box and to the controls.
    Slider()->setValue(35);  // keyboard, wheel or a click beside the handle
    EXPECT_EQ(Box()->value(), 35);
    EXPECT_EQ(controls_.Speed(), 35);

    // A drag counts only when the handle is let go.
    Slider()->setSliderDown(true);
    Slider()->setSliderPosition(50);
    Slider()->setSliderPosition(45);
    // While the handle is down, the positions 50 and 45 change neither the controls nor the box.
    EXPECT_EQ(controls_.Speed(), 35);
    EXPECT_EQ(Box()->value(), 35);
    // Releasing commits only the last position, 45; the 50 passed on the way is never announced.
    Slider()->setSliderDown(false);
    EXPECT_EQ(Box()->value(), 45);
    EXPECT_EQ(controls_.Speed(), 45);

    Slider()->setFocus();
    // One Left key press lowers the value by the slider's single step, here from 45 to 40.
    QTest::keyClick(Slider(), Qt::Key_Left);
    EXPECT_EQ(controls_.Speed(), 40);
    EXPECT_EQ(Box()->value(), 40);
    // Exactly three announcements: the drag's 50 is missing, and updating the box from the slider
    // did not announce the same speed again.
    EXPECT_EQ(speeds_, (std::vector<int>{35, 45, 40}));
}

TEST_F(KeyerStatusTest, TypedSpeedReachesControlsDigitByDigit) {
    // The first key gives "2", below the box's minimum of 5, so only the finished 25 reaches the
    // controls.
    TypeSpeed(QStringLiteral("25"));
    EXPECT_EQ(controls_.Speed(), 25);
    EXPECT_EQ(Slider()->value(), 25);

    // The slider's step of 5 must not pull a typed speed onto its grid.
    TypeSpeed(QStringLiteral("23"));
    EXPECT_EQ(controls_.Speed(), 23);
    EXPECT_EQ(Box()->value(), 23);
    EXPECT_EQ(Slider()->value(), 23);

    // Below the slider's range: the slider stops at its end, the speed stays as typed.
    TypeSpeed(QStringLiteral("7"));
    EXPECT_EQ(controls_.Speed(), 7);
    EXPECT_EQ(Box()->value(), 7);
    // The slider is pinned at its minimum of 10, yet the controls keep 7: the slider's own change
    // must not be handed back.
    EXPECT_EQ(Slider()->value(), 10);

    // The Up arrow steps the box by one, from 7 to 8, and that step is announced like a typed
    // value.
    QTest::keyClick(Box(), Qt::Key_Up);
    EXPECT_EQ(controls_.Speed(), 8);

    // Each speed once, none passing through on the way.
    EXPECT_EQ(speeds_, (std::vector<int>{25, 23, 7, 8}));
}

TEST_F(KeyerStatusTest, TextThatIsNoSpeedNeverReachesControls) {
    // Starting from a known speed and clearing the record means any announcement in the loop is a
    // failure.
    controls_.SetSpeed(30);
    speeds_.clear();
    // Each text is empty, not a number, or a number below the box's minimum of 5 ("0" and "00"),
    // so none may change the speed.
    for (const QString& text :
         {QString(), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-"),
          QStringLiteral(" "), QStringLiteral("00"), QStringLiteral("+"), QStringLiteral(".")}) {
        TypeSpeed(text);
        EXPECT_EQ(controls_.Speed(), 30) << text.toStdString();
        // Enter puts the speed in use back into the box.
        QTest::keyClick(Box(), Qt::Key_Return);
        EXPECT_EQ(Box()->value(), 30) << text.toStdString();
        EXPECT_EQ(controls_.Speed(), 30) << text.toStdString();
    }
    // Beyond the top the box takes no further digit: "7" is a speed, "75" is not.
    TypeSpeed(QStringLiteral("75"));
    // After "7" the box holds a valid 7, and the further "5" would make 75, above the maximum of
    // 70, so it is refused.
    EXPECT_EQ(controls_.Speed(), 7);
    EXPECT_EQ(speeds_, (std::vector<int>{7}));
}

TEST_F(KeyerStatusTest, ChangesMadeElsewhereShowWithoutComingBack) {
    struct Case {
        int speed;
        int slider;
    };
    // Each case gives the speed and the slider value expected after it. Speeds outside the
    // slider's 10 to 60 range pin the slider to its nearer end, for example 5 shows as 10 and 70
    // as 60, while the box shows the speed itself.
    for (const Case& c : {Case{42, 42}, Case{23, 23}, Case{5, 10}, Case{70, 60}, Case{60, 60}}) {
        speeds_.clear();
        // SetSpeed reports success for every speed here, since all of them lie inside the box's 5
        // to 70 range.
        ASSERT_TRUE(controls_.SetSpeed(c.speed));
        EXPECT_EQ(Box()->value(), c.speed);
        EXPECT_EQ(Slider()->value(), c.slider);
        EXPECT_EQ(controls_.Speed(), c.speed) << "the clamped slider must not hand its value back";
        // One SetSpeed gives exactly one announcement, even though the box and slider both change
        // in response.
        EXPECT_EQ(speeds_, (std::vector<int>{c.speed}));
    }

    controls_.SetCWMonitor(true);
    controls_.SetSSBMonitor(true);
    controls_.SetAutoRepeat(true);
    controls_.SetRepeatPause(1500);
    EXPECT_TRUE(Child<QCheckBox>("CWMonitor")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("SSBMonitor")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("RepeatCheck")->isChecked());
    EXPECT_EQ(Pause()->text(), QStringLiteral("1500"));
    controls_.SetCWMonitor(false);
    controls_.SetAutoRepeat(false);
    // A negative pause shows as 0 in the pause field.
    controls_.SetRepeatPause(-20);
    EXPECT_FALSE(Child<QCheckBox>("CWMonitor")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("RepeatCheck")->isChecked());
    EXPECT_EQ(Pause()->text(), QStringLiteral("0"));
}

TEST_F(KeyerStatusTest, OperatorEditsReachControls) {
    // The spy counts CWMonitorChanged emissions, to check that the click on RepeatCheck between
    // the two CW clicks does not emit this signal.
    QSignalSpy cwMonitor(&controls_, &KeyerControls::CWMonitorChanged);
    QTest::mouseClick(Child<QCheckBox>("CWMonitor"), Qt::LeftButton);
    EXPECT_TRUE(controls_.CWMonitor());
    QTest::mouseClick(Child<QCheckBox>("RepeatCheck"), Qt::LeftButton);
    EXPECT_TRUE(controls_.AutoRepeat());
    QTest::mouseClick(Child<QCheckBox>("CWMonitor"), Qt::LeftButton);
    EXPECT_FALSE(controls_.CWMonitor());
    // Two clicks on CWMonitor, two emissions: the check box and the controls change together, once
    // per click.
    EXPECT_EQ(cwMonitor.count(), 2);
    // The phone monitor is hidden; the keyboard commands tick it.
    Child<QCheckBox>("SSBMonitor")->setChecked(true);
    // Setting the check box from code, with no click, still updates the controls.
    EXPECT_TRUE(controls_.SSBMonitor());

    QLineEdit* pause = Pause();
    pause->setFocus();
    pause->selectAll();
    // Emptying the field sets the pause to 0 in the controls.
    QTest::keyClick(pause, Qt::Key_Backspace);
    EXPECT_EQ(controls_.RepeatPause(), 0);
    EXPECT_EQ(pause->text(), QString()) << "an emptied box is left for typing on";
    // Letters, the point and the minus sign are refused key by key, so "1x5.0-0" leaves only the
    // digits "1500".
    QTest::keyClicks(pause, QStringLiteral("1x5.0-0"));
    EXPECT_EQ(pause->text(), QStringLiteral("1500")) << "digits only";
    EXPECT_EQ(controls_.RepeatPause(), 1500);
}

TEST_F(KeyerStatusTest, PhonePanelShowsOnlyTheBottomRow) {
    auto* repeatRow = Child<QWidget>("PanelRepeat");
    // Collects the leaf widgets, those with no widget children, that are visible relative to the
    // window, so hidden panels and their contents drop out.
    const auto shownControls = [this] {
        std::vector<QWidget*> shown;
        for (auto* child : window_.findChildren<QWidget*>()) {
            if (child->isVisibleTo(&window_) && child->findChildren<QWidget*>().isEmpty()) {
                shown.push_back(child);
            }
        }
        return shown;
    };

    // The phone panel hides the CW panel and the SSB monitor check box but keeps the repeat row.
    controls_.SetPanel(KeyerPanel::Ssb);
    EXPECT_FALSE(Child<QWidget>("PanelCWKeyer")->isVisibleTo(&window_));
    EXPECT_FALSE(Child<QCheckBox>("SSBMonitor")->isVisibleTo(&window_));
    EXPECT_TRUE(repeatRow->isVisibleTo(&window_));
    const auto phone = shownControls();
    // Only three leaf widgets remain, and each of them lies inside the repeat row.
    EXPECT_EQ(phone.size(), 3u);
    for (QWidget* control : phone) {
        EXPECT_TRUE(repeatRow->isAncestorOf(control)) << control->objectName().toStdString();
    }

    controls_.SetPanel(KeyerPanel::Cw);
    EXPECT_TRUE(Child<QWidget>("PanelCWKeyer")->isVisibleTo(&window_));
    EXPECT_TRUE(Box()->isVisibleTo(&window_));
    // The SSB monitor check box stays hidden on the CW panel too.
    EXPECT_FALSE(Child<QCheckBox>("SSBMonitor")->isVisibleTo(&window_));
    // Switching back to the CW panel shows more leaf widgets than the phone panel had.
    EXPECT_GT(shownControls().size(), phone.size());

    // A window made while a phone mode is on starts with the phone panel.
    controls_.SetPanel(KeyerPanel::Ssb);
    // This window is built after the panel was switched, so it must take the current panel when it
    // is constructed.
    T_KeyerStatus late(controls_);
    EXPECT_FALSE(late.findChild<QWidget*>(QStringLiteral("PanelCWKeyer"))->isVisibleTo(&late));
    EXPECT_TRUE(late.findChild<QWidget*>(QStringLiteral("PanelRepeat"))->isVisibleTo(&late));
}

TEST_F(KeyerStatusTest, LampShowsTheKeyersLampColour) {
    auto* lamp = Child<PttLamp>("PTTLed");
    ASSERT_NE(lamp, nullptr);
    struct Case {
        TCWKeyer::Lamp state;
        bool red;
        bool green;
    };
    // Backwards, so each state is a change.
    for (const Case& c :
         {Case{TCWKeyer::Lamp::Red, true, false}, Case{TCWKeyer::Lamp::Green, false, true},
          Case{TCWKeyer::Lamp::Off, false, false}}) {
        controls_.SetLamp(c.state);
        EXPECT_EQ(lamp->Lamp(), c.state);
        // The lamp is rendered to an image and its centre pixel is tested by thresholds. Red must
        // give red above 150 and green at most 150, Green the reverse, and Off both at most 150.
        // Blue stays below 100 in every state.
        const QImage picture = lamp->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_EQ(centre.red() > 150, c.red) << centre.name().toStdString();
        EXPECT_EQ(centre.green() > 150, c.green) << centre.name().toStdString();
        EXPECT_LT(centre.blue(), 100) << centre.name().toStdString();
    }
}

// [KeyerStatus] through a settings file in a fresh program folder.
class KeyerControlsSettingsTest : public ::testing::Test {
protected:
    // The application object must exist before any widget in these tests is created.
    KeyerControlsSettingsTest() { EnsureApp(); }

    // The settings file lives in the fixture's own test folder, so each test starts without an
    // earlier test's values.
    QString Path() const { return home_.File(QStringLiteral("Orvanto.ini")); }

    TestHome home_;
};

TEST_F(KeyerControlsSettingsTest, SavedStateComesBackAndShowsInTheWindow) {
    {
        IniFile file(Path());
        Settings settings(file);
        KeyerControls controls;
        controls.SetSpeed(33);
        controls.SetCWMonitor(true);
        controls.SetSSBMonitor(true);
        controls.SetAutoRepeat(true);
        controls.SetRepeatPause(1234);
        controls.Save(settings);
    }
    IniFile reread(Path());
    // The values are stored under the KeyerStatus section with the keys CWSpeed and
    // AutoRepeatPause.
    EXPECT_EQ(reread.ReadInteger(QStringLiteral("KeyerStatus"), QStringLiteral("CWSpeed"), 0), 33);
    EXPECT_EQ(
        reread.ReadInteger(QStringLiteral("KeyerStatus"), QStringLiteral("AutoRepeatPause"), 0),
        1234);

    // Loading into a window already shown: every value shows as if the operator had set it.
    KeyerControls controls;
    // The window is built before Load, so every loaded value must be pushed into the existing
    // widgets.
    T_KeyerStatus window(controls);
    Settings settings(reread);
    controls.Load(settings);
    EXPECT_EQ(controls.Speed(), 33);
    EXPECT_TRUE(controls.CWMonitor());
    EXPECT_TRUE(controls.SSBMonitor());
    EXPECT_TRUE(controls.AutoRepeat());
    EXPECT_EQ(controls.RepeatPause(), 1234);
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Hitrost"))->value(), 33);
    EXPECT_EQ(window.findChild<QSlider*>(QStringLiteral("HitrostSlider"))->value(), 33);
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("AutoRepeatPause"))->text(),
              QStringLiteral("1234"));
    for (const char* check : {"CWMonitor", "SSBMonitor", "RepeatCheck"}) {
        EXPECT_TRUE(window.findChild<QCheckBox*>(QString::fromLatin1(check))->isChecked()) << check;
    }
}

TEST_F(KeyerControlsSettingsTest, MissingOrOddValuesLoadAsDefaultsAndLimits) {
    {
        // An empty file gives the defaults.
        IniFile file(Path());
        Settings settings(file);
        KeyerControls controls;
        // Values different from the defaults are set first, so that Load must overwrite them and
        // not simply leave them in place.
        controls.SetSpeed(40);
        controls.SetRepeatPause(10);
        controls.SetAutoRepeat(true);
        controls.Load(settings);
        EXPECT_EQ(controls.Speed(), 20);
        EXPECT_EQ(controls.RepeatPause(), KeyerControls::kDefaultRepeatPause);
        EXPECT_FALSE(controls.AutoRepeat());
        EXPECT_FALSE(controls.CWMonitor());
        EXPECT_FALSE(controls.SSBMonitor());
    }
    struct Case {
        const char* stored;
        int speed;
    };
    // Stored speeds below 5 load as 5 and those above 70 as 70, the edges 5 and 70 are kept, and
    // text that is not a number loads as the default 20.
    for (const Case& c : {Case{"0", 5}, Case{"99", 70}, Case{"4", 5}, Case{"71", 70}, Case{"-3", 5},
                          Case{"5", 5}, Case{"70", 70}, Case{"37", 37}, Case{"fast", 20}}) {
        IniFile file(Path());
        file.WriteString(QStringLiteral("KeyerStatus"), QStringLiteral("CWSpeed"),
                         QString::fromLatin1(c.stored));
        Settings settings(file);
        KeyerControls controls;
        // Starting at 50, a value that no case expects, shows that Load really sets every expected
        // speed.
        controls.SetSpeed(50);
        // Built before Load, the window's box must show the loaded value after clamping.
        T_KeyerStatus window(controls);
        controls.Load(settings);
        EXPECT_EQ(controls.Speed(), c.speed) << c.stored;
        EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("Hitrost"))->value(), c.speed)
            << c.stored;
    }
}

}  // namespace
}  // namespace orvanto
