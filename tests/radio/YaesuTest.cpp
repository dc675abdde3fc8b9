/*
 * Checks the Yaesu stations against tables written out in this file. The tables cover link
 * settings, the status query each tick sends, and frequency and mode commands per model and VFO.
 * They also cover how five-byte replies and flag-plus-record replies are buffered, split across
 * reads and parsed. Each case builds a fresh probe, feeds hex replies, and compares the sent
 * bytes, the recorded events or the station state. The FT-920, FT-990 and FT-1000MP replies are
 * built from RecordModel descriptions. The VFO chosen by a reply's flags then steers later
 * commands.
 */
#include "radio/Yaesu.h"

#include "radio/CATFunctions.h"
#include "radio/RigMode.h"
#include "radio/StationProbe.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orvanto {
namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Per model: the expected baud rates, the query interval in milliseconds and the status query as
// hex.
struct ExpectedYaesu {
    const char* name;
    QStringList rates;
    int queryInterval;
    const char* query;
};

// Written out independently of the program's table so that a typo there shows up here.
const ExpectedYaesu kExpected[] = {
    {"FT-817", {"4800", "9600", "38400"}, 500, "0000000003"},
    {"FT-847", {"4800", "9600", "57600"}, 500, "00000000000000000003"},
    {"FT-920", {"4800"}, 500, "00000000FA0000000310"},
    {"FT-990", {"4800"}, 600, "00000000FA0000000310"},
    {"FT-1000MP", {"4800"}, 500, "00000001FA0000000310"},
};

class YaesuProbe : public StationProbe {
public:
    explicit YaesuProbe(const char* model) : StationProbe(QString::fromLatin1(model)) {}
    // A reference dynamic_cast throws std::bad_cast if the model built a station of another type.
    TYaesu& Yaesu() { return dynamic_cast<TYaesu&>(Station()); }
};

// The models that answer with flags and two VFO records.
struct RecordModel {
    const char* name;
    int flagsLength;
    int recordLength;
    quint8 flagsA;  // flags that select VFO A, and VFO B
    quint8 flagsB;
    // Frequency fields of 14025.5 kHz and 7012.75 kHz as the model writes them; the FT-1000MP's
    // first byte carries junk in its high nibble and its count junk below the factor 16.
    const char* field14025;
    const char* field7012;
    // Mode bytes reported for USB and for CW.
    quint8 usb;
    quint8 cw;
};

// Flag and record lengths give whole replies of 33, 37 and 38 bytes.
const RecordModel kRecordModels[] = {
    {"FT-920", 5, 14, 0x00, 0x01, "00D6031C", "006B018E", 0xF5, 0x01},
    {"FT-990", 5, 16, 0x03, 0x02, "1566B6", "0AB35B", 0x01, 0x02},
    {"FT-1000MP", 6, 16, 0x10, 0x01, "F1566B6F", "A0AB35B0", 0x01, 0x8A},
};

const RecordModel& RecordModelOf(const char* name) {
    for (const RecordModel& model : kRecordModels) {
        if (QByteArray(model.name) == name) {
            return model;
        }
    }
    // An unknown name ends the run rather than returning a reference to nothing.
    std::abort();
}

// A VFO record: the frequency field from its second byte, the mode in its eighth, filler
// elsewhere.
QByteArray Record(int length, const QByteArray& field, quint8 mode) {
    // The 0x5A filler keeps untouched bytes nonzero. The field starts at index 1 and the mode sits
    // at index 7.
    QByteArray record(length, '\x5A');
    record.replace(1, field.size(), field);
    record[7] = static_cast<char>(mode);
    return record;
}

// The whole status reply: flags, VFO A on 14025.5 kHz, VFO B on 7012.75 kHz.
QByteArray StatusReply(const RecordModel& model, quint8 flags, quint8 modeA, quint8 modeB) {
    // Only the first flag byte carries a value; the rest stay zero.
    QByteArray reply(model.flagsLength, '\0');
    reply[0] = static_cast<char>(flags);
    reply += Record(model.recordLength, Hex(model.field14025), modeA);
    reply += Record(model.recordLength, Hex(model.field7012), modeB);
    return reply;
}

