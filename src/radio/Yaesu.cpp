/*
 * Drives Yaesu transceivers over five-byte CAT using a table of per-model descriptions. Each
 * TYaesu holds one YaesuModel and builds its query, set-frequency and set-mode commands from that
 * entry's fields. Receive buffers incoming bytes and, by the model's reply shape, passes complete
 * five-byte answers to TakeFiveBytes or a full flags-plus-two-records reply to TakeRecords. Both
 * parsers store mode and frequency and clear noReply_. TakeRecords also updates vfoAActive_, which
 * later set commands read to address VFO B on models that add 80 for it. The catalogue functions
 * look models up by name in the same table.
 */
#include "radio/Yaesu.h"

#include "radio/BaudRates.h"
#include "radio/CATFunctions.h"
#include "radio/RigMode.h"

#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

using namespace std::string_view_literals;

// Maps a rig mode code to the byte sent in a set-mode command; ModeValue scans the entries in
// order and takes the first whose code matches.
constexpr YaesuMode kSent817[] = {
    {rigmode::USB, 0x01}, {rigmode::AM, 0x04},     {rigmode::CW, 0x02},      {rigmode::FM, 0x08},
    {rigmode::CWR, 0x03}, {rigmode::Packet, 0x08}, {rigmode::Digital, 0x0A},
};
constexpr YaesuMode kSent847[] = {
    {rigmode::USB, 0x01}, {rigmode::AM, 0x04},  {rigmode::CW, 0x02},
    {rigmode::FM, 0x08},  {rigmode::CWR, 0x03},
};
constexpr YaesuMode kSentHf[] = {
    {rigmode::USB, 0x01}, {rigmode::AM, 0x04},  {rigmode::CW, 0x02},
    {rigmode::FM, 0x06},  {rigmode::CWR, 0x03},
};

// Maps a reported mode byte, after modeMask, to a rig mode code; several bytes may give the same
// code (two give CW here), and ModeCode takes the first entry whose value matches.
constexpr YaesuMode kRecognised817[] = {
    {rigmode::LSB, 0x00}, {rigmode::USB, 0x01},     {rigmode::CW, 0x02},
    {rigmode::CW, 0x03},  {rigmode::AM, 0x04},      {rigmode::WFM, 0x06},
    {rigmode::FM, 0x08},  {rigmode::Digital, 0x0A}, {rigmode::Packet, 0x0C},
};
// The 847 reports narrow filters with bit 7 set.
constexpr YaesuMode kRecognised847[] = {
    {rigmode::LSB, 0x00}, {rigmode::USB, 0x01}, {rigmode::CW, 0x02}, {rigmode::CW, 0x03},
    {rigmode::AM, 0x04},  {rigmode::FM, 0x08},  {rigmode::CW, 0x82}, {rigmode::CW, 0x83},
    {rigmode::AM, 0x84},  {rigmode::FM, 0x88},
};
// Both 0x03 and 0x06 give FM here, and this model's mask 0x07 means only the low three reported
// bits are looked up.
constexpr YaesuMode kRecognised920[] = {
    {rigmode::FT920Phone, 0x00}, {rigmode::CW, 0x01},  {rigmode::AM, 0x02}, {rigmode::FM, 0x03},
    {rigmode::LSB, 0x04},        {rigmode::USB, 0x05}, {rigmode::FM, 0x06},
};
constexpr YaesuMode kRecognised1000[] = {
    {rigmode::LSB, 0x00}, {rigmode::USB, 0x01},  {rigmode::CW, 0x02},     {rigmode::AM, 0x03},
    {rigmode::FM, 0x04},  {rigmode::RTTY, 0x05}, {rigmode::Packet, 0x06},
};

constexpr auto kNoPrefix = ""sv;
// Sent ahead of every FT-847 set command as that model's prefix.
constexpr auto kCatOn847 = "\0\0\0\0\0"sv;
// The flags (FA), then the VFO A and B records (10, P4 = 3).
constexpr auto kRecordQuery = "\0\0\0\0\xFA\0\0\0\x03\x10"sv;
constexpr auto kRecordQuery1000 = "\0\0\0\x01\xFA\0\0\0\x03\x10"sv;

// The opcode is the last byte of each set command; the record-reply models use the VFO forms 0A
// and 0C.
constexpr quint8 kOpcodeSetFrequency = 0x01;
constexpr quint8 kOpcodeSetMode = 0x07;
constexpr quint8 kOpcodeSetVfoFrequency = 0x0A;
constexpr quint8 kOpcodeSetVfoMode = 0x0C;

