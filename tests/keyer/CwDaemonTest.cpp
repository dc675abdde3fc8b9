/*
 * Checks the keyer sending through cwdaemon over UDP, first against an in-process fake daemon and
 * then, when it is installed, against a real one. The pure helpers come first: Translate turns
 * message text into the daemon's alphabet and ParseAddress reads "host:port". The fixtures run a
 * keyer on the fake clock and schedule daemon answers, aborts and keyboard typing at fixed offsets
 * from start_. A message counts as ended only when the daemon answers the request sent with its
 * last piece.
 */
#include "CwDaemonProcess.h"
#include "FakeKeyerClock.h"
#include "LoopbackUdp.h"
#include "TestCoreApp.h"
#include "keyer/CWKeyer.h"
#include "keyer/CwDaemonLink.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <memory>
#include <vector>

using namespace orvanto;
using orvanto::test::CwDaemonProcess;
using orvanto::test::FakeCwDaemon;
using orvanto::test::LoopbackUdp;

namespace {

// Microseconds per millisecond, since the keyer clock counts in microseconds.
constexpr std::int64_t kMs = 1000;

// Each case gives the keyer's text and the exact bytes the daemon should get. The second argument
// names the keyer's short-pause character, which becomes the daemon's "~".
TEST(CwDaemonLinkTest, TextIsPutIntoTheDaemonsAlphabet) {
    const struct {
        const char* ours;
        const char* daemons;
    } cases[] = {
        {"cq de q1ab", "CQ DE Q1AB"}, {"R+", "R*"},  // AR: the daemon's "+" would speed it up
        {"5NN^TU", "5NN~TU"},                        // the short pause is the daemon's half space
        {"a#b-c~d*e", "ABCDE"},  // nothing the keyer does not key, no daemon commands
        {"QRL? /P =", "QRL? /P ="},   {"\xc3\xa4x", "X"},  // no letters outside ASCII
    };
    // Characters the keyer would not key are dropped rather than passed on, so the daemon never
    // receives an escape or a speed-changing "+".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ours);
        EXPECT_EQ(CwDaemonLink::Translate(QString::fromUtf8(c.ours), u'^'), QByteArray(c.daemons));
    }
    // Whatever the short-pause character is, it is a pause.
    EXPECT_EQ(CwDaemonLink::Translate(QStringLiteral("E~E"), u'~'), QByteArray("E~E"));
}

// An empty address means the local host. A bare IPv6 address is bracketed in Text(), and an
// explicit port must be a whole number from 1 to 65535.
TEST(CwDaemonLinkTest, AddressesAreHostAndPortWithPort6789ByDefault) {
    const struct {
        const char* given;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"", "127.0.0.1:6789"},
        {"localhost", "localhost:6789"},
        {" 127.0.2.7:7000 ", "127.0.2.7:7000"},
        {"[::1]:6790", "[::1]:6790"},
        {"[::1]", "[::1]:6789"},
        {"::1", "[::1]:6789"},
        {"host:", nullptr},
        {"host:0", nullptr},
        {"host:65536", nullptr},
        {"host:67x", nullptr},
        {":6789", nullptr},
        {"[::1", nullptr},
        {"[::1]6789", nullptr},
    };
    // Each refused case must name the trimmed input in its error, so the user can see which
    // setting is wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CwDaemonLink::Address address;
        QString error;
        const bool read = CwDaemonLink::ParseAddress(QString::fromLatin1(c.given), address, error);
        EXPECT_EQ(read, c.read != nullptr);
        if (c.read != nullptr) {
            EXPECT_EQ(address.Text(), QString::fromLatin1(c.read));
        } else {
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.given).trimmed()))
                << error.toStdString();
        }
    }
}

// A keyer on a fake clock keying through a fake daemon, at 20 WPM with a PTT delay of 200 ms.
class CwDaemonKeyerTest : public ::testing::Test {
protected:
    // MakeLine builds the real cwdaemon line, aimed at the fake daemon's address. The ratios are
    // those under which 20 WPM gives a 62 ms dot.
    CwDaemonKeyerTest() {
        auto clock = std::make_unique<FakeKeyerClock>();
        clock_ = clock.get();
        keyer_ = std::make_unique<TCWKeyer>(std::move(clock), TCWKeyer::MakeLine, nullptr);
        keyer_->SetLine(TCWKeyer::LineCwDaemon);
        keyer_->SetCwDaemonAddress(daemon_.Address());
        keyer_->SetRatios(30, 10, u'^', 45, 50, 30);
        keyer_->SetLineErrorHook([this](const QString& message) { errors_ << message; });
        keyer_->SetStatusHook([this](const QString& text) { status_ << text; });
        keyer_->SetRepeatTimerHook([this](bool on) { repeatTimer_.push_back(on); });
        // Taken after construction, so every At(start_ + ...) below is measured from the moment
        // the test begins sending.
        start_ = clock_->NowUs();
    }

