// orvanto-cli rig against simulated transceivers on pseudo-terminals in this process, and against
// the real rig daemon on 127.0.0.1. The CLI runs as a child process while this process's event
// loop keeps the simulated radio answering.

#include "CliRunner.h"
#include "radio/IcomSimulator.h"
#include "radio/KenwoodSimulator.h"
#include "radio/RigDaemon.h"
#include "TestCoreApp.h"
#include "radio/YaesuSimulator.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

namespace {

using orvanto::test::FT817Simulator;
using orvanto::test::IcomSimulator;
using orvanto::test::TS850Simulator;

// Runs orvanto-cli to its end with the event loop running meanwhile.
CliRun RunServing(const TestHome& home, const QStringList& args) {
    // The loop quits when the child finishes, when it fails to start, or after 30 s. Whichever
    // happens first ends the wait.
    QProcess process;
    process.setProcessEnvironment(CliEnvironment(home));
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(ORVANTO_CLI_PATH), args);
    CliRun run;
    // The loop is entered only while the child is still running, so a failed start does not wait
    // out the 30 s timer.
    if (process.state() != QProcess::NotRunning) {
        // Running an event loop instead of waitForFinished keeps this process's simulators
        // answering on their pseudo-terminals while the CLI talks to them.
        loop.exec();
    }
    // Covers a timeout (still running), a failed start and a crash. The child is killed and reaped
    // so none outlives the test, and a default CliRun is returned.
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "orvanto-cli did not finish: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class RigCommandTest : public ::testing::Test {
protected:
    // Every call prepends the rig subcommand, so the cases list only the model, port and options.
    CliRun Rig(const QStringList& args) { return RunServing(home_, QStringList{"rig"} + args); }

    TestHome home_;
};

