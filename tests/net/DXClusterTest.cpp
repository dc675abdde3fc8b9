/*
 * Exercises the cluster link from both sides: against a loopback FakeNode over telnet, and against
 * text and commands fed in as if relayed over the LAN. The tests cover telnet negotiation replies,
 * line text split across reads, spot parsing, relaying, command routing in each mode, the DXC
 * login, bye and leave flow, connection errors, and the option-driven buttons and cluster list.
 * Every fixture test gets a fresh node and link. ConnectToNode must run before any node_.Send or
 * node_.Take, because both need the socket the node has accepted. Each QSignalSpy is created
 * before the call it observes, so no emission is missed.
 */
#include "TestCoreApp.h"
#include "TestHome.h"
#include "net/ClusterList.h"
#include "net/DXCluster.h"
#include "net/FakeNode.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace orvanto {
namespace {

// Telnet command bytes, typed as char so they concatenate straight into a QByteArray when
// negotiations are built by hand.
constexpr char IAC = '\xFF', DO = '\xFD', WILL = '\xFB', WONT = '\xFC', SB = '\xFA', SE = '\xF0';
constexpr char ECHO_ = 1, TTYPE = 24, NAWS = 31;

// A well-formed spot; its frequency text "144300.0" and time "12:34" (from 1234Z) are checked
// after parsing.
const QByteArray kSpot =
    "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO                   1234Z\r\n";
// The spotted call contains slashes, and the test expects it to come through whole as
// "9A/OK1KHL/P".
const QByteArray kSpot2 =
    "DX de S57AB:   1296205.5  9A/OK1KHL/P  CW 559                         0712Z JN75\r\n";
// The frequency field is not a number, so this line is shown and relayed but yields no spot. Four
// candidate lines therefore give three spots.
const QByteArray kBadFrequency =
    "DX de DL1AAA:   432ABC.0  S51ZZ        test                           2359Z\r\n";
// A line in the answer form, without the "DX de" prefix; it still gives a spot whose spotter is
// taken from between the angle brackets.
const QByteArray kAnswer =
    "  432100.0  OK1KHL      14-Dec-2026 1815Z  JO60 599                     <OK1DIX>\r\n";

// Concatenates the first argument of every captured emission, so text that arrives over several
// reads compares as one string.
QString Joined(const QSignalSpy& spy) {
    QString text;
    for (const auto& args : spy) {
        text += args.at(0).toString();
    }
    return text;
}

QList<ClusterSpot> Spots(const QSignalSpy& spy) {
    QList<ClusterSpot> spots;
    for (const auto& args : spy) {
        spots.append(args.at(0).value<ClusterSpot>());
    }
    return spots;
}

// node_ is declared before link_, so the link is destroyed first while the node's server still
// exists.
class DXClusterTest : public ::testing::Test {
protected:
    // Connects the link to the node the way the window's "Connect" does.
    void ConnectToNode() {
        // The spy exists before Connect, so the emission is caught even if it happens during the
        // call.
        QSignalSpy changed(&link_, &DXClusterLink::ConnectionChanged);
        link_.Connect(node_.Address());
        ASSERT_TRUE(changed.wait(5000));
        ASSERT_EQ(changed.first().at(0).toBool(), true);
        // The server accepts the connection asynchronously; waiting here guarantees peer_ is set
        // before Send or Take dereference it.
        ASSERT_TRUE(node_.WaitForPeer());
    }

