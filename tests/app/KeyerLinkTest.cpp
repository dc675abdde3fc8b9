/*
 * Drives the program's keyer link against recording fakes and checks the results. Start hands the
 * link a CW keyer whose clock, key line, sidetone and sound devices record into this fixture's
 * vectors, and runThread false so nothing turns the loop but Turn. Turn runs one pass and then
 * delivers queued signals, which fill status. FireRepeatTimer lets the real repeat timer expire.
 * The tests then read what was opened, keyed, sounded and shown. VoiceAutoCqTest and
 * KeyerLinkPTTTest reuse the fixture for voice auto CQ and for PTT keyed without a message.
 */
#include "app/KeyerLink.h"

#include "TestCoreApp.h"
#include "TestHome.h"
#include "app/Program.h"
#include "keyer/FakeKeyerClock.h"
#include "keyer/FakeSound.h"
#include "keyer/KeyLine.h"
#include "keyer/RecordingSidetone.h"
#include "log/EntryLine.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace orvanto {
namespace {

// The program's keyer link over a fake clock, a recording line, a recording sidetone and a
// fake sound card; the test turns the keyer's loop itself.
class KeyerLinkTest : public ::testing::Test {
protected:
    using Opened = std::tuple<int, QString, int>;

    // Each call builds a fresh set of devices and points clock_ and device_ at parts the keyer now
    // owns. Those pointers stay valid only while program holds the keyer.
    void Start() {
        auto clock = std::make_unique<FakeKeyerClock>();
        clock_ = clock.get();
        auto cw = std::make_unique<TCWKeyer>(
            std::move(clock),
            [this](int line, const QString& port, int lptBase) {
                opened.emplace_back(line, port, lptBase);
                auto recording = std::make_unique<RecordingKeyLine>(
                    [this] { return clock_->NowUs(); }, edges, port);
                if (paddle) {
                    recording->SetStatusSource(paddle);
                }
                return recording;
            },
            std::make_unique<RecordingSidetone>(tones));
        auto device = std::make_unique<FakeWaveDevice>(soundEvents);
        device_ = device.get();
        KeyerLink::Devices devices;
        devices.cw = std::move(cw);
        devices.sound = std::move(device);
        devices.mixer = std::make_unique<FakeMixer>(soundEvents, 1, QStringList{"Mic"});
        // With no thread of its own, the keyer acts only when a test calls Turn, so each pass is
        // deterministic.
        devices.runThread = false;
        keyer().Start(std::move(devices));
        // Connected after Start, so status holds only the texts emitted from then on.
        ConnectStatus();
    }

    void ConnectStatus() {
        QObject::connect(&keyer(), &KeyerLink::StatusText,
                         [this](const QString& text) { status.push_back(text); });
    }

    KeyerLink& keyer() { return program.Keyer(); }
    Settings& settings() { return program.ProgramSettings(); }
    TCWKeyer& cw() { return keyer().CW(); }

    // One turn of the keyer's loop, then the repeat timer's expiry when it is running.
    void Turn() {
        cw().RunPass();
        // Delivers the signals the pass queued, such as StatusText, before the test looks at
        // status.
        QCoreApplication::processEvents();
    }
    // Waits on the real timer's timeout for up to a second. It asserts first that the timer runs,
    // so a stopped timer fails at once instead of waiting.
    void FireRepeatTimer() {
        ASSERT_TRUE(keyer().RepeatTimer().isActive());
        QSignalSpy fired(&keyer().RepeatTimer(), &QTimer::timeout);
        ASSERT_TRUE(fired.wait(1000));
    }
    std::vector<KeyEdge> PTTEdges() const {
        std::vector<KeyEdge> ptt;
        std::copy_if(edges.begin(), edges.end(), std::back_inserter(ptt),
                     [](const KeyEdge& edge) { return edge.kind == KeyEdge::Kind::PTT; });
        return ptt;
    }
    // Gives the state of the most recent PTT edge. With no PTT edge at all, PTT counts as off.
    bool PTTOnAtEnd() const {
        for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
            if (edge->kind == KeyEdge::Kind::PTT) {
                return edge->on;
            }
        }
        return false;
    }

