/*
 * Checks the free string helpers behind LAN messages, mostly through tables of inputs and expected
 * outputs. The covered helpers are: envelope and tag wrapping, field extraction and number
 * parsing, number formatting that ignores the locale, frequency and band-score payloads written
 * and read back, routing by tag, telling machine messages from chat lines, splitting long cluster
 * text into datagrams, the chat line form, and the broadcast address helpers.
 */
#include "net/NetworkMessages.h"

#include <gtest/gtest.h>
#include <QHostAddress>
#include <clocale>

namespace {

using namespace orvanto;

TEST(NetworkMessagesTest, EachTypeIsWrappedInItsTagAndChatTypesAreNot) {
    // The payload is wrapped twice: in the type's tag, then in the ORV envelope.
    EXPECT_EQ(WrapMessage(MessageTag(kFrequencyMessage), QStringLiteral("<band>3</band>")),
              QStringLiteral("<ORV><FRQ><band>3</band></FRQ></ORV>"));
    struct Case {
        int type;
        const char* tag;
    };
    // Only types 1, 2, 4 and 5 have tags; 0, 3, 6 and -1 all give an empty tag.
    for (const Case& c : {Case{0, ""}, Case{1, "DXC"}, Case{2, "DXCCMD"}, Case{3, ""},
                          Case{4, "SCR"}, Case{5, "FRQ"}, Case{6, ""}, Case{-1, ""}}) {
        EXPECT_EQ(MessageTag(c.type), QLatin1String(c.tag)) << c.type;
    }
}

TEST(NetworkMessagesTest, AFieldIsReadFromItsFirstOpeningTagToTheFirstClosingTagAfterIt) {
    struct Case {
        const char* text;
        const char* field;
        const char* expected;
    };
    for (const Case& c : {
             // Each row pins one rule. The first opening tag wins, an earlier closing tag is
             // ignored, a missing closing tag gives empty text, "<band>" never matches "<b>", and
             // nested tags of the same name are not balanced.
             Case{"<a>1</a><b>2</b>", "b", "2"},
             Case{"<b>x</b><b>y</b>", "b", "x"},
             Case{"</b><b>later</b>", "b", "later"},  // a closing tag before the opening one
             Case{"<b>open", "b", ""},
             Case{"b>2</b>", "b", ""},
             Case{"<b></b>", "b", ""},
             Case{"<band>4</band><b>5</b>", "b", "5"},  // "<band>" is not "<b>"
             Case{"<b>a<b>b</b></b>", "b", "a<b>b"},
         }) {
        EXPECT_EQ(FieldText(QString::fromLatin1(c.text), QString::fromLatin1(c.field)),
                  QLatin1String(c.expected))
            << c.text;
    }
}

TEST(NetworkMessagesTest, MissingEmptyOrMalformedNumbersReadAsMinusOne) {
    struct Case {
        const char* text;
        int integer;
        double number;
    };
    for (const Case& c : {
             // FieldInteger takes an optional sign and surrounding spaces, and returns -1 for a
             // fraction, a comma decimal, a value beyond int range, inf or nan. FieldNumber
             // accepts point decimals and large values but not comma, inf or nan. Both return -1
             // for a missing or empty field.
             Case{"<n>12</n>", 12, 12},
             Case{"<n> 7 </n>", 7, 7},
             Case{"<n>-3</n>", -3, -3},
             Case{"<n>144300.5</n>", -1, 144300.5},
             Case{"<n>144300,5</n>", -1, -1},
             Case{"<n></n>", -1, -1},
             Case{"<x>5</x>", -1, -1},
             Case{"<n>abc</n>", -1, -1},
             Case{"<n>99999999999</n>", -1, 99999999999.0},
             Case{"<n>inf</n>", -1, -1},
             Case{"<n>nan</n>", -1, -1},
         }) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FieldInteger(text, QStringLiteral("n")), c.integer) << c.text;
        EXPECT_EQ(FieldNumber(text, QStringLiteral("n")), c.number) << c.text;
    }
}

