/*
 * Exercises the cw command of orvanto-cli. It either prints a keying timeline, with the times in
 * milliseconds of PTT and key edges from PTT on, or keys through a serial port or a cwdaemon UDP
 * server. Speed, dash ratio and PTT delay come from the options or from Orvanto.ini, which Store
 * writes in the test's own home. The tests compare exact timelines, check exit code 2 for bad
 * arguments and 1 for a keying target that cannot be used, and start a real cwdaemon only when one
 * is installed.
 */
#include "CliRunner.h"
#include "keyer/CwDaemonProcess.h"
#include "keyer/LoopbackUdp.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

class CwCommandTest : public ::testing::Test {
public:
    // Every run is prefixed with the cw subcommand.
    CliRun Run(const QStringList& args) { return RunCli(home_, QStringList{"cw"} + args); }
    // Replaces Orvanto.ini with the given bytes before the command runs. ASSERT works here because
    // the method returns void.
    void Store(const QByteArray& ini) {
        QFile file(home_.File(QStringLiteral("Orvanto.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    TestHome home_;
};

TEST_F(CwCommandTest, TheTimelineListsEveryEdgeFromTheMomentPttGoesOn) {
    const CliRun cq = Run({"CQ", "--wpm", "20", "--timeline"});
    ASSERT_EQ(cq.exitCode, 0) << cq.err.toStdString();
    const QStringList lines = cq.out.split(u'\n', Qt::SkipEmptyParts);
    // 18 lines are expected for CQ (-.-. --.-): PTT on, 16 key edges for its 8 elements, and PTT
    // off.
    ASSERT_EQ(lines.size(), 18);
    // At 20 WPM the first dash runs from 200 to 386 ms, which is 186 ms. The gap to the next
    // element is 62 ms, from 386 to 448.
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"0 ptt on", "200 key on", "386 key off", "448 key on"}));
    // The gap between the characters is three dots; PTT drops as the last dash ends.
    EXPECT_EQ(lines.mid(8, 2), (QStringList{"882 key off", "1068 key on"}));
    // Key off and PTT off share the same time, 1874 ms.
    EXPECT_EQ(lines.mid(16), (QStringList{"1874 key off", "1874 ptt off"}));

    // A single E is one 62 ms dot, from 200 to 262 ms. A trailing space, ^ or # adds nothing after
    // it.
    for (const char* text : {"E ", "E^", "E#"}) {
        SCOPED_TRACE(text);
        const CliRun run = Run({text, "--wpm", "20", "--timeline"});
        EXPECT_EQ(run.out, QStringLiteral("0 ptt on\n200 key on\n262 key off\n262 ptt off\n"))
            << "a trailing pause is not held on the air";
    }
}

TEST_F(CwCommandTest, TheStoredSpeedRatiosAndPttDelayShapeTheTimeline) {
    Store(
        "[KeyerStatus]\r\nCWSpeed=30\r\n[CW]\r\nDashDotRatio=40\r\n"
        "[_PortSetup]\r\nPTTDelay=50\r\n");
    // With a 50 ms PTT delay, the dot of A runs from 50 to 92 ms. The 168 ms dash runs from 134 to
    // 302 ms.
    const CliRun run = Run({"A", "--timeline"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 30 WPM: a dot of 42 ms, a dash of 4 dots.
    EXPECT_EQ(run.out, QStringLiteral("0 ptt on\n50 key on\n92 key off\n134 key on\n302 key off\n"
                                      "302 ptt off\n"));
}

TEST_F(CwCommandTest, BadArgumentsExitTwoAndALineThatCannotKeyExitsOne) {
    // Speeds 71 and 4 and a non-numeric speed are refused, as are --port with no value, no keying
    // target at all, two targets at once, empty text and no arguments.
    for (const QStringList& args :
         {QStringList{"CQ", "--wpm", "71", "--timeline"}, QStringList{"CQ", "--wpm", "4"},
          QStringList{"CQ", "--wpm", "fast"}, QStringList{"CQ", "--port"},
          QStringList{"CQ"},  // no CW line in the port setup
          QStringList{"CQ", "--port", "/dev/ttyS0", "--cwdaemon", "127.0.0.1:6789"},
          QStringList{"", "--cwdaemon", "127.0.0.1:6789"}, QStringList{}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    // A port device that does not exist is not a usage error: it exits 1 and names the path.
    const CliRun missing = Run({"E", "--port", home_.File(QStringLiteral("no-such-tty"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"no-such-tty")) << missing.err.toStdString();
}

// Uses a real cwdaemon. Its log shows the request in upper case, and the log line after it shows
// an echo sent back to the client.
TEST_F(CwCommandTest, CwdaemonKeysTheTextAndExitsWhenItHasBeenPlayed) {
    if (orvanto::test::CwDaemonProcess::Program().isEmpty()) {
        GTEST_SKIP() << "cwdaemon is not installed (scripts/install-deps.sh installs it)";
    }
    orvanto::test::CwDaemonProcess daemon;
    QString error;
    ASSERT_TRUE(daemon.Start(error)) << error.toStdString();
    const CliRun run = Run({"tu 73", "--wpm", "60", "--cwdaemon", daemon.Address()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(daemon.WaitForLog(QStringLiteral("request: \"TU 73\"")));
    EXPECT_TRUE(daemon.WaitForLog(QStringLiteral("echoing \"h1\" back to client")));
}

TEST_F(CwCommandTest, CwdaemonThatIsNotThereOrCannotBeReadExitsOne) {
    // FreePort supplies a local port with nothing behind it, so the command gets no answer and
    // exits 1 with this exact message.
    const QString nobody =
        QStringLiteral("127.0.0.1:%1").arg(orvanto::test::LoopbackUdp::FreePort());
    const CliRun absent = Run({"E", "--cwdaemon", nobody});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.err, QStringLiteral("cw: cwdaemon at %1 does not answer\n").arg(nobody));

    // An address whose port is not a number exits 1, not 2, and the message names the address.
    const CliRun unreadable = Run({"E", "--cwdaemon", "127.0.0.1:daemon"});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains(u"127.0.0.1:daemon")) << unreadable.err.toStdString();
}

}  // namespace