    // Declared first, so it is built before the program and destroyed after it.
    TestHome home;
    // What the keyer's parts record outlives the program, which stops the keyer last.
    std::vector<KeyEdge> edges;
    std::vector<int> tones;
    std::vector<Opened> opened;
    // The paddle's status register on the lines opened from then on; none: no paddle input.
    std::function<std::uint8_t(std::int64_t)> paddle;
    Events soundEvents;
    std::vector<QString> status;
    // Non-owning views into parts moved into the keyer by Start. They are null until Start runs.
    FakeKeyerClock* clock_ = nullptr;
    FakeWaveDevice* device_ = nullptr;
    // Declared last, so it is destroyed first, while the vectors its keyer writes into still
    // exist.
    Program program;
};

TEST_F(KeyerLinkTest, FunctionKeysKeyTheirMessagesWithTheHeaderAndTheSentExchange) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    program.Session().Header().Call = QStringLiteral("Q0XYZ");
    program.Session().Header().WWL_sent = QStringLiteral("JN76TO");
    keyer().SetSentExchangeSource([] { return SentExchange{"599", "7"}; });
    program.Entry().SetMode(QStringLiteral("CW"));
    keyer().Messages().SetCWMessage(2, QStringLiteral("$c de $m $r $n $u"));
    keyer().CallTextChanged(QStringLiteral("Q0ABC"));

    keyer().FClick(2, false);
    Turn();

    ASSERT_FALSE(status.empty());
    // The expectation shows how the template expands: the report 599 is keyed as 5NN, the number 7
    // as TT7, and the rest goes out in upper case. The last status is empty once the message ends.
    EXPECT_EQ(status.front(), QStringLiteral("Q0ABC DE Q0XYZ 5NN TT7 JN76TO"));
    EXPECT_EQ(status.back(), QString());
    EXPECT_EQ(cw().LastCall(), QStringLiteral("Q0ABC"));
    EXPECT_FALSE(edges.empty());
    // The message was keyed, and PTT is released at its end because auto repeat is off.
    EXPECT_FALSE(PTTOnAtEnd());
}

TEST_F(KeyerLinkTest, FunctionKeysDoNothingInAModeWithoutAKeyer) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    program.Entry().SetMode(QStringLiteral("AM"));
    keyer().FClick(1, false);
    Turn();
    EXPECT_TRUE(edges.empty());
    EXPECT_TRUE(soundEvents.empty());
}

