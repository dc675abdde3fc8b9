/*
 * Tests the station base class through a small subclass whose commands are single letters and
 * whose replies are judged by one rule. A hand-fired timer drives polling and delayed steps. Every
 * station callback is recorded into one log, and the tests compare whole logs. Together they cover
 * the order of rig reports and sends, query alternation, buffer clearing, interval switching, and
 * when stored values raise events.
 */
#include "radio/ManualPollTimer.h"
#include "radio/Station.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

using namespace orvanto;

namespace {

// A station with two status queries, a frequency and a mode command, so the base behaviours
// that depend on non-empty commands show.
class TwoQueryStation : public TStation {
public:
    explicit TwoQueryStation(std::unique_ptr<PollTimer> timer) : TStation(std::move(timer)) {}
    QByteArray QueryCommand() override { return "Q"; }
    QByteArray AlternateQueryCommand() override { return "A"; }
    // 3550 kHz gives "F3550", which the log shows as "send 46 33 35 35 30".
    QByteArray FrequencyCommand(double kHz) override { return "F" + QByteArray::number(kHz); }
    QByteArray ModeCommand(quint8 code) override {
        // Code 7 yields an empty command, so SetMode has nothing to send and stores the mode
        // instead.
        return code == 7 ? QByteArray() : "M" + QByteArray::number(code);
    }
    // Bytes up to a ";" wait for more; any other read is a complete reply that makes frequency
    // and mode known.
    void Receive(const QByteArray& bytes) override {
        if (bytes.endsWith(';')) {
            rxBuffer_.append(bytes);
            return;
        }
        // Clearing noReply_ is what lets the next tick report "rig 1". The frequency is the read's
        // length, so "xx" stores 2.
        noReply_ = false;
        StoreFrequency(bytes.size());
        StoreMode(1);
    }
};

// Every command and event in order: "send Q", "frequency 3550", "mode 5", "rig 0".
class StationTest : public ::testing::Test {
public:
    void SetUp() override {
        auto timer = std::make_unique<ManualPollTimer>();
        // The raw pointer is taken before the move, because the station owns the timer from then
        // on.
        clock_ = timer.get();
        station_ = std::make_unique<TwoQueryStation>(std::move(timer));
        Record(*station_);
    }

    void Record(TStation& station) {
        station.OnSendTelegram = [this](const QByteArray& bytes) {
            // Bytes are logged as space-separated hex, so "Q" appears as "send 51".
            log_.append(QStringLiteral("send ") + QString::fromLatin1(bytes.toHex(' ')));
        };
        station.OnChangeFrequency = [this](double kHz) {
            log_.append(QStringLiteral("frequency %1").arg(kHz));
        };
        station.OnChangeMode = [this](quint8 code) {
            log_.append(QStringLiteral("mode %1").arg(code));
        };
        station.OnRig = [this](bool replied) {
            log_.append(QStringLiteral("rig %1").arg(replied));
        };
        station.OnAcknowledge = [this](quint8 code) {
            log_.append(QStringLiteral("ack %1").arg(code));
        };
    }
    // Returns the log and leaves it empty, so each expectation sees only what happened since the
    // last Take.
    QStringList Take() { return std::exchange(log_, {}); }