    // The daemon answers the last request this long after the message was queued.
    void AnswerAt(std::int64_t ms) {
        clock_->At(start_ + ms * kMs, [this] { daemon_.AnswerLastRequest(); });
    }
    // RunPass returns only once the message has ended, so every scheduled event has already fired
    // when it returns.
    void Send(const QString& message) {
        keyer_->Enqueue(message);
        keyer_->RunPass();
    }
    // Whole milliseconds, truncated, since start_.
    std::int64_t ElapsedMs() const { return (clock_->NowUs() - start_) / kMs; }

    FakeCwDaemon daemon_;
    FakeKeyerClock* clock_ = nullptr;
    std::int64_t start_ = 0;
    QStringList errors_;
    QStringList status_;
    std::vector<bool> repeatTimer_;
    std::unique_ptr<TCWKeyer> keyer_;
};

// The datagrams are PTT on, speed (25 WPM as "<ESC>225"), a numbered answer request, then the
// upper-cased text with $C expanded. PTT off follows only after the answer at 1500 ms.
TEST_F(CwDaemonKeyerTest, AMessageGoesOutWithSpeedAndPTTAndEndsWhenTheDaemonHasPlayedIt) {
    keyer_->SetSpeed(25);
    keyer_->SetCallText(QStringLiteral("Q1AB"));
    QStringList beforeAnswer;
    clock_->At(start_ + 1500 * kMs, [this, &beforeAnswer] {
        beforeAnswer = daemon_.Received(4);
        daemon_.AnswerLastRequest();
    });
    Send(QStringLiteral("$C tu"));
    const QStringList sent = {"<ESC>a1", "<ESC>225", "<ESC>h1", "Q1AB TU"};
    EXPECT_EQ(beforeAnswer, sent) << "PTT is held until the daemon has played the message";
    EXPECT_EQ(daemon_.Received(5), sent + QStringList{"<ESC>a0"});
    EXPECT_GE(ElapsedMs(), 1500);
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    EXPECT_EQ(keyer_->LastCall(), QStringLiteral("Q1AB"));
    // The status hook gets the message as queued, with "$C" replaced, at the start and an empty
    // string at the end.
    EXPECT_EQ(status_, QStringList({QStringLiteral("Q1AB tu"), QString()}));
    EXPECT_EQ(repeatTimer_, std::vector<bool>{false});
}

