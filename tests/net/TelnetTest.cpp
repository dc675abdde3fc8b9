/*
 * Tests the telnet byte-stream decoder and the client built on it. Each decoder test feeds raw
 * bytes and checks two outputs of every Feed call: the text left once commands are stripped, and
 * the reply bytes the client must send back to the node. The client tests connect a TelnetClient
 * to a FakeNode on the loopback. They watch the Opened, DataAvailable and Closed signals with
 * QSignalSpy while the node sends negotiation and text, and they read back what the client wrote.
 */
#include "TestCoreApp.h"
#include "net/FakeNode.h"
#include "platform/TelnetClient.h"
#include "platform/TelnetProtocol.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace orvanto {
namespace {

// Builds a byte string from integers, so command bytes above 127 can be written plainly; each
// value is cast to char, so 255 becomes the byte 0xFF.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) {
        out.append(static_cast<char>(v));
    }
    return out;
}

// Telnet command and option codes from the protocol standard, used to build input streams and
// expected replies.
constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;
constexpr int ECHO_ = 1, SGA = 3, TTYPE = 24, NAWS = 31, LINEMODE = 34;

// One table row: a name that SCOPED_TRACE prints on failure, the input fed in one piece, and the
// expected text and reply.
struct DecodeCase {
    const char* name;
    QByteArray in;
    QByteArray text;
    QByteArray reply;
};