    FakeNode node_;
    DXClusterLink link_;
};

TEST_F(DXClusterTest, ShowsRelaysAndParsesWhatTheNodeSendsInAnySplit) {
    QSignalSpy text(&link_, &DXClusterLink::TerminalText);
    QSignalSpy relayed(&link_, &DXClusterLink::RelayToNetwork);
    QSignalSpy spots(&link_, &DXClusterLink::SpotReceived);
    ConnectToNode();
    EXPECT_TRUE(link_.TelnetUp());
    EXPECT_TRUE(link_.Connected());

    // The banner with the node's negotiation; it asks for the terminal type.
    node_.Send(QByteArray("Welcome") + IAC + DO + TTYPE + IAC + WILL + ECHO_ + IAC + DO + NAWS +
               "\r\nlogin: " + IAC + SB + TTYPE + '\x01' + IAC + SE);
    // The replies must match byte for byte and in order: accept terminal type, agree to echo,
    // refuse window size, then answer the subnegotiation with VT100.
    const QByteArray replies = QByteArray() + IAC + WILL + TTYPE + IAC + DO + ECHO_ + IAC + WONT +
                               NAWS + IAC + SB + TTYPE + '\0' + "VT100" + IAC + SE;
    // Take returns everything received so far, so any extra byte sent by the link would make this
    // comparison fail.
    EXPECT_EQ(node_.Take(replies.size()), replies);

    // A spot cut inside the frequency and inside a negotiation; then three lines in one read:
    // a spot whose frequency is not a number between two good ones.
    node_.Send(kSpot.left(20) + IAC);
    // The first 20 characters must appear before the line end arrives, so partial lines are
    // displayed at once. The trailing IAC is held back until the rest of its command comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Joined(text).endsWith(kSpot.left(20)); }, 5000));
    // Completes the negotiation split across two reads; these bytes must be consumed and never
    // shown.
    node_.Send(QByteArray() + WILL + ECHO_ + kSpot.mid(20));
    node_.Send(kBadFrequency + kSpot2 + kAnswer + "OK1ABC de OK0DXC >");
    // The displayed text drops every negotiation byte but keeps CR LF, the bad-frequency line and
    // the unfinished prompt.
    const QString shown =
        "Welcome\r\nlogin: " + kSpot + kBadFrequency + kSpot2 + kAnswer + "OK1ABC de OK0DXC >";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Joined(text) == shown; }, 5000))
        << Joined(text).toStdString();
    EXPECT_EQ(Joined(relayed), shown) << "the node's text goes to the other stations unchanged";

    const QList<ClusterSpot> got = Spots(spots);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].call, "OK2ABC");
    EXPECT_EQ(got[0].frequencyText, "144300.0");
    EXPECT_EQ(got[0].time, "12:34");
    EXPECT_EQ(got[1].call, "9A/OK1KHL/P");
    EXPECT_EQ(got[2].call, "OK1KHL");
    EXPECT_EQ(got[2].spotter, "OK1DIX");
    // The prompt has no line end, so it stays pending in the receive buffer instead of becoming a
    // line.
    EXPECT_EQ(link_.RxBuffer().Pending().toString(), "OK1ABC de OK0DXC >");

    // Commands go to the node; the disconnect closes it.
    link_.SendCommand(QStringLiteral("SH/DX"));
    // Commands are sent with CR LF appended: 5 + 2 = 7 bytes.
    EXPECT_EQ(node_.Take(7), "SH/DX\r\n");
    QSignalSpy changed(&link_, &DXClusterLink::ConnectionChanged);
    link_.Disconnect();
    // Disconnect emits ConnectionChanged during the call, so the count is checked without waiting.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FALSE(changed.first().at(0).toBool());
    EXPECT_FALSE(link_.TelnetUp());
    EXPECT_FALSE(link_.Connected());
}

TEST_F(DXClusterTest, TheNodeHangingUpClosesTheLinkAndCommandsAreDropped) {
    ConnectToNode();
    QSignalSpy changed(&link_, &DXClusterLink::ConnectionChanged);
    // The close comes from the node's side and the link notices it asynchronously, hence the wait.
    node_.Hang();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(changed.first().at(0).toBool());
    EXPECT_FALSE(link_.Connected());
    QSignalSpy toNetwork(&link_, &DXClusterLink::ClusterCommandForNetwork);
    link_.SendCommand(QStringLiteral("SH/DX"));
    link_.SendKeepAlive();
    EXPECT_TRUE(toNetwork.isEmpty());
}

TEST_F(DXClusterTest, AnUnreachableNodeGivesTheErrorLine) {
    const QString address = node_.Address();
    // Closing the listening socket makes the next connect attempt refused.
    node_.Stop();
    QSignalSpy lines(&link_, &DXClusterLink::TerminalLine);
    QSignalSpy changed(&link_, &DXClusterLink::ConnectionChanged);
    link_.ConnectTo(address);
    ASSERT_TRUE(lines.wait(5000));
    // The reported number is the Qt socket error value plus one.
    EXPECT_EQ(lines.first().at(0).toString(),
              "Unable to connect. Error #" +
                  QString::number(static_cast<int>(QAbstractSocket::ConnectionRefusedError) + 1));
    // A port that is not a number fails before any socket attempt and reports
    // TelnetClient::kBadPort.
    link_.ConnectTo(QStringLiteral("127.0.0.1:telnet"));
    ASSERT_TRUE(lines.wait(5000));
    EXPECT_EQ(lines.at(1).at(0).toString(),
              "Unable to connect. Error #" + QString::number(TelnetClient::kBadPort));
    // Failed attempts never emit ConnectionChanged.
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(link_.Connected());
}