TEST_F(KeyerLinkTest, ThePortSetupChoosesTheLineItsAddressAndTheSidetone) {
    program.Radio().SetPortNames({QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")});
    struct Case {
        int line;
        int comItem;
        int lptItem;
        int typedAddress;
        Opened expected;
    };
    // A serial line takes its port from the COM item, here item 1, which is ttyUSB1. A parallel
    // line takes its base from the LPT item: 0 gives 0x378 and 1 gives 0x278. Item 2 takes the
    // typed address.
    const std::vector<Case> cases = {
        {TCWKeyer::LineSerial, 1, 0, 0, {TCWKeyer::LineSerial, "ttyUSB1", 0x378}},
        {TCWKeyer::LineParallel, 0, 1, 0, {TCWKeyer::LineParallel, "ttyS0", 0x278}},
        {TCWKeyer::LineParallel, 0, 2, 0x3BC, {TCWKeyer::LineParallel, "ttyS0", 0x3BC}},
    };
    settings().SetInteger(setting::SpeakerFreq, 600);
    Start();
    keyer().Controls().SetCWMonitor(true);
    program.Entry().SetMode(QStringLiteral("CW"));
    keyer().Messages().SetCWMessage(3, QStringLiteral("E"));
    for (const Case& c : cases) {
        settings().SetInteger(setting::CWPort, c.line);
        settings().SetInteger(setting::CWComPort, c.comItem);
        settings().SetInteger(setting::CWLPTPort, c.lptItem);
        settings().SetInteger(setting::PortAddress, c.typedAddress);
        keyer().ApplyPortSetup();
        // Only opens caused by this case's click and pass are counted, so each case must open
        // exactly one line.
        opened.clear();
        keyer().FClick(3, false);
        Turn();
        ASSERT_EQ(opened.size(), 1U) << c.line << ' ' << c.lptItem;
        EXPECT_EQ(opened.front(), c.expected);
    }
    // 1193180 / 600 = 1988.6; 0 is the tone switched off.
    std::erase(tones, 0);
    ASSERT_FALSE(tones.empty());
    // The first tone left after removing the zeros is the divisor for the 600 Hz setting, 1988.6
    // rounded to 1989.
    EXPECT_EQ(tones.front(), 1989);
}

TEST_F(KeyerLinkTest, TheStoredStatusReachesTheKeyerAndEverythingIsWrittenBackOnStop) {
    settings().SetInteger(setting::CWSpeed, 31);
    settings().SetInteger(setting::VFOBSetDelay, 70);
    settings().SetText(setting::CWMessage, QStringLiteral("CQ TEST"), QStringLiteral("1"));
    Start();
    EXPECT_EQ(cw().Speed(), 31);
    EXPECT_EQ(cw().VFOBSetDelay(), 70);
    EXPECT_EQ(keyer().Messages().CWMessage(1), QStringLiteral("CQ TEST"));

    program.Entry().SetMode(QStringLiteral("CW"));
    keyer().StepSpeed(+1);
    EXPECT_EQ(cw().Speed(), 32);
    keyer().StoreCWMessage(2, QStringLiteral("tu 73"));
    // Stop writes the keyer's values back to the settings. The stored message comes back in upper
    // case, and the speed includes the step made after Start.
    keyer().Stop();
    EXPECT_EQ(settings().Integer(setting::CWSpeed), 32);
    EXPECT_EQ(settings().Text(setting::CWMessage, QStringLiteral("2")), QStringLiteral("TU 73"));
    EXPECT_EQ(settings().Integer(setting::VFOBSetDelay), 70);
    // The clear delay is never set here, so 250 is the value the keyer held from the start and
    // wrote back on Stop.
    EXPECT_EQ(settings().Integer(setting::VFOBClearDelay), 250);
}

// With auto repeat and no pause the keyer holds PTT between repetitions of F1. A repetition that
// will not come (another key was pressed, or the operator typed a call) must let PTT go.
TEST_F(KeyerLinkTest, AutoRepeatResendsF1OnlyAndLetsPTTGoWhenItEnds) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    program.Entry().SetMode(QStringLiteral("CW"));
    keyer().Messages().SetCWMessage(1, QStringLiteral("T"));
    keyer().Messages().SetCWMessage(4, QStringLiteral("E"));
    keyer().Controls().SetRepeatPause(0);
    keyer().Controls().SetAutoRepeat(true);

    keyer().FClick(1, false);
    Turn();
    // With pause 0 and auto repeat on, PTT stays on after F1 in wait for the next repetition.
    EXPECT_TRUE(PTTOnAtEnd());
    FireRepeatTimer();
    EXPECT_EQ(keyer().LastFunctionKey(), 1);
    status.clear();
    Turn();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front(), QStringLiteral("T"));
    EXPECT_TRUE(PTTOnAtEnd());

    keyer().FClick(4, false);
    Turn();
    EXPECT_TRUE(PTTOnAtEnd());
    FireRepeatTimer();  // after F4 nothing is repeated: the held PTT drops at the next turn
    status.clear();
    Turn();
    EXPECT_TRUE(status.empty());
    // After F4 the timer fires but keys nothing, so no status appears and the held PTT is let go
    // on that pass.
    EXPECT_FALSE(PTTOnAtEnd());

    keyer().FClick(1, false);
    Turn();
    EXPECT_TRUE(PTTOnAtEnd());
    // Stopping auto repeat between repetitions stops the timer, and the next pass drops the held
    // PTT.
    keyer().StopAutoRepeat();
    Turn();
    EXPECT_FALSE(keyer().RepeatTimer().isActive());
    EXPECT_FALSE(PTTOnAtEnd());
}

