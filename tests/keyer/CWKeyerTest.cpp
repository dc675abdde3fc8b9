#include "FakeKeyerClock.h"
#include "RecordingSidetone.h"
#include "TestCoreApp.h"
#include "keyer/CWKeyer.h"
#include "keyer/Morse.h"
#include "keyer/SerialKeyLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace orvanto;

namespace {

constexpr std::int64_t kMs = 1000;

// The edges as "P+ 200 K+ 62 K- 0 P-": each change, and between two changes the milliseconds
// (with a fraction when not whole) from one to the next.
std::string Render(const std::vector<KeyEdge>& edges) {
    std::string out;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (i > 0) {
            const std::int64_t us = edges[i].us - edges[i - 1].us;
            out += ' ' + std::to_string(us / kMs);
            if (us % kMs != 0) {
                out += '.' + std::to_string(us % kMs);
            }
            out += ' ';
        }
        out += edges[i].kind == KeyEdge::Kind::Key ? 'K' : 'P';
        out += edges[i].on ? '+' : '-';
    }
    return out;
}

// The text the key edges spell at 20 WPM with the default ratios: a dot of 62 ms, a dash of
// 186, characters parted by 186 ms or more of key up, words by 496 or more.
std::string Decode(const std::vector<KeyEdge>& edges) {
    std::string text;
    QString elements;
    auto flush = [&] {
        if (elements.isEmpty()) {
            return;
        }
        char found = '?';
        for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/")) {
            if (MorseElements(QChar::fromLatin1(c)) == elements) {
                found = c;
            }
        }
        text += found;
        elements.clear();
    };
    std::int64_t downAt = -1;
    std::int64_t upAt = -1;
    for (const KeyEdge& edge : edges) {
        if (edge.kind != KeyEdge::Kind::Key) {
            continue;
        }
        if (edge.on) {
            if (upAt >= 0 && edge.us - upAt >= 186 * kMs) {
                flush();
                if (edge.us - upAt >= 496 * kMs) {
                    text += ' ';
                }
            }
            downAt = edge.us;
        } else {
            elements += edge.us - downAt >= 186 * kMs ? u'-' : u'.';
            upAt = edge.us;
        }
    }
    flush();
    return text;
}

// A call split as the country table would for these tests: a portable designator after "/"
// is dropped; the prefix runs to the last digit.
CallParts SplitTestCall(const QString& call) {
    const QString base = call.section(u'/', 0, 0);
    qsizetype digit = base.size() - 1;
    while (digit >= 0 && !base[digit].isDigit()) {
        --digit;
    }
    return {base.left(digit + 1), base.mid(digit + 1)};
}

// A keyer on a fake clock keying a recording serial line, at 20 WPM with the default ratios
// and a PTT delay of 200 ms.
class CWKeyerTest : public ::testing::Test {
protected:
    CWKeyerTest() {
        auto clock = std::make_unique<FakeKeyerClock>();
        clock_ = clock.get();
        keyer_ = std::make_unique<TCWKeyer>(
            std::move(clock),
            [this](int line, const QString& comPort, int) -> std::unique_ptr<KeyLine> {
                opened_.push_back(line);
                auto recording = std::make_unique<RecordingKeyLine>(
                    [this] { return clock_->NowUs(); }, edges_, comPort);
                recording->FailOpenWith(openError_);
                if (status_) {
                    recording->SetStatusSource(status_);
                }
                return recording;
            },
            std::make_unique<RecordingSidetone>(tones_));
        keyer_->SetLine(TCWKeyer::LineSerial);
        keyer_->SetComPortName(QStringLiteral("ttyS0"));
        keyer_->SetCallSplitter(SplitTestCall);
        keyer_->SetRepeatTimerHook([this](bool on) { repeatTimer_.push_back(on); });
        keyer_->SetLineErrorHook([this](const QString& error) { errors_ << error; });
    }

    // Queues the message and runs one turn of the keyer's loop, which sends it.
    std::string Send(const QString& message) {
        keyer_->Enqueue(message);
        keyer_->RunPass();
        return Render(edges_);
    }