TEST_F(DXClusterTest, TheTelnetStationSendsOnTheCommandsOfLanStations) {
    ConnectToNode();
    // A LAN station's command already carries its CR LF and is passed to the node unchanged.
    link_.NetworkCommand(DXClusterLink::kNetwork, QStringLiteral("SH/DX\r\n"));
    EXPECT_EQ(node_.Take(7), "SH/DX\r\n");
    link_.SendKeepAlive();
    // The keep-alive is a single NUL byte.
    EXPECT_EQ(node_.Take(1), QByteArray(1, '\0'));

    // Text relayed by others is not taken while this station talks to the node itself.
    QSignalSpy text(&link_, &DXClusterLink::TerminalText);
    link_.ClusterText(DXClusterLink::kNetwork, QString::fromLatin1(kSpot));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(DXClusterTest, InLanModeCommandsGoToTheNetworkAndRelayedTextIsShown) {
    QSignalSpy toNetwork(&link_, &DXClusterLink::ClusterCommandForNetwork);
    QSignalSpy relayed(&link_, &DXClusterLink::RelayToNetwork);
    QSignalSpy spots(&link_, &DXClusterLink::SpotReceived);
    QSignalSpy text(&link_, &DXClusterLink::TerminalText);
    // Choosing the LAN item switches the mode to kNetwork and counts as connected even though no
    // telnet connection exists.
    link_.SetMode(DXClusterLink::MenuItem::LanBroadcast);
    EXPECT_EQ(link_.Mode(), DXClusterLink::kNetwork);
    EXPECT_TRUE(link_.Connected());
    EXPECT_FALSE(link_.TelnetUp());

    link_.SendCommand(QStringLiteral("SH/DX"));
    ASSERT_EQ(toNetwork.size(), 1);
    EXPECT_EQ(toNetwork.first().at(0).toString(), "SH/DX\r\n");
    // Our own broadcast coming back is not sent again.
    link_.NetworkCommand(DXClusterLink::kNetwork, QStringLiteral("SH/DX\r\n"));
    EXPECT_EQ(toNetwork.size(), 1);

    link_.ClusterText(DXClusterLink::kTelnet, QString::fromLatin1(kSpot2));
    EXPECT_TRUE(text.isEmpty()) << "telnet text is not ours in LAN mode";
    const QString answer = QString::fromLatin1(kAnswer);
    // The answer arrives cut after 30 characters but still gives one spot, because relayed text
    // goes through the same line buffering.
    link_.ClusterText(DXClusterLink::kNetwork, answer.left(30));
    link_.ClusterText(DXClusterLink::kNetwork, answer.mid(30));
    EXPECT_EQ(Joined(text), answer);
    ASSERT_EQ(spots.size(), 1);
    EXPECT_EQ(spots.first().at(0).value<ClusterSpot>().call, "OK1KHL");
    EXPECT_TRUE(relayed.isEmpty()) << "only the telnet station relays";

    // The telnet item keeps the mode and shows the telnet connection's state.
    link_.SetMode(DXClusterLink::MenuItem::Telnet);
    EXPECT_EQ(link_.Mode(), DXClusterLink::kNetwork);
    EXPECT_FALSE(link_.Connected());
    link_.SetMode(DXClusterLink::MenuItem::ComPort);
    EXPECT_EQ(link_.Mode(), DXClusterLink::kNetwork);
}

TEST_F(DXClusterTest, DxcLogsInWithTheOwnCallAndLeavesWithBye) {
    // With no default cluster, Dxc returns at once and makes no attempt.
    EXPECT_EQ(link_.Dxc(QString(), QStringLiteral("OK1ABC")),
              DXClusterLink::DxcResult::NoDefaultCluster);

    QSignalSpy done(&link_, &DXClusterLink::LogInDone);
    // Dxc returns LoggingIn immediately; the login finishes later with LogInDone(true).
    EXPECT_EQ(link_.Dxc(node_.Address(), QStringLiteral("OK1ABC")),
              DXClusterLink::DxcResult::LoggingIn);
    EXPECT_TRUE(link_.LoggingIn());
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done.first().at(0).toBool());
    ASSERT_TRUE(node_.WaitForPeer());
    // The login sends the own call plus CR LF: 6 + 2 = 8 bytes.
    EXPECT_EQ(node_.Take(8), "OK1ABC\r\n");

    // While connected, a second Dxc sends BYE instead of logging in again and emits no further
    // LogInDone.
    EXPECT_EQ(link_.Dxc(node_.Address(), QStringLiteral("OK1ABC")),
              DXClusterLink::DxcResult::SentBye);
    EXPECT_EQ(node_.Take(5), "BYE\r\n");
    EXPECT_EQ(done.size(), 1);
}

