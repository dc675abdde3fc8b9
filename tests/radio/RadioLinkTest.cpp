/*
 * Drives RadioLink on a hand-turned clock. The fixture builds a test home, an INI file in it,
 * settings on that file, an entry line on the settings and the link on both. It swaps the link's
 * poll timer for a ManualPollTimer, so a poll happens only when a test calls Fire(). Tests choose
 * a model through the settings and may point the CAT port at a simulated radio or at a closed TCP
 * port. They then switch the link on and check captions, PortError signals, the station and the
 * entry line. Members are declared in building order, since each is built from those above it.
 */
#include "log/EntryLine.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "radio/IC.h"
#include "radio/IcomSimulator.h"
#include "radio/ManualPollTimer.h"
#include "radio/RadioLink.h"
#include "TestCoreApp.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "TestHome.h"

using namespace orvanto;

namespace {

// The radio link between an entry line and the station of the model in [CAT], every station on
// a hand-turned clock.
class RadioLinkTest : public ::testing::Test {
public:
    void SetUp() override {
        // Each time the link asks the factory for a timer, clock_ is pointed at the new one before
        // ownership moves to the link, so it names the current station's timer. Tests fire clock_
        // before any SwitchLink, so they rely on the link using the factory as soon as it is set.
        link_.SetPollTimerFactory([this] {
            auto timer = std::make_unique<ManualPollTimer>();
            clock_ = timer.get();
            return timer;
        });
    }

    void ChooseModel(const QString& manufacturer, const QString& model, const QString& rate) {
        settings_.SetText(setting::Manufacturer, manufacturer);
        settings_.SetText(setting::ModelType, model);
        settings_.SetText(setting::BaudRate, rate);
    }
    // "CAT port" ticked on the port at position 0 of the list, the keyer on no port.
    void UseCatPort(const QString& path) {
        link_.SetPortNames({path});
        settings_.SetBoolean(setting::RigConnected, true);
        settings_.SetInteger(setting::CATPort, 0);
        settings_.SetInteger(setting::CWPort, 0);
        // The settings alone open nothing. ApplyPortSetup reads them, opens or closes the port,
        // and emits PortError here when the named device cannot be opened or the index is past the
        // end of the list.
        link_.ApplyPortSetup();
    }
    // Turns the station's clock until the condition holds, giving the radio's answer to each
    // poll time to arrive.
    bool TickUntil(const std::function<bool()>& done, int ticks = 10) {
        // Stops as soon as done() holds. Otherwise each round fires one poll and waits up to 300
        // ms for the reply, so ten rounds give up after about three seconds. The qWaitFor result
        // is dropped because the loop condition and the final check test done() again.
        for (int i = 0; i < ticks && !done(); ++i) {
            clock_->Fire();
            static_cast<void>(QTest::qWaitFor(done, 300));
        }
        return done();
    }