// For each Records model, replyLength equals flagsLength plus two recordLengths: 5 + 2×14 = 33, 5
// + 2×16 = 37 and 6 + 2×16 = 38. TakeRecords relies on this when it slices out VFO B's record.
constexpr YaesuModel kModels[] = {
    {
        .name = "FT-817",
        .className = "TFT_817",
        .baudRates = RateBits({kBaud4800, kBaud9600, kBaud38400}),
        .defaultBaudRate = kBaud4800,
        .queryInterval = 500,
        .query = "\0\0\0\0\x03"sv,
        .queryClearsBuffer = false,
        .prefix = kNoPrefix,
        .bcdMostSignificantFirst = true,
        .frequencyOpcode = kOpcodeSetFrequency,
        .modeOpcode = kOpcodeSetMode,
        .modeFirst = true,
        .vfoBAdds80 = false,
        .modesSent = kSent817,
        .modesRecognised = kRecognised817,
        .modeMask = 0xFF,
        .reply = YaesuReply::Five,
    },
    {
        .name = "FT-847",
        .className = "TFT_847",
        .baudRates = RateBits({kBaud4800, kBaud9600, kBaud57600}),
        .defaultBaudRate = kBaud4800,
        .queryInterval = 500,
        // CAT on, then the status read.
        .query = "\0\0\0\0\0\0\0\0\0\x03"sv,
        .queryClearsBuffer = false,
        .prefix = kCatOn847,
        .bcdMostSignificantFirst = true,
        .frequencyOpcode = kOpcodeSetFrequency,
        .modeOpcode = kOpcodeSetMode,
        .modeFirst = true,
        .vfoBAdds80 = false,
        .modesSent = kSent847,
        .modesRecognised = kRecognised847,
        .modeMask = 0xFF,
        .reply = YaesuReply::FiveStream,
    },
    {
        .name = "FT-920",
        .className = "TFT_920",
        .baudRates = RateBits({kBaud4800}),
        .defaultBaudRate = kBaud4800,
        .queryInterval = 500,
        .query = kRecordQuery,
        .queryClearsBuffer = true,
        .prefix = kNoPrefix,
        .bcdMostSignificantFirst = false,
        .frequencyOpcode = kOpcodeSetVfoFrequency,
        .modeOpcode = kOpcodeSetVfoMode,
        .modeFirst = false,
        .vfoBAdds80 = true,
        .modesSent = kSentHf,
        .modesRecognised = kRecognised920,
        .modeMask = 0x07,
        .reply = YaesuReply::Records,
        .replyLength = 33,
        .flagsLength = 5,
        .recordLength = 14,
        .vfoRule = YaesuVfoRule::Bits0And4Clear,
        .recordFrequency = YaesuRecordFrequency::Hz4,
    },
    {
        .name = "FT-990",
        .className = "TFT_990",
        .baudRates = RateBits({kBaud4800}),
        .defaultBaudRate = kBaud4800,
        .queryInterval = 600,
        .query = kRecordQuery,
        .queryClearsBuffer = true,
        .prefix = kNoPrefix,
        .bcdMostSignificantFirst = false,
        .frequencyOpcode = kOpcodeSetVfoFrequency,
        .modeOpcode = kOpcodeSetVfoMode,
        .modeFirst = false,
        .vfoBAdds80 = false,
        .modesSent = kSentHf,
        .modesRecognised = kRecognised1000,
        .modeMask = 0xFF,
        .reply = YaesuReply::Records,
        .replyLength = 37,
        .flagsLength = 5,
        .recordLength = 16,
        .vfoRule = YaesuVfoRule::Bits0And1Equal,
        .recordFrequency = YaesuRecordFrequency::TensOfHz3,
    },
    {
        .name = "FT-1000MP",
        .className = "TFT_1000MP",
        .baudRates = RateBits({kBaud4800}),
        .defaultBaudRate = kBaud4800,
        .queryInterval = 500,
        .query = kRecordQuery1000,
        .queryClearsBuffer = true,
        .prefix = kNoPrefix,
        .bcdMostSignificantFirst = false,
        .frequencyOpcode = kOpcodeSetVfoFrequency,
        .modeOpcode = kOpcodeSetVfoMode,
        .modeFirst = false,
        .vfoBAdds80 = true,
        .modesSent = kSentHf,
        .modesRecognised = kRecognised1000,
        .modeMask = 0x07,
        .reply = YaesuReply::Records,
        .replyLength = 38,
        .flagsLength = 6,
        .recordLength = 16,
        .vfoRule = YaesuVfoRule::Bit0Clear,
        .recordFrequency = YaesuRecordFrequency::SixteenthTensOf4,
    },
};

constexpr quint8 kVfoB = 0x80;
// The frequency field is four bytes of two BCD digits each, which gives eight digits of tens of
// Hz.
constexpr int kFrequencyBytes = 4;
// The record byte (from 0) that holds the mode.
constexpr int kRecordModeByte = 7;

