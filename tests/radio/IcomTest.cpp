/*
 * Checks TIC, the Icom CI-V station, through a StationProbe that records every frame sent and
 * every event raised, and drives a manual poll clock. Per-model addresses, field widths and rates
 * are compared with a table written out separately. Then come the commands for querying, tuning
 * and setting the mode. A frame is FE FE, destination, source, command, data, FD, and the
 * controller is E1. The receive tests show that TIC parses mode and frequency from replies and
 * broadcasts, and ignores echoes of its own commands while still counting them as traffic. They
 * also cover acknowledgements, line noise and partial frames, and what stays in the receive
 * buffer.
 */
#include "radio/IC.h"

#include "radio/CATFunctions.h"
#include "radio/RigMode.h"
#include "radio/StationProbe.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <iterator>

namespace orvanto {
namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

struct ExpectedIcom {
    const char* name;
    quint8 address;
    QStringList rates;
    const char* defaultRate;
    int frequencyBytes;
};

// Written out independently of the program's table so that a typo there shows up here.
const ExpectedIcom kExpected[] = {
    {"IC-275", 0x10, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-706", 0x48, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-706MkII", 0x4E, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-706MkIIG", 0x58, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-735", 0x04, {"1200"}, "1200", 4},
    {"IC-736", 0x40, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-746", 0x56, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-746Pro", 0x66, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-756", 0x50, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-756Pro", 0x5C, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-756ProII", 0x64, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-756ProIII", 0x6E, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-775", 0x46, {"300", "1200", "4800", "9600", "19200"}, "19200", 5},
    {"IC-781", 0x21, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-821", 0x4C, {"300", "1200", "4800", "9600"}, "1200", 5},
    {"IC-7800", 0x6A, {"300", "1200", "4800", "9600", "19200"}, "1200", 5},
    {"ICOM-Custom", 0x00, {"1200"}, "1200", 5},
};

// A frame from the controller E1 to the radio, as TIC sends it. Fed back, it stands for the bus
// echo of our own command.
QByteArray Frame(quint8 address, const char* commandAndData) {
    return Hex("FEFE") + QByteArray(1, static_cast<char>(address)) + Hex("E1") +
           Hex(commandAndData) + Hex("FD");
}

// A frame from the transceiver to the controller.
QByteArray Reply(quint8 from, const char* commandAndData) {
    // Destination E1 first, then the radio as source.
    return Hex("FEFEE1") + QByteArray(1, static_cast<char>(from)) + Hex(commandAndData) + Hex("FD");
}

class IcomProbe : public StationProbe {
public:
    // The default model has address 0x58, the address most tests below use.
    explicit IcomProbe(const QString& model = QStringLiteral("IC-706MkIIG"))
        : StationProbe(model) {}
    // A reference dynamic_cast throws std::bad_cast if the station created for the model is not a
    // TIC.
    TIC& Icom() { return dynamic_cast<TIC&>(Station()); }
};

TEST(IcomModelTest, CatalogueOrderAndNames) {
    QStringList names;
    for (const ExpectedIcom& model : kExpected) {
        names << QString::fromLatin1(model.name);
    }
    EXPECT_EQ(IcomModelNames(), names);
    EXPECT_EQ(IcomModels().size(), std::size(kExpected));
    // Only Icom names are built, and a name must match exactly: lower case "ic-706" is refused.
    EXPECT_TRUE(CreateIcomStation(QStringLiteral("FT-817"), nullptr) == nullptr);
    EXPECT_TRUE(CreateIcomStation(QStringLiteral("ic-706"), nullptr) == nullptr);
}

TEST(IcomModelTest, EveryModelSetsUpItsLink) {
    for (const ExpectedIcom& expected : kExpected) {
        const QString name = QString::fromLatin1(expected.name);
        SCOPED_TRACE(expected.name);
        IcomProbe probe(name);
        TIC& icom = probe.Icom();
        EXPECT_EQ(icom.ModelName(), name);
        EXPECT_EQ(icom.RadioAddress(), expected.address);
        EXPECT_EQ(icom.ControllerAddress(), 0xE1);
        EXPECT_EQ(icom.FrameHead(),
                  Hex("FEFE") + QByteArray(1, static_cast<char>(expected.address)) + Hex("E1"));
        EXPECT_EQ(icom.FrameTail(), Hex("FD"));
        EXPECT_EQ(icom.FrequencyBytes(), expected.frequencyBytes);
        EXPECT_EQ(icom.StopBits(), 0);
        EXPECT_EQ(icom.Parity(), 0);
        EXPECT_EQ(icom.QueryInterval(), 5000);
        EXPECT_EQ(icom.LockInterval(), 400);
        // Nothing is known yet, so the clock runs at the lock interval.
        EXPECT_EQ(probe.Clock().Interval(), 400);
        // What the options dialog offers for the model.
        EXPECT_EQ(ModelBaudRates(name), expected.rates);
        EXPECT_EQ(ModelDefaultBaudRate(name), QString::fromLatin1(expected.defaultRate));
        EXPECT_EQ(ModelQueryInterval(name), 5000);
    }
}

// SetAddress turns any model into the lowest common setup. The address is taken, the query
// interval goes back to 5000 even after 500 was set, only 1200 baud is allowed, and the stop-bit
// value is 0.
TEST(IcomModelTest, SetAddressFallsBackToWhatEveryTransceiverAccepts) {
    IcomProbe custom(QStringLiteral("ICOM-Custom"));
    TIC& icom = custom.Icom();
    icom.SetQueryInterval(500);
    icom.SetAddress(0x04);
    EXPECT_EQ(icom.RadioAddress(), 0x04);
    EXPECT_EQ(icom.QueryCommand(), Hex("FEFE04E104FD"));
    EXPECT_EQ(icom.QueryInterval(), 5000);
    // BaudRates is a bit mask indexed by the rate list, here the single bit for 1200.
    EXPECT_EQ(icom.BaudRates(), 1u << BaudRateIndex(QStringLiteral("1200")));
    EXPECT_EQ(icom.StopBits(), 0);

    // On a model with more rates and a narrower field the call resets both.
    IcomProbe ic735(QStringLiteral("IC-735"));
    // The IC-735 has a four-byte field, but after SetAddress it uses five.
    ic735.Icom().SetAddress(0x5C);
    EXPECT_EQ(ic735.Icom().FrequencyBytes(), 5);
    IcomProbe ic775(QStringLiteral("IC-775"));
    // The IC-775 loses 19200, and its default moves to 1200 with it.
    ic775.Icom().SetAddress(0x46);
    EXPECT_EQ(ic775.Icom().BaudRates(), 1u << BaudRateIndex(QStringLiteral("1200")));
    EXPECT_EQ(ic775.Icom().DefaultBaudRate(), BaudRateIndex(QStringLiteral("1200")));
}

TEST(IcomCommandTest, QueriesAndSetFrequencyForEveryModel) {
    for (const ExpectedIcom& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        IcomProbe probe(QString::fromLatin1(expected.name));
        TIC& icom = probe.Icom();
        // Command 04 asks for the mode and command 03 for the frequency.
        EXPECT_EQ(icom.QueryCommand(), Frame(expected.address, "04"));
        EXPECT_EQ(icom.AlternateQueryCommand(), Frame(expected.address, "03"));
        // 14025.125 kHz: Hz in BCD, 10 Hz and 1 Hz digits first.
        EXPECT_EQ(
            icom.FrequencyCommand(14025.125),
            Frame(expected.address, expected.frequencyBytes == 4 ? "0525510214" : "052551021400"));
    }
    IcomProbe ic706;
    // 144300 kHz is 144300000 Hz, packed as 00 00 30 44 01. Zero gives an all-zero field.
    EXPECT_EQ(ic706.Icom().FrequencyCommand(144300.0), Hex("FEFE58E1050000304401FD"));
    EXPECT_EQ(ic706.Icom().FrequencyCommand(0.0), Hex("FEFE58E1050000000000FD"));
}

TEST(IcomCommandTest, FrequenciesTheFieldCannotCarryAreNotSent) {
    IcomProbe ic735(QStringLiteral("IC-735"));
    // Nine digits of Hz do not fit four bytes.
    EXPECT_TRUE(ic735.Icom().FrequencyCommand(144300.0).isEmpty());
    // 99999.5 kHz is 99999500 Hz, eight digits, which just fits four bytes as 00 95 99 99.
    EXPECT_EQ(ic735.Icom().FrequencyCommand(99999.5), Hex("FEFE04E10500959999FD"));

    IcomProbe ic706;
    // Ten digits fit five bytes, above the 32-bit count of Hz as well.
    EXPECT_EQ(ic706.Icom().FrequencyCommand(2400000.0), Hex("FEFE58E1050000000024FD"));
    // 10368200 kHz is 10368200000 Hz, eleven digits, one more than five bytes hold. A negative
    // frequency is refused as well.
    EXPECT_TRUE(ic706.Icom().FrequencyCommand(10368200.0).isEmpty());
    EXPECT_TRUE(ic706.Icom().FrequencyCommand(-1.0).isEmpty());

    // Tuning there neither sends anything nor pretends the radio went there.
    ic735.Station().SetFrequency(144300.0);
    // No frame is sent, the remembered frequency stays 0, and no event is raised.
    EXPECT_TRUE(ic735.sent.isEmpty());
    EXPECT_EQ(ic735.Station().Frequency(), 0.0);
    EXPECT_TRUE(ic735.events.isEmpty());
    ic735.Station().SetFrequency(14025.125);
    // A frequency that fits is sent and taken as the new frequency at once, without waiting for a
    // reply.
    EXPECT_EQ(ic735.sent, QList<QByteArray>{Hex("FEFE04E10525510214FD")});
    EXPECT_EQ(ic735.Station().Frequency(), 14025.125);
}

struct ModeRow {
    quint8 code;
    const char* sentData;  // after command 06
};

// Data sent after command 06 for each program mode code. CW also carries the filter byte 02. Codes
// with no Icom value send FD as their data, which puts a second FD in the frame; 255 stands for an
// unknown code.
const ModeRow kModesSent[] = {
    {rigmode::LSB, "00"},    {rigmode::USB, "01"},     {rigmode::AM, "02"},
    {rigmode::CW, "0302"},   {rigmode::RTTY, "04"},    {rigmode::FM, "05"},
    {rigmode::WFM, "06"},    {rigmode::CWR, "07"},     {rigmode::RTTYR, "08"},
    {rigmode::Icom11, "11"}, {rigmode::None, "FD"},    {rigmode::FT920Phone, "FD"},
    {rigmode::Packet, "FD"}, {rigmode::Digital, "FD"}, {255, "FD"},
};

TEST(IcomCommandTest, SetModeForEveryModel) {
    for (const ExpectedIcom& expected : kExpected) {
        IcomProbe probe(QString::fromLatin1(expected.name));
        for (const ModeRow& row : kModesSent) {
            SCOPED_TRACE(
                QStringLiteral("%1 code %2").arg(expected.name).arg(row.code).toStdString());
            EXPECT_EQ(probe.Icom().ModeCommand(row.code),
                      Frame(expected.address, (QByteArray("06") + row.sentData).constData()));
        }
    }
}

TEST(IcomCommandTest, PollAsksModeThenFrequencyAndSlowsDownOnceBothAreKnown) {
    IcomProbe probe;
    ManualPollTimer& clock = probe.Clock();
    // While neither value is known, each tick asks in turn: mode, frequency, mode.
    clock.Fire();
    clock.Fire();
    clock.Fire();
    EXPECT_EQ(probe.sent,
              (QList<QByteArray>{Hex("FEFE58E104FD"), Hex("FEFE58E103FD"), Hex("FEFE58E104FD")}));
    // The clock keeps the short lock interval until both values are known.
    EXPECT_EQ(clock.Interval(), 400);

    probe.Feed(Reply(0x58, "0401"));
    probe.Feed(Reply(0x58, "030000304401"));
    probe.events.clear();
    clock.Fire();
    // A mode reply (USB) and a frequency reply came before this tick. The tick reports "rig 1" and
    // the clock slows to the query interval.
    EXPECT_EQ(probe.events, QStringList{"rig 1"});
    EXPECT_EQ(clock.Interval(), 5000);
    clock.Fire();
    // No traffic came between the ticks, so the next one reports "rig 0".
    EXPECT_EQ(probe.events, (QStringList{"rig 1", "rig 0"}));
}

struct ModeReplyRow {
    const char* value;
    quint8 code;
};

// Icom mode values and the program codes they become. 09, 10, 17 and FC have no program mode and
// become None; 11 has its own code.
const ModeReplyRow kModesRecognised[] = {
    {"00", rigmode::LSB},   {"01", rigmode::USB},    {"02", rigmode::AM},   {"03", rigmode::CW},
    {"04", rigmode::RTTY},  {"05", rigmode::FM},     {"06", rigmode::WFM},  {"07", rigmode::CWR},
    {"08", rigmode::RTTYR}, {"11", rigmode::Icom11}, {"09", rigmode::None}, {"10", rigmode::None},
    {"17", rigmode::None},  {"FC", rigmode::None},
};

TEST(IcomReceiveTest, ModeValuesWithAndWithoutFilterByte) {
    for (const ModeReplyRow& row : kModesRecognised) {
        // Command 04 is the reply to a mode query and 01 is a broadcast. Both are parsed alike,
        // with or without the filter byte.
        for (const char* command : {"04", "01"}) {
            for (const char* filter : {"", "02"}) {
                SCOPED_TRACE(QStringLiteral("value %1 command %2 filter '%3'")
                                 .arg(row.value, command, filter)
                                 .toStdString());
                IcomProbe probe;
                // Another mode first, so that every value is a change.
                probe.Feed(Reply(0x58, row.code == rigmode::USB ? "0400" : "0401"));
                probe.events.clear();
                probe.Feed(Reply(0x58, (QByteArray(command) + row.value + filter).constData()));
                EXPECT_EQ(probe.Station().Mode(), row.code);
                EXPECT_EQ(probe.events, QStringList{QStringLiteral("mode %1").arg(row.code)});
            }
        }
    }
}

TEST(IcomReceiveTest, ModeFramesWithNoOrThreeDataBytesAreIgnored) {
    IcomProbe probe;
    // A mode frame with no data, and one with three data bytes, both leave the mode unknown and
    // raise nothing.
    probe.Feed(Reply(0x58, "04"));
    probe.Feed(Reply(0x58, "01030201"));
    EXPECT_FALSE(probe.Station().ModeKnown());
    EXPECT_TRUE(probe.events.isEmpty());
    EXPECT_FALSE(probe.Station().NoReply());
}

TEST(IcomReceiveTest, FrequencyRepliesOfTheModelsFieldWidthOnly) {
    struct Row {
        const char* model;
        const char* reply;
        bool stored;
    };
    // Frequency frames, replies (03) or broadcasts (00), are stored only with exactly the model's
    // field width. For the IC-735, 00 00 50 14 is 14500000 Hz, which is 14500 kHz. A five-byte
    // broadcast is refused on the IC-735, and a four-byte one on the IC-7800.
    const Row rows[] = {
        {"IC-706MkIIG", "030000304401", true},    {"IC-706MkIIG", "0300304401", false},
        {"IC-706MkIIG", "03000030440100", false}, {"IC-735", "0300005014", true},
        {"IC-735", "000000501400", false},        {"IC-7800", "0000005014", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.model, row.reply).toStdString());
        IcomProbe probe(QString::fromLatin1(row.model));
        probe.Feed(Reply(probe.Icom().RadioAddress(), row.reply));
        EXPECT_EQ(probe.Station().FrequencyKnown(), row.stored);
        if (row.stored) {
            const double expected =
                QString::fromLatin1(row.model) == u"IC-735" ? 14500.0 : 144300.0;
            EXPECT_EQ(probe.Station().Frequency(), expected);
        }
    }
}

// Mode reply with its filter, frequency reply, the echo of a set-frequency command, a broadcast
// of the mode and one of the frequency: every way of cutting it into reads gives the same events.
TEST(IcomReceiveTest, StreamGivesTheSameEventsWhateverTheReads) {
    // The mode reply 03 with filter 02 gives code 5, and the broadcast 01 gives code 2. The
    // set-frequency echo from E1 is skipped. The broadcast field 00 00 10 44 01 is 144100000 Hz,
    // which is 144100 kHz.
    const QByteArray stream = Reply(0x58, "040302") + Reply(0x58, "030000304401") +
                              Frame(0x58, "050000304401") +
                              Hex("FEFE0058"
                                  "0101"
                                  "FD") +
                              Hex("FEFE0058"
                                  "0000001044"
                                  "01FD");
    const QStringList expected = {"mode 5", "frequency 144300.000", "mode 2",
                                  "frequency 144100.000"};
    // The read sizes include one byte at a time and sizes that cut frames in the middle.
    for (const qsizetype piece : {0, 1, 2, 3, 7, 11, 12, 64}) {
        SCOPED_TRACE(piece);
        IcomProbe probe;
        probe.Feed(stream, piece);
        EXPECT_EQ(probe.events, expected);
        // Nothing is left buffered and nothing is sent back in answer to the stream.
        EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
        EXPECT_TRUE(probe.sent.isEmpty());
    }
}

TEST(IcomReceiveTest, EchoesOfOurOwnCommandsChangeNothingButCountAsTraffic) {
    IcomProbe probe;
    TIC& icom = probe.Icom();
    // A tick with no reply since the last one sets NoReply.
    probe.Clock().Fire();
    ASSERT_TRUE(icom.NoReply());
    probe.events.clear();
    // The mode without a value carries FD as its data: a frame with two FDs.
    for (const QByteArray& echo :
         {icom.QueryCommand(), icom.AlternateQueryCommand(), icom.FrequencyCommand(14025.125),
          icom.ModeCommand(rigmode::CW), icom.ModeCommand(rigmode::None)}) {
        probe.Feed(echo);
    }
    EXPECT_TRUE(probe.events.isEmpty());
    // The echoes changed no value, yet counted as traffic and cleared NoReply.
    EXPECT_FALSE(icom.NoReply());
    EXPECT_FALSE(icom.FrequencyKnown());
    EXPECT_FALSE(icom.ModeKnown());
    EXPECT_TRUE(icom.RxBuffer().isEmpty());
}

TEST(IcomReceiveTest, AcknowledgementsCountOnlyWhenAddressedToUs) {
    IcomProbe probe;
    // FB sets Acknowledge to 2 and FA sets it to 3, each with an event.
    probe.Feed(Reply(0x58, "FB"));
    EXPECT_EQ(probe.Station().Acknowledge(), 2);
    probe.Feed(Reply(0x58, "FA"));
    EXPECT_EQ(probe.Station().Acknowledge(), 3);
    EXPECT_EQ(probe.events, (QStringList{"ack 2", "ack 3"}));

    // To another controller, or a broadcast: not ours.
    probe.Feed(Hex("FEFEE058FBFD") + Hex("FEFE0058FBFD") + Hex("FEFEE058FAFD"));
    EXPECT_EQ(probe.Station().Acknowledge(), 3);
    EXPECT_EQ(probe.events, (QStringList{"ack 2", "ack 3"}));
}

TEST(IcomReceiveTest, FramesFromAnyAddressAreTaken) {
    // Another transceiver on the bus, or the controller address of another program.
    IcomProbe probe;
    // fromHex skips the spaces. Frequency and mode are taken from any source and, as here, even
    // when addressed to E0. Mode value 05 is code 9.
    probe.Feed(Hex("FEFEE0 6A 030000304401FD"));
    probe.Feed(Hex("FEFE00 10 0105FD"));
    EXPECT_EQ(probe.events, (QStringList{"frequency 144300.000", "mode 9"}));
}

TEST(IcomReceiveTest, BytesBeforeAnFDWithoutPreambleAreDiscarded) {
    IcomProbe probe;
    // Line noise, a lone FE and a frame cut at its head, each ended by an FD.
    probe.Feed(Hex("1234FD") + Hex("FE0304FD") + Hex("0058 0305FD") + Reply(0x58, "0401"));
    EXPECT_EQ(probe.events, QStringList{"mode 2"});
    EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());

    // A preamble shorter than the addresses.
    probe.Feed(Hex("FEFEE1FD") + Hex("FEFEFD"));
    EXPECT_EQ(probe.events, QStringList{"mode 2"});
}

TEST(IcomReceiveTest, PartialFrameWaitsForItsEndAndDiesAtTheTick) {
    IcomProbe probe;
    const QByteArray reply = Reply(0x58, "030000304401");
    probe.Feed(reply.left(6));
    // The incomplete frame waits in the receive buffer for its FD.
    EXPECT_EQ(probe.Station().RxBuffer(), reply.left(6));
    EXPECT_TRUE(probe.events.isEmpty());

    probe.Clock().Fire();
    // A poll tick empties the buffer, so the rest that arrives later has no preamble and is
    // discarded.
    EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
    // The rest alone is no frame.
    probe.Feed(reply.mid(6));
    EXPECT_FALSE(probe.Station().FrequencyKnown());
}

TEST(IcomReceiveTest, LastRxHoldsTheBufferAtTheLastCompleteFrame) {
    IcomProbe probe;
    const QByteArray first = Reply(0x58, "0401");
    const QByteArray second = Reply(0x58, "030000304401");
    const QByteArray partial = Hex("FEFEE058");
    probe.Feed(first + second + partial);
    // LastRx starts at the last complete frame and runs to the end of the buffer, while RxBuffer
    // holds only the unfinished part.
    EXPECT_EQ(probe.Station().LastRx(), second + partial);
    EXPECT_EQ(probe.Station().RxBuffer(), partial);
}

TEST(IcomReceiveTest, UnchangedFrequencyRaisesNoEventButCountsAsReply) {
    IcomProbe probe;
    const QByteArray reply = Reply(0x58, "030000304401");
    probe.Feed(reply);
    probe.Clock().Fire();
    probe.events.clear();
    probe.Feed(reply);
    // The same frequency again raises no event, but still clears NoReply for the next tick.
    EXPECT_TRUE(probe.events.isEmpty());
    EXPECT_FALSE(probe.Station().NoReply());
}

}  // namespace
}  // namespace orvanto
