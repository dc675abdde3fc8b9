/*
 * Exercises the terminal widget that shows a node's text, and the packet window built on it. The
 * terminal tests feed text through Write and WriteLn and compare Lines, the list the terminal
 * keeps, with the memo's plain text. The two can differ where a line holds a bare CR or LF. The
 * window test points the settings at a QTcpServer on localhost and connects through the window's
 * Connect button. It then checks both directions: bytes from the accepted socket appear as
 * terminal lines, and typed and button commands arrive at that socket.
 */
#include "TestApp.h"
#include "TestHome.h"
#include "net/ClusterList.h"
#include "net/DXCluster.h"
#include "net/ui/DXCluster.h"
#include "net/ui/KavloTerminal.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace orvanto {
namespace {

QStringList Numbered(int from, int to) {
    QStringList lines;
    for (int n = from; n <= to; ++n) {
        lines << QString::number(n);
    }
    return lines;
}

// A node's text comes in reads cut anywhere: a line without its CR LF yet is continued by the
// next read, and a line ending in CR LF leaves no blank line after it.
TEST(KavloTerminal, WriteMakesALineOfEveryPieceAndContinuesAnOpenOne) {
    TKavloTerminal terminal;
    // A fresh terminal keeps up to 500 lines and does not echo sent commands; the packet window
    // below gives its own terminal a limit of 100.
    EXPECT_EQ(terminal.MaxLines(), 500);
    EXPECT_FALSE(terminal.LocalEcho());
    struct Case {
        const char* name;
        QStringList writes;
        QStringList lines;
    };
    const QString spot = QStringLiteral(
        "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO                   1234Z");
    // Each case starts from a fresh terminal. In the first case, "login: " is left open by the
    // first read and continued by "OK1ABC", and the CR LF at the start of the third read closes
    // it, giving "login: OK1ABC".
    for (const Case& c : {
             Case{"reads cut inside lines",
                  {"DX de OK1XYZ\r\nlogin: ", "OK1ABC", "\r\nHello\r\n"},
                  {"DX de OK1XYZ", "login: OK1ABC", "Hello"}},
             Case{"one spot line per read", {spot + "\r\n", spot + "\r\n"}, {spot, spot}},
             Case{"a spot cut at its CR", {spot + "\r", "\nprompt >"}, {spot, "prompt >"}},
             Case{"an empty line sent by the node", {"a\r\n\r\nb\r\n"}, {"a", "", "b"}},
             Case{"an empty read", {"a", "", "b\r\n"}, {"ab"}},
         }) {
        SCOPED_TRACE(c.name);
        TKavloTerminal shown;
        for (const QString& text : c.writes) {
            shown.Write(text);
        }
        EXPECT_EQ(shown.Lines(), c.lines);
        // The memo is compared with CRs dropped against the lines joined by LF, so for these cases
        // both must hold the same text.
        EXPECT_EQ(shown.Memo()->toPlainText().remove(u'\r'), c.lines.join(u'\n').remove(u'\r'));
    }
    // A line of its own ends an open line.
    terminal.Write("login: ");
    // WriteLn puts "OK1ABC" on a line of its own, so the open "login: " stays as it was instead of
    // taking the text.
    terminal.WriteLn("OK1ABC");
    terminal.Write("Hello\r\n");
    EXPECT_EQ(terminal.Lines(), (QStringList{"login: ", "OK1ABC", "Hello"}));
}

// With a limit of 2, the first Write on an empty memo keeps all four lines, and the second leaves
// only "f" of them, which "g" continues before "h" follows. The line "a\nb" fills two memo blocks
// and "c\rd" shows as "cd", so the memo must drop both blocks of "a\nb" together with that one
// line.
TEST(KavloTerminal, TrimsTheMemoAlongWithItsLinesWhenALineHoldsABareLineFeed) {
    TKavloTerminal terminal;
    terminal.SetMaxLines(2);
    terminal.Write("a\nb\r\nc\rd\r\ne\r\nf");
    EXPECT_EQ(terminal.Lines(), (QStringList{"a\nb", "c\rd", "e", "f"}));
    EXPECT_EQ(terminal.Memo()->toPlainText(), "a\nb\ncd\ne\nf");
    terminal.Write("g\r\nh");
    EXPECT_EQ(terminal.Lines(), (QStringList{"fg", "h"}));
    EXPECT_EQ(terminal.Memo()->toPlainText(), "fg\nh");
}

// One row of the limit table: how many numbered lines stand before the call, whether the call is
// WriteLn("x") or Write("x\r\ny"), and the lines expected after it.
struct LimitCase {
    const char* name;
    int before;  // lines 1 ... before already shown
    bool writeLn;
    QStringList after;
};

// All cases use a limit of 3. With Write, five old lines plus x and y stay untrimmed at seven,
// while six or eight old lines keep only their last two, which gives four. With WriteLn, three or
// five old lines are cut to the last three before x, which also gives four.
TEST(KavloTerminal, KeepsTheLineLimitsOfWriteAndWriteLn) {
    const LimitCase cases[] = {
        // Write trims only at twice the limit, and then below the limit.
        {"Write below twice the limit", 5, false,
         Numbered(1, 5) << "x"
                        << "y"},
        {"Write at twice the limit", 6, false,
         Numbered(5, 6) << "x"
                        << "y"},
        {"Write above twice the limit", 8, false,
         Numbered(7, 8) << "x"
                        << "y"},
        // WriteLn trims down to the limit, so the memo ends one above it.
        {"WriteLn at the limit", 3, true, Numbered(1, 3) << "x"},
        {"WriteLn above the limit", 5, true, Numbered(3, 5) << "x"},
        {"WriteLn on an empty memo", 0, true, {"x"}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKavloTerminal terminal;
        terminal.SetMaxLines(3);
        if (c.before > 0) {
            // One Write on an empty memo trims nothing.
            terminal.Write(Numbered(1, c.before).join(QStringLiteral("\r\n")) +
                           QStringLiteral("\r\n"));
        }
        if (c.writeLn) {
            terminal.WriteLn("x");
        } else {
            terminal.Write("x\r\ny");
        }
        EXPECT_EQ(terminal.Lines(), c.after);
        EXPECT_EQ(terminal.Memo()->toPlainText(), c.after.join(u'\n'));
    }
}

// The window must be active so that key clicks reach the widget that has focus. NewLine carries
// the command text as its first argument.
TEST(KavloTerminal, KeysInTheMemoGoToTheCommandLineAndEnterSendsIt) {
    TKavloTerminal terminal;
    terminal.show();
    terminal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&terminal));
    terminal.Memo()->setFocus();
    QSignalSpy lines(&terminal, &TKavloTerminal::NewLine);