    // Microseconds after the first edge.
    std::int64_t AfterFirstEdge(std::int64_t us) const { return edges_.front().us + us; }

    FakeKeyerClock* clock_ = nullptr;
    std::vector<KeyEdge> edges_;
    std::vector<int> tones_;
    std::vector<int> opened_;
    std::vector<bool> repeatTimer_;
    QStringList errors_;
    QString openError_;
    std::function<std::uint8_t(std::int64_t)> status_;
    std::unique_ptr<TCWKeyer> keyer_;
};

TEST(CWKeyerTimingTest, DotAndDashFollowTheSpeedAndRatioRoundingHalvesToEven) {
    const struct {
        int wpm;
        int dashRatio;
        int dot;
        int dash;
    } cases[] = {
        {20, 30, 62, 186},                      // 62.5 rounds down to the even 62
        {70, 30, 18, 54},                       // 17.86
        {5, 30, 250, 750}, {12, 30, 104, 312},  // 104.17
        {50, 31, 25, 78},                       // dash 77.5 rounds up to the even 78
        {50, 33, 25, 82},                       // dash 82.5 rounds down to the even 82
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wpm);
        TCWKeyer keyer(std::make_unique<FakeKeyerClock>(), {}, nullptr);
        ASSERT_TRUE(keyer.SetSpeed(c.wpm));
        keyer.SetRatios(c.dashRatio, 10, u'^', 45, 50, 30);
        EXPECT_EQ(keyer.DotLength(), c.dot);
        EXPECT_EQ(keyer.DashLength(), c.dash);
    }
}

TEST(CWKeyerTimingTest, SpeedsOutsideFiveToSeventyAreRefused) {
    TCWKeyer keyer(std::make_unique<FakeKeyerClock>(), {}, nullptr);
    for (const int wpm : {0, 4, 71, -20}) {
        EXPECT_FALSE(keyer.SetSpeed(wpm)) << wpm;
    }
    EXPECT_EQ(keyer.Speed(), 20);
    EXPECT_TRUE(keyer.SetSpeed(5));
    EXPECT_TRUE(keyer.SetSpeed(70));
}