QByteArray StatusReply(const RecordModel& model, bool vfoA) {
    // VFO A reports USB and VFO B reports CW, so the chosen VFO shows in both frequency and mode.
    return StatusReply(model, vfoA ? model.flagsA : model.flagsB, model.usb, model.cw);
}

TEST(YaesuModelTest, EveryModelSetsUpItsLink) {
    QStringList names;
    for (const ExpectedYaesu& expected : kExpected) {
        const QString name = QString::fromLatin1(expected.name);
        names << name;
        SCOPED_TRACE(expected.name);
        // A fresh station has VFO A inactive, which is why the VFO 0 rows below match VFO B.
        YaesuProbe probe(expected.name);
        TYaesu& yaesu = probe.Yaesu();
        EXPECT_EQ(yaesu.ModelName(), name);
        EXPECT_EQ(yaesu.StopBits(), 2);
        EXPECT_EQ(yaesu.Parity(), 0);
        EXPECT_EQ(yaesu.QueryInterval(), expected.queryInterval);
        EXPECT_EQ(yaesu.LockInterval(), 400);
        EXPECT_EQ(probe.Clock().Interval(), 400);
        EXPECT_FALSE(yaesu.VFOAActive());
        EXPECT_EQ(ModelBaudRates(name), expected.rates);
        EXPECT_EQ(ModelDefaultBaudRate(name), QStringLiteral("4800"));
        EXPECT_EQ(ModelQueryInterval(name), expected.queryInterval);
    }
    // The model list must hold exactly these names in this order.
    EXPECT_EQ(YaesuModelNames(), names);
    // A name the Yaesu factory does not know gives a null station.
    EXPECT_TRUE(CreateYaesuStation(QStringLiteral("IC-706"), nullptr) == nullptr);
}

TEST(YaesuCommandTest, EveryTickSendsTheOneStatusQuery) {
    for (const ExpectedYaesu& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        YaesuProbe probe(expected.name);
        probe.Clock().Fire();
        probe.Clock().Fire();
        // Unlike the base class, which switches between two queries, every tick sends the same
        // single query.
        EXPECT_EQ(probe.sent, (QList<QByteArray>{Hex(expected.query), Hex(expected.query)}));
    }
}

TEST(YaesuCommandTest, RecordModelsStartTheReplyBufferAfreshWithTheirQuery) {
    for (const ExpectedYaesu& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        YaesuProbe probe(expected.name);
        // Two bytes are short of a reply for every model, so they stay buffered until the query
        // call.
        probe.Feed(Hex("0102"));
        probe.Yaesu().QueryCommand();
        const bool records =
            QByteArray(expected.name) != "FT-817" && QByteArray(expected.name) != "FT-847";
        EXPECT_EQ(probe.Station().RxBuffer(), records ? QByteArray() : Hex("0102"));
    }
}

struct FrequencyRow {
    const char* model;
    int vfo;  // 0 as constructed, 'A' or 'B' after a status reply
    double kHz;
    const char* command;
};

// Bytes are packed BCD of tens of Hz. 144300 kHz is 14,430,000 tens, giving "14430000" and opcode
// 01. The HF models reverse the bytes: 7012.75 kHz is 701,275 tens, giving "00701275" and then
// "75127000". The FT-920 and FT-1000MP use 0A for VFO A and 8A otherwise, while the FT-990 always
// uses 0A.
const FrequencyRow kFrequencyRows[] = {
    {"FT-817", 0, 144300.0, "1443000001"},           {"FT-817", 0, 7012.75, "0070127501"},
    {"FT-847", 0, 144300.0, "00000000001443000001"}, {"FT-847", 0, 7012.75, "00000000000070127501"},
    {"FT-920", 'A', 144300.0, "000043140A"},         {"FT-920", 'A', 7012.75, "751270000A"},
    {"FT-920", 'B', 144300.0, "000043148A"},         {"FT-920", 0, 144300.0, "000043148A"},
    {"FT-1000MP", 'A', 7012.75, "751270000A"},       {"FT-1000MP", 'B', 7012.75, "751270008A"},
    {"FT-1000MP", 0, 7012.75, "751270008A"},         {"FT-990", 'A', 7012.75, "751270000A"},
    {"FT-990", 'B', 7012.75, "751270000A"},          {"FT-990", 0, 7012.75, "751270000A"},
};