TEST_F(RigCommandTest, IcomIsReadWithoutBeingTouched) {
    // The simulator answers at address 0x58 and must have opened its pseudo-terminal before the
    // CLI is pointed at PortPath().
    IcomSimulator radio(0x58);
    ASSERT_TRUE(radio.IsOpen()) << radio.Error().toStdString();
    radio.SetState(7'050'000, IcomSimulator::kLSB);
    const CliRun run = Rig({"IC-706MkIIG", radio.PortPath()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The frequency is printed in kHz with two decimals. The tests expect the same mode numbers
    // across families: LSB 1, USB 2, CW 5, FM 9.
    EXPECT_EQ(run.out, u"freq=7050.00 mode=1\n");
    // Only reads went out: mode (04) and frequency (03), no set command (05, 06).
    EXPECT_FALSE(radio.Heard().contains(QByteArray("\x58\xE1\x05", 3)));
    EXPECT_FALSE(radio.Heard().contains(QByteArray("\x58\xE1\x06", 3)));
}

TEST_F(RigCommandTest, TunesAndSetsTheModeOfEachFamily) {
    {
        SCOPED_TRACE("Icom");
        IcomSimulator radio(0x58);
        ASSERT_TRUE(radio.IsOpen());
        // --set takes kHz: 144300 becomes 144 300 000 Hz in the simulator.
        const CliRun run =
            Rig({"IC-706MkIIG", radio.PortPath(), "--set", "144300", "--mode", "CW"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, u"freq=144300.00 mode=5\n");
        EXPECT_EQ(radio.FrequencyHz(), 144'300'000);
        EXPECT_EQ(radio.ModeValue(), IcomSimulator::kCW);
    }
    {
        SCOPED_TRACE("Icom at an address of the operator's");
        // A simulator at address 0x6E. --address is hex and is accepted only with ICOM-Custom, as
        // the bad-argument cases show.
        IcomSimulator radio(0x6E);
        ASSERT_TRUE(radio.IsOpen());
        // 14025.5 kHz is printed as 14025.50. With no --mode, the printed mode is whatever the
        // radio reports.
        const CliRun run = Rig({"ICOM-Custom", radio.PortPath(), "--address", "6E", "--set",
                                "14025.5", "--baud", "1200"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, u"freq=14025.50 mode=2\n");
    }
    {
        SCOPED_TRACE("Yaesu");
        FT817Simulator radio;
        ASSERT_TRUE(radio.IsOpen());
        const CliRun run =
            Rig({"FT-817", radio.PortPath(), "--baud", "38400", "--set", "432200", "--mode", "fm"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, u"freq=432200.00 mode=9\n");
        EXPECT_EQ(radio.ModeValue(), FT817Simulator::kFM);
    }
    {
        SCOPED_TRACE("Kenwood");
        TS850Simulator radio;
        ASSERT_TRUE(radio.IsOpen());
        // 3573 kHz becomes 3 573 000 Hz in the Kenwood simulator.
        const CliRun run = Rig({"TS-850", radio.PortPath(), "--set", "3573", "--mode", "LSB"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, u"freq=3573.00 mode=1\n");
        EXPECT_EQ(radio.FrequencyHz(), 3'573'000);
    }
}

TEST_F(RigCommandTest, PrintsWhatTheRadioReportsNotWhatWasSent) {
    // An HF radio asked for 2 m keeps its frequency.
    IcomSimulator radio(0x58);
    ASSERT_TRUE(radio.IsOpen());
    radio.SetState(7'050'000, IcomSimulator::kLSB);
    // Limits the simulator to 30 kHz to 60 MHz, so the 144.3 MHz request is refused. The command
    // still exits 0 and prints the 7050 kHz the radio reports, together with the USB mode it did
    // accept (mode=2).
    radio.SetRange(30'000, 60'000'000);
    const CliRun run = Rig({"IC-706MkIIG", radio.PortPath(), "--set", "144300", "--mode", "USB"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"freq=7050.00 mode=2\n");
}

TEST_F(RigCommandTest, SilentRadioIsNoReply) {
    IcomSimulator radio(0x58);
    ASSERT_TRUE(radio.IsOpen());
    // A silent radio never answers. The result is exit 1 with "no reply" on stdout, not stderr.
    radio.SetSilent(true);
    const CliRun run = Rig({"IC-706MkIIG", radio.PortPath()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"no reply\n");
    // It was asked, more than once.
    EXPECT_GE(radio.Heard().count(QByteArray("\xFE\xFE\x58\xE1", 4)), 2);
}

TEST_F(RigCommandTest, PortThatDoesNotOpenFailsWithTheReason) {
    // A port that cannot be opened is a failure (exit 1), not a usage fault. Stderr gets one line
    // prefixed with the command and the port.
    const CliRun run = Rig({"FT-817", "/dev/orvanto-no-such-port"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(u"rig: /dev/orvanto-no-such-port: ")) << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1);
}

TEST_F(RigCommandTest, BadArgumentsExitTwoWithOneLine) {
    // Usage faults must exit 2 with empty stdout and one stderr line that starts with "rig: " and
    // contains the phrase. The cases cover a baud rate outside the list, a comma decimal, kHz
    // beyond range, a model that cannot be tuned, and options that NET rigctl refuses.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"IC-9999", "/dev/null"}, "unknown model"},
        {{"NONE", "/dev/null"}, "unknown model"},
        {{"IC-706MkIIG"}, "MODEL PORT"},
        {{"IC-706MkIIG", "/dev/null", "extra"}, "MODEL PORT"},
        {{"IC-706MkIIG", "/dev/null", "--baud", "2400"}, "300, 1200, 4800, 9600"},
        {{"IC-706MkIIG", "/dev/null", "--baud", "fast"}, "baud"},
        {{"NET rigctl", "localhost:4532", "--baud", "9600"}, "no baud rate"},
        {{"IC-706MkIIG", "/dev/null", "--mode", "SSB"}, "unknown mode"},
        {{"NET rigctl", "localhost:4532", "--mode", "DIG"}, "no mode DIG"},
        {{"IC-706MkIIG", "/dev/null", "--set", "abc"}, "not a frequency"},
        {{"IC-706MkIIG", "/dev/null", "--set", "3,600"}, "not a frequency"},
        {{"IC-706MkIIG", "/dev/null", "--set", "-7000"}, "out of range"},
        {{"IC-706MkIIG", "/dev/null", "--set", "3000000"}, "out of range"},
        {{"IC-735", "/dev/null", "--set", "144300"}, "cannot be tuned"},
        {{"IC-706MkIIG", "/dev/null", "--address", "58"}, "ICOM-Custom"},
        {{"ICOM-Custom", "/dev/null", "--address", "1FF"}, "hex"},
        {{"IC-706MkIIG", "/dev/null", "--speed", "9600"}, "speed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = Rig(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(u"rig: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

TEST_F(RigCommandTest, RigDaemonIsTunedAndRead) {
    // The test is skipped when no daemon program is found on this machine.
    if (orvanto::test::RigDaemon::Program().isEmpty()) {
        GTEST_SKIP() << "rigctld is not installed (scripts/install-deps.sh installs it)";
    }
    orvanto::test::RigDaemon daemon;
    ASSERT_TRUE(daemon.Start()) << "rigctld did not start on 127.0.0.1";

    CliRun run = Rig({"NET rigctl", daemon.Address()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"freq=145000.00 mode=9\n");  // the dummy radio's start

    run = Rig({"NET rigctl", daemon.Address(), "--set", "14250.5", "--mode", "USB"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"freq=14250.50 mode=2\n");
    // Asks the daemon directly, confirming that 14250.5 kHz reached it as 14 250 500 Hz.
    EXPECT_TRUE(daemon.Ask("+f\n").contains("Frequency: 14250500\n"));

    // Once the daemon is stopped its address refuses connections, so the result is exit 1 and a
    // stderr line naming the address.
    daemon.Stop();
    run = Rig({"NET rigctl", daemon.Address()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(u"rig: 127.0.0.1:")) << run.err.toStdString();
}

}  // namespace