// At 20 WPM: dot 62, dash 186, element gap 62, character gap 186, word gap 310 added to the
// character gap, short pause 279 added to it; PTT leads the first element by its delay and
// drops at the end of the last.
TEST_F(CWKeyerTest, MessagesKeyEveryElementAndGapOnTheirDeadlines) {
    const struct {
        const char* message;
        const char* edges;
    } cases[] = {
        {"E", "P+ 200 K+ 62 K- 0 P-"},
        {"A", "P+ 200 K+ 62 K- 62 K+ 186 K- 0 P-"},
        {"EE", "P+ 200 K+ 62 K- 186 K+ 62 K- 0 P-"},
        {"E E", "P+ 200 K+ 62 K- 496 K+ 62 K- 0 P-"},
        {"E^E", "P+ 200 K+ 62 K- 465 K+ 62 K- 0 P-"},
        {"CQ",
         "P+ 200 K+ 186 K- 62 K+ 62 K- 62 K+ 186 K- 62 K+ 62 K- 186 "
         "K+ 186 K- 62 K+ 186 K- 62 K+ 62 K- 62 K+ 186 K- 0 P-"},
        // A lone space is no pause: PTT drops when its delay ends.
        {" ", "P+ 200 P-"},
        // Outside the table: nothing keyed, the character gap still runs.
        {"#E", "P+ 386 K+ 62 K- 0 P-"},
        // PTT drops as the last element ends: a trailing pause is not held on the air.
        {"E#", "P+ 200 K+ 62 K- 0 P-"},
        {"E ", "P+ 200 K+ 62 K- 0 P-"},
        {"E^", "P+ 200 K+ 62 K- 0 P-"},
        // "$" before anything but a macro letter is dropped alone.
        {"$T", "P+ 200 K+ 186 K- 0 P-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        edges_.clear();
        EXPECT_EQ(Send(QString::fromLatin1(c.message)), c.edges);
        EXPECT_FALSE(keyer_->PTTOn());
    }
}

TEST_F(CWKeyerTest, RatiosAndShortPauseCharacterComeFromTheSettings) {
    keyer_->SetRatios(40, 20, u'~', 20, 70, 50);
    // dot 62, dash 248, element gap 124, character gap 310, word 434, short pause 124.
    EXPECT_EQ(Send(QStringLiteral("A~N E")),
              "P+ 200 K+ 62 K- 124 K+ 248 K- 434 K+ 248 K- 124 K+ 62 K- 744 K+ 62 K- 0 P-");
}

TEST_F(CWKeyerTest, ASpeedChangeTakesEffectAtTheNextCharacter) {
    // While the first dash of "TT" is keyed the speed goes to 40 WPM (dot 31, dash 93): the
    // character gap already running keeps its 20 WPM length.
    clock_->At(clock_->NowUs() + 250 * kMs, [this] { keyer_->SetSpeed(40); });
    EXPECT_EQ(Send(QStringLiteral("TT")), "P+ 200 K+ 186 K- 186 K+ 93 K- 0 P-");
}

TEST_F(CWKeyerTest, EscapeLetsTheElementFinishAndDropsPTTAtItsEnd) {
    const struct {
        const char* message;
        std::int64_t abortAfterPTTMs;
        const char* edges;
    } cases[] = {
        {"TT", 300, "P+ 200 K+ 186 K- 0 P-"},    // in the middle of a dash
        {"CQ", 300, "P+ 200 K+ 186 K- 0 P-"},    // a dash with elements after it
        {"E E", 362, "P+ 200 K+ 62 K- 100 P-"},  // in a word gap: PTT drops at once
        {"E", 100, "P+ 100 P-"},                 // during the PTT delay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        edges_.clear();
        clock_->At(clock_->NowUs() + c.abortAfterPTTMs * kMs, [this] { keyer_->AbortSending(); });
        EXPECT_EQ(Send(QString::fromLatin1(c.message)), c.edges);
        EXPECT_FALSE(keyer_->PTTOn());
    }
    // The next message is sent whole.
    edges_.clear();
    EXPECT_EQ(Send(QStringLiteral("E")), "P+ 200 K+ 62 K- 0 P-");
}

TEST_F(CWKeyerTest, AutoRepeatWithoutPauseKeepsPTTOnBetweenRepetitions) {
    keyer_->SetAutoRepeat(true, 0);
    EXPECT_EQ(Send(QStringLiteral("E")), "P+ 200 K+ 62 K-");
    EXPECT_TRUE(keyer_->PTTOn());
    EXPECT_EQ(repeatTimer_, std::vector<bool>{true});
    // The timer re-sends the message: PTT stays up, its delay runs again.
    EXPECT_EQ(Send(QStringLiteral("E")), "P+ 200 K+ 62 K- 0 P+ 200 K+ 62 K-");
    keyer_->RunPass();
    EXPECT_TRUE(keyer_->PTTOn());
    // Escape between repetitions ends the hold.
    keyer_->AbortSending();
    keyer_->RunPass();
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_EQ(edges_.back(), (KeyEdge{edges_.back().us, KeyEdge::Kind::PTT, false}));
}

TEST_F(CWKeyerTest, TheRepeatTimerRunsExactlyWhenAutoRepeatHasAPause) {
    const struct {
        bool autoRepeat;
        int pause;
        bool timer;
    } cases[] = {{true, 3000, true}, {false, 3000, false}, {false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        repeatTimer_.clear();
        edges_.clear();
        keyer_->SetAutoRepeat(c.autoRepeat, c.pause);
        EXPECT_EQ(Send(QStringLiteral("E")), "P+ 200 K+ 62 K- 0 P-");
        EXPECT_EQ(repeatTimer_, std::vector<bool>{c.timer});
    }
    // An aborted message leaves the timer alone.
    repeatTimer_.clear();
    keyer_->SetAutoRepeat(true, 3000);
    clock_->At(clock_->NowUs() + 100 * kMs, [this] { keyer_->AbortSending(); });
    Send(QStringLiteral("E"));
    EXPECT_TRUE(repeatTimer_.empty());
}

TEST_F(CWKeyerTest, CallMacroSendsTheCallFieldAndShowsItInTheStatusPanel) {
    QStringList status;
    keyer_->SetStatusHook([&status](const QString& text) { status << text; });
    keyer_->SetCallText(QStringLiteral("Q1AB"));
    Send(QStringLiteral("$C TU"));
    EXPECT_EQ(Decode(edges_), "Q1AB TU");
    EXPECT_EQ(keyer_->LastCall(), QStringLiteral("Q1AB"));
    EXPECT_EQ(status, QStringList({QStringLiteral("Q1AB TU"), QString()}));
}

TEST_F(CWKeyerTest, CorrectionMacroSendsWhatChangedSinceTheCallWasSent) {
    const struct {
        const char* call;
        const char* sent;
    } cases[] = {
        {"Q1ABC", ""},       // the same call
        {"Q2ABC", "Q2ABC"},  // another prefix: the whole call
        {"Q1ABD", "ABD"},    // another suffix: the suffix
        {"Q1A", "Q1A"},      // a suffix of one letter goes with its prefix
        {"Q1ABC/P", ""},     // another call with the same prefix and suffix
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        keyer_->SetCallText(QStringLiteral("Q1ABC"));
        Send(QStringLiteral("$C"));
        edges_.clear();
        keyer_->SetCallText(QString::fromLatin1(c.call));
        Send(QStringLiteral("$E"));
        EXPECT_EQ(Decode(edges_), c.sent);
        EXPECT_EQ(keyer_->LastCall(), QStringLiteral("Q1ABC"));
    }
}

TEST_F(CWKeyerTest, CorrectionStartingWithAMacroLetterIsSentAsText) {
    keyer_->SetCallText(QStringLiteral("Q1ABC"));
    Send(QStringLiteral("$C"));
    edges_.clear();
    keyer_->SetCallText(QStringLiteral("Q1KE"));
    EXPECT_EQ((Send(QStringLiteral("$E TU")), Decode(edges_)), "KE TU");
}

TEST_F(CWKeyerTest, KeyboardSendingKeysWhatIsTypedUntilDollarK) {
    keyer_->SetKeyboardText(QString());
    const std::int64_t start = clock_->NowUs();
    clock_->At(start + 1000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s")); });
    clock_->At(start + 4000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s$")); });
    clock_->At(start + 5000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s$K")); });
    Send(QStringLiteral("$KE"));
    // Typed in lower case, keyed as letters; the message goes on after "$K".
    EXPECT_EQ(Decode(edges_), "TE S E");
    EXPECT_FALSE(keyer_->PTTOn());
    // Idling runs in character-gap steps: the first letter goes out at the end of the step
    // after it was typed; the rest follows at the keyer's pace.
    ASSERT_GE(edges_.size(), 2u);
    EXPECT_GE(edges_[1].us, start + 1000 * kMs);
    EXPECT_LE(edges_[1].us, start + (1000 + 2 * 186) * kMs);
    EXPECT_EQ(Render({edges_.begin() + 1, edges_.end()}).substr(0, 26),
              "K+ 186 K- 186 K+ 62 K- 496");
    EXPECT_GE(edges_.back().us, start + 5000 * kMs);
}

// Enter in the keyboard window ends the text with "$K" (and closing it adds one more), often
// before the keyer has caught up with the typing: what was typed is keyed all the same.
TEST_F(CWKeyerTest, TheEndOfKeyboardSendingKeysWhatWasTypedBeforeIt) {
    const struct {
        const char* name;
        // What the window holds at 1 s and at 1.1 s.
        const char* typed;
        const char* ended;
        const char* keyed;
    } cases[] = {
        {"typed and ended at once", "", "test$K$K", "TEST"},
        {"ended while the first letter is keyed", "te", "test$K$K", "TEST"},
        {"one end mark", "cq", "cq de$K", "CQ DE"},
        {"nothing typed", "", "$K$K", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edges_.clear();
        keyer_->SetKeyboardText(QString());
        const std::int64_t start = clock_->NowUs();
        clock_->At(start + 1000 * kMs,
                   [&] { keyer_->SetKeyboardText(QString::fromLatin1(c.typed)); });
        clock_->At(start + 1100 * kMs,
                   [&] { keyer_->SetKeyboardText(QString::fromLatin1(c.ended)); });
        Send(QStringLiteral("$K"));
        EXPECT_EQ(Decode(edges_), c.keyed);
        EXPECT_FALSE(keyer_->PTTOn());
        EXPECT_FALSE(keyer_->Sending());
    }
}

TEST_F(CWKeyerTest, EscapeEndsKeyboardSendingAtOnce) {
    keyer_->SetKeyboardText(QStringLiteral("E"));
    const std::int64_t escape = clock_->NowUs() + 3000 * kMs;
    clock_->At(escape, [this] { keyer_->AbortSending(); });
    Send(QStringLiteral("$K"));
    EXPECT_EQ(Render(edges_).substr(0, 15), "P+ 200 K+ 62 K-");
    ASSERT_EQ(edges_.size(), 4u);
    EXPECT_FALSE(edges_.back().on);
    // An idle wait is cut within one of its 5 ms sleeps.
    EXPECT_GE(edges_.back().us, escape);
    EXPECT_LE(edges_.back().us, escape + 5 * kMs);
}

TEST_F(CWKeyerTest, SidetoneFollowsTheKeyWhileTheMonitorIsOn) {
    keyer_->SetSpeakerDivisor(1491);
    Send(QStringLiteral("E"));
    EXPECT_TRUE(tones_.empty() || tones_ == std::vector<int>(tones_.size(), 0));
    tones_.clear();
    keyer_->SetMonitor(true);
    Send(QStringLiteral("A"));
    EXPECT_EQ(tones_, (std::vector<int>{1491, 0, 1491, 0}));
}

TEST_F(CWKeyerTest, WithoutALineNothingIsKeyed) {
    keyer_->SetLine(TCWKeyer::LineNone);
    Send(QStringLiteral("E"));
    EXPECT_TRUE(edges_.empty());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(CWKeyerTest, APortThatWillNotOpenIsReportedOnceAndTriedAgainPerMessage) {
    openError_ = QStringLiteral("Cannot open the CW port /dev/ttyS0: No such file or directory");
    Send(QStringLiteral("E"));
    Send(QStringLiteral("E"));
    EXPECT_TRUE(edges_.empty());
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_EQ(errors_, QStringList{openError_});
}

TEST_F(CWKeyerTest, ChangingTheLineOrPortClosesTheOldOneAndOpensTheNew) {
    Send(QStringLiteral("E"));
    keyer_->SetComPortName(QStringLiteral("ttyUSB0"));
    keyer_->RequestPortCheck();
    keyer_->RunPass();
    keyer_->SetLine(TCWKeyer::LineParallel);
    Send(QStringLiteral("E"));
    EXPECT_EQ(opened_, (std::vector<int>{TCWKeyer::LineSerial, TCWKeyer::LineSerial,
                                         TCWKeyer::LineParallel}));
}

TEST_F(CWKeyerTest, TuneRaisesPTTBeforeTheKeyAndDropsItBeforeRelease) {
    keyer_->RequestPortCheck();
    keyer_->RunPass();
    edges_.clear();
    keyer_->Tune(true);
    clock_->Advance(1000 * kMs);
    keyer_->Tune(false);
    EXPECT_EQ(Render(edges_), "P+ 200 K+ 1000 P- 0 K-");
}

// PTT rises once per sequence, on VFO A as on VFO B: the passes that follow key on without
// raising it again and waiting its delay.
TEST_F(CWKeyerTest, APaddleSequenceSwitchesVFOBAndKeysTheHeldPaddle) {
    int vfobSet = 0;
    int vfobClear = 0;
    keyer_->SetVFOBHooks([&] { ++vfobSet; }, [&] { ++vfobClear; });
    keyer_->SetVFOBDelays(50, 250);
    keyer_->SetLine(TCWKeyer::LineParallel);
    keyer_->SetPaddleConnected(true);
    for (const bool vfoA : {false, true}) {
        SCOPED_TRACE(vfoA ? "VFO A in use" : "VFO B in use");
        keyer_->SetVFOAActive(vfoA);
        // A fresh line reads the paddle below.
        keyer_->SetLine(TCWKeyer::LineNone);
        keyer_->RunPass();
        keyer_->SetLine(TCWKeyer::LineParallel);
        vfobSet = 0;
        vfobClear = 0;
        edges_.clear();
        // The dash paddle is held for 600 ms, starting 10 ms from now: the sequence waits for
        // VFO B and PTT, keys two dashes and ends when the paddle is let go.
        const std::int64_t pressed = clock_->NowUs() + 10 * kMs;
        status_ = [pressed](std::int64_t us) -> std::uint8_t {
            const bool held = us >= pressed && us < pressed + 600 * kMs;
            return held ? 0x20 : 0x70;
        };
        for (int pass = 0; pass < 1000 && clock_->NowUs() < pressed + 2000 * kMs; ++pass) {
            keyer_->RunPass();
        }
        EXPECT_EQ(vfobSet, 1);
        EXPECT_EQ(vfobClear, 1);
        ASSERT_FALSE(edges_.empty());
        EXPECT_EQ(edges_.front().us, pressed + 50 * kMs);
        EXPECT_EQ(Render(edges_), "P+ 200 K+ 186 K- 62 K+ 186 K- 63 P-");
        EXPECT_FALSE(keyer_->PTTOn());
    }
}

TEST_F(CWKeyerTest, TheThreadHandsVFOBToTheMainThreadAndReleasesTheLineWhenStopped) {
    std::atomic<bool> vfobSet{false};
    std::thread::id vfobThread;
    keyer_->SetVFOBHooks(
        [&] {
            vfobThread = std::this_thread::get_id();
            vfobSet = true;
        },
        [] {});
    keyer_->SetLine(TCWKeyer::LineParallel);
    keyer_->SetPaddleConnected(true);
    // A paddle sequence that never ends: contact, neither paddle pressed.
    status_ = [](std::int64_t) -> std::uint8_t { return 0x30; };
    keyer_->Start();
    // The keyer's thread waits until the command has run here.
    while (!vfobSet) {
        QCoreApplication::processEvents();
    }
    keyer_->Stop();
    EXPECT_FALSE(keyer_->Running());
    EXPECT_EQ(vfobThread, std::this_thread::get_id());
    EXPECT_FALSE(keyer_->PTTOn());
    ASSERT_GE(edges_.size(), 3u);
    EXPECT_EQ(Render({edges_.begin(), edges_.begin() + 1}), "P+");
    EXPECT_EQ(Render({edges_.end() - 2, edges_.end()}), "K- 0 P-");
}

TEST(SerialKeyLineTest, OpeningFailsWithAClearMessage) {
    SerialKeyLine missing(QStringLiteral("/dev/ttyNoSuchPort"));
    QString error;
    EXPECT_FALSE(missing.Open(error));
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/ttyNoSuchPort"))) << error.toStdString();
    EXPECT_FALSE(missing.IsOpen());

    // A pseudo-terminal carries no modem lines, so it cannot key.
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    char name[64] = {};
    ASSERT_EQ(::ttyname_r(slave, name, sizeof name), 0);
    SerialKeyLine pty(QString::fromLocal8Bit(name));
    error.clear();
    EXPECT_FALSE(pty.Open(error));
    EXPECT_TRUE(error.contains(QStringLiteral("DTR"))) << error.toStdString();
    ::close(slave);
    ::close(master);
}

TEST(SerialKeyLineTest, PortNamesFromThePortListAreDevicesUnderDev) {
    EXPECT_EQ(SerialKeyLine::DevicePath(QStringLiteral("ttyS0")), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialKeyLine::DevicePath(QStringLiteral("/dev/pts/3")),
              QStringLiteral("/dev/pts/3"));
}

}  // namespace