// Feeds a status reply whose flags select the requested VFO. VFO 0 leaves the station as
// constructed.
void SelectVfo(YaesuProbe& probe, const char* model, int vfo) {
    if (vfo != 0) {
        probe.Feed(StatusReply(RecordModelOf(model), vfo == 'A'));
        ASSERT_EQ(probe.Station().VFOAActive(), vfo == 'A');
    }
}

TEST(YaesuCommandTest, SetFrequencyPerModelAndVfo) {
    for (const FrequencyRow& row : kFrequencyRows) {
        SCOPED_TRACE(QStringLiteral("%1 VFO %2 %3 kHz")
                         .arg(row.model)
                         .arg(row.vfo == 0 ? QChar(u'-') : QChar(row.vfo))
                         .arg(row.kHz)
                         .toStdString());
        YaesuProbe probe(row.model);
        SelectVfo(probe, row.model, row.vfo);
        EXPECT_EQ(probe.Yaesu().FrequencyCommand(row.kHz), Hex(row.command));
    }
}

// Eight BCD digits hold up to 99,999,999 tens of Hz, and 999999.99 kHz is exactly that. 1296200
// kHz needs nine digits and a negative value has none, so both give an empty command. SetFrequency
// then sends nothing and leaves the frequency unknown, unlike a bare TStation.
TEST(YaesuCommandTest, FrequenciesBeyondEightDigitsOfTensOfHzAreNotSent) {
    for (const ExpectedYaesu& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        YaesuProbe probe(expected.name);
        EXPECT_FALSE(probe.Yaesu().FrequencyCommand(999999.99).isEmpty());
        EXPECT_TRUE(probe.Yaesu().FrequencyCommand(1296200.0).isEmpty());
        EXPECT_TRUE(probe.Yaesu().FrequencyCommand(-0.5).isEmpty());
        probe.Station().SetFrequency(1296200.0);
        EXPECT_TRUE(probe.sent.isEmpty());
        EXPECT_FALSE(probe.Station().FrequencyKnown());
    }
}

struct ModeSentRow {
    quint8 code;
    quint8 ft817;
    quint8 ft847;
    quint8 hf;  // FT-920, FT-990, FT-1000MP
};

// FM is 0x08 on the FT-817 and FT-847 but 0x06 on the HF models. Packet and Digital map only on
// the FT-817. Unmapped codes fall back to 0x00.
const ModeSentRow kModesSent[] = {
    {rigmode::LSB, 0x00, 0x00, 0x00},
    {rigmode::USB, 0x01, 0x01, 0x01},
    {rigmode::AM, 0x04, 0x04, 0x04},
    {rigmode::CW, 0x02, 0x02, 0x02},
    {rigmode::FM, 0x08, 0x08, 0x06},
    {rigmode::CWR, 0x03, 0x03, 0x03},
    {rigmode::Packet, 0x08, 0x00, 0x00},
    {rigmode::Digital, 0x0A, 0x00, 0x00},
    // No mapping: LSB.
    {rigmode::None, 0x00, 0x00, 0x00},
    {rigmode::RTTY, 0x00, 0x00, 0x00},
    {rigmode::WFM, 0x00, 0x00, 0x00},
    {rigmode::FT920Phone, 0x00, 0x00, 0x00},
    {rigmode::KenwoodFSK, 0x00, 0x00, 0x00},
    {255, 0x00, 0x00, 0x00},
};

// FT-817: the mode in P1 with opcode 07. FT-847: five zero bytes before that same command. HF
// models: the mode in P4 with opcode 0C, plus 0x80 when VFO A is not in use, except on the FT-990.
QByteArray ExpectedModeCommand(const QByteArray& model, int vfo, const ModeSentRow& row) {
    const auto byte = [](int value) { return QByteArray(1, static_cast<char>(value)); };
    if (model == "FT-817") {
        return byte(row.ft817) + Hex("00000007");
    }
    if (model == "FT-847") {
        return Hex("0000000000") + byte(row.ft847) + Hex("00000007");
    }
    const bool adds80 = model != "FT-990" && vfo != 'A';
    return Hex("000000") + byte(row.hf + (adds80 ? 0x80 : 0)) + Hex("0C");
}