    // Typing in the memo moves focus to the command line and puts the keys there, while the memo
    // itself stays empty.
    QTest::keyClicks(terminal.Memo(), "sh/dx");
    EXPECT_EQ(terminal.CommandLine()->text(), "sh/dx");
    EXPECT_TRUE(terminal.CommandLine()->hasFocus());
    EXPECT_TRUE(terminal.Memo()->toPlainText().isEmpty());
    QTest::keyClick(terminal.CommandLine(), Qt::Key_Return);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().at(0).toString(), "sh/dx");
    EXPECT_TRUE(terminal.CommandLine()->text().isEmpty());
    EXPECT_TRUE(terminal.Lines().isEmpty()) << "no local echo";

    // With local echo on, a sent command is also added to the terminal's lines, and the keypad
    // Enter key sends just as Return does.
    terminal.SetLocalEcho(true);
    QTest::keyClicks(terminal.CommandLine(), "BYE");
    QTest::keyClick(terminal.CommandLine(), Qt::Key_Enter);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(terminal.Lines(), QStringList{"BYE"});
}

// The packet window drives the terminal: what the node sends is shown, what is typed or
// clicked reaches the node.
TEST(DXClusterWindow, ConnectsShowsTheNodeAndSendsTypedAndButtonCommands) {
    // Port 0 lets the system choose a free port, which the cluster entry then names.
    QTcpServer node;
    ASSERT_TRUE(node.listen(QHostAddress::LocalHost, 0));
    TestHome home;
    IniFile file(home.File(QStringLiteral("Orvanto.ini")));
    Settings settings(file);
    // This creates one cluster entry, numbered "1", and makes it the default at index 0, so the
    // host box is expected to show it.
    settings.SetInteger(setting::ClusterCount, 1);
    settings.SetText(setting::Cluster, "127.0.0.1:" + QString::number(node.serverPort()), "1");
    settings.SetInteger(setting::DefaultDXCluster, 0);

    DXClusterLink link;
    T_DXCluster window(link);
    EXPECT_EQ(window.windowTitle(), "Packet window - DXCluster");
    EXPECT_EQ(window.Terminal()->MaxLines(), 100);
    // RefreshButtons gives button 1 "&BYE" and puts the passed call on button 10.
    // RefreshClusterList fills the host box from the same settings.
    window.RefreshButtons(settings, QStringLiteral("OK1ABC"));
    window.RefreshClusterList(settings);
    EXPECT_EQ(window.Button(1)->text(), "&BYE");
    EXPECT_EQ(window.Button(10)->text(), "OK1ABC");
    EXPECT_EQ(window.ClusterHostName()->currentText(),
              ClusterList::Load(settings).DefaultCluster());

    // Choosing LAN first puts the link in network mode. Clicking Connect then switches both the
    // menu and the link to telnet.
    window.LanItem()->trigger();
    EXPECT_EQ(link.Mode(), DXClusterLink::kNetwork);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Connect") {
            button->click();
        }
    }
    EXPECT_TRUE(window.TelnetItem()->isChecked());
    // The connection comes up asynchronously, so the test waits until the link reports telnet up
    // before taking the socket from the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.TelnetUp(); }, 5000));
    EXPECT_EQ(link.Mode(), DXClusterLink::kTelnet);
    ASSERT_TRUE(node.hasPendingConnections() || node.waitForNewConnection(5000));
    // The test owns the accepted socket, and because it is declared after the server it is
    // destroyed before the server.
    std::unique_ptr<QTcpSocket> peer(node.nextPendingConnection());
    // The prompt arrives without CR LF, so it stays an open last line, yet it already counts as an
    // entry in Lines.
    peer->write("Hello OK1ABC\r\nOK1ABC de OK0DXC >");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Terminal()->Lines().endsWith("OK1ABC de OK0DXC >"); }, 5000));
    EXPECT_EQ(window.Terminal()->Lines(), (QStringList{"Hello OK1ABC", "OK1ABC de OK0DXC >"}));

    QByteArray received;
    // Bytes from the socket accumulate across polls, since a command may arrive in more than one
    // piece. Each check looks only at the end of everything received so far.
    const auto receivedEndsWith = [&](const QByteArray& end) {
        return QTest::qWaitFor(
            [&] {
                received += peer->readAll();
                return received.endsWith(end);
            },
            5000);
    };
    QTest::keyClicks(window.Terminal()->CommandLine(), "sh/u");
    QTest::keyClick(window.Terminal()->CommandLine(), Qt::Key_Return);
    EXPECT_TRUE(receivedEndsWith("sh/u\r\n"));
    window.Button(2)->click();
    EXPECT_TRUE(receivedEndsWith("SH/DX\r\n"));
    window.Button(10)->click();
    EXPECT_TRUE(receivedEndsWith("OK1ABC\r\n"));
    // While connected, the check button sends a single NUL byte and the status reads "Connected".
    window.CheckButton()->click();
    EXPECT_TRUE(receivedEndsWith(QByteArray(1, '\0')));
    EXPECT_EQ(window.StatusLabel()->text(), "Connected");

    // Once the node drops the connection and the link reports it down, the check button reports
    // "DisConnected" instead.
    peer->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.TelnetUp(); }, 5000));
    window.CheckButton()->click();
    EXPECT_EQ(window.StatusLabel()->text(), "DisConnected");
}

}  // namespace
}  // namespace orvanto