TEST(TelnetDecoder, StripsCommandsAndAnswersTheNegotiation) {
    // The answer to a terminal-type request is IS (0) and the name, framed by IAC SB and IAC SE.
    const QByteArray ttypeIs = Bytes({IAC, SB, TTYPE, 0}) + "VT100" + Bytes({IAC, SE});
    // Only terminal type is accepted for DO, so IAC DO NAWS, IAC DO ECHO gets two WONT answers in
    // the same order. The node's WILL ECHO and WILL SGA get DO, and other WILLs get DONT.
    const DecodeCase cases[] = {
        {"plain text", "login: ", "login: ", ""},
        {"doubled IAC is one 0xFF", "a" + Bytes({IAC, IAC}) + "b",
         "a\xFF"
         "b",
         ""},
        {"terminal type offered", Bytes({IAC, DO, TTYPE}), "", Bytes({IAC, WILL, TTYPE})},
        {"terminal type asked", Bytes({IAC, SB, TTYPE, 1, IAC, SE}), "", ttypeIs},
        {"other DO refused", Bytes({IAC, DO, NAWS, IAC, DO, ECHO_}), "",
         Bytes({IAC, WONT, NAWS, IAC, WONT, ECHO_})},
        {"node echoes, no go-ahead", Bytes({IAC, WILL, ECHO_, IAC, WILL, SGA}), "",
         Bytes({IAC, DO, ECHO_, IAC, DO, SGA})},
        {"other WILL refused", Bytes({IAC, WILL, LINEMODE}), "", Bytes({IAC, DONT, LINEMODE})},
        {"refusals of what we never agreed to are not answered",
         Bytes({IAC, DONT, NAWS, IAC, WONT, LINEMODE}), "", ""},
        {"two-byte commands vanish", "a" + Bytes({IAC, 241, IAC, 249}) + "b", "ab", ""},
        {"CR NUL is CR", "a\r" + Bytes({0}) + "b\r\n", "a\rb\r\n", ""},
        {"an unknown subnegotiation is dropped",
         "x" + Bytes({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}) + "y", "xy", ""},
        {"IAC IAC inside a subnegotiation stays in it",
         Bytes({IAC, SB, NAWS, IAC, IAC, IAC, SE}) + "z", "z", ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh decoder, so the agreed state left by one row cannot suppress a
        // reply in the next.
        TelnetDecoder decoder;
        const TelnetChunk chunk = decoder.Feed(c.in);
        EXPECT_EQ(chunk.text, c.text);
        EXPECT_EQ(chunk.reply, c.reply);
    }
}

TEST(TelnetDecoder, GivesTheSameWhereverTheBytesAreSplit) {
    // The stream mixes negotiation, a subnegotiation, a doubled IAC and CR NUL, so some cut falls
    // inside each of them.
    const QByteArray stream = "Hello" + Bytes({IAC, DO, TTYPE, IAC, WILL, ECHO_}) + "\r\n" +
                              Bytes({IAC, SB, TTYPE, 1, IAC, SE}) + "x" + Bytes({IAC, IAC}) +
                              "y\r" + Bytes({0}) + "DX de";
    TelnetDecoder whole;
    const TelnetChunk expected = whole.Feed(stream);
    ASSERT_EQ(expected.text, "Hello\r\nx\xFFy\rDX de");
    // Every pair of cuts, including empty first, middle or last parts, splits the stream into
    // three feeds on one decoder; an n-byte stream gives (n+1)(n+2)/2 runs. The decoder must carry
    // a partial command across Feed calls for the joined output to match the one-piece result.
    for (qsizetype cut1 = 0; cut1 <= stream.size(); ++cut1) {
        for (qsizetype cut2 = cut1; cut2 <= stream.size(); ++cut2) {
            TelnetDecoder split;
            TelnetChunk got;
            for (const QByteArray& part :
                 {stream.left(cut1), stream.mid(cut1, cut2 - cut1), stream.mid(cut2)}) {
                const TelnetChunk chunk = split.Feed(part);
                got.text += chunk.text;
                got.reply += chunk.reply;
            }
            ASSERT_EQ(got.text, expected.text) << cut1 << " " << cut2;
            ASSERT_EQ(got.reply, expected.reply) << cut1 << " " << cut2;
        }
    }
}

// A reply is sent only when the agreed state of an option changes, so an identical second request
// gets nothing and two peers cannot answer each other forever.
TEST(TelnetDecoder, RepeatedRequestsDoNotLoop) {
    TelnetDecoder decoder;
    EXPECT_EQ(decoder.Feed(Bytes({IAC, DO, TTYPE})).reply, Bytes({IAC, WILL, TTYPE}));
    EXPECT_EQ(decoder.Feed(Bytes({IAC, DO, TTYPE})).reply, "") << "already agreed";
    EXPECT_EQ(decoder.Feed(Bytes({IAC, DONT, TTYPE})).reply, Bytes({IAC, WONT, TTYPE}));
    EXPECT_EQ(decoder.Feed(Bytes({IAC, DONT, TTYPE})).reply, "");
    EXPECT_EQ(decoder.Feed(Bytes({IAC, WILL, ECHO_})).reply, Bytes({IAC, DO, ECHO_}));
    EXPECT_EQ(decoder.Feed(Bytes({IAC, WILL, ECHO_})).reply, "");
    EXPECT_EQ(decoder.Feed(Bytes({IAC, WONT, ECHO_})).reply, Bytes({IAC, DONT, ECHO_}));
    EXPECT_EQ(decoder.Feed(Bytes({IAC, WONT, ECHO_})).reply, "");
}

// Escape works in the outgoing direction: a data byte 0xFF is sent as IAC IAC, so the node does
// not read it as a command.
TEST(TelnetDecoder, EscapeDoublesIac) {
    EXPECT_EQ(TelnetDecoder::Escape("a\xFF"
                                    "b"),
              "a\xFF\xFF"
              "b");
    EXPECT_EQ(TelnetDecoder::Escape(""), "");
}

// A node on the loopback that takes one connection.
class TelnetClientTest : public ::testing::Test {
protected:
    // The client tests drive node_ as the peer: Send pushes bytes to the client, Take returns what
    // the client wrote, and Hang drops the connection.
    FakeNode node_;
};

TEST_F(TelnetClientTest, NegotiatesPassesTextAndSendsLatin1) {
    TelnetClient client;
    QSignalSpy opened(&client, &TelnetClient::Opened);
    QSignalSpy data(&client, &TelnetClient::DataAvailable);
    client.ConnectTo(QStringLiteral("127.0.0.1"), node_.Port());
    ASSERT_TRUE(opened.wait(5000));
    // The first argument of Opened is an error number, and 0 means the connection opened.
    EXPECT_EQ(opened.first().at(0).toInt(), 0);
    EXPECT_TRUE(client.IsConnected());
    ASSERT_TRUE(node_.WaitForPeer());

    // The subnegotiation is cut after IAC SB TTYPE. The decoder must hold it until the second Send
    // completes it, but it delivers the preceding text at once, which the wait below relies on.
    node_.Send(Bytes({IAC, DO, TTYPE, IAC, WILL, ECHO_}) + "login: " + Bytes({IAC, SB, TTYPE}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !data.isEmpty(); }, 5000));
    // 0xE9 is expected back as é, so incoming bytes are read as Latin-1.
    node_.Send(Bytes({1, IAC, SE}) + "caf\xE9\r\n");
    const QByteArray replies = Bytes({IAC, WILL, TTYPE, IAC, DO, ECHO_}) +
                               Bytes({IAC, SB, TTYPE, 0}) + "VT100" + Bytes({IAC, SE});
    // Replies come in input order: WILL TTYPE and DO ECHO first, then the terminal type once the
    // subnegotiation is complete.
    EXPECT_EQ(node_.Take(replies.size()), replies);

    QString text;
    // DataAvailable can fire more than once, so the text is rebuilt from every captured signal
    // until the line end has arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            text.clear();
            for (const auto& args : data) {
                text += args.at(0).toString();
            }
            return text.endsWith(u"\r\n");
        },
        5000));
    EXPECT_EQ(text, QStringLiteral("login: caf\u00E9\r\n"));

    // U+00FF goes out as the byte 0xFF and is doubled, so nine characters become ten bytes.
    client.Send(QStringLiteral("\u00FF OK1ABC\r\n"));
    EXPECT_EQ(node_.Take(10), "\xFF\xFF OK1ABC\r\n");

    QSignalSpy closed(&client, &TelnetClient::Closed);
    node_.Hang();
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_FALSE(client.IsConnected());
    // After Closed, neither Send nor a further Close emits another Closed.
    client.Send(QStringLiteral("dropped"));
    client.Close();
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(TelnetClientTest, CloseEndsTheConnectionOnce) {
    TelnetClient client;
    QSignalSpy opened(&client, &TelnetClient::Opened);
    client.ConnectTo(QStringLiteral("127.0.0.1"), node_.Port());
    ASSERT_TRUE(opened.wait(5000));
    QSignalSpy closed(&client, &TelnetClient::Closed);
    client.Close();
    client.Close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(TelnetClientTest, AFailedConnectionGivesAnErrorNumber) {
    const QString port = node_.Port();
    node_.Stop();  // nothing listens there now
    TelnetClient client;
    QSignalSpy opened(&client, &TelnetClient::Opened);
    QSignalSpy closed(&client, &TelnetClient::Closed);
    client.ConnectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(opened.wait(5000));
    // A socket error arrives as its QAbstractSocket error code plus one, which keeps 0 free for
    // success; the second argument carries a message.
    EXPECT_EQ(opened.first().at(0).toInt(),
              static_cast<int>(QAbstractSocket::ConnectionRefusedError) + 1);
    EXPECT_FALSE(opened.first().at(1).toString().isEmpty());
    EXPECT_FALSE(client.IsConnected());

    // An empty port, a non-number, zero and a value above 65535 each give kBadPort. The signal is
    // delivered after ConnectTo returns, not inside the call.
    for (const char* bad : {"", "telnet", "0", "70000"}) {
        SCOPED_TRACE(bad);
        opened.clear();
        client.ConnectTo(QStringLiteral("127.0.0.1"), bad);
        EXPECT_TRUE(opened.isEmpty()) << "reported after the call returns";
        ASSERT_TRUE(opened.wait(5000));
        EXPECT_EQ(opened.first().at(0).toInt(), TelnetClient::kBadPort);
    }
    // Neither the refused connection nor the bad ports emit Closed.
    EXPECT_TRUE(closed.isEmpty());
}

}  // namespace
}  // namespace orvanto