// In LAN mode the node's connection belongs to the team's telnet station: "DXC" ends this
// station's use of it and sends nothing anywhere, least of all a BYE.
TEST_F(DXClusterTest, DxcInLanModeLeavesTheSharedLinkWithoutABye) {
    QSignalSpy toNetwork(&link_, &DXClusterLink::ClusterCommandForNetwork);
    QSignalSpy changed(&link_, &DXClusterLink::ConnectionChanged);
    QSignalSpy mode(&link_, &DXClusterLink::ModeChanged);
    link_.SetMode(DXClusterLink::MenuItem::LanBroadcast);
    ASSERT_TRUE(link_.Connected());

    // Leaving the shared link sends nothing, emits one ConnectionChanged(false) and puts the mode
    // back to kTelnet.
    EXPECT_EQ(link_.Dxc(node_.Address(), QStringLiteral("OK1ABC")),
              DXClusterLink::DxcResult::LeftSharedLink);
    EXPECT_TRUE(toNetwork.isEmpty());
    EXPECT_FALSE(link_.Connected());
    EXPECT_EQ(link_.Mode(), DXClusterLink::kTelnet);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FALSE(changed.first().at(0).toBool());
    EXPECT_EQ(mode.last().at(0).toInt(), DXClusterLink::kTelnet);
    // Relayed text is no longer this station's; commands are dropped.
    QSignalSpy text(&link_, &DXClusterLink::TerminalText);
    link_.ClusterText(DXClusterLink::kNetwork, QString::fromLatin1(kSpot));
    link_.SendCommand(QStringLiteral("SH/DX"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(toNetwork.isEmpty());

    // The next "DXC" logs in to the node itself.
    QSignalSpy done(&link_, &DXClusterLink::LogInDone);
    EXPECT_EQ(link_.Dxc(node_.Address(), QStringLiteral("OK1ABC")),
              DXClusterLink::DxcResult::LoggingIn);
    ASSERT_TRUE(done.wait(5000));
    ASSERT_TRUE(node_.WaitForPeer());
    EXPECT_EQ(node_.Take(8), "OK1ABC\r\n");
}

// A refused connection ends the login with LogInDone(false) and clears LoggingIn.
TEST_F(DXClusterTest, DxcGivesUpOnANodeThatCannotBeReached) {
    const QString address = node_.Address();
    node_.Stop();
    QSignalSpy done(&link_, &DXClusterLink::LogInDone);
    link_.Dxc(address, QStringLiteral("OK1ABC"));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_FALSE(done.first().at(0).toBool());
    EXPECT_FALSE(link_.LoggingIn());
    EXPECT_FALSE(link_.Connected());
}

TEST(DXClusterSettings, ButtonsAndClustersComeFromTheOptions) {
    // A fresh TestHome gives an ini file with no entries, so the defaults apply.
    TestHome home;
    IniFile file(home.File(QStringLiteral("Orvanto.ini")));
    Settings settings(file);
    // With the defaults, button 1 reads &BYE, button 4 sends SH/WWV, button 10 shows the own call
    // and button 7 has no command.
    EXPECT_EQ(DXClusterLink::ButtonCaption(settings, 1, "OK1ABC"), "&BYE");
    EXPECT_EQ(DXClusterLink::ButtonCommand(settings, 4, "OK1ABC"), "SH/WWV");
    EXPECT_EQ(DXClusterLink::ButtonCaption(settings, 10, "OK1ABC"), "OK1ABC");
    EXPECT_EQ(DXClusterLink::ButtonCommand(settings, 7, "OK1ABC"), "");
    // Both $m and $M become the own call, while a lone $ at the end is kept as it is.
    settings.SetText(setting::ButtonCommand, "SH/DX/5 $m by $M, not $", "5");
    EXPECT_EQ(DXClusterLink::ButtonCommand(settings, 5, "OK1ABC"),
              "SH/DX/5 OK1ABC by OK1ABC, not $");

    EXPECT_TRUE(ClusterList::Load(settings).entries.isEmpty());
    EXPECT_EQ(ClusterList::Load(settings).DefaultCluster(), "");
    settings.SetInteger(setting::ClusterCount, 2);
    settings.SetText(setting::Cluster, "127.0.0.9:7300", "1");
    settings.SetText(setting::Cluster, "127.0.0.8", "2");
    EXPECT_EQ(ClusterList::Load(settings).entries, (QStringList{"127.0.0.9:7300", "127.0.0.8"}));
    // DefaultDXCluster is an index into the entries; -1, 2 and 5 lie outside the two entries and
    // give an empty address.
    for (const auto& [index, expected] :
         {std::pair{-1, ""}, std::pair{0, "127.0.0.9:7300"}, std::pair{1, "127.0.0.8"},
          std::pair{2, ""}, std::pair{5, ""}}) {
        SCOPED_TRACE(index);
        settings.SetInteger(setting::DefaultDXCluster, index);
        EXPECT_EQ(ClusterList::Load(settings).DefaultCluster(), expected);
    }
}

}  // namespace
}  // namespace orvanto
