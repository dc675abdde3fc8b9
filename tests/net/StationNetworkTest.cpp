// Two stations on one host broadcasting to 127.255.255.255 on a free port, plus a probe socket
// that sees every datagram on that port and a sender for datagrams from "another program".
#include "TestCoreApp.h"
#include "log/Contest.h"
#include "log/Score.h"
#include "net/NetworkMessages.h"
#include "net/StationNetwork.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <tuple>
#include <vector>

namespace {

using namespace orvanto;

// Broadcasts to this address stay on the host and reach every socket bound to the port.
const QString kLoopbackBroadcast = QStringLiteral("127.255.255.255");
// A chat line nobody counts as news: sent from outside after an action, its arrival at every
// socket shows that the action's datagrams have arrived too.
const QString kMarker = QStringLiteral("<00:00>probe: Roger");
// Settle fails if its marker has not reached every socket within this many milliseconds.
constexpr int kWaitMs = 5000;

// Binding to port 0 lets the system pick a free port. The socket is closed on return, which frees
// the port. A result of 0 means the bind failed, and SetUp asserts against it.
quint16 FreePort() {
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, 0)) {
        return 0;
    }
    return socket.localPort();
}

// What one station emitted.
struct Heard {
    QStringList chat;
    QStringList scores;
    // Each report is held as band, id and frequency in kHz, in the order the reports arrived.
    std::vector<std::tuple<int, QString, double>> frequencies;
    QStringList clusterText;
    QStringList clusterCommands;
    int beeps = 0;
    int flashes = 0;

    // The chat lines without the test's markers.
    QStringList Chat() const {
        QStringList lines = chat;
        lines.removeAll(kMarker);
        return lines;
    }
};

class StationNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = FreePort();
        ASSERT_NE(port_, 0);
        Listen(a_, heardA_, QStringLiteral("144 MHz"));
        Listen(b_, heardB_, QStringLiteral("432 MHz"));
        // The probe shares the port with both stations, so ShareAddress and ReuseAddressHint are
        // needed for all of them to bind.
        ASSERT_TRUE(probe_.bind(QHostAddress::AnyIPv4, port_,
                                QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        QObject::connect(&probe_, &QUdpSocket::readyRead, [this] {
            while (probe_.hasPendingDatagrams()) {
                // Reads each pending datagram whole, into a buffer of its own size, and decodes it
                // as UTF-8.
                QByteArray bytes(static_cast<qsizetype>(probe_.pendingDatagramSize()), '\0');
                probe_.readDatagram(bytes.data(), bytes.size());
                seen_ << QString::fromUtf8(bytes);
            }
        });
        ASSERT_TRUE(a_.Open());
        ASSERT_TRUE(b_.Open());
    }

    void Listen(StationNetwork& station, Heard& heard, const QString& nickname) {
        station.SetPort(port_);
        station.SetBroadcastAddress(kLoopbackBroadcast);
        station.SetNickname(nickname);
        // With this fixed clock, every typed chat line is stamped "<14:05>".
        station.SetClock([] { return QDateTime(QDate(2026, 5, 2), QTime(14, 5, 30), Qt::UTC); });
        QObject::connect(&station, &StationNetwork::ChatLine,
                         [&heard](const QString& line) { heard.chat << line; });
        QObject::connect(&station, &StationNetwork::BandSummaryReceived,
                         [&heard](const QString& content) { heard.scores << content; });
        QObject::connect(&station, &StationNetwork::FrequencyReceived,
                         [&heard](int band, const QString& id, double kHz) {
                             heard.frequencies.emplace_back(band, id, kHz);
                         });
        QObject::connect(&station, &StationNetwork::ClusterTextReceived,
                         [&heard](const QString& text) { heard.clusterText << text; });
        QObject::connect(&station, &StationNetwork::ClusterCommandReceived,
                         [&heard](const QString& text) { heard.clusterCommands << text; });
        QObject::connect(&station, &StationNetwork::Beep, [&heard] { ++heard.beeps; });
        QObject::connect(&station, &StationNetwork::FlashRequested, [&heard] { ++heard.flashes; });
    }

    // A datagram from another program on the host.
    void SendRaw(const QByteArray& bytes) {
        // Fails the test unless the whole datagram was written.
        ASSERT_EQ(sender_.writeDatagram(bytes, QHostAddress(kLoopbackBroadcast), port_),
                  bytes.size());
    }

    // Waits until the datagrams sent so far have reached both stations and the probe.
    void Settle() {
        const auto count = [](const QStringList& lines) { return lines.count(kMarker); };
        // Waits for one marker more than the probe has seen so far. Each station's chat must hold
        // the same count.
        const qsizetype expected = count(seen_) + 1;
        SendRaw(kMarker.toUtf8());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return count(seen_) == expected && count(heardA_.chat) == expected &&
                       count(heardB_.chat) == expected;
            },
            kWaitMs));
    }

    // The datagrams sent on the port, without the markers.
    QStringList Seen() const {
        QStringList datagrams = seen_;
        datagrams.removeAll(kMarker);
        return datagrams;
    }

    quint16 port_ = 0;
    StationNetwork a_;
    StationNetwork b_;
    Heard heardA_;
    Heard heardB_;
    QUdpSocket probe_;
    QUdpSocket sender_;
    QStringList seen_;
};