TEST(NetworkMessagesTest, NumbersAreWrittenShortestWithAPointWhateverTheLocale) {
    // Saves the default QLocale for restoring, then sets German, whose decimal separator is a
    // comma, for both Qt and the C library.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The expected forms are the shortest ones: no trailing zeros, no exponent for 10368000, and
    // 432174.123 kept to its exact digits.
    EXPECT_EQ(FormatNumber(144300.5), QStringLiteral("144300.5"));
    EXPECT_EQ(FormatNumber(10368000), QStringLiteral("10368000"));
    EXPECT_EQ(FormatNumber(432174.123), QStringLiteral("432174.123"));
    EXPECT_EQ(FormatNumber(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FormatNumber(-1), QStringLiteral("-1"));
    EXPECT_EQ(FieldNumber(QStringLiteral("<f>144300.5</f>"), QStringLiteral("f")), 144300.5);
    // Restores both locales so later tests in the same process see the usual defaults.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
}

TEST(NetworkMessagesTest, AFrequencyReportSurvivesItsPayloadAndMatchesTheWrittenForm) {
    const FrequencyReport report{3, QStringLiteral("annapc1127.0.1.20"), 144300.5};
    const QString payload = FrequencyPayload(report);
    // The payload fields come in the order band, id, frequency.
    EXPECT_EQ(payload, QStringLiteral("<band>3</band><id>annapc1127.0.1.20</id>"
                                      "<frequency>144300.5</frequency>"));
    const FrequencyReport back = ReadFrequencyPayload(payload);
    EXPECT_EQ(back.band, 3);
    EXPECT_EQ(back.id, report.id);
    EXPECT_EQ(back.kHz, 144300.5);

    // Fields missing from the payload read back as -1.
    const FrequencyReport empty = ReadFrequencyPayload(QStringLiteral("<id>x</id>"));
    EXPECT_EQ(empty.band, -1);
    EXPECT_EQ(empty.kHz, -1);
}

TEST(NetworkMessagesTest, ABandScoreIsWrittenInItsFieldOrderAndReadBack) {
    const BandScoreReport score{
        2, 12345, 12345, 80, 78, QStringLiteral("OK1KKW"), QStringLiteral("JO60JJ"), 712};
    const QString payload = BandScorePayload(score);
    // The fields are written in the struct's order: band, distance sum, points, qsos, valid qsos,
    // then the ODX call, locator and distance.
    EXPECT_EQ(payload, QStringLiteral("<band>2</band><qsosumqrb>12345</qsosumqrb>"
                                      "<qsopoints>12345</qsopoints><qsos>80</qsos>"
                                      "<validqsos>78</validqsos><odxcall>OK1KKW</odxcall>"
                                      "<odxwwl>JO60JJ</odxwwl><odxqrb>712</odxqrb>"));
    const BandScoreReport back = ReadBandScorePayload(payload);
    EXPECT_EQ(back.band, 2);
    EXPECT_EQ(back.distanceSum, 12345);
    EXPECT_EQ(back.points, 12345);
    EXPECT_EQ(back.qsos, 80);
    EXPECT_EQ(back.validQsos, 78);
    EXPECT_EQ(back.odxCall, QStringLiteral("OK1KKW"));
    EXPECT_EQ(back.odxLocator, QStringLiteral("JO60JJ"));
    EXPECT_EQ(back.odxDistance, 712);
    EXPECT_EQ(ReadBandScorePayload(QStringLiteral("<qsos>5</qsos>")).band, -1);
}

TEST(NetworkMessagesTest, MessagesAreRoutedByTheFirstTagInTheOrderScrFrqDxcDxccmd) {
    struct Case {
        const char* content;
        MessageRoute route;
    };
    for (const Case& c : {
             // Tags are tried in the fixed order SCR, FRQ, DXC, DXCCMD, whatever their position in
             // the text. So "<FRQ>…<SCR>" routes to BandScore, and "<DXCCMD><DXC>" is ClusterText
             // because "<DXC>" is found before DXCCMD is tried. Matching is case-sensitive, so
             // "<scr>" routes nowhere.
             Case{"<SCR><band>1</band></SCR>", MessageRoute::BandScore},
             Case{"<FRQ></FRQ><SCR></SCR>", MessageRoute::BandScore},
             Case{"<DXC>x</DXC><FRQ>", MessageRoute::Frequency},
             Case{"<DXCCMD>SH/DX\r\n</DXCCMD>", MessageRoute::ClusterCommand},
             Case{"<DXC>DX de</DXC>", MessageRoute::ClusterText},
             Case{"<DXCCMD><DXC>", MessageRoute::ClusterText},
             Case{"<scr>", MessageRoute::None},
             Case{"", MessageRoute::None},
         }) {
        EXPECT_EQ(RouteOf(QString::fromLatin1(c.content)), c.route) << c.content;
    }
}

// A machine message begins with the envelope's opening tag; "ORV" elsewhere (a call such as
// S57ORV, a sked for it) leaves a chat line.
TEST(NetworkMessagesTest, OnlyADatagramBeginningWithTheEnvelopeIsAMachineMessage) {
    struct Case {
        const char* text;
        bool machine;
    };
    for (const Case& c : {
             // The text must start exactly with "<ORV>", in capitals and with no leading space;
             // ORV further in, as in a chat line, does not count.
             Case{"<ORV><FRQ><band>3</band></FRQ></ORV>", true},
             Case{"<ORV>", true},
             Case{"<12:00>S57ORV: QRV 432", false},
             Case{"<12:00>144 MHz: 144300.00 S57ORV JN76TO 123\xc2\xb0 ", false},
             Case{"<12:00>ORVille: <ORV><DXC>x</DXC></ORV>", false},
             Case{" <ORV><DXC>x</DXC></ORV>", false},
             Case{"ORV", false},
             Case{"<orv><DXC>x</DXC></orv>", false},
             Case{"", false},
         }) {
        EXPECT_EQ(IsMachineMessage(QString::fromUtf8(c.text)), c.machine) << c.text;
    }
}

// Cluster text longer than a datagram goes in pieces that each fit the receivers' buffer once
// wrapped, cut after line ends, and that join to the text again.
TEST(NetworkMessagesTest, LongTextIsSplitAfterLineEndsIntoDatagramsThatFit) {
    // The three accented letters take two bytes each in UTF-8, so the line's length in characters
    // and its size in bytes differ; forty copies make about 3 kB.
    const QString spotLine = QStringLiteral(
        "DX de OK1KKW:    144300.0  OK2A         JN89 \u010d\u0161\u017e                       "
        "1234Z\r\n");
    QString answer;
    for (int i = 0; i < 40; ++i) {
        answer += spotLine;
    }
    struct Case {
        const char* name;
        QString text;
        int minPieces;
        bool cutAtLineEnds;
    };
    for (const Case& c : {
             Case{"short", QStringLiteral("OK1KKW de S50C >\r\n"), 1, true},
             Case{"3 kB answer", answer, 4, true},
             Case{"one long line", QString(2500, u'x') + QStringLiteral("\r\n"), 3, false},
             Case{"long line of two-byte letters", QString(1500, QChar(0x010D)), 3, false},
             Case{"no line end", QStringLiteral("login: "), 1, false},
         }) {
        SCOPED_TRACE(c.name);
        const QStringList pieces = SplitForDatagrams(QStringLiteral("DXC"), c.text);
        EXPECT_GE(pieces.size(), c.minPieces);
        // Joining the pieces gives back the text, so nothing is lost or doubled at a cut.
        EXPECT_EQ(pieces.join(QString()), c.text);
        for (const QString& piece : pieces) {
            EXPECT_FALSE(piece.isEmpty());
            // Each piece must still fit kDatagramBufferSize after wrapping and UTF-8 encoding, so
            // the tag's overhead counts against the limit.
            EXPECT_LE(WrapMessage(QStringLiteral("DXC"), piece).toUtf8().size(),
                      kDatagramBufferSize);
            if (c.cutAtLineEnds) {
                EXPECT_TRUE(piece.endsWith(QStringLiteral("\r\n")));
            }
        }
    }
    // Empty text gives no pieces at all, not one empty piece.
    EXPECT_TRUE(SplitForDatagrams(QStringLiteral("DXC"), QString()).isEmpty());
}

TEST(NetworkMessagesTest, AChatLineCarriesTheTimeAndNicknameAndItsTextFollowsTheFirstColon) {
    const QString line =
        ChatLine(QTime(14, 5, 59), QStringLiteral("144 MHz"), QStringLiteral("QRV 432: now"));
    // Seconds are dropped from the time, and the nickname is followed by ": ".
    EXPECT_EQ(line, QStringLiteral("<14:05>144 MHz: QRV 432: now"));
    // The colon inside the time does not count. The text starts after the nickname's colon and
    // space, so a colon in the message itself is kept, and a line with no such separator comes
    // back whole.
    EXPECT_EQ(ChatText(line), QStringLiteral("QRV 432: now"));
    EXPECT_EQ(ChatText(QStringLiteral("<14:05>x: ")), QString());
    EXPECT_EQ(ChatText(QStringLiteral("no colon")), QStringLiteral("no colon"));
}

TEST(NetworkMessagesTest, TheAutoBroadcastAddressReplacesTheLastPartOfTheFirstIPv4Address) {
    // The last part of the address becomes 255; an empty address gives an empty result.
    EXPECT_EQ(BroadcastAddressFor(QStringLiteral("127.3.2.20")), QStringLiteral("127.3.2.255"));
    EXPECT_EQ(BroadcastAddressFor(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.255"));
    EXPECT_EQ(BroadcastAddressFor(QString()), QString());

    // IPv6 and loopback addresses are never the station's own address on the network.
    const QList<QHostAddress> addresses{QHostAddress(QStringLiteral("::1")),
                                        QHostAddress(QStringLiteral("127.0.0.1")),
                                        QHostAddress(QStringLiteral("fe80::1"))};
    // Loopback and IPv6 addresses are skipped; when nothing else is left the result is empty, and
    // BroadcastAddressFor passes that emptiness on.
    EXPECT_EQ(FirstIPv4Address(addresses), QString());
    EXPECT_EQ(BroadcastAddressFor(FirstIPv4Address(addresses)), QString());
}

TEST(NetworkMessagesTest, OnlyADottedIPv4AddressIsUsableForBroadcasts) {
    for (const char* good : {"127.255.255.255", "127.0.1.255", "127.0.0.255"}) {
        EXPECT_TRUE(IsUsableBroadcastAddress(QString::fromLatin1(good))) << good;
    }
    // Rejected: fewer or more than four parts, a part above 255, letters, IPv6, trailing space, a
    // sign, and 0.0.0.0.
    for (const char* bad : {"", "255", "127.0.1", "127.0.1.256", "a.b.c.d", "::1", "127.0.1.255 ",
                            "127.0.0.1.5", "0.0.0.0", "+127.0.0.1"}) {
        EXPECT_FALSE(IsUsableBroadcastAddress(QString::fromLatin1(bad))) << bad;
    }
}

TEST(NetworkMessagesTest, TheStationIdentityJoinsUserHostAndAddress) {
    // The three parts are joined with no separator.
    EXPECT_EQ(StationIdentity(QStringLiteral("anna"), QStringLiteral("pc1"),
                              QStringLiteral("127.0.1.20")),
              QStringLiteral("annapc1127.0.1.20"));
}

}  // namespace
