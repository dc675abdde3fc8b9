// The serial port and the station classes together, against simulated transceivers on the other
// end of a pseudo-terminal pair: the bytes go through the kernel's tty layer, as they do to a
// radio on a USB cable.

#include "platform/SerialPort.h"
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/IcomSimulator.h"
#include "radio/KenwoodSimulator.h"
#include "radio/ManualPollTimer.h"
#include "radio/RigMode.h"
#include "TestCoreApp.h"
#include "radio/YaesuSimulator.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <optional>

namespace orvanto {
namespace {

using test::FT1000MPSimulator;
using test::FT817Simulator;
using test::IcomSimulator;
using test::PtyTransceiver;
using test::TS850Simulator;

constexpr int kWaitMs = 5000;

// A timeout returns false and the checks wrap the call, so a silent radio fails the test instead
// of hanging it.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWaitMs);
}

// Frequencies in kHz such as 7050.12 have no exact double, so they are compared within 1e-6.
bool Near(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

// The CAT link as the program builds it: the model's station on a hand-turned clock, the serial
// port opened on the radio with the model's settings, commands written to the port, received
// bytes handed to the station.
class CatLink {
public:
    // The station is built first because the port's parity and stop bits come from it. The receive
    // connection and the send hook are set before Open, so bytes arriving right after opening
    // already reach the station.
    CatLink(const PtyTransceiver& radio, const QString& model) {
        auto clock = std::make_unique<ManualPollTimer>();
        clock_ = clock.get();
        station_ = CreateStation(model, std::move(clock));
        port_.SetPortName(radio.PortPath());
        // The model's default rate is text, which toInt turns into a number, for example "4800"
        // into 4800.
        port_.SetBaudRate(ModelDefaultBaudRate(model).toInt());
        port_.SetParity(station_->Parity());
        // Any stop-bit count other than 2 is opened as 1.
        port_.SetStopBits(station_->StopBits() == 2 ? 2 : 1);
        port_.SetDtrOnOpen(true);
        // Received bytes are handed to the station in whatever pieces the port delivers.
        QObject::connect(&port_, &ByteLink::RxChar, &port_,
                         [this](const QByteArray& bytes) { station_->Receive(bytes); });
        station_->OnSendTelegram = [this](const QByteArray& bytes) {
            if (port_.Connected()) {
                port_.Write(bytes);
            }
        };
        // A failed open leaves the reason in Port().ErrorText(), which the tests print.
        opened_ = port_.Open();
    }

    bool Opened() const { return opened_; }
    TStation& Station() { return *station_; }
    SerialPort& Port() { return port_; }
    // One poll tick; the replies arrive later, on the event loop.
    void Tick() { clock_->Fire(); }
    // The poll a mode change schedules.
    void RunDelayed() { clock_->RunDelayed(); }

private:
    SerialPort port_;
    ManualPollTimer* clock_ = nullptr;
    std::unique_ptr<TStation> station_;
    bool opened_ = false;
};

// frequencyBytes is the field width passed to the simulator, paired in each case with that model's
// address.
struct IcomCase {
    const char* model;
    quint8 address;
    int frequencyBytes;
    // For "ICOM-Custom": the address the radio link gives it.
    std::optional<quint8> customAddress;
};

TEST(SerialLinkTest, IcomModelsAreReadAndTunedAtTheirAddressAndFieldWidth) {
    const IcomCase cases[] = {
        {"IC-706MkIIG", 0x58, 5, {}},
        {"IC-735", 0x04, 4, {}},
        {"IC-7800", 0x6A, 5, {}},
        {"ICOM-Custom", 0x70, 5, 0x70},
    };
    // Each case gets a new simulator and link, so nothing carries over between models.
    for (const IcomCase& c : cases) {
        SCOPED_TRACE(c.model);
        IcomSimulator radio(c.address, c.frequencyBytes);
        ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
        // 7050120 Hz in LSB, which the station must read as 7050.12 kHz.
        radio.SetState(7'050'120, IcomSimulator::kLSB);
        CatLink link(radio, QString::fromLatin1(c.model));
        ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();
        // The custom model gets its address set directly, as the radio link does when it is
        // switched on.
        if (c.customAddress) {
            dynamic_cast<TIC&>(link.Station()).SetAddress(*c.customAddress);
        }
        TStation& station = link.Station();

        // Mode first, then frequency.
        link.Tick();
        EXPECT_TRUE(WaitFor([&] { return station.ModeKnown(); }));
        EXPECT_EQ(station.Mode(), rigmode::LSB);
        EXPECT_FALSE(station.FrequencyKnown());
        link.Tick();
        EXPECT_TRUE(WaitFor([&] { return Near(station.Frequency(), 7050.12); }))
            << station.Frequency();

        // 14025.5 kHz must reach the radio as 14025500 Hz.
        station.SetFrequency(14'025.5);
        EXPECT_TRUE(WaitFor([&] { return radio.FrequencyHz() == 14'025'500; }))
            << radio.FrequencyHz();
        EXPECT_TRUE(WaitFor([&] { return station.Acknowledge() == 2; }));

        station.SetMode(rigmode::CW);
        EXPECT_TRUE(WaitFor([&] { return radio.ModeValue() == IcomSimulator::kCW; }));
        EXPECT_EQ(radio.Filter(), 0x02);
        // The mode change schedules a poll of its own, and running it reads the new mode back.
        link.RunDelayed();
        EXPECT_TRUE(WaitFor([&] { return station.Mode() == rigmode::CW; }));
    }
}

TEST(SerialLinkTest, IcomFollowsTheRadiosBroadcastsInAnyPieces) {
    IcomSimulator radio(0x58);
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    CatLink link(radio, QStringLiteral("IC-706MkIIG"));
    ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();
    TStation& station = link.Station();

    // The operator turns the dial and presses FM: no poll is needed to follow.
    radio.Dial(144'300'000);
    // No tick: the station follows the radio's unasked reports.
    EXPECT_TRUE(WaitFor([&] { return Near(station.Frequency(), 144'300.0); }));
    radio.PressMode(IcomSimulator::kFM);
    EXPECT_TRUE(WaitFor([&] { return station.Mode() == rigmode::FM; }));

    // A frame split over two reads, the second read also carrying a whole frame.
    QSignalSpy reads(&link.Port(), &ByteLink::RxChar);
    const QByteArray frequency = radio.Frame(0x00, 0x00, radio.FrequencyField(50'150'000));
    const QByteArray mode = radio.Frame(0x00, 0x01, QByteArray("\x01\x01", 2));
    // The first four bytes of the frequency frame go alone. Waiting for their read puts the rest
    // in a separate read together with a whole mode frame, so the station must keep the partial
    // frame.
    radio.Transmit(frequency.left(4));
    ASSERT_TRUE(reads.wait(kWaitMs));
    radio.Transmit(frequency.mid(4) + mode);
    EXPECT_TRUE(WaitFor([&] { return station.Mode() == rigmode::USB; }));
    EXPECT_TRUE(Near(station.Frequency(), 50'150.0)) << station.Frequency();
    // At least two reads show that the frame really was split.
    EXPECT_GE(reads.count(), 2);
}

TEST(SerialLinkTest, FT817IsReadAndTuned) {
    FT817Simulator radio;
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    radio.SetState(7'074'000, FT817Simulator::kUSB);
    CatLink link(radio, QStringLiteral("FT-817"));
    ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();
    TStation& station = link.Station();

    // One tick gives both frequency and mode for this model.
    link.Tick();
    EXPECT_TRUE(WaitFor([&] { return station.FrequencyKnown() && station.ModeKnown(); }));
    EXPECT_TRUE(Near(station.Frequency(), 7074.0)) << station.Frequency();
    EXPECT_EQ(station.Mode(), rigmode::USB);

    station.SetFrequency(144'300.0);
    EXPECT_TRUE(WaitFor([&] { return radio.FrequencyHz() == 144'300'000; })) << radio.FrequencyHz();
    station.SetMode(rigmode::FM);
    EXPECT_TRUE(WaitFor([&] { return radio.ModeValue() == FT817Simulator::kFM; }));
    // The scheduled poll reads the new mode, and the frequency set before must survive it.
    link.RunDelayed();
    EXPECT_TRUE(WaitFor([&] { return station.Mode() == rigmode::FM; }));
    EXPECT_TRUE(Near(station.Frequency(), 144'300.0));
}

TEST(SerialLinkTest, FT1000MPReadsAndTunesTheVfoInUse) {
    FT1000MPSimulator radio;
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    // VFO A holds 14000 kHz USB and VFO B 21074 kHz RTTY; the last argument true puts B in use.
    radio.SetVfos({14'000'000, FT1000MPSimulator::kUSB}, {21'074'000, FT1000MPSimulator::kRTTY},
                  true);
    CatLink link(radio, QStringLiteral("FT-1000MP"));
    ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();
    TStation& station = link.Station();

    link.Tick();
    EXPECT_TRUE(WaitFor([&] { return station.FrequencyKnown() && station.ModeKnown(); }));
    EXPECT_TRUE(Near(station.Frequency(), 21'074.0)) << station.Frequency();
    EXPECT_EQ(station.Mode(), rigmode::RTTY);
    EXPECT_FALSE(station.VFOAActive());

    // Tuning and mode changes go to the VFO in use, B, and leave A untouched.
    station.SetFrequency(21'080.0);
    EXPECT_TRUE(WaitFor([&] { return radio.B().hz == 21'080'000; })) << radio.B().hz;
    EXPECT_EQ(radio.A().hz, 14'000'000);
    station.SetMode(rigmode::CW);
    EXPECT_TRUE(WaitFor([&] { return radio.B().mode == FT1000MPSimulator::kCW; }));
    EXPECT_EQ(radio.A().mode, FT1000MPSimulator::kUSB);

    // The operator goes back to VFO A.
    radio.SetVfos(radio.A(), radio.B(), false);
    // One tick notices the switch and reads A's frequency and mode.
    link.Tick();
    EXPECT_TRUE(WaitFor([&] { return station.VFOAActive(); }));
    EXPECT_TRUE(WaitFor([&] { return Near(station.Frequency(), 14'000.0); }))
        << station.Frequency();
    EXPECT_EQ(station.Mode(), rigmode::USB);
}

TEST(SerialLinkTest, TS850ReportsOnItsOwnOnceAsked) {
    TS850Simulator radio;
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    radio.SetState(3'550'000, TS850Simulator::kCW);
    CatLink link(radio, QStringLiteral("TS-850"));
    ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();
    TStation& station = link.Station();

    link.Tick();
    EXPECT_TRUE(WaitFor([&] { return station.FrequencyKnown() && station.ModeKnown(); }));
    EXPECT_TRUE(Near(station.Frequency(), 3550.0)) << station.Frequency();
    EXPECT_EQ(station.Mode(), rigmode::CW);
    // After the first poll the radio is expected to have its own reports switched on.
    EXPECT_TRUE(radio.AutoInformation());

    // Between polls, the dial is followed from the radio's own reports.
    radio.Dial(3'573'000);
    EXPECT_TRUE(WaitFor([&] { return Near(station.Frequency(), 3573.0); })) << station.Frequency();

    station.SetFrequency(7'030.0);
    EXPECT_TRUE(WaitFor([&] { return radio.FrequencyHz() == 7'030'000; })) << radio.FrequencyHz();
    station.SetMode(rigmode::LSB);
    EXPECT_TRUE(WaitFor([&] { return radio.ModeDigit() == TS850Simulator::kLSB; }));
    // No delayed poll is run: the new mode comes back through the radio's own report.
    EXPECT_TRUE(WaitFor([&] { return station.Mode() == rigmode::LSB; }));
    EXPECT_TRUE(Near(station.Frequency(), 7030.0));
}

TEST(SerialLinkTest, LineSettingsApplyOnOpeningAndWhileOpen) {
    FT817Simulator radio;
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    CatLink link(radio, QStringLiteral("FT-817"));
    ASSERT_TRUE(link.Opened()) << link.Port().ErrorText().toStdString();

    // The pty side shows what the port set at opening: 4800 from the model's default rate, two
    // stop bits from the station, no parity and eight data bits.
    PtyTransceiver::LineSettings line = radio.Line();
    EXPECT_EQ(line.speed, speed_t(B4800));
    EXPECT_EQ(line.stopBits, 2);
    EXPECT_FALSE(line.parity);
    EXPECT_EQ(line.dataBits, 8);

    // Changes made while the port is open reach the line at once, without reopening.
    link.Port().SetBaudRate(38400);
    link.Port().SetStopBits(1);
    line = radio.Line();
    EXPECT_EQ(line.speed, speed_t(B38400));
    EXPECT_EQ(line.stopBits, 1);
    EXPECT_EQ(link.Port().BaudRate(), 38400);
}

TEST(SerialLinkTest, PortThatCannotOpenSaysWhichAndWhy) {
    SerialPort port;
    port.SetPortName(QStringLiteral("/dev/orvanto-no-such-port"));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.Connected());
    // The error text starts with the port name and a colon, then the reason.
    EXPECT_TRUE(port.ErrorText().startsWith(u"/dev/orvanto-no-such-port: "))
        << port.ErrorText().toStdString();
    port.Write(QByteArray("\0\0\0\0\x03", 5));  // dropped, as for any closed port
    // These calls must simply return on the closed port; the test checks nothing else about them.
    port.SetDTR(true);
}

}  // namespace
}  // namespace orvanto