TEST_F(StationNetworkTest, ATypedChatLineComesBackWithoutNewMessageAndIsNewsElsewhere) {
    // Station b stays silent while station a keeps its sound. A beeps for its own line and for the
    // marker, and b flashes for both. Only b gets NewMessage, because the line is a's own.
    b_.SetSoundOnNewMessage(false);
    QSignalSpy changed(&b_, &StationNetwork::NewMessageChanged);
    a_.SendChat(QStringLiteral("QRV 432"));
    Settle();
    const QString line = QStringLiteral("<14:05>144 MHz: QRV 432");
    EXPECT_EQ(Seen(), QStringList{line});
    EXPECT_EQ(a_.LastDatagram(), line);
    EXPECT_EQ(heardA_.Chat(), QStringList{line});
    EXPECT_EQ(heardB_.Chat(), QStringList{line});
    EXPECT_FALSE(a_.NewMessage());
    EXPECT_TRUE(b_.NewMessage());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.front().front().toBool());
    // Every chat line (the marker too) asks for the flash; the sound follows the option.
    EXPECT_EQ(heardB_.flashes, 2);
    EXPECT_EQ(heardA_.beeps, 2);
    EXPECT_EQ(heardB_.beeps, 0);

    // Clearing the flag emits a second NewMessageChanged.
    b_.SetNewMessage(false);
    EXPECT_FALSE(b_.NewMessage());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(StationNetworkTest, RogerAndEmptyLinesFromAnotherStationAreShownWithoutNewMessage) {
    // "Roger", an empty text and a raw line with an empty text are all shown, and none of them is
    // news.
    b_.SendChat(QStringLiteral("Roger"));
    b_.SendChat(QString());
    SendRaw("<14:06>50 MHz: ");
    Settle();
    EXPECT_EQ(heardA_.Chat(),
              (QStringList{"<14:05>432 MHz: Roger", "<14:05>432 MHz: ", "<14:06>50 MHz: "}));
    EXPECT_FALSE(a_.NewMessage());

    // A line from another station that says something is news, even without a nickname.
    SendRaw("QRV?");
    Settle();
    EXPECT_TRUE(a_.NewMessage());
}

TEST_F(StationNetworkTest, AFrequencyReportIsSentOnceAndEveryStationReportsItOnce) {
    // The same frequency report sent twice goes out once, wrapped as FRQ. Each station, the sender
    // included, reports it once, and b remembers the whole datagram as the last one received.
    const QString payload = FrequencyPayload({3, QStringLiteral("annapc1127.0.0.1"), 144300.5});
    a_.SendMessage(kFrequencyMessage, payload);
    a_.SendMessage(kFrequencyMessage, payload);
    Settle();
    const QString datagram = WrapMessage(QStringLiteral("FRQ"), payload);
    EXPECT_EQ(Seen(), QStringList{datagram});
    EXPECT_EQ(a_.LastSentPayload(), payload);
    EXPECT_EQ(a_.LastDatagram(), datagram);
    const std::tuple<int, QString, double> report{3, QStringLiteral("annapc1127.0.0.1"), 144300.5};
    // The own report comes back wrapped, so it never equals LastSentPayload: listed once.
    EXPECT_EQ(heardA_.frequencies, decltype(heardA_.frequencies){report});
    EXPECT_EQ(heardB_.frequencies, decltype(heardB_.frequencies){report});
    EXPECT_EQ(b_.LastReceived(), datagram);
    EXPECT_TRUE(heardA_.Chat().isEmpty());

    // A different report goes out again.
    a_.SendMessage(kFrequencyMessage, FrequencyPayload({3, QStringLiteral("x"), 144301}));
    Settle();
    EXPECT_EQ(Seen().size(), 2);
    EXPECT_EQ(heardB_.frequencies.size(), 2U);
}