    ManualPollTimer* clock_ = nullptr;
    std::unique_ptr<TwoQueryStation> station_;
    QStringList log_;
};

// Each tick first reports whether a reply came since the previous tick, then sends the next query,
// switching between Q and A. "xx" arrives between the second and third ticks, so only the third
// tick reports 1.
TEST_F(StationTest, PollingAlternatesTheTwoQueriesAndEachTickReportsWhetherTheRadioAnswered) {
    EXPECT_EQ(clock_->Interval(), 400) << "a new station polls at the lock interval";
    clock_->Fire();
    clock_->Fire();
    station_->Receive("xx");
    clock_->Fire();
    clock_->Fire();
    EXPECT_EQ(Take(), (QStringList{"rig 0", "send 51", "rig 0", "send 41", "frequency 2", "mode 1",
                                   "rig 1", "send 51", "rig 0", "send 41"}));
}

TEST_F(StationTest, ATickDropsAPartialReply) {
    station_->Receive("half;");
    ASSERT_EQ(station_->RxBuffer(), "half;");
    // The tick discards the half-received reply and marks the station as unanswered.
    clock_->Fire();
    EXPECT_TRUE(station_->RxBuffer().isEmpty());
    EXPECT_TRUE(station_->NoReply());
}

// The requested interval waits at the 400 ms lock interval until frequency and mode are both
// known, and it only takes effect at a tick.
TEST_F(StationTest, TheQueryIntervalHoldsOnlyOnceFrequencyAndModeAreKnown) {
    station_->SetQueryInterval(2000);
    EXPECT_EQ(clock_->Interval(), 400);
    station_->StoreFrequency(3550);
    clock_->Fire();
    EXPECT_EQ(clock_->Interval(), 400) << "the mode is not known yet";
    station_->StoreMode(5);
    clock_->Fire();
    EXPECT_EQ(clock_->Interval(), 2000);
    station_->SetQueryInterval(0);
    EXPECT_FALSE(clock_->Active()) << "0 stops the timer once both are known";
}

TEST_F(StationTest, StoringAnUnchangedValueRaisesNoEventButMakesItKnown) {
    // Both values start at 0, so these stores raise no event yet still mark the values known. A
    // nonzero acknowledge raises an event on every store, repeats included, while 0 is stored
    // silently.
    station_->StoreFrequency(0);
    station_->StoreMode(0);
    EXPECT_TRUE(station_->FrequencyKnown());
    EXPECT_TRUE(station_->ModeKnown());
    station_->StoreFrequency(144300);
    station_->StoreFrequency(144300);
    station_->StoreAcknowledge(2);
    station_->StoreAcknowledge(2);
    station_->StoreAcknowledge(0);
    EXPECT_EQ(Take(), (QStringList{"frequency 144300", "ack 2", "ack 2"}));
    EXPECT_EQ(station_->Acknowledge(), 0);
}

TEST_F(StationTest, TuningStoresTheFrequencyBeforeSendingAndOnlyWhenTheCommandCanGo) {
    // The event comes before the send. Repeating the same frequency adds nothing to the log.
    station_->SetFrequency(3550);
    station_->SetFrequency(3550);
    EXPECT_EQ(Take(), (QStringList{"frequency 3550", "send 46 33 35 35 30"}));

    station_->OnSendTelegram = nullptr;
    station_->SetFrequency(3560);
    EXPECT_EQ(station_->Frequency(), 3550.0) << "a command nobody sends changes nothing";

    // A bare TStation has empty commands, so both values are stored and reported at once.
    TStation plain(std::make_unique<ManualPollTimer>());
    Record(plain);
    plain.SetFrequency(3560);
    plain.SetMode(5);
    EXPECT_EQ(Take(), (QStringList{"frequency 3560", "mode 5"})) << "no protocol: stored at once";
}

TEST_F(StationTest, AModeCommandIsFollowedByAPollOnceTheRadioHadTimeForIt) {
    // Sending the mode raises no mode event. A single 150 ms delayed step then sends the status
    // query.
    station_->SetMode(5);
    EXPECT_EQ(Take(), QStringList{"send 4d 35"});
    ASSERT_EQ(clock_->Delayed().size(), 1u);
    EXPECT_EQ(clock_->Delayed().front().ms, 150);
    clock_->RunDelayed();
    EXPECT_EQ(Take(), QStringList{"send 51"});
    station_->SetMode(7);
    EXPECT_EQ(Take(), QStringList{"mode 7"}) << "a mode the model cannot send is stored";
}

TEST_F(StationTest, VfoBIsSetAtOnceAndReleasedFiftyMillisecondsLater) {
    // Setting VFO B sends at once and polls immediately. Clearing it waits for a 50 ms delayed
    // step.
    station_->VFOBSet();
    EXPECT_EQ(Take(), (QStringList{"send 00 00 00 01 01", "send 51"}));
    station_->VFOBClear();
    EXPECT_TRUE(Take().isEmpty());
    ASSERT_EQ(clock_->Delayed().size(), 1u);
    EXPECT_EQ(clock_->Delayed().front().ms, 50);
    clock_->RunDelayed();
    EXPECT_EQ(Take(), QStringList{"send 00 00 00 00 01"});
}

}  // namespace