// Builds the array from the view's explicit length, so embedded zero bytes in the queries and
// prefixes are kept.
QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::span<const YaesuModel> YaesuModels() {
    return kModels;
}

// Compares exactly and case-sensitively against each name; the returned pointer points into the
// static table, so it stays valid for the program's life.
const YaesuModel* FindYaesuModel(const QString& name) {
    for (const YaesuModel& model : kModels) {
        if (name == QLatin1StringView(model.name)) {
            return &model;
        }
    }
    return nullptr;
}

// model_ is a reference, so the model passed in must outlive the station; the catalogue entries
// returned by FindYaesuModel do.
TYaesu::TYaesu(const YaesuModel& model, std::unique_ptr<PollTimer> timer)
    : TStation(std::move(timer)), model_(model) {
    modelName_ = QString::fromLatin1(model.name);
    baudRates_ = model.baudRates;
    defaultBaudRate_ = model.defaultBaudRate;
    // Serial framing is the same for every model (two stop bits, parity 0); only the rates and the
    // poll interval come from the model entry.
    stopBits_ = 2;
    parity_ = 0;
    lockInterval_ = 400;
    SetQueryInterval(model.queryInterval);
}

QByteArray TYaesu::QueryCommand() {
    // A reply of the wrong length would otherwise block every later one.
    if (model_.queryClearsBuffer) {
        rxBuffer_.clear();
    }
    return Bytes(model_.query);
}

QByteArray TYaesu::FrequencyField(double kHz) const {
    const double tensOfHz = std::trunc(kHz * 100.0);
    // NaN fails the !(x >= 0) test, so NaN is rejected along with negative values and anything
    // reaching 10^8 tens of Hz. For example, 14074.5 kHz gives 1407450 tens of Hz, and the highest
    // accepted value is 999999.99 kHz.
    if (!(tensOfHz >= 0) || tensOfHz >= std::pow(10.0, 2 * kFrequencyBytes)) {
        return {};
    }
    QByteArray bcd = EncodeBCD(kFrequencyBytes, 2, kHz);
    // As a second guard, the encoding is used only if it came out at exactly four bytes.
    if (bcd.size() != kFrequencyBytes) {
        return {};
    }
    // The record-reply models take the set-frequency bytes least significant first, so the
    // most-significant-first encoding is reversed.
    if (!model_.bcdMostSignificantFirst) {
        std::reverse(bcd.begin(), bcd.end());
    }
    return bcd;
}

QByteArray TYaesu::FrequencyCommand(double kHz) {
    const QByteArray field = FrequencyField(kHz);
    if (field.isEmpty()) {
        return {};
    }
    quint8 opcode = model_.frequencyOpcode;
    // vfoAActive_ reflects the last parsed status reply; on models with vfoBAdds80 the command is
    // addressed to VFO B whenever B was last reported in use.
    if (model_.vfoBAdds80 && !vfoAActive_) {
        opcode |= kVfoB;
    }
    // The command layout is prefix, four frequency bytes, then the opcode; on the FT-847 five zero
    // bytes come ahead of the five-byte command.
    return Bytes(model_.prefix) + field + static_cast<char>(opcode);
}

QByteArray TYaesu::ModeCommand(quint8 code) {
    quint8 value = ModeValue(code);
    // Every mode value sent is below 80, so this addition is the same as setting bit 7.
    if (model_.vfoBAdds80 && !vfoAActive_) {
        value = static_cast<quint8>(value + kVfoB);
    }
    QByteArray command = Bytes(model_.prefix);
    // Mode-first models put the value in parameter byte 1 and the others put it in byte 4; in both
    // cases four parameter bytes come before the opcode.
    if (model_.modeFirst) {
        command += static_cast<char>(value);
        command += QByteArray(3, '\0');
    } else {
        command += QByteArray(3, '\0');
        command += static_cast<char>(value);
    }
    command += static_cast<char>(model_.modeOpcode);
    return command;
}

quint8 TYaesu::ModeValue(quint8 code) const {
    for (const YaesuMode& mode : model_.modesSent) {
        if (mode.code == code) {
            return mode.value;
        }
    }
    return 0x00;  // LSB
}

quint8 TYaesu::ModeCode(quint8 value) const {
    // For example, on the FT-920 (mask 07) a reported 0x85 is looked up as 0x05 and gives USB,
    // while the FT-847's mask FF keeps bit 7 so that 0x82 matches its narrow CW entry.
    const auto masked = static_cast<quint8>(value & model_.modeMask);
    for (const YaesuMode& mode : model_.modesRecognised) {
        if (mode.value == masked) {
            return mode.code;
        }
    }
    // A value with no entry passes rigmode::None on to StoreMode.
    return rigmode::None;
}