TEST_F(StationNetworkTest, WhatWasLastReceivedIsNotEchoedButTakenAsOftenAsItComes) {
    const QByteArray datagram =
        "<ORV><FRQ><band>2</band><id>b</id><frequency>50100</frequency>"
        "</FRQ></ORV>";
    // The same raw datagram arrives twice and each station takes it twice, so receptions are not
    // deduplicated.
    SendRaw(datagram);
    SendRaw(datagram);
    Settle();
    EXPECT_EQ(heardA_.frequencies.size(), 2U);
    EXPECT_EQ(heardB_.frequencies.size(), 2U);

    // B sends the datagram it last received, under four types. None goes out, so the port holds
    // only the two raw copies.
    for (int type : {0, 1, 5, 9}) {
        b_.SendMessage(type, QString::fromUtf8(datagram));
    }
    Settle();
    EXPECT_EQ(Seen(), (QStringList{datagram, datagram}));

    // A message of an unknown type goes out as it is; the sender ignores it as its own payload.
    const QString command = QStringLiteral("<ORV><DXCCMD>SH/DX\r\n</DXCCMD></ORV>");
    // A type-9 payload goes out as it is. A takes it as a cluster command, while b ignores it
    // because it equals b's own last payload.
    b_.SendMessage(9, command);
    Settle();
    EXPECT_EQ(Seen().last(), command);
    EXPECT_EQ(heardA_.clusterCommands, QStringList{QStringLiteral("SH/DX\r\n")});
    EXPECT_TRUE(heardB_.clusterCommands.isEmpty());
}

TEST_F(StationNetworkTest, ClusterTextAndCommandsReachTheirOwnSignals) {
    const QString text = QStringLiteral(
        "DX de OK1KKW:    144300.0  OK2A         JN89                           1234Z\r\n"
        "OK1KKW de S50C  2-May-2026 1405Z dxspider >\r\n");
    // Cluster text is wrapped as DXC and commands as DXCCMD. Both stations, the senders included,
    // emit each one on its own signal and nothing on the others.
    a_.SendMessage(kClusterTextMessage, text);
    b_.SendMessage(kClusterCommandMessage, QStringLiteral("SH/DX\r\n"));
    Settle();
    EXPECT_EQ(Seen(), (QStringList{WrapMessage(QStringLiteral("DXC"), text),
                                   QStringLiteral("<ORV><DXCCMD>SH/DX\r\n</DXCCMD></ORV>")}));
    for (const Heard* heard : {&heardA_, &heardB_}) {
        EXPECT_EQ(heard->clusterText, QStringList{text});
        EXPECT_EQ(heard->clusterCommands, QStringList{QStringLiteral("SH/DX\r\n")});
        EXPECT_TRUE(heard->scores.isEmpty());
        EXPECT_TRUE(heard->frequencies.empty());
    }
}

TEST_F(StationNetworkTest, BandScoresArePassedOnAsReceivedAndOnlyBands1To16TakeThem) {
    const QString good = BandScorePayload(
        {16, 500, 500, 5, 4, QStringLiteral("S51A"), QStringLiteral("JN76AA"), 200});
    const QStringList others{
        QStringLiteral("<band>0</band><qsos>9</qsos><validqsos>9</validqsos>"),
        QStringLiteral("<band>17</band><qsos>9</qsos><validqsos>9</validqsos>"),
        QStringLiteral("<qsos>9</qsos><validqsos>9</validqsos>"),
    };
    // Band 0, band 17 and a missing band are passed on as they are, wrapped in SCR, just like the
    // good payload.
    for (const QString& payload : others + QStringList{good}) {
        a_.SendMessage(kBandScoreMessage, payload);
    }
    Settle();
    ASSERT_EQ(heardB_.scores.size(), 4);
    EXPECT_EQ(heardA_.scores, heardB_.scores);

    TContest contest;
    const TContest before = contest;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(heardB_.scores[i], QStringLiteral("<SCR>%1</SCR>").arg(others[i]));
        // AcceptBandSummary returns 0 for each bad summary and leaves the contest equal to its
        // copy. For the good one it returns its band, 16.
        EXPECT_EQ(AcceptBandSummary(contest, heardB_.scores[i]), 0);
    }
    EXPECT_EQ(contest, before);
    EXPECT_EQ(AcceptBandSummary(contest, heardB_.scores[3]), 16);
    EXPECT_EQ(contest.Band(16).ValidQsos, 4);
    EXPECT_EQ(contest.Band(16).OdxCall, QStringLiteral("S51A"));
}