// "#" is dropped, "+" becomes "*", the short pause "^" becomes "~", and trailing spaces stay.
TEST_F(CwDaemonKeyerTest, TheTextIsTranslatedAndPausesAloneAreNotSent) {
    AnswerAt(1000);
    Send(QStringLiteral("#cq+ de^q1ab  "));
    EXPECT_EQ(daemon_.Received(5).mid(2, 2), (QStringList{"<ESC>h1", "CQ* DE~Q1AB  "}));

    // Nothing keyable: PTT goes on and off, nothing is waited for.
    Send(QStringLiteral("# ^"));
    // The second message adds only PTT on and off at indices 5 and 6: five datagrams came before
    // it. No speed or request is sent when nothing is keyable.
    EXPECT_EQ(daemon_.Received(7).mid(5), (QStringList{"<ESC>a1", "<ESC>a0"}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// The daemon is sent at most 60 WPM, while the status text carries the speed actually used.
TEST_F(CwDaemonKeyerTest, ASpeedAboveSixtyIsSentAsSixtyAndTheStatusSaysSo) {
    keyer_->SetSpeed(70);
    AnswerAt(1000);
    Send(QStringLiteral("E"));
    EXPECT_EQ(daemon_.Received(5).mid(1, 1), QStringList{"<ESC>260"});
    ASSERT_EQ(status_.size(), 2);
    EXPECT_TRUE(status_[0].startsWith(u"E ")) << status_[0].toStdString();
    EXPECT_TRUE(status_[0].contains(u"60 WPM")) << status_[0].toStdString();
    EXPECT_TRUE(errors_.isEmpty());
}

// 450 characters go as pieces of 200, 200 and 50, each with its own request h1, h2 and h3.
// Together with PTT on, speed and PTT off that makes nine datagrams, and only the answer to h3
// ends the message.
TEST_F(CwDaemonKeyerTest, LongTextGoesInPiecesAndTheLastPieceEndsTheMessage) {
    const QString text(450, u'E');
    AnswerAt(1000);
    Send(text);
    const QStringList sent = daemon_.Received(9);
    ASSERT_EQ(sent.size(), 9);
    EXPECT_EQ(sent.mid(2, 6), (QStringList{"<ESC>h1", QString(200, u'E'), "<ESC>h2",
                                           QString(200, u'E'), "<ESC>h3", QString(50, u'E')}));
    EXPECT_EQ(sent.back(), QStringLiteral("<ESC>a0"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// " TEST" is queued at 300 ms while "CQ" is still playing, so it goes out as a second piece with
// request h2. At 600 ms the answer "h1" covers only the first piece, and the garbage and empty
// answers match no request. The message therefore keeps waiting until the answer at 2000 ms.
TEST_F(CwDaemonKeyerTest, TextQueuedWhileTheDaemonPlaysIsSentAndStaleAnswersAreIgnored) {
    clock_->At(start_ + 300 * kMs, [this] { keyer_->Enqueue(QStringLiteral(" TEST")); });
    clock_->At(start_ + 600 * kMs, [this] {
        daemon_.Received(6);
        daemon_.Answer("h1\r\n");  // the first piece, played: not the end
        daemon_.Answer("garbage");
        daemon_.Answer("");
    });
    AnswerAt(2000);
    Send(QStringLiteral("CQ"));
    EXPECT_EQ(daemon_.Received(7),
              (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "CQ", "<ESC>h2", " TEST", "<ESC>a0"}));
    EXPECT_GE(ElapsedMs(), 2000);
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Each typed character is handed to the daemon as its own piece with its own request as soon as it
// is typed. The "$" alone is held until the next character shows whether it starts "$K".
TEST_F(CwDaemonKeyerTest, KeyboardTextGoesOutCharacterByCharacterAsItIsTyped) {
    keyer_->SetKeyboardText(QString());
    QStringList afterFirstLetters;
    clock_->At(start_ + 1000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s")); });
    // At 1100 ms the first three letters, T, E and " S", have gone out, one request each.
    clock_->At(start_ + 1100 * kMs, [&] { afterFirstLetters = daemon_.Received(8); });
    clock_->At(start_ + 2000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s$")); });
    clock_->At(start_ + 3000 * kMs, [this] { keyer_->SetKeyboardText(QStringLiteral("te s$K")); });
    AnswerAt(4000);
    Send(QStringLiteral("$KE"));
    // The space waits for the letter after it, so it is not a pause of its own.
    EXPECT_EQ(afterFirstLetters, (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "T", "<ESC>h2", "E",
                                              "<ESC>h3", " S"}));
    // After "$K" ends the typing, the rest of the message, "E", goes as piece h4. The answer at
    // 4000 ms ends it.
    EXPECT_EQ(daemon_.Received(11).mid(8), (QStringList{"<ESC>h4", "E", "<ESC>a0"}));
    EXPECT_GE(ElapsedMs(), 4000);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Enter in the keyboard window ends the text before the keyer has handed the typing on: the
// daemon gets all of it, the end marks none.
TEST_F(CwDaemonKeyerTest, TheEndOfKeyboardSendingHandsOnWhatWasTypedBeforeIt) {
    keyer_->SetKeyboardText(QString());
    clock_->At(start_ + 1000 * kMs,
               [this] { keyer_->SetKeyboardText(QStringLiteral("tu$K$K")); });
    AnswerAt(3000);
    Send(QStringLiteral("$K"));
    EXPECT_EQ(daemon_.Received(7), (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "T", "<ESC>h2",
                                                "U", "<ESC>a0"}));
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// The abort at 500 ms sends "<ESC>4" and PTT off at once, without waiting for an answer. The
// repeat timer is not started, even though auto-repeat with a pause is on.
TEST_F(CwDaemonKeyerTest, EscapeTellsTheDaemonToDropTheMessageAndDropsPTT) {
    clock_->At(start_ + 500 * kMs, [this] { keyer_->AbortSending(); });
    keyer_->SetAutoRepeat(true, 3000);
    Send(QStringLiteral("CQ TEST"));
    EXPECT_EQ(daemon_.Received(6),
              (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "CQ TEST", "<ESC>4", "<ESC>a0"}));
    EXPECT_LT(ElapsedMs(), 510);
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_TRUE(repeatTimer_.empty()) << "an aborted message is not repeated";
}

// With no answer, the message ends between 2448 and 2498 ms after it was queued, with one error
// naming the address. The keyer still sends "<ESC>4" and PTT off.
TEST_F(CwDaemonKeyerTest, ADaemonThatNeverAnswersEndsTheMessageWithAnError) {
    // "E" at 20 WPM plays for 248 ms by our timing; the daemon gets two seconds more.
    Send(QStringLiteral("E"));
    EXPECT_EQ(errors_,
              QStringList{QStringLiteral("cwdaemon at %1 does not answer").arg(daemon_.Address())});
    EXPECT_GE(ElapsedMs(), 200 + 248 + 2000);
    EXPECT_LT(ElapsedMs(), 200 + 248 + 2000 + 50);
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_EQ(daemon_.Received(6).mid(3), (QStringList{"E", "<ESC>4", "<ESC>a0"}));

    // The next message asks again, on a link of its own.
    errors_.clear();
    start_ = clock_->NowUs();
    AnswerAt(1000);
    Send(QStringLiteral("E"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    // The next message starts a fresh PTT and speed sequence, but its request is numbered h2: the
    // counter carries on from the unanswered h1.
    EXPECT_EQ(daemon_.Received(11).mid(6),
              (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h2", "E", "<ESC>a0"}));
}

// PTT(true) and PTT(false) map one-to-one onto "<ESC>a1" and "<ESC>a0". Tune(true) raises PTT and
// then sends a "<ESC>c" command. Tune(false) sends "<ESC>4" before PTT off.
TEST_F(CwDaemonKeyerTest, PTTAndTuneSwitchTheDaemon) {
    keyer_->RequestPortCheck();
    keyer_->RunPass();
    keyer_->PTT(true);
    keyer_->PTT(false);
    keyer_->Tune(true);
    EXPECT_TRUE(keyer_->PTTOn());
    keyer_->Tune(false);
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_EQ(daemon_.Received(6),
              (QStringList{"<ESC>a1", "<ESC>a0", "<ESC>a1", "<ESC>c10", "<ESC>4", "<ESC>a0"}));
}

// With a zero pause, PTT stays on after the answer so the next repetition can follow. The only
// "<ESC>a0" comes after the abort.
TEST_F(CwDaemonKeyerTest, AutoRepeatWithoutPauseKeepsTheDaemonsPTTOn) {
    keyer_->SetAutoRepeat(true, 0);
    AnswerAt(1000);
    Send(QStringLiteral("E"));
    EXPECT_TRUE(keyer_->PTTOn());
    EXPECT_EQ(repeatTimer_, std::vector<bool>{true});
    keyer_->AbortSending();
    keyer_->RunPass();
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_EQ(daemon_.Received(5), (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "E", "<ESC>a0"}));
}

// After the address changes, the next message goes entirely to the new daemon, starting again with
// PTT on and speed, and no error is reported.
TEST_F(CwDaemonKeyerTest, ChangingTheAddressMovesToTheNewDaemon) {
    AnswerAt(1000);
    Send(QStringLiteral("E"));
    FakeCwDaemon other;
    keyer_->SetCwDaemonAddress(other.Address());
    start_ = clock_->NowUs();
    clock_->At(start_ + 1000 * kMs, [&other] { other.AnswerLastRequest(); });
    Send(QStringLiteral("T"));
    EXPECT_EQ(other.Received(5), (QStringList{"<ESC>a1", "<ESC>220", "<ESC>h1", "T", "<ESC>a0"}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// The first address has a free port that no daemon listens on, so it fails for lack of an answer.
// The second fails while the address is being read. Either way PTT must end off.
TEST(CwDaemonKeyerErrorTest, NoDaemonAndABadAddressAreReportedAndNothingHangs) {
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(LoopbackUdp::FreePort());
    const struct {
        QString address;
        QString error;
    } cases[] = {
        {nobody, QStringLiteral("cwdaemon at %1 does not answer").arg(nobody)},
        {QStringLiteral("127.0.0.1:port"),
         QStringLiteral(
             "The cwdaemon port in \"127.0.0.1:port\" is not a number from 1 to 65535.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        auto clock = std::make_unique<FakeKeyerClock>();
        TCWKeyer keyer(std::move(clock), TCWKeyer::MakeLine, nullptr);
        QStringList errors;
        keyer.SetLineErrorHook([&errors](const QString& error) { errors << error; });
        keyer.SetLine(TCWKeyer::LineCwDaemon);
        keyer.SetCwDaemonAddress(c.address);
        keyer.Enqueue(QStringLiteral("CQ"));
        keyer.RunPass();
        EXPECT_EQ(errors, QStringList{c.error});
        EXPECT_FALSE(keyer.PTTOn());
    }
}

// --- the real daemon

// Runs the event loop until the condition holds, at most ten seconds.
bool ProcessEventsUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer bound(10000);
    while (!condition()) {
        if (bound.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Starts a real cwdaemon for each test and skips the test when the program is not found. The keyer
// runs on SteadyKeyerClock with no PTT delay, so timing is real.
class RealCwDaemonTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (CwDaemonProcess::Program().isEmpty()) {
            GTEST_SKIP() << "cwdaemon is not installed (scripts/install-deps.sh installs it)";
        }
        QString error;
        ASSERT_TRUE(daemon_.Start(error)) << error.toStdString();
        keyer_ = std::make_unique<TCWKeyer>(std::make_unique<SteadyKeyerClock>(),
                                            TCWKeyer::MakeLine, nullptr);
        keyer_->SetLine(TCWKeyer::LineCwDaemon);
        keyer_->SetCwDaemonAddress(daemon_.Address());
        keyer_->SetPTTDelay(0);
        keyer_->SetLineErrorHook([this](const QString& message) { errors_ << message; });
        keyer_->SetStatusHook([this](const QString& text) { status_ << text; });
    }
    // The status hook receives the message text when sending starts and an empty string when it
    // ends. Two or more entries with an empty last one therefore mean a message has finished.
    bool MessageEnded() const { return status_.size() >= 2 && status_.back().isEmpty(); }

    CwDaemonProcess daemon_;
    std::unique_ptr<TCWKeyer> keyer_;
    QStringList errors_;
    QStringList status_;
};

// The daemon's log shows the 70 WPM setting sent as 60 and the upper-cased text. It also shows
// that the request was echoed before PTT was switched off.
TEST_F(RealCwDaemonTest, AShortMessageEndsWhenTheDaemonHasPlayedIt) {
    keyer_->SetSpeed(70);
    keyer_->Enqueue(QStringLiteral("tu 5nn"));
    keyer_->RunPass();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    EXPECT_TRUE(MessageEnded());
    EXPECT_FALSE(keyer_->PTTOn());
    EXPECT_TRUE(daemon_.WaitForLog(QStringLiteral("requested morse speed [wpm]: \"60\"")))
        << daemon_.Log().toStdString();
    EXPECT_TRUE(daemon_.WaitForLog(QStringLiteral("request: \"TU 5NN\"")));
    EXPECT_TRUE(daemon_.WaitForLog(QStringLiteral("echoing \"h1\" back to client")));
    ASSERT_TRUE(daemon_.WaitForLog(QStringLiteral("requested PTT state: \"0\"")));
    const QString log = daemon_.Log();
    EXPECT_LT(log.indexOf(QStringLiteral("echoing \"h1\"")),
              log.lastIndexOf(QStringLiteral("requested PTT state: \"0\"")))
        << "PTT went off before the daemon had played the message";
}

// The keyer runs on its own thread here. The test aborts as soon as the daemon has logged the
// first request.
TEST_F(RealCwDaemonTest, EscapeEndsALongMessageBeforeItHasBeenPlayed) {
    keyer_->SetSpeed(30);
    keyer_->Start();
    // About two minutes of Morse at 30 WPM.
    keyer_->Enqueue(QStringLiteral("CQ TEST DE Q1AB ").repeated(16));
    ASSERT_TRUE(daemon_.WaitForLog(QStringLiteral("request: \"CQ TEST")));
    keyer_->AbortSending();
    // The end is only seen by processing events on this thread, so the wait pumps the event loop
    // rather than sleeping.
    EXPECT_TRUE(ProcessEventsUntil([this] { return MessageEnded(); }));
    EXPECT_FALSE(keyer_->PTTOn());
    keyer_->Stop();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    EXPECT_TRUE(daemon_.WaitForLog(QStringLiteral("escaped request: \"<ESC>4\"")));
    // An echo of either request would mean a piece was played through despite the abort.
    for (const QString& token : {QStringLiteral("h1"), QStringLiteral("h2")}) {
        EXPECT_FALSE(daemon_.Log().contains(QStringLiteral("echoing \"%1\"").arg(token)))
            << "the message was played whole";
    }
}

}  // namespace
