/*
 * Starts real orvanto-cli "lan" processes on a free UDP port and exchanges datagrams through the
 * loopback broadcast address 127.255.255.255. SetUp writes a settings file with the nickname and
 * broadcast address, then finds a free port. Start launches a station and waits until it reports
 * "listening" on stderr. Send injects datagrams, and WaitForLine gathers each station's stdout
 * into out_ until every station has printed a matching line. TearDown kills any station still
 * running.
 */
#include "CliRunner.h"
#include "TestCoreApp.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// Upper limit for waiting for any station, in milliseconds.
constexpr int kWaitMs = 10000;
const QString kLoopbackBroadcast = QStringLiteral("127.255.255.255");

quint16 FreePort() {
    QUdpSocket socket;
    // Binding to port 0 lets the system choose a free port. The socket is closed when it goes out
    // of scope, so the port is free for the stations. The function returns 0 if binding fails.
    return socket.bind(QHostAddress::AnyIPv4, 0) ? socket.localPort() : 0;
}

// Two "orvanto-cli lan" stations on a free port of 127.255.255.255.
class LanCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile ini(home_.File(QStringLiteral("Orvanto.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The nickname "144 MHz" becomes the prefix of chat lines typed at a station, as in
        // "<hh:mm>144 MHz: QRV 1296".
        ini.write(
            "[Network]\r\nNickname=144 MHz\r\nAutoAssignIP=0\r\n"
            "BroadcastIP=127.255.255.255\r\n");
        ini.close();
        port_ = FreePort();
        ASSERT_NE(port_, 0);
    }

    void TearDown() override {
        for (auto& station : stations_) {
            // Only stations still running are killed; kill followed by waitForFinished reaps the
            // child before the test ends.
            if (station->state() != QProcess::NotRunning) {
                station->kill();
                station->waitForFinished();
            }
        }
    }

    // Starts a station and waits until it listens.
    QProcess& Start(const QStringList& extra = {}) {
        // The vector holds unique_ptrs, so the QProcess reference returned to the caller stays
        // valid when a later Start grows the vector.
        auto& station = stations_.emplace_back(std::make_unique<QProcess>());
        station->setProcessEnvironment(CliEnvironment(home_));
        station->start(QStringLiteral(ORVANTO_CLI_PATH),
                       QStringList{"lan", "--port", QString::number(port_)} + extra);
        QString err;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // stderr is collected across polls, because "listening" may arrive split over
                // several reads.
                err += QString::fromUtf8(station->readAllStandardError());
                return err.contains(QStringLiteral("listening")) ||
                       station->state() == QProcess::NotRunning;
            },
            kWaitMs))
            << err.toStdString();
        // A station that exited instead of listening fails here, and what it wrote to stderr is
        // printed.
        EXPECT_EQ(station->state(), QProcess::Running) << err.toStdString();
        return *station;
    }

    void Send(const QByteArray& datagram) {
        // writeDatagram returns the number of bytes sent; any other value means the datagram did
        // not go out whole.
        ASSERT_EQ(sender_.writeDatagram(datagram, QHostAddress(kLoopbackBroadcast), port_),
                  datagram.size());
    }

    // Waits until every station has printed a line matching the pattern; returns the outputs.
    QStringList WaitForLine(const QString& pattern) {
        // The pattern must match a whole line: the line starts at the start of the output or after
        // a newline, and ends with a newline.
        const QRegularExpression line(QStringLiteral("(^|\n)") + pattern + u'\n');
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (std::size_t i = 0; i < stations_.size(); ++i) {
                    // Resizing inside the poll keeps out_ aligned with stations_, even for a
                    // station started after an earlier wait. out_ keeps all output seen so far, so
                    // later waits also match earlier lines.
                    out_.resize(stations_.size());
                    out_[i] += QString::fromUtf8(stations_[i]->readAllStandardOutput());
                }
                return std::all_of(out_.begin(), out_.end(),
                                   [&](const QString& out) { return line.match(out).hasMatch(); });
            },
            kWaitMs))
            << pattern.toStdString();
        return out_;
    }

    TestHome home_;
    quint16 port_ = 0;
    std::vector<std::unique_ptr<QProcess>> stations_;
    QStringList out_;
    QUdpSocket sender_;
};