TEST_F(StationNetworkTest, FrequencyReportsWithoutABandOrFrequencyAreDropped) {
    // A band of 0, 17 or -3, a missing band or frequency, an overflowing frequency and a comma
    // decimal each drop the report. Only the band-1 report at 50150.25 is heard.
    for (const char* payload :
         {"<band>0</band><id>x</id><frequency>144300</frequency>",
          "<band>17</band><id>x</id><frequency>144300</frequency>",
          "<band>-3</band><id>x</id><frequency>144300</frequency>",
          "<id>x</id><frequency>144300</frequency>", "<band>3</band><id>x</id>",
          "<band>3</band><id>x</id><frequency>1e999</frequency>",
          "<band>3</band><id>x</id><frequency>144,3</frequency>"}) {
        SendRaw(WrapMessage(QStringLiteral("FRQ"), QString::fromLatin1(payload)).toUtf8());
    }
    SendRaw("<ORV><FRQ><band>1</band><id>y</id><frequency>50150.25</frequency></FRQ></ORV>");
    Settle();
    const decltype(heardA_.frequencies) expected{{1, QStringLiteral("y"), 50150.25}};
    EXPECT_EQ(heardA_.frequencies, expected);
    EXPECT_EQ(heardB_.frequencies, expected);
}

TEST_F(StationNetworkTest, ADatagramIsCutAtItsFirstZeroByteAndAtTheBufferSize) {
    // The zero byte follows "<14:05>x: abc", which is 13 characters, so the envelope after it is
    // never seen.
    SendRaw(QByteArray("<14:05>x: abc\0<ORV><FRQ>", 24));
    // A 3000-byte line is cut to kDatagramBufferSize characters.
    SendRaw("<14:05>y: " + QByteArray(3000, 'z'));
    SendRaw(
        "<14:05>\xc5\xbe"
        "ena: \xc4\x8d");                // UTF-8
    SendRaw("<14:05>\x9e: \xe8");        // Windows-1250
    SendRaw("<ORV><XYZ>?</XYZ></ORV>");  // fits no route: a chat line
    Settle();
    const QStringList chat = heardA_.Chat();
    ASSERT_EQ(chat.size(), 5);
    EXPECT_EQ(chat[4], QStringLiteral("<ORV><XYZ>?</XYZ></ORV>"));
    EXPECT_EQ(chat[0], QStringLiteral("<14:05>x: abc"));
    EXPECT_EQ(chat[1].size(), kDatagramBufferSize);
    // The two byte forms above are expected to give the same text.
    EXPECT_EQ(chat[2], QStringLiteral("<14:05>\u017eena: \u010d"));
    EXPECT_EQ(chat[3], QStringLiteral("<14:05>\u017e: \u010d"));
    EXPECT_EQ(heardA_.Chat(), heardB_.Chat());
}

// Chat and sked lines that hold "ORV" (a call such as S57ORV), and envelopes without a known
// tag, are chat lines at every station: news elsewhere, never a machine message.
TEST_F(StationNetworkTest, DatagramsThatAreNoMachineMessageReachEveryStationAsChatLines) {
    b_.SetSoundOnNewMessage(false);
    // The sked message is sent with the same "<14:05>144 MHz: " prefix as chat. A raw envelope
    // after a chat prefix, and an envelope with an unknown tag, both stay chat lines.
    a_.SendChat(QStringLiteral("S57ORV QRV 432"));
    a_.SendMessage(kSkedMessage, QStringLiteral("144300.00 S57ORV JN76TO 123\u00b0 "));
    SendRaw(
        "<14:07>50 MHz: <ORV><FRQ><band>1</band><id>x</id><frequency>50100</frequency>"
        "</FRQ></ORV>");
    SendRaw("<ORV><XYZ>ORV</XYZ></ORV>");
    Settle();
    const QStringList expected{QStringLiteral("<14:05>144 MHz: S57ORV QRV 432"),
                               QStringLiteral("<14:05>144 MHz: 144300.00 S57ORV JN76TO 123\u00b0 "),
                               QStringLiteral("<14:07>50 MHz: <ORV><FRQ><band>1</band><id>x</id>"
                                              "<frequency>50100</frequency></FRQ></ORV>"),
                               QStringLiteral("<ORV><XYZ>ORV</XYZ></ORV>")};
    EXPECT_EQ(heardA_.Chat(), expected);
    EXPECT_EQ(heardB_.Chat(), expected);
    EXPECT_TRUE(heardA_.frequencies.empty());
    EXPECT_TRUE(heardB_.frequencies.empty());
    // B has no sound, yet still marks the lines as news.
    EXPECT_TRUE(b_.NewMessage());
}