TEST(YaesuCommandTest, SetModePerModelAndVfo) {
    for (const ExpectedYaesu& expected : kExpected) {
        for (const int vfo : {0, int('A'), int('B')}) {
            const QByteArray model(expected.name);
            const bool records = model != "FT-817" && model != "FT-847";
            // The FT-817 and FT-847 send no flags or records, so there is no VFO to select.
            if (vfo != 0 && !records) {
                continue;
            }
            YaesuProbe probe(expected.name);
            SelectVfo(probe, expected.name, vfo);
            for (const ModeSentRow& row : kModesSent) {
                SCOPED_TRACE(QStringLiteral("%1 VFO %2 code %3")
                                 .arg(expected.name)
                                 .arg(vfo == 0 ? QChar(u'-') : QChar(vfo))
                                 .arg(row.code)
                                 .toStdString());
                EXPECT_EQ(probe.Yaesu().ModeCommand(row.code),
                          ExpectedModeCommand(model, vfo, row));
            }
        }
    }
}

TEST(YaesuReceiveTest, Ft817TakesExactlyFiveBytes) {
    // The fifth byte 0x08 maps to mode code 9. The mode event comes before the frequency event
    // whether the reply arrives whole or in 1, 2 or 4 byte reads.
    const QByteArray reply = Hex("1443000008");
    for (const qsizetype piece : {0, 1, 2, 4}) {
        SCOPED_TRACE(piece);
        YaesuProbe probe("FT-817");
        probe.Feed(reply, piece);
        EXPECT_EQ(probe.events, (QStringList{"mode 9", "frequency 144300.000"}));
        EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
    }

    // Six bytes in one read are no reply; they wait for the tick.
    YaesuProbe probe("FT-817");
    probe.Clock().Fire();
    // The tick before this read counts it as the only reply. Six bytes are not taken as five plus
    // one, so the whole read stays buffered.
    probe.Feed(reply + Hex("00"));
    EXPECT_TRUE(probe.Station().NoReply());
    EXPECT_FALSE(probe.Station().FrequencyKnown());
    EXPECT_EQ(probe.Station().RxBuffer().size(), 6);
    probe.Clock().Fire();
    // The second tick dropped the six bytes, but this read is six bytes again and is rejected the
    // same way. Only the exact five bytes after the third tick are parsed, giving 7012.75 kHz and
    // USB.
    probe.Feed(Hex("0007012750") + Hex("01"));
    EXPECT_FALSE(probe.Station().FrequencyKnown());
    probe.Clock().Fire();
    probe.Feed(Hex("0070127501"));
    EXPECT_EQ(probe.Station().Frequency(), 7012.75);
    EXPECT_EQ(probe.Station().Mode(), rigmode::USB);
    EXPECT_FALSE(probe.Station().NoReply());
}

TEST(YaesuReceiveTest, Ft847TakesEveryFiveBytesAsTheyComplete) {
    const QByteArray first = Hex("1443000000");
    const QByteArray second = Hex("0070127582");
    const QStringList expected = {"mode 1", "frequency 144300.000", "mode 5", "frequency 7012.750"};
    // A 7-byte read carries the end of one reply and the start of the next, and each reply is
    // still parsed as soon as its fifth byte arrives.
    for (const qsizetype piece : {0, 1, 3, 5, 7}) {
        SCOPED_TRACE(piece);
        YaesuProbe probe("FT-847");
        probe.Feed(first + second, piece);
        EXPECT_EQ(probe.events, expected);
        EXPECT_EQ(probe.Station().Frequency(), 7012.75);
        EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
    }

    YaesuProbe probe("FT-847");
    // After the first reply is taken, the two leftover bytes wait in the buffer.
    probe.Feed(first + Hex("0070"));
    EXPECT_EQ(probe.Station().Frequency(), 144300.0);
    EXPECT_EQ(probe.Station().RxBuffer(), Hex("0070"));
}