void TYaesu::Receive(const QByteArray& bytes) {
    // Bytes are appended before any check, so a reply split across several reads is assembled
    // before it is parsed.
    rxBuffer_.append(bytes);
    switch (model_.reply) {
        case YaesuReply::Five:
            if (rxBuffer_.size() == 5) {
                TakeFiveBytes(rxBuffer_);
                rxBuffer_.clear();
            }
            break;
        case YaesuReply::FiveStream: {
            qsizetype start = 0;
            // For example, 12 buffered bytes give two answers (bytes 0..4 and 5..9) and start ends
            // at 10; the two leftover bytes stay for the next read.
            for (; rxBuffer_.size() - start >= 5; start += 5) {
                TakeFiveBytes(QByteArrayView(rxBuffer_).sliced(start, 5));
            }
            rxBuffer_.remove(0, start);
            break;
        }
        case YaesuReply::Records:
            if (rxBuffer_.size() == model_.replyLength) {
                TakeRecords(rxBuffer_);
                rxBuffer_.clear();
            }
            break;
    }
}

void TYaesu::TakeFiveBytes(QByteArrayView reply) {
    // Any complete answer counts as a reply, whatever mode byte it carries.
    noReply_ = false;
    StoreMode(ModeCode(static_cast<quint8>(reply[4])));
    StoreFrequency(DecodeBCD(reply.first(kFrequencyBytes).toByteArray(), 2));
}

// Examples: Bits0And4Clear takes 0x10 as VFO B and 0x20 as A, and Bits0And1Equal takes 0x00 and
// 0x03 as A and 0x01 and 0x02 as B. A model without a rule always counts as VFO A.
bool TYaesu::VfoAInUse(quint8 flags) const {
    switch (model_.vfoRule) {
        case YaesuVfoRule::Bits0And4Clear:
            return (flags & 0x11) == 0;
        case YaesuVfoRule::Bit0Clear:
            return (flags & 0x01) == 0;
        case YaesuVfoRule::Bits0And1Equal:
            return (flags & 0x01) == ((flags >> 1) & 0x01);
        case YaesuVfoRule::None:
            break;
    }
    return true;
}

// The result is in kHz, obtained as Hz over 1000 or tens of Hz over 100.
double TYaesu::RecordFrequency(QByteArrayView record) const {
    switch (model_.recordFrequency) {
        case YaesuRecordFrequency::Hz4:
            return static_cast<double>(BytesToInt(record.sliced(1, 4).toByteArray())) / 1000.0;
        case YaesuRecordFrequency::SixteenthTensOf4: {
            QByteArray field = record.sliced(1, 4).toByteArray();
            // The high nibble of the first byte is not part of the frequency and is cleared. The
            // integer division by 16 then drops the fraction; for example, 2251200 gives 140700
            // tens of Hz, or 1407.00 kHz.
            field[0] = static_cast<char>(field[0] & 0x0F);
            return static_cast<double>(BytesToInt(field) / 16) / 100.0;
        }
        case YaesuRecordFrequency::TensOfHz3:
            return static_cast<double>(BytesToInt(record.sliced(1, 3).toByteArray())) / 100.0;
        case YaesuRecordFrequency::None:
            break;
    }
    return 0;
}

void TYaesu::TakeRecords(QByteArrayView reply) {
    noReply_ = false;
    // The first flags byte decides the VFO, and it is stored in vfoAActive_ so that later set
    // commands address the same VFO.
    vfoAActive_ = VfoAInUse(static_cast<quint8>(reply[0]));
    // The record of the VFO in use comes first once the flags (and VFO A's record while B is in
    // use) are skipped.
    const qsizetype start = model_.flagsLength + (vfoAActive_ ? 0 : model_.recordLength);
    // Example for the FT-920 with VFO B in use: start = 5 + 14 = 19, so the record spans bytes
    // 19..32, ending on the last of the 33.
    const QByteArrayView record = reply.sliced(start, model_.recordLength);
    // Record byte 7 (counting from 0) is reduced by the model's modeMask inside ModeCode.
    StoreMode(ModeCode(static_cast<quint8>(record[kRecordModeByte])));
    StoreFrequency(RecordFrequency(record));
}

// If the name is unknown, the timer is destroyed along with the argument and no station is made.
std::unique_ptr<TStation> CreateYaesuStation(const QString& model,
                                             std::unique_ptr<PollTimer> timer) {
    const YaesuModel* found = FindYaesuModel(model);
    if (found == nullptr) {
        return nullptr;
    }
    return std::make_unique<TYaesu>(*found, std::move(timer));
}

// The names come from the same table FindYaesuModel searches, so every listed name resolves to a
// model.
QStringList YaesuModelNames() {
    QStringList names;
    for (const YaesuModel& model : kModels) {
        names << QString::fromLatin1(model.name);
    }
    return names;
}

}  // namespace orvanto
