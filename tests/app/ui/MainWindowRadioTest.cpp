/*
 * Drives the main window's radio side through the program's RadioLink and EntryLine: the CAT
 * button and its caption colour, the CQ-frequency mark and F12 tuning, out-of-band frequencies,
 * the radio stored in settings, a lost port, and the modal port setup and options. RadioWindow
 * builds a Program and lets a test prepare its settings or the program itself before the window is
 * built. It collects the window's messages, answers the contest header with fixed values, and then
 * shows and starts the window. ClockedWindow gives the radio a HandTimer, so each poll tick comes
 * from the test and the caption's colour steps can be checked one at a time. Modal dialogs are
 * answered by callbacks queued with QTimer::singleShot, which run once the dialog's own event loop
 * is up.
 */
#include "app/ui/Orvanto.h"

#include "app/Program.h"
#include "app/ui/Options.h"
#include "app/ui/PortSetup.h"
#include "log/EntryLine.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/Settings.h"
#include "radio/PollTimer.h"
#include "radio/IcomSimulator.h"
#include "radio/RadioLink.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "TestApp.h"
#include "TestHome.h"

namespace orvanto {
namespace {

// A poll clock that ticks only when the test says so.
class HandTimer : public PollTimer {
public:
    // Only the number is stored; nothing fires on its own, so ticks come only from Fire.
    void SetInterval(int ms) override { interval_ = ms; }
    int Interval() const override { return interval_; }
    // A positive interval counts as running; zero, the starting value, counts as stopped.
    bool Active() const override { return interval_ > 0; }
    // The delay is ignored and the work runs at once, inside the step that asked for it.
    void After(int, std::function<void()> fn) override { fn(); }
    // Calls PollTimer's Tick, the step a real timer's timeout would run.
    void Fire() { Tick(); }

private:
    int interval_ = 0;
};

// The main window as the program starts it, over settings the test may prepare; its dialogs are
// answered by the test.
struct RadioWindow {
    // Adapts the settings-only callback to the Program form, calling it with the program's
    // settings; an empty function leaves the settings as they are. Capturing stored by reference
    // is enough, because the other constructor calls it at once and keeps no copy.
    explicit RadioWindow(const std::function<void(Settings&)>& stored = {})
        : RadioWindow([&stored](Program& p) {
              if (stored) {
                  stored(p.ProgramSettings());
              }
          }) {}
    // The program as the test prepares it before the window starts.
    explicit RadioWindow(const std::function<void(Program&)>& prepared) {
        // prepared runs before the window exists, so whatever it sets is in place when the window
        // is built and started.
        prepared(program);
        window = std::make_unique<T_Orvanto>(program);
        window->ShowMessage = [this](const QString& text) { messages.push_back(text); };
        // Answers the contest-header step without a dialog: a KVP contest for S59ABC in JN76TO
        // with the 144 MHz band on, returning true as if OK were pressed.
        window->EditHeader = [](ContestHeader& header) {
            header.ContestName = QStringLiteral("KVP");
            header.Call = QStringLiteral("S59ABC");
            header.WWL_sent = QStringLiteral("JN76TO");
            header.LetnicaLicence = QStringLiteral("85");
            header.Band(3).Band = true;  // 144 MHz
            return true;
        };
        window->show();
        window->Start();
    }
    QToolButton* Button(const char* name) const {
        return window->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // The test reads the CAT state from the caption colour, the ButtonText role of the button's
    // palette.
    QColor CatCaption() const {
        return Button("SpeedBtn_CAT")->palette().color(QPalette::ButtonText);
    }
    void OpenLog() {
        // Opening a new contest goes through EditHeader above; the assertion stops the test if no
        // log is open.
        window->NewContest(home.File(QStringLiteral("kvp.vhf")));
        ASSERT_TRUE(program.LogOpen());
    }

    QApplication* app = EnsureApp();
    TestHome home;
    Program program;
    std::vector<QString> messages;
    std::unique_ptr<T_Orvanto> window;
};

// Closes whatever modal dialog is up, so a failed check cannot leave the test waiting.
void CloseModal() {
    // Closes any modal widget, not only a QDialog, so the test cannot hang whatever is up.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
}

// The radio link on its hand-turned clock; the current station's clock is Clock().
struct ClockedWindow : RadioWindow {
    ClockedWindow() {
        // This body runs after RadioWindow has already started the window. clock is a non-owning
        // pointer to the latest timer the factory made, and stays null until the radio asks for
        // one.
        program.Radio().SetPollTimerFactory([this] {
            auto made = std::make_unique<HandTimer>();
            clock = made.get();
            return made;
        });
    }
    HandTimer* clock = nullptr;
};

TEST(MainWindowRadio, TheCatButtonSwitchesTheLinkAndItsCaptionShowsTheLinkColour) {
    ClockedWindow w;
    RadioLink& radio = w.program.Radio();
    QToolButton* cat = w.Button("SpeedBtn_CAT");
    ASSERT_TRUE(cat->isEnabled());
    // The caption is black while the link is off.
    EXPECT_EQ(w.CatCaption(), QColor(Qt::black));

    QTest::mouseClick(cat, Qt::LeftButton);
    ASSERT_TRUE(radio.LinkOn());
    EXPECT_EQ(radio.Station().ModelName(), QStringLiteral("NONE"));
    // A reply, then silence: the caption takes every colour the link gives it.
    radio.OnRig(true);
    EXPECT_EQ(w.CatCaption(), QColor::fromRgb(0x008000));
    // Five silent polls give four new colours; the fifth stays red, the last step.
    for (const quint32 rgb : {0x008040u, 0x808000u, 0xFF8080u, 0xFF0000u, 0xFF0000u}) {
        radio.OnRig(false);
        EXPECT_EQ(w.CatCaption(), QColor::fromRgb(rgb)) << std::hex << rgb;
    }

    QTest::mouseClick(cat, Qt::LeftButton);
    EXPECT_FALSE(radio.LinkOn());
    EXPECT_EQ(w.CatCaption(), QColor(Qt::black));
    // Ticks after switching off must leave the caption black; clock still points at the last timer
    // made.
    w.clock->Fire();
    w.clock->Fire();
    EXPECT_EQ(w.CatCaption(), QColor(Qt::black)) << "a switched-off link stays black";
    EXPECT_TRUE(w.messages.empty());
}

TEST(MainWindowRadio, ASilentRadioWalksTheCatCaptionFromGreenToRedTickByTick) {
    ClockedWindow w;
    QTest::mouseClick(w.Button("SpeedBtn_CAT"), Qt::LeftButton);
    ASSERT_TRUE(w.program.Radio().LinkOn());
    // Green as the link comes up; then every tick finds the radio silent.
    EXPECT_EQ(w.CatCaption(), QColor::fromRgb(0x008000u));
    for (const quint32 rgb : {0x008040u, 0x808000u, 0xFF8080u, 0xFF0000u, 0xFF0000u}) {
        // Each Fire is one poll with no reply, and the caption takes one more step toward red.
        w.clock->Fire();
        EXPECT_EQ(w.CatCaption(), QColor::fromRgb(rgb)) << std::hex << rgb;
    }
}

TEST(MainWindowRadio, CqFreqMarksTheBandMapOnceAndF12TunesBackToIt) {
    RadioWindow w;
    w.OpenLog();
    EntryLine& entry = w.program.Entry();
    std::vector<BandMapRequest> marks;
    QObject::connect(&entry, &EntryLine::BandMapRequested,
                     [&marks](const BandMapRequest& mark) { marks.push_back(mark); });
    std::vector<double> tuned;
    QObject::connect(&entry, &EntryLine::TuneRequested,
                     [&tuned](double kHz) { tuned.push_back(kHz); });
    // The radio reports its frequency through the station, as it does on the air.
    TStation& station = w.program.Radio().Station();
    // StoreFrequency is how the station reports a frequency; from 144300 kHz the entry line shows
    // the frequency and picks the band 144 MHz.
    station.StoreFrequency(144300.0);
    ASSERT_EQ(entry.DisplayedFrequency(), 144300.0);
    ASSERT_EQ(entry.Band(), QStringLiteral("144 MHz"));

    QToolButton* cqFreq = w.Button("SpeedButton1");
    ASSERT_TRUE(cqFreq->isEnabled());
    // One press sends one band-map request: call "CQ FREQUENCY", kind "Q", the frequency as the
    // whole-kHz text "144300" and the time as hh:mm.
    QTest::mouseClick(cqFreq, Qt::LeftButton);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].call, QStringLiteral("CQ FREQUENCY"));
    EXPECT_EQ(marks[0].kind, QStringLiteral("Q"));
    EXPECT_EQ(marks[0].frequency, QStringLiteral("144300"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(marks[0].time).hasMatch());
    // A second press at the same frequency sends no new request.
    QTest::mouseClick(cqFreq, Qt::LeftButton);
    EXPECT_EQ(marks.size(), 1u) << "the CQ frequency already";

    // The radio moves to 144350. F12 in the call field then asks to tune back to the marked
    // 144300, and the station takes it, so the shown frequency returns too.
    station.StoreFrequency(144350.0);
    ASSERT_EQ(entry.DisplayedFrequency(), 144350.0);
    QLineEdit* call = w.window->LogForm().CallField();
    call->setFocus();
    QTest::keyClick(call, Qt::Key_F12);
    EXPECT_EQ(tuned, std::vector<double>{144300.0});
    EXPECT_EQ(station.Frequency(), 144300.0) << "the station took the command";
    EXPECT_EQ(entry.DisplayedFrequency(), 144300.0);
}

// The contest has 144 MHz only; the radio goes to 432 MHz and back. The frequency label turns
// red while it is out of the contest's bands, and the status line says so.
TEST(MainWindowRadio, AFrequencyOutsideTheContestsBandsShowsRedWithAWordOnTheStatusLine) {
    RadioWindow w;
    w.OpenLog();
    TStation& station = w.program.Radio().Station();
    auto* label = w.window->LogForm().findChild<QLabel*>(QStringLiteral("LabelFrequency"));
    ASSERT_NE(label, nullptr);
    const QColor normal = w.window->LogForm().palette().color(QPalette::WindowText);
    // The normal colour must differ from red, or the out-of-band case could not be told apart.
    ASSERT_NE(normal, QColor(Qt::red));
    const struct {
        double kHz;
        QString shown;
        QColor colour;
    } cases[] = {{144300.0, QStringLiteral("144,300.00 kHz"), normal},
                 {432100.0, QStringLiteral("432,100.00 kHz"), QColor(Qt::red)},
                 {144310.0, QStringLiteral("144,310.00 kHz"), normal}};
    // Each report is shown with a thousands separator and two decimals, for example 432100 as
    // "432,100.00 kHz". The entry line's band stays 144 MHz in every case, the out-of-band one
    // included.
    for (const auto& c : cases) {
        station.StoreFrequency(c.kHz);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour) << c.kHz;
        EXPECT_EQ(w.program.Entry().Band(), QStringLiteral("144 MHz"));
        if (c.colour == QColor(Qt::red)) {
            EXPECT_EQ(
                w.window->LogForm().StatusMessage(),
                QStringLiteral("The radio is on 432,100.00 kHz, outside the contest's bands"));
        }
    }
}

TEST(MainWindowRadio, StartLoadsTheStoredRadioIntoTheOptionsTheLinkAndThePortSetupLabels) {
    RadioWindow w([](Settings& s) {
        s.SetText(setting::Manufacturer, QStringLiteral("ICOM"));
        s.SetText(setting::ModelType, QStringLiteral("IC-706"));
        s.SetText(setting::BaudRate, QStringLiteral("9600"));
    });
    // The stored radio reaches three places: the options' radio choice, the link's CAT query
    // interval (5000 ms here) and the port setup's labels.
    EXPECT_EQ(w.window->Options().Choice().Model(), QStringLiteral("IC-706"));
    EXPECT_EQ(w.program.Radio().CATQueryInterval(), 5000);
    const T_PortSetup& setup = w.window->PortSetup();
    EXPECT_EQ(setup.findChild<QLabel*>(QStringLiteral("LabelModel"))->text(),
              QStringLiteral("Model: IC-706"));
    EXPECT_EQ(setup.findChild<QLabel*>(QStringLiteral("LabelBaudRate"))->text(),
              QStringLiteral("BaudRate:9600 bps"));
    EXPECT_TRUE(w.messages.empty());
}

// Told on the status line, not in a box that stops the start.
TEST(MainWindowRadio, APortThatCannotBeOpenedAtStartIsToldToTheOperator) {
    RadioWindow w([](Program& p) {
        p.ProgramSettings().SetBoolean(setting::RigConnected, true);
        // Stored port number 7 with only two known port names leads to the status-line text below;
        // ShowMessage is never called.
        p.ProgramSettings().SetInteger(setting::CATPort, 7);
        p.Radio().SetPortNames({QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    });
    EXPECT_TRUE(w.messages.empty());
    EXPECT_EQ(w.window->LogForm().StatusMessage(),
              QStringLiteral("No serial port is chosen for CAT."));
}

// A link left on at the end of the last run is on again at the start: with the radio silent
// (switched off, or no port), the caption walks to red as it does for any silent radio, and
// nobody is asked anything.
TEST(MainWindowRadio, TheLinkComesBackOnAtStartAsItWasLeft) {
    const struct {
        bool leftOn;
        quint32 caption;
    } cases[] = {{true, 0x008000}, {false, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftOn);
        RadioWindow w([&c](Settings& s) {
            s.SetText(setting::Manufacturer, QStringLiteral("ICOM"));
            s.SetText(setting::ModelType, QStringLiteral("IC-706MkIIG"));
            s.SetBoolean(setting::LinkOn, c.leftOn);
        });
        RadioLink& radio = w.program.Radio();
        // Left on, the link starts with the stored model and a green caption; left off, the
        // station model is NONE and the caption black.
        EXPECT_EQ(radio.LinkOn(), c.leftOn);
        EXPECT_EQ(radio.Station().ModelName(),
                  c.leftOn ? QStringLiteral("IC-706MkIIG") : QStringLiteral("NONE"));
        EXPECT_EQ(w.CatCaption(), QColor::fromRgb(c.caption));
        EXPECT_TRUE(w.messages.empty());

        // The button's last press is what the next start finds.
        QTest::mouseClick(w.Button("SpeedBtn_CAT"), Qt::LeftButton);
        // The press flips the link, and the stored LinkOn follows, so the setting becomes the
        // opposite of the one the window started with.
        EXPECT_EQ(w.program.ProgramSettings().Boolean(setting::LinkOn), !c.leftOn);
    }
}

// The CAT port's device vanishes during the contest (a USB adapter pulled out; here the
// pseudo-terminal's other end closes): one line on the status line, the caption red, no box.
TEST(MainWindowRadio, ALostCatPortIsToldOnTheStatusLineWithoutABox) {
    auto radio = std::make_unique<test::IcomSimulator>(0x58);
    ASSERT_TRUE(radio->IsOpen()) << radio->Error().toStdString();
    RadioWindow w([&radio](Program& p) {
        Settings& s = p.ProgramSettings();
        s.SetText(setting::Manufacturer, QStringLiteral("ICOM"));
        s.SetText(setting::ModelType, QStringLiteral("IC-706MkIIG"));
        s.SetBoolean(setting::RigConnected, true);
        s.SetInteger(setting::CATPort, 0);
        s.SetBoolean(setting::LinkOn, true);
        // The simulator's port path is the only port name, so CATPort 0 picks it.
        p.Radio().SetPortNames({radio->PortPath()});
    });
    w.OpenLog();
    RadioLink& link = w.program.Radio();
    ASSERT_TRUE(link.LinkOn());
    ASSERT_TRUE(link.RigPort().Connected());
    const QString port = radio->PortPath();

    // Destroying the simulator closes the far end of the port; the link must notice within 5 s,
    // and processEvents lets queued reports reach the window before the checks.
    radio.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.RigPort().Connected(); }, 5000));
    QApplication::processEvents();
    EXPECT_TRUE(w.messages.empty()) << "no box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The status line starts with the port path and ": ", with the error text after it.
    EXPECT_TRUE(w.window->LogForm().StatusMessage().startsWith(port + QStringLiteral(": ")))
        << w.window->LogForm().StatusMessage().toStdString();
    EXPECT_EQ(w.CatCaption(), QColor::fromRgb(0xFF0000));
}