    TestHome home_;
    IniFile file_{home_.File(QStringLiteral("Orvanto.ini"))};
    Settings settings_{file_};
    EntryLine entry_{settings_};
    RadioLink link_{settings_, entry_};
    ManualPollTimer* clock_ = nullptr;
};

TEST_F(RadioLinkTest, TheCatCaptionIsBlackWhileOffAndWalksToRedWhileTheRadioIsSilent) {
    // The spy records each emitted caption; while the link is off, ticks emit nothing.
    QSignalSpy captions(&link_, &RadioLink::CatCaptionChanged);
    clock_->Fire();
    clock_->Fire();
    EXPECT_EQ(link_.CatCaptionRgb(), RadioLink::kCaptionOff);
    EXPECT_TRUE(captions.isEmpty());

    ChooseModel(QStringLiteral("ICOM"), QStringLiteral("IC-706MkIIG"), QStringLiteral("1200"));
    link_.SwitchLink(true);
    for (int i = 0; i < 5; ++i) {
        clock_->Fire();
    }
    // RxChar takes these bytes as if they came from a port, so the station counts a reply and the
    // walk starts again from its first entry.
    link_.RxChar(QByteArray::fromHex("FEFEE15804010002FD"));
    clock_->Fire();
    clock_->Fire();
    QList<quint32> walk;
    for (const QList<QVariant>& change : captions) {
        walk.append(change.front().value<quint32>());
    }
    EXPECT_EQ(walk, (QList<quint32>{0x008000, 0x008040, 0x808000, 0xFF8080, 0xFF0000, 0x008000,
                                    0x008040}))
        << "red within four silent ticks, stays red, green again on a reply";

    // Switching off puts a station with model name NONE in place, and the next tick shows the off
    // caption.
    link_.SwitchLink(false);
    clock_->Fire();
    EXPECT_EQ(link_.CatCaptionRgb(), RadioLink::kCaptionOff);
    EXPECT_EQ(link_.Station().ModelName(), u"NONE");
}

TEST_F(RadioLinkTest, SwitchingOnTakesTheQueryIntervalAndForIcomCustomTheAddressField) {
    ChooseModel(QStringLiteral("ICOM"), QStringLiteral("IC-706MkIIG"), QStringLiteral("1200"));
    link_.SetCATQueryInterval(700);
    link_.SwitchLink(true);
    EXPECT_EQ(link_.Station().QueryInterval(), 700);

    ChooseModel(QStringLiteral("ICOM"), QStringLiteral("ICOM-Custom"), QStringLiteral("1200"));
    link_.SetCATAddress(QStringLiteral("5c"));
    // A second SwitchLink(true) rebuilds the station from the current settings, which is how the
    // new model and its address are taken up.
    link_.SwitchLink(true);
    auto* icom = dynamic_cast<TIC*>(&link_.Station());
    ASSERT_NE(icom, nullptr);
    EXPECT_EQ(icom->RadioAddress(), 0x5C);
    EXPECT_EQ(link_.Station().QueryInterval(), 5000) << "the address resets the interval";

    link_.SwitchLink(false);
    // Switching off replaces the custom station with the plain one, whose query interval is 0.
    EXPECT_EQ(link_.Station().QueryInterval(), 0);
    EXPECT_EQ(clock_->Interval(), 400) << "the plain station keeps ticking";
}

TEST_F(RadioLinkTest, CommandsWithoutACatPortAreDropped) {
    ChooseModel(QStringLiteral("YAESU"), QStringLiteral("FT-817"), QStringLiteral("4800"));
    link_.SwitchLink(true);
    // No UseCatPort call, so there is no port and every telegram is dropped, yet the station still
    // records the tuned frequency in kHz.
    EXPECT_EQ(link_.CatPort(), nullptr);
    entry_.TuneTo(3550);  // goes nowhere, and nothing breaks
    EXPECT_EQ(link_.Station().Frequency(), 3550.0);
}

TEST_F(RadioLinkTest, AnIcomOnTheCatPortFollowsTheEntryLineAndTheEntryLineFollowsIt) {
    test::IcomSimulator radio(0x58);
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    radio.SetState(3520000, test::IcomSimulator::kCW);
    ChooseModel(QStringLiteral("ICOM"), QStringLiteral("IC-706MkIIG"), QStringLiteral("9600"));
    UseCatPort(radio.PortPath());
    ASSERT_TRUE(link_.RigPort().Connected());
    link_.SwitchLink(true);
    // Read from the simulator's side of the line: switching on applies the options' rate and the
    // model's stop bits to the port opened earlier.
    EXPECT_EQ(radio.Line().speed, B9600) << "the rate chosen in the options";
    EXPECT_EQ(radio.Line().stopBits, 1) << "the model's stop bits";

    ASSERT_TRUE(TickUntil([&] { return entry_.RadioFrequencyKHz() == 3520.0; }));
    ASSERT_TRUE(TickUntil([&] { return entry_.RigMode() == 5; }));

    // Entry-line changes go out at once, with no tick; the simulator's state is awaited because
    // the bytes pass through the tty asynchronously.
    entry_.TuneTo(3560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.FrequencyHz() == 3560000; }));
    entry_.SetRigMode(QStringLiteral("SSB"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.ModeValue() == test::IcomSimulator::kLSB; }));

    // No tick: the radio's own report of the new dial reaches the entry line.
    radio.Dial(3575000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry_.RadioFrequencyKHz() == 3575.0; }));

    // Unticking "CAT port" closes the port; commands are dropped from then on.
    settings_.SetBoolean(setting::RigConnected, false);
    link_.ApplyPortSetup();
    EXPECT_FALSE(link_.RigPort().Connected());
    EXPECT_EQ(link_.CatPort(), nullptr);
}