TEST_F(LanCommandTest, TwoStationsPrintEveryMessageAndEndOnSigint) {
    // The first station gets its broadcast address from the option; the second reads it from
    // Orvanto.ini.
    QProcess& first = Start({"--broadcast", kLoopbackBroadcast});
    QProcess& second = Start();  // the broadcast address of the settings file

    Send("<12:00>432 MHz: QRV 432");
    Send(
        "<ORV><FRQ><band>3</band><id>annapc1127.0.0.1</id><frequency>144300.5</frequency>"
        "</FRQ></ORV>");
    // A frequency message with band 0 has no line in the expected output, so stations must not
    // print it.
    Send("<ORV><FRQ><band>0</band><id>nobody</id><frequency>1</frequency></FRQ></ORV>");
    Send(
        "<ORV><SCR><band>17</band><qsosumqrb>500</qsosumqrb><qsopoints>500</qsopoints>"
        "<qsos>5</qsos><validqsos>4</validqsos><odxcall>S51A</odxcall><odxwwl>JN76AA</odxwwl>"
        "<odxqrb>200</odxqrb></SCR></ORV>");
    // Of the two CR LF lines in this message, only the first appears in the expected output.
    Send("<ORV><DXC>DX de OK1KKW:    144300.0  OK2A\r\nsecond line\r\n</DXC></ORV>");
    Send("<ORV><DXCCMD>SH/DX\r\n</DXCCMD></ORV>");
    // Waits for the last datagram sent before typing, so the typed chat comes after all received
    // messages in both outputs.
    WaitForLine(QStringLiteral("dxccmd SH/DX"));
    // A line typed at one station goes to both.
    first.write("QRV 1296\n");
    const QStringList out = WaitForLine(QStringLiteral("chat <\\d\\d:\\d\\d>144 MHz: QRV 1296"));

    // A typed chat carries the current time, so it is replaced with <hh:mm> before comparing. The
    // received chat keeps its fixed <12:00>.
    const QRegularExpression time(QStringLiteral("<\\d\\d:\\d\\d>144"));
    for (const QString& printed : out) {
        QString text = printed;
        text.replace(time, QStringLiteral("<hh:mm>144"));
        EXPECT_EQ(text, QStringLiteral("chat <12:00>432 MHz: QRV 432\n"
                                       "frq band=3 id=annapc1127.0.0.1 frequency=144300.5\n"
                                       "scr band=17 qsosumqrb=500 qsopoints=500 qsos=5 validqsos=4 "
                                       "odxcall=S51A odxwwl=JN76AA odxqrb=200\n"
                                       "dxc DX de OK1KKW:    144300.0  OK2A\n"
                                       "dxccmd SH/DX\n"
                                       "chat <hh:mm>144 MHz: QRV 1296\n"));
    }

    for (QProcess* station : {&first, &second}) {
        ::kill(static_cast<pid_t>(station->processId()), SIGINT);
    }
    for (QProcess* station : {&first, &second}) {
        ASSERT_TRUE(station->waitForFinished(3000));
        EXPECT_EQ(station->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(station->exitCode(), 0);
        // Nothing more may be printed on the way out after the signal.
        EXPECT_TRUE(station->readAllStandardOutput().isEmpty());
    }
}

TEST_F(LanCommandTest, SigtermEndsAStationThatHeardNothing) {
    QProcess& station = Start();
    // On Unix, QProcess::terminate sends SIGTERM.
    station.terminate();
    ASSERT_TRUE(station.waitForFinished(3000));
    EXPECT_EQ(station.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.exitCode(), 0);
}

TEST_F(LanCommandTest, BadArgumentsExitTwoWithOneLine) {
    // Port 0, a port above 65535 and a non-number are refused; so are a broadcast address with
    // three parts, --broadcast without a value, and an extra word.
    for (const QStringList& args :
         {QStringList{"lan", "--port", "0"}, QStringList{"lan", "--port", "70000"},
          QStringList{"lan", "--port", "x"}, QStringList{"lan", "--broadcast", "127.0.1"},
          QStringList{"lan", "--broadcast"}, QStringList{"lan", "extra"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(home_, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
}

}  // namespace