TEST_F(KeyerLinkTest, PhoneKeysPlayAndRecordAndEscapeEndsTheRecording) {
    Start();
    program.Entry().SetMode(QStringLiteral("SSB"));
    keyer().FClick(2, true);
    // A recording goes to the program folder under the key's number, here message2.wav for F2.
    const QString file = ProgramDirectory() + QStringLiteral("message2.wav");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), QStringLiteral("Recording ") + file);
    EXPECT_EQ(keyer().Voice().Sound().Mode(), TKavloSound::kModeRecord);

    keyer().EscapeClick();
    EXPECT_EQ(keyer().Voice().Sound().Mode(), TKavloSound::kIdle);
    EXPECT_EQ(status.back(), QString());
    EXPECT_NE(std::find(soundEvents.begin(), soundEvents.end(), "save " + file.toStdString()),
              soundEvents.end())
        << ::testing::PrintToString(soundEvents);

    // The file is written here with only a RIFF tag so that F2 finds something to play at that
    // path.
    QFile wave(file);
    ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
    wave.write("RIFF");
    wave.close();
    soundEvents.clear();
    keyer().FClick(2, false);
    EXPECT_EQ(status.back(), QStringLiteral("Playing ") + file);
    EXPECT_NE(std::find(soundEvents.begin(), soundEvents.end(), "play"), soundEvents.end());
}

// Two voice messages in the program folder, auto repeat on without a pause, in SSB.
class VoiceAutoCqTest : public KeyerLinkTest {
protected:
    void SetUp() override {
        Start();
        program.Entry().SetMode(QStringLiteral("SSB"));
        // The QFile closes at the end of each iteration, so both files exist before any test plays
        // them.
        for (const char* name : {"message1.wav", "message2.wav"}) {
            QFile wave(ProgramDirectory() + QString::fromLatin1(name));
            ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
            wave.write("RIFF");
        }
        keyer().Controls().SetRepeatPause(0);
        keyer().Controls().SetAutoRepeat(true);
    }

    // The sound plays out; its notice arrives (timers, the repeat timer among them, wait).
    void PlayedOut() {
        // Only posted events are sent, not timer events, so the repeat timer never fires unless a
        // test calls FireRepeatTimer.
        device_->Complete();
        QCoreApplication::sendPostedEvents();
    }

    // The newest mute or unmute event, or an empty string if the mixer has had none.
    std::string LastMixerEvent() const {
        for (auto event = soundEvents.rbegin(); event != soundEvents.rend(); ++event) {
            if (event->starts_with("mute ") || event->starts_with("unmute ")) {
                return *event;
            }
        }
        return {};
    }
};