using ModeTable = std::vector<std::pair<quint8, quint8>>;  // reported value, rig mode code

struct RecognisedTable {
    const char* model;
    ModeTable rows;
};

// The FT-920 and FT-1000MP read the low three bits of the mode byte, so 0x8D becomes 5 and code 2,
// and 0xF4 becomes 4 and code 9. The FT-990 uses the whole byte, so 0x08 gives 0.
const RecognisedTable kRecognised[] = {
    {"FT-817",
     {{0x00, 1},
      {0x01, 2},
      {0x02, 5},
      {0x03, 5},
      {0x04, 3},
      {0x05, 0},
      {0x06, 10},
      {0x07, 0},
      {0x08, 9},
      {0x0A, 18},
      {0x0C, 17},
      {0x82, 0},
      {0x83, 0},
      {0x84, 0},
      {0x88, 0},
      {0xFF, 0}}},
    {"FT-847",
     {{0x00, 1},
      {0x01, 2},
      {0x02, 5},
      {0x03, 5},
      {0x04, 3},
      {0x05, 0},
      {0x06, 0},
      {0x08, 9},
      {0x0A, 0},
      {0x0C, 0},
      {0x82, 5},
      {0x83, 5},
      {0x84, 3},
      {0x88, 9},
      {0x81, 0},
      {0xFF, 0}}},
    // The FT-920 and FT-1000MP keep other flags in the high bits of the mode byte.
    {"FT-920",
     {{0x00, 14},
      {0x01, 5},
      {0x02, 3},
      {0x03, 9},
      {0x04, 1},
      {0x05, 2},
      {0x06, 9},
      {0x07, 0},
      {0xF8, 14},
      {0x8D, 2},
      {0x4B, 9}}},
    {"FT-1000MP",
     {{0x00, 1},
      {0x01, 2},
      {0x02, 5},
      {0x03, 3},
      {0x04, 9},
      {0x05, 8},
      {0x06, 17},
      {0x07, 0},
      {0x8A, 5},
      {0xF4, 9}}},
    {"FT-990",
     {{0x00, 1},
      {0x01, 2},
      {0x02, 5},
      {0x03, 3},
      {0x04, 9},
      {0x05, 8},
      {0x06, 17},
      {0x07, 0},
      {0x08, 0},
      {0x0A, 0},
      {0x82, 0},
      {0x84, 0},
      {0x88, 0}}},
};

TEST(YaesuReceiveTest, ReportedModeValuesPerModel) {
    for (const RecognisedTable& table : kRecognised) {
        const QByteArray model(table.model);
        for (const auto& [value, code] : table.rows) {
            SCOPED_TRACE(QStringLiteral("%1 value %2")
                             .arg(table.model)
                             .arg(static_cast<uint>(value), 2, 16)
                             .toStdString());
            YaesuProbe probe(table.model);
            // Five-byte models get the value as the fifth byte after the frequency bytes. Record
            // models get it as VFO A's mode, with flags selecting VFO A.
            if (model == "FT-817" || model == "FT-847") {
                probe.Feed(Hex("14430000") + QByteArray(1, static_cast<char>(value)));
            } else {
                const RecordModel& records = RecordModelOf(table.model);
                probe.Feed(StatusReply(records, records.flagsA, value, records.cw));
            }
            EXPECT_TRUE(probe.Station().ModeKnown());
            EXPECT_EQ(probe.Station().Mode(), code);
        }
    }
}