TEST_F(RadioLinkTest, APortThatCannotBeOpenedIsReportedWithItsName) {
    QSignalSpy errors(&link_, &RadioLink::PortError);
    UseCatPort(home_.File(QStringLiteral("no-such-tty")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().front().toString().contains(u"no-such-tty"))
        << errors.front().front().toString().toStdString();

    // The list holds one entry, so index 3 cannot be opened and a second error is emitted.
    settings_.SetInteger(setting::CATPort, 3);  // past the end of the list
    link_.ApplyPortSetup();
    EXPECT_EQ(errors.size(), 2);
}

// The "CAT" button's state outlives the run: the settings keep it for the next start.
TEST_F(RadioLinkTest, TheLinksStateIsKeptInTheSettings) {
    EXPECT_FALSE(settings_.Boolean(setting::LinkOn));
    for (const bool on : {true, false, true}) {
        link_.SwitchLink(on);
        EXPECT_EQ(settings_.Boolean(setting::LinkOn), on);
        // A new Settings on the same file reads the value back, showing it was written through and
        // not only held in memory.
        EXPECT_EQ(Settings(file_).Boolean(setting::LinkOn), on) << "written to the file";
    }
}

// The CAT port is a name that stays while its device comes and goes (a USB adapter pulled out
// and plugged in again): here a link in the test's folder to one pseudo-terminal, then to
// another. A lost port is said once, the caption turns red at once, the silent ticks open the
// port again when it is back, and the radio is followed as before.
TEST_F(RadioLinkTest, ALostPortIsSaidOnceAndOpenedAgainWhenItIsBack) {
    auto radio = std::make_unique<test::IcomSimulator>(0x58);
    ASSERT_TRUE(radio->IsOpen()) << radio->Error().toStdString();
    radio->SetState(3520000, test::IcomSimulator::kCW);
    const QString device = home_.File(QStringLiteral("rig"));
    // QFile::link makes a symbolic link, so the port name stays while the device behind it
    // changes.
    ASSERT_TRUE(QFile::link(radio->PortPath(), device));
    ChooseModel(QStringLiteral("ICOM"), QStringLiteral("IC-706MkIIG"), QStringLiteral("9600"));
    UseCatPort(device);
    ASSERT_TRUE(link_.RigPort().Connected());
    link_.SwitchLink(true);
    ASSERT_TRUE(TickUntil([&] { return entry_.RadioFrequencyKHz() == 3520.0; }));
    ASSERT_EQ(link_.CatCaptionRgb(), RadioLink::kCaptionWalk.front());

    QSignalSpy errors(&link_, &RadioLink::PortError);
    // Destroying the simulator closes its pseudo-terminal; the link notices on its own, with no
    // tick, and emits PortError.
    radio.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_FALSE(link_.RigPort().Connected());
    EXPECT_EQ(link_.CatCaptionRgb(), RadioLink::kCaptionWalk.back()) << "red at once";
    // With the name gone, reopening fails on each tick, and these failures must not emit further
    // errors.
    ASSERT_TRUE(QFile::remove(device));
    for (int i = 0; i < 3; ++i) {
        clock_->Fire();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.size(), 1) << "the ticks try again without a word";
    EXPECT_FALSE(link_.RigPort().Connected());

    radio = std::make_unique<test::IcomSimulator>(0x58);
    ASSERT_TRUE(radio->IsOpen()) << radio->Error().toStdString();
    radio->SetState(3550000, test::IcomSimulator::kCW);
    ASSERT_TRUE(QFile::link(radio->PortPath(), device));
    ASSERT_TRUE(TickUntil([&] { return entry_.RadioFrequencyKHz() == 3550.0; }));
    EXPECT_TRUE(link_.RigPort().Connected());
    EXPECT_EQ(radio->Line().speed, B9600) << "opened again with the model's settings";
    // One more tick after the reply returns the caption to the start of the walk.
    clock_->Fire();
    EXPECT_EQ(link_.CatCaptionRgb(), RadioLink::kCaptionWalk.front());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(RadioLinkTest, ARigDaemonThatRefusesTheConnectionIsReported) {
    // Listening and closing at once yields a free local port, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ChooseModel(QStringLiteral("HAMLIB"), QStringLiteral("NET rigctl"), QStringLiteral("brCustom"));
    link_.SetCATAddress(QStringLiteral("127.0.0.1:%1").arg(port));
    QSignalSpy errors(&link_, &RadioLink::PortError);
    link_.SwitchLink(true);
    // TCP connecting is asynchronous, so the refusal arrives later as a signal whose text begins
    // with the address.
    ASSERT_TRUE(errors.wait(5000));
    EXPECT_TRUE(
        errors.front().front().toString().startsWith(QStringLiteral("127.0.0.1:%1: ").arg(port)))
        << errors.front().front().toString().toStdString();
}

}  // namespace