TEST(MainWindowRadio, PortSetupAndOptionsOpenModallyAndTheCallFieldHasTheKeysAfterwards) {
    RadioWindow w;
    w.OpenLog();
    bool sawCatPage = false;
    // This outer callback runs inside the port setup's modal loop. It queues the inner one before
    // clicking ChangeRig, so the inner one runs inside the options' modal loop that the click
    // opens. Once the options close, Escape closes the port setup.
    QTimer::singleShot(0, [&sawCatPage] {
        auto* setup = qobject_cast<T_PortSetup*>(QApplication::activeModalWidget());
        if (setup == nullptr) {
            ADD_FAILURE() << "no port setup";
            // Closing the unexpected dialog lets trigger return, so the test cannot hang.
            return CloseModal();
        }
        QTimer::singleShot(0, [&sawCatPage] {
            auto* options = qobject_cast<T_Options*>(QApplication::activeModalWidget());
            if (options == nullptr) {
                ADD_FAILURE() << "Change RIG shows no options";
                return CloseModal();
            }
            // Change RIG must open the options on the CAT page.
            sawCatPage = options->Tabs()->currentWidget() == options->CatPage();
            QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("ChangeRig")),
                          Qt::LeftButton);
        QTest::keyClick(setup, Qt::Key_Escape);
    });
    // trigger returns only after the modal port setup has closed, so the checks below see the
    // finished sequence.
    w.window->Action(QStringLiteral("Portsetup1"))->trigger();
    EXPECT_TRUE(sawCatPage);
    EXPECT_FALSE(w.window->PortSetup().isVisible());
    EXPECT_EQ(w.window->focusWidget(), w.window->LogForm().CallField());

    // Focus is first moved to the exchange field, so finding it in the call field after Options
    // shows the window put it there.
    w.window->LogForm().ExchangeField()->setFocus();
    bool sawOptions = false;
    QTimer::singleShot(0, [&sawOptions] {
        sawOptions = qobject_cast<T_Options*>(QApplication::activeModalWidget()) != nullptr;
        CloseModal();
    });
    w.window->Action(QStringLiteral("Options1"))->trigger();
    EXPECT_TRUE(sawOptions);
    EXPECT_EQ(w.window->focusWidget(), w.window->LogForm().CallField());
}

}  // namespace
}  // namespace orvanto