// The microphone stays muted from one repetition to the next; whatever ends the auto CQ gives
// it back and clears the status panel.
TEST_F(VoiceAutoCqTest, WhateverEndsTheAutoCqUnmutesTheMicrophone) {
    // The cases run one after another in one fixture. Each must leave the link idle, timer stopped
    // and microphone unmuted, or the next case starts from a wrong state.
    const struct {
        const char* name;
        std::function<void()> steps;
    } cases[] = {
        {"a call typed after the message",
         [this] {
             keyer().FClick(1, false);
             PlayedOut();
             keyer().StopAutoRepeat();
         }},
        {"a call typed while it plays",
         [this] {
             keyer().FClick(1, false);
             keyer().StopAutoRepeat();
             PlayedOut();
             FireRepeatTimer();
         }},
        {"F2 while F1 plays",
         [this] {
             keyer().FClick(1, false);
             keyer().FClick(2, false);
             PlayedOut();
             FireRepeatTimer();
         }},
        {"F2 after F1",
         [this] {
             keyer().FClick(1, false);
             PlayedOut();
             keyer().FClick(2, false);
             PlayedOut();
             FireRepeatTimer();
         }},
        {"a CW key after F1",
         [this] {
             keyer().FClick(1, false);
             PlayedOut();
             // F2 in CW is not followed by a pass, so nothing is keyed. Escape then ends whatever
             // auto CQ state is left before SSB returns.
             program.Entry().SetMode(QStringLiteral("CW"));
             keyer().FClick(2, false);
             keyer().EscapeClick();
             program.Entry().SetMode(QStringLiteral("SSB"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        soundEvents.clear();
        status.clear();
        c.steps();
        EXPECT_EQ(LastMixerEvent(), "unmute Mic") << ::testing::PrintToString(soundEvents);
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back(), QString());
        EXPECT_FALSE(keyer().RepeatTimer().isActive());
        EXPECT_FALSE(keyer().Voice().Sound().Playing());
    }
}

TEST_F(VoiceAutoCqTest, F1RepeatsWithTheMicrophoneMutedUntilEscEndsIt) {
    keyer().FClick(1, false);
    PlayedOut();
    EXPECT_EQ(LastMixerEvent(), "mute Mic");
    FireRepeatTimer();
    EXPECT_TRUE(keyer().Voice().Sound().Playing());
    EXPECT_EQ(LastMixerEvent(), "mute Mic");
    EXPECT_EQ(status.back(), QStringLiteral("Playing ") + ProgramDirectory() + "message1.wav");

    PlayedOut();
    // Escape returns true here even though the sound has played out, because the auto CQ is still
    // waiting for its next repetition. In the played-out case of the next test, auto repeat is off
    // and Escape returns false.
    EXPECT_TRUE(keyer().EscapeClick());
    EXPECT_EQ(LastMixerEvent(), "unmute Mic");
    EXPECT_EQ(status.back(), QString());
}

// Esc tells the log window whether it ended a transmission (which then keeps the entry).
TEST_F(KeyerLinkTest, EscapeSaysWhetherItEndedATransmission) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    // message1.wav must exist for the voice cases, in which F1 plays it.
    QFile wave(ProgramDirectory() + QStringLiteral("message1.wav"));
    ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
    wave.write("RIFF");
    wave.close();
    const struct {
        const char* name;
        const char* mode;
        std::function<void()> start;
        bool transmitting;
    } cases[] = {
        {"nothing", "CW", [] {}, false},
        {"a CW message", "CW", [this] { keyer().FClick(1, false); }, true},
        {"tuning", "CW", [this] { keyer().ToggleTune(); }, true},
        {"a voice message", "SSB", [this] { keyer().FClick(1, false); }, true},
        {"a recording", "SSB", [this] { keyer().FClick(3, true); }, true},
        {"a voice message played out", "SSB",
         [this] {
             keyer().FClick(1, false);
             device_->Complete();
             QCoreApplication::sendPostedEvents();
         },
         false},
    };
    // Each case runs after the previous one in the same program. The two checks after Escape make
    // sure nothing is left transmitting for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.Entry().SetMode(QString::fromLatin1(c.mode));
        c.start();
        EXPECT_EQ(keyer().Transmitting(), c.transmitting);
        EXPECT_EQ(keyer().EscapeClick(), c.transmitting);
        EXPECT_FALSE(keyer().Transmitting());
        // A second Escape finds nothing to end and returns false.
        EXPECT_FALSE(keyer().EscapeClick());
    }
}

TEST_F(KeyerLinkTest, TheLineOpensWhenThePortSetupIsApplied) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    // The first pass opens the line the port setup names, with LPT item 0 giving 0x378.
    Turn();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(std::get<0>(opened.back()), TCWKeyer::LineParallel);
    EXPECT_EQ(std::get<2>(opened.back()), 0x378);

    settings().SetInteger(setting::CWLPTPort, 1);
    keyer().ApplyPortSetup();
    Turn();
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_EQ(std::get<2>(opened.back()), 0x278);
    // Only the open and close of the lines happened, so no edge here is an on edge.
    EXPECT_TRUE(std::none_of(edges.begin(), edges.end(), [](const KeyEdge& e) { return e.on; }))
        << "opening and closing key nothing";
}

// What keys the transmitter without a CW message: each must find the port setup's line open,
// also before the keyer's thread has come round to open it.
class KeyerLinkPTTTest;

// Holds a label and an action on the fixture. The forward declaration above lets the std::function
// name the fixture type before it is defined.
struct PTTWithoutMessageCase {
    const char* what;
    std::function<void(KeyerLinkPTTTest&)> key;
    // Lets gtest print a case by its label in failure messages.
    friend void PrintTo(const PTTWithoutMessageCase& c, std::ostream* out) { *out << c.what; }
};