TEST(YaesuReceiveTest, FlagsChooseTheVfo) {
    struct Row {
        const char* model;
        quint8 flags;
        bool vfoA;
    };
    const Row rows[] = {
        // FT-920: VFO A when bits 0 and 4 are both clear.
        {"FT-920", 0x00, true},
        {"FT-920", 0x01, false},
        {"FT-920", 0x10, false},
        {"FT-920", 0x11, false},
        {"FT-920", 0xEE, true},
        // FT-1000MP: VFO A when bit 0 is clear.
        {"FT-1000MP", 0x00, true},
        {"FT-1000MP", 0x01, false},
        {"FT-1000MP", 0xFE, true},
        {"FT-1000MP", 0xFF, false},
        // FT-990: VFO A when bits 0 and 1 are equal.
        {"FT-990", 0x00, true},
        {"FT-990", 0x03, true},
        {"FT-990", 0x01, false},
        {"FT-990", 0x02, false},
        {"FT-990", 0xFC, true},
        {"FT-990", 0xFD, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 flags %2")
                         .arg(row.model)
                         .arg(static_cast<uint>(row.flags), 2, 16)
                         .toStdString());
        const RecordModel& model = RecordModelOf(row.model);
        YaesuProbe probe(row.model);
        // The other VFO first, so that a reply that sets nothing shows.
        probe.Feed(StatusReply(model, !row.vfoA));
        // The reply under test carries the row's raw flags rather than the model's usual A or B
        // flags.
        probe.Feed(StatusReply(model, row.flags, model.usb, model.cw));
        EXPECT_EQ(probe.Station().VFOAActive(), row.vfoA);
        // VFO A's record holds 14025.5 kHz in USB and VFO B's holds 7012.75 kHz in CW.
        EXPECT_EQ(probe.Station().Frequency(), row.vfoA ? 14025.5 : 7012.75);
        EXPECT_EQ(probe.Station().Mode(), row.vfoA ? rigmode::USB : rigmode::CW);
    }
}

TEST(YaesuReceiveTest, RecordsAreParsedAtExactlyTheirTotalLength) {
    struct Row {
        const char* model;
        int total;
    };
    // Totals are the flag length plus two records: 5 + 2×14, 5 + 2×16 and 6 + 2×16.
    for (const Row& row : {Row{"FT-920", 33}, Row{"FT-990", 37}, Row{"FT-1000MP", 38}}) {
        SCOPED_TRACE(row.model);
        const QByteArray reply = StatusReply(RecordModelOf(row.model), true);
        ASSERT_EQ(reply.size(), row.total);
        for (const qsizetype piece : {0, 1, 5, 7, 16}) {
            SCOPED_TRACE(piece);
            YaesuProbe probe(row.model);
            // The tick first empties the buffer, and makes the reply count for the next tick. Its
            // rig event is then cleared from the list.
            probe.Clock().Fire();
            probe.events.clear();
            probe.Feed(reply, piece);
            EXPECT_EQ(probe.events, (QStringList{"mode 2", "frequency 14025.500"}));
            EXPECT_FALSE(probe.Station().NoReply());
            EXPECT_TRUE(probe.Station().RxBuffer().isEmpty());
        }
        // A reply one byte short or one byte long is not parsed and stays whole in the buffer.
        for (const QByteArray& wrong : {reply.chopped(1), reply + Hex("00")}) {
            YaesuProbe probe(row.model);
            probe.Clock().Fire();
            probe.Feed(wrong);
            EXPECT_TRUE(probe.Station().NoReply());
            EXPECT_FALSE(probe.Station().FrequencyKnown());
            EXPECT_EQ(probe.Station().RxBuffer(), wrong);
        }
    }
}

TEST(YaesuReceiveTest, TheVfoInUseSetsTheNextCommands) {
    // With VFO A in use, 14000 kHz is 1,400,000 tens, giving "01400000", reversed to "00004001"
    // with opcode 0A, and CW is 02. After a reply selecting VFO B, 3500 kHz gives "00003500" with
    // opcode 8A, and CW gains 0x80 to become 82.
    YaesuProbe probe("FT-1000MP");
    const RecordModel& model = RecordModelOf("FT-1000MP");
    probe.Feed(StatusReply(model, true));
    probe.Station().SetFrequency(14000.0);
    probe.Station().SetMode(rigmode::CW);
    probe.Feed(StatusReply(model, false));
    probe.Station().SetFrequency(3500.0);
    probe.Station().SetMode(rigmode::CW);
    EXPECT_EQ(probe.sent, (QList<QByteArray>{Hex("000040010A"), Hex("000000020C"),
                                             Hex("000035008A"), Hex("000000820C")}));
}

}  // namespace
}  // namespace orvanto
