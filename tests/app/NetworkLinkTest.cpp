#include "app/NetworkLink.h"

#include "TestCoreApp.h"
#include "app/Program.h"
#include "log/Contest.h"
#include "log/DatabaseTables.h"
#include "log/EntryLine.h"
#include "net/NetworkMessages.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <memory>

namespace orvanto {
namespace {

// A spot line as a node sends it: "DX de", the spotter, the frequency right-aligned to column
// 24, the call from column 27, the comment, the time in columns 71 to 75.
QString SpotLine(const QString& spotter, const QString& kHz, const QString& call,
                 const QString& comment, const QString& time) {
    QString line = QStringLiteral("DX de ") + spotter + u':';
    line += QString(24 - line.size() - kHz.size(), u' ') + kHz + QStringLiteral("  ");
    line += call.leftJustified(13, u' ') + comment.leftJustified(31, u' ') + time + u'Z';
    return line + QStringLiteral("\r\n");
}

// A free UDP port on loopback for the stations of one test.
quint16 FreePort() {
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// One station: a program of its own whose station network broadcasts on loopback. Applying
// the options opens its socket, as at the program's start; nothing else does.
struct Station {
    explicit Station(quint16 port)
        : program(dir.filePath(QStringLiteral("Orvanto.ini")), dir.path() + u'/') {
        Settings& settings = program.ProgramSettings();
        settings.SetBoolean(setting::AutoAssignIP, false);
        settings.SetText(setting::BroadcastIP, QStringLiteral("127.255.255.255"));
        program.Network().Network().SetPort(port);
        program.Network().ApplyOptions();
        EXPECT_TRUE(program.Tables().OpenTables().isEmpty());
        EXPECT_TRUE(program.Network().Network().IsOpen());
    }
    std::vector<SpotRecord> BandMap() { return program.Network().Spots().SortedByOffset(144300); }

    QTemporaryDir dir;
    Program program;
};

// The station holding the telnet connection relays the node's text; a station in LAN cluster
// mode shows and parses it as its own, and its commands reach the node through the first.
TEST(NetworkLinkTest, ClusterTrafficIsSharedBetweenTheStations) {
    const quint16 port = FreePort();
    Station telnet(port);
    Station lan(port);
    lan.program.Network().Cluster().SetMode(DXClusterLink::MenuItem::LanBroadcast);

    QSignalSpy shown(&lan.program.Network().Cluster(), &DXClusterLink::TerminalText);
    telnet.program.Network().Cluster().ClusterText(
        DXClusterLink::kTelnet,
        SpotLine(QStringLiteral("Q9AB"), QStringLiteral("144300.0"), QStringLiteral("Q0XYZ"),
                 QStringLiteral("JN76TO 59"), QStringLiteral("1234")));
    ASSERT_TRUE(shown.wait(5000));
    for (Station* station : {&telnet, &lan}) {
        const std::vector<SpotRecord> spots = station->BandMap();
        ASSERT_EQ(spots.size(), 1U);
        EXPECT_EQ(spots[0].call, QStringLiteral("Q0XYZ"));
        EXPECT_EQ(spots[0].band, QStringLiteral("144 MHz"));
        EXPECT_EQ(spots[0].time, QTime(12, 34));
        EXPECT_EQ(spots[0].spotType, SpotRecord::kCluster);
    }

    // "SH/DX" typed at the LAN station is a command for the telnet station's node; that one has
    // no connection up, so it is dropped there, but it must have arrived as a command.
    QSignalSpy command(&telnet.program.Network().Network(),
                       &StationNetwork::ClusterCommandReceived);
    lan.program.Network().Cluster().SendCommand(QStringLiteral("SH/DX"));
    ASSERT_TRUE(command.wait(5000));
    EXPECT_EQ(command.takeFirst().at(0).toString(), QStringLiteral("SH/DX\r\n"));
}

// A station that has sent nothing hears the others: the options opened its socket.
TEST(NetworkLinkTest, AStationThatHasSentNothingHearsTheOthers) {
    const quint16 port = FreePort();
    Station quiet(port);
    Station talker(port);
    EXPECT_TRUE(quiet.program.Network().Network().LastDatagram().isEmpty());
    QSignalSpy chat(&quiet.program.Network().Network(), &StationNetwork::ChatLine);
    talker.program.Network().Network().SendChat(QStringLiteral("QRV 432"));
    ASSERT_TRUE(chat.wait(5000));
    EXPECT_TRUE(chat.first().at(0).toString().endsWith(QStringLiteral(": QRV 432")));

    // Without a broadcast address the socket stays shut, and nobody is told of a failure.
    QTemporaryDir dir;
    Program program(dir.filePath(QStringLiteral("Orvanto.ini")), dir.path() + u'/');
    program.ProgramSettings().SetBoolean(setting::AutoAssignIP, false);
    program.ProgramSettings().SetText(setting::BroadcastIP, QString());
    program.Network().Network().SetPort(port);
    QSignalSpy failed(&program.Network().Network(), &StationNetwork::SendFailed);
    program.Network().ApplyOptions();
    EXPECT_FALSE(program.Network().Network().IsOpen());
    EXPECT_TRUE(failed.isEmpty());
}

// The node's answer to SH/DX, 3 kB at once, reaches the LAN station whole: every line shown,
// every spot parsed.
TEST(NetworkLinkTest, ALongClusterAnswerIsRelayedWhole) {
    const quint16 port = FreePort();
    Station telnet(port);
    Station lan(port);
    lan.program.Network().Cluster().SetMode(DXClusterLink::MenuItem::LanBroadcast);
    QString answer;
    for (int i = 0; i < 40; ++i) {
        answer += SpotLine(
            QStringLiteral("Q9AB"), QString::number(144300 + i) + QStringLiteral(".0"),
            QStringLiteral("Q%1XYZ").arg(i), QStringLiteral("JN76TO 59"), QStringLiteral("1234"));
    }
    ASSERT_GT(answer.toUtf8().size(), 3000);
    QSignalSpy shown(&lan.program.Network().Cluster(), &DXClusterLink::TerminalText);
    telnet.program.Network().Cluster().ClusterText(DXClusterLink::kTelnet, answer);
    const auto shownText = [&] {
        QString text;
        for (const auto& args : shown) {
            text += args.at(0).toString();
        }
        return text;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText().size() >= answer.size(); }, 5000))
        << shownText().size();
    EXPECT_EQ(shownText(), answer);
    EXPECT_EQ(lan.BandMap().size(), 40U);
}

TEST(NetworkLinkTest, FrequencyReportsAndBandScoresReachTheBandsTheyName) {
    const quint16 port = FreePort();
    Station a(port);
    Station b(port);
    QSignalSpy frequency(&b.program.Network().Network(), &StationNetwork::FrequencyReceived);
    a.program.Network().Network().SendMessage(kFrequencyMessage,
                                              FrequencyPayload({3, QStringLiteral("a"), 144305.5}));
    ASSERT_TRUE(frequency.wait(5000));
    EXPECT_DOUBLE_EQ(b.program.Contest().Band(3).LastFrequency, 144305.5);

    // Band scores: a band outside 1 ... 16 changes nothing; band 3 takes the figures.
    QSignalSpy scores(&b.program.Network().Network(), &StationNetwork::BandSummaryReceived);
    for (const int band : {17, 0, 3}) {
        a.program.Network().Network().SendMessage(
            kBandScoreMessage, BandScorePayload({band, 1200, 1200, 9, 8, QStringLiteral("Q0FAR"),
                                                 QStringLiteral("JN00AA"), 700}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return scores.count() == 3; }, 5000));
    EXPECT_EQ(b.program.Contest().Band(3).ValidQsos, 8);
    EXPECT_EQ(b.program.Contest().Band(3).OdxCall, QStringLiteral("Q0FAR"));
    for (int band = 1; band <= kBandCount; ++band) {
        if (band != 3) {
            EXPECT_EQ(b.program.Contest().Band(band).ValidQsos, 0) << band;
        }
    }
}

// "Auto assign broadcast IP" works the address out from the first IPv4 address; the options
// take it, and the nickname follows the band. The station listens; nothing is sent.
TEST(NetworkLinkTest, AutoAssignedAddressAndNicknameComeFromTheAddressAndTheBand) {
    QTemporaryDir dir;
    Program program(dir.filePath(QStringLiteral("Orvanto.ini")), dir.path() + u'/');
    program.Network().Network().SetPort(FreePort());
    Settings& settings = program.ProgramSettings();
    settings.SetBoolean(setting::AutoAssignIP, true);
    settings.SetBoolean(setting::AutoAssignNickName, true);
    program.Network().SetLocalAddressSource([] { return QStringLiteral("127.3.2.17"); });
    program.Network().ApplyOptions();
    EXPECT_EQ(settings.Text(setting::BroadcastIP), QStringLiteral("127.3.2.255"));
    EXPECT_EQ(program.Network().Network().BroadcastAddress(), QStringLiteral("127.3.2.255"));
    EXPECT_EQ(program.Network().Network().Nickname(), program.Entry().Band());
    EXPECT_TRUE(program.Network().Network().IsOpen());
    EXPECT_TRUE(program.Network().Network().LastDatagram().isEmpty());
}

}  // namespace
}  // namespace orvanto