// The using declarations make keyer and program public, so the case lambdas, written outside the
// class, can call them.
class KeyerLinkPTTTest : public KeyerLinkTest,
                         public ::testing::WithParamInterface<PTTWithoutMessageCase> {
public:
    using KeyerLinkTest::keyer;
    using KeyerLinkTest::program;
};

TEST_P(KeyerLinkPTTTest, KeysPTTOnTheLineWithoutAMessageSentFirst) {
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    Start();
    // No pass is run after the key action, so the one line counted in opened must have been opened
    // by that action itself.
    GetParam().key(*this);
    ASSERT_FALSE(PTTEdges().empty()) << ::testing::PrintToString(status);
    EXPECT_TRUE(PTTEdges().front().on);
    EXPECT_TRUE(cw().PTTOn());
    EXPECT_EQ(opened.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyerLinkPTTTest,
    ::testing::Values(
        PTTWithoutMessageCase{"manual PTT",
                              [](KeyerLinkPTTTest& fixture) { fixture.keyer().ManualPTT(true); }},
        PTTWithoutMessageCase{"tune",
                              [](KeyerLinkPTTTest& fixture) { fixture.keyer().ToggleTune(); }},
        PTTWithoutMessageCase{"voice keyer",
                              [](KeyerLinkPTTTest& fixture) {
                                  QFile wave(ProgramDirectory() + QStringLiteral("message1.wav"));
                                  ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
                                  wave.write("RIFF");
                                  wave.close();
                                  fixture.program.Entry().SetMode(QStringLiteral("SSB"));
                                  // In SSB, F1 plays message1.wav, which the lambda writes first.
                                  // An ASSERT failure here leaves only the lambda, not the test.
                                  fixture.keyer().FClick(1, false);
                              }}),
    [](const ::testing::TestParamInfo<PTTWithoutMessageCase>& keyed) {
        // Parameter names may hold only letters, digits and underscores, so spaces are removed:
        // "manual PTT" becomes manualPTT.
        std::string name = keyed.param.what;
        std::erase(name, ' ');
        return name;
    });

// The paddle on a Yaesu with two VFOs: after the VFO B command the radio says which VFO is in
// use, and the keyer goes by that answer. A PTT that went down during the sequence rises again
// on VFO A only.
TEST_F(KeyerLinkTest, ThePaddleGoesByTheVFOTheRadioReportsAfterTheVFOBCommand) {
    struct Case {
        const char* what;
        char flags;
        bool pttAgain;
    };
    // The first byte of the radio's reply carries the flags. These two values make the station
    // report VFO A or VFO B as active.
    const Case cases[] = {{"VFO A in use", 0x00, true}, {"VFO B in use", 0x01, false}};
    settings().SetText(setting::Manufacturer, QStringLiteral("YAESU"));
    settings().SetText(setting::ModelType, QStringLiteral("FT-1000MP"));
    settings().SetInteger(setting::CWPort, TCWKeyer::LineParallel);
    settings().SetBoolean(setting::CWPaddleConnected, true);
    program.Radio().SwitchLink(true);
    // Contact, neither paddle pressed: the sequence starts and stays.
    paddle = [](std::int64_t) -> std::uint8_t { return 0x30; };
    Start();
    Turn();
    // With the paddle in contact, the first pass keys PTT once.
    ASSERT_EQ(PTTEdges().size(), 1U);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // PTT is released first, so any PTT edge seen below comes from the keyer raising it again.
        keyer().ManualPTT(false);
        // The reply is 38 bytes long, and every byte after the first is zero.
        QByteArray reply(38, '\0');
        reply[0] = c.flags;
        program.Radio().RxChar(reply);
        ASSERT_EQ(program.Radio().Station().VFOAActive(), c.pttAgain);
        edges.clear();
        Turn();
        // Two passes are run so that a PTT raised on every pass would show up as two edges instead
        // of one.
        Turn();
        const std::vector<KeyEdge> ptt = PTTEdges();
        ASSERT_EQ(ptt.size(), c.pttAgain ? 1U : 0U) << "once, not on every pass";
        if (c.pttAgain) {
            EXPECT_TRUE(ptt.front().on);
        }
    }
}

}  // namespace
}  // namespace orvanto