// Only an unchanged frequency report or band score is not sent again; a command pressed twice,
// the node's same text twice and a second "Roger" go out and are taken twice.
TEST_F(StationNetworkTest, RepeatedMessagesGoOutAgainExceptUnchangedStateReports) {
    struct Case {
        int type;
        QString payload;
        qsizetype sent;
    };
    const QString frequency = FrequencyPayload({3, QStringLiteral("a"), 144300});
    const QString score = BandScorePayload({3, 10, 10, 1, 1, QString(), QString(), 10});
    // Each case sends the same message twice from a. Only the frequency report and the band score
    // go out once.
    for (const Case& c : {
             Case{kClusterCommandMessage, QStringLiteral("SH/DX\r\n"), 2},
             Case{kClusterTextMessage, QStringLiteral("OK1KKW de S50C >\r\n"), 2},
             Case{kChatMessage, QStringLiteral("Roger"), 2},
             Case{kSkedMessage, QStringLiteral("432100.00 OK1KHL "), 2},
             Case{kFrequencyMessage, frequency, 1},
             Case{kBandScoreMessage, score, 1},
         }) {
        SCOPED_TRACE(c.type);
        // B's signal counts are copied before each case, so only that case's arrivals are counted.
        const qsizetype before = Seen().size();
        const Heard heardBefore = heardB_;
        a_.SendMessage(c.type, c.payload);
        a_.SendMessage(c.type, c.payload);
        Settle();
        EXPECT_EQ(Seen().size() - before, c.sent);
        // Sums every kind of signal at b, so a message taken under the wrong signal still counts
        // once and cannot hide a missing one.
        const qsizetype taken =
            (heardB_.clusterCommands.size() - heardBefore.clusterCommands.size()) +
            (heardB_.clusterText.size() - heardBefore.clusterText.size()) +
            (heardB_.Chat().size() - heardBefore.Chat().size()) +
            static_cast<qsizetype>(heardB_.frequencies.size() - heardBefore.frequencies.size()) +
            (heardB_.scores.size() - heardBefore.scores.size());
        EXPECT_EQ(taken, c.sent);
    }
}

TEST(StationNetworkAddressTest, WithoutAUsableBroadcastAddressNothingIsSentAndItSaysWhy) {
    // An empty text, a dotted address with only three parts and plain words are all refused.
    for (const char* address : {"", "127.0.1", "not an address"}) {
        SCOPED_TRACE(address);
        StationNetwork station;
        station.SetPort(FreePort());
        station.SetBroadcastAddress(QString::fromLatin1(address));
        QSignalSpy failed(&station, &StationNetwork::SendFailed);
        station.SendChat(QStringLiteral("hello"));
        station.SendMessage(kFrequencyMessage, QStringLiteral("<band>1</band>"));
        EXPECT_FALSE(station.IsOpen());
        // Both sends fail separately. The reason names the address whenever one was given, and the
        // station never opens.
        ASSERT_EQ(failed.count(), 2);
        const QString message = failed.front().front().toString();
        EXPECT_TRUE(message.contains(QStringLiteral("nothing was sent"))) << message.toStdString();
        if (*address != '\0') {
            EXPECT_TRUE(message.contains(QString::fromLatin1(address))) << message.toStdString();
        }
    }
}

// Calls Dispatch directly, without sockets. Even the texts that hold both band and frequency tags
// never give a frequency report.
TEST(StationNetworkDispatchTest, NoTagSoupChangesAStationBeyondItsFields) {
    StationNetwork station;
    QSignalSpy frequencies(&station, &StationNetwork::FrequencyReceived);
    QSignalSpy chat(&station, &StationNetwork::ChatLine);
    for (const char* text : {"<ORV>", "<ORV><FRQ>", "</ORV><ORV>", "<ORV><FRQ><band>3</band></ORV>",
                             "<ORV><FRQ><band>3</band><frequency>144300</frequency></FRQ>",
                             "<ORV><FRQ><band>3</band><frequency>144300</ORV></frequency>", ""}) {
        station.Dispatch(QString::fromLatin1(text));
    }
    EXPECT_EQ(frequencies.count(), 0);
    // What is not a whole envelope with a known tag is shown: "<ORV>", "<ORV><FRQ>",
    // "</ORV><ORV>", the envelope never closed, and the empty datagram.
    EXPECT_EQ(chat.count(), 5);
    // The lines that are shown count as news.
    EXPECT_TRUE(station.NewMessage());
}

}  // namespace
