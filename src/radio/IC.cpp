#include "radio/IC.h"

#include "radio/BaudRates.h"
#include "radio/CATFunctions.h"
#include "radio/RigMode.h"

#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

constexpr quint16 kClassicRates = RateBits({kBaud300, kBaud1200, kBaud4800, kBaud9600});
constexpr quint16 kFastRates = RateBits({kBaud300, kBaud1200, kBaud4800, kBaud9600, kBaud19200});
constexpr quint16 kOnly1200 = RateBits({kBaud1200});

constexpr IcomModel kModels[] = {
    {"IC-275", "TIC_275", 0x10, kClassicRates, kBaud1200, 5},
    {"IC-706", "TIC_706", 0x48, kClassicRates, kBaud1200, 5},
    {"IC-706MkII", "TIC_706MkII", 0x4E, kClassicRates, kBaud1200, 5},
    {"IC-706MkIIG", "TIC_706MkIIG", 0x58, kClassicRates, kBaud1200, 5},
    {"IC-735", "TIC_735", 0x04, kOnly1200, kBaud1200, 4},
    {"IC-736", "TIC_736", 0x40, kClassicRates, kBaud1200, 5},
    {"IC-746", "TIC_746", 0x56, kClassicRates, kBaud1200, 5},
    {"IC-746Pro", "TIC_746Pro", 0x66, kClassicRates, kBaud1200, 5},
    {"IC-756", "TIC_756", 0x50, kClassicRates, kBaud1200, 5},
    {"IC-756Pro", "TIC_756Pro", 0x5C, kClassicRates, kBaud1200, 5},
    {"IC-756ProII", "TIC_756ProII", 0x64, kClassicRates, kBaud1200, 5},
    {"IC-756ProIII", "TIC_756ProIII", 0x6E, kClassicRates, kBaud1200, 5},
    {"IC-775", "TIC_775", 0x46, kFastRates, kBaud19200, 5},
    {"IC-781", "TIC_781", 0x21, kClassicRates, kBaud1200, 5},
    {"IC-821", "TIC_821", 0x4C, kClassicRates, kBaud1200, 5},
    {"IC-7800", "TIC_7800", 0x6A, kFastRates, kBaud1200, 5},
    // The address comes from the options once the link is switched on.
    {"ICOM-Custom", "TIC_Custom", 0x00, kOnly1200, kBaud1200, 5},
};

constexpr char kPreamble = '\xFE';
constexpr char kEndOfFrame = '\xFD';

namespace command {
constexpr quint8 TransceiveFrequency = 0x00;
constexpr quint8 TransceiveMode = 0x01;
constexpr quint8 ReadFrequency = 0x03;
constexpr quint8 ReadMode = 0x04;
constexpr quint8 SetFrequency = 0x05;
constexpr quint8 SetMode = 0x06;
constexpr quint8 NotGood = 0xFA;
constexpr quint8 Ok = 0xFB;
}  // namespace command

struct IcomMode {
    quint8 code;
    quint8 value;
};

constexpr IcomMode kModes[] = {
    {rigmode::LSB, 0x00},   {rigmode::USB, 0x01},    {rigmode::AM, 0x02},  {rigmode::CW, 0x03},
    {rigmode::RTTY, 0x04},  {rigmode::FM, 0x05},     {rigmode::WFM, 0x06}, {rigmode::CWR, 0x07},
    {rigmode::RTTYR, 0x08}, {rigmode::Icom11, 0x11},
};
// CW is set together with this filter; other modes leave the filter as it is.
constexpr quint8 kCwFilter = 0x02;
// Sent in place of a mode the transceiver has no value for.
constexpr quint8 kNoMode = 0xFD;

quint8 CodeOfIcomMode(quint8 value) {
    for (const IcomMode& mode : kModes) {
        if (mode.value == value) {
            return mode.code;
        }
    }
    return rigmode::None;
}

QByteArray Reversed(QByteArrayView bytes) {
    QByteArray reversed(bytes.data(), bytes.size());
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

}  // namespace

std::optional<quint8> ParseCivAddress(const QString& text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    if (!ok || value > 0xFF) {
        return std::nullopt;
    }
    return static_cast<quint8>(value);
}

std::span<const IcomModel> IcomModels() {
    return kModels;
}

const IcomModel* FindIcomModel(const QString& name) {
    for (const IcomModel& model : kModels) {
        if (name == QLatin1StringView(model.name)) {
            return &model;
        }
    }
    return nullptr;
}

TIC::TIC(const IcomModel& model, std::unique_ptr<PollTimer> timer) : TStation(std::move(timer)) {
    modelName_ = QString::fromLatin1(model.name);
    SetAddress(model.address);
    // SetAddress falls back to what every CI-V transceiver accepts; the model knows better.
    baudRates_ = model.baudRates;
    defaultBaudRate_ = model.defaultBaudRate;
    frequencyBytes_ = model.frequencyBytes;
}

void TIC::SetAddress(quint8 address) {
    radioAddress_ = address;
    controllerAddress_ = kControllerAddress;
    frameHead_ = QByteArray(2, kPreamble);
    frameHead_.append(static_cast<char>(radioAddress_));
    frameHead_.append(static_cast<char>(controllerAddress_));
    frameTail_ = QByteArray(1, kEndOfFrame);
    frequencyBytes_ = 5;
    stopBits_ = 0;
    parity_ = 0;
    baudRates_ = kOnly1200;
    defaultBaudRate_ = kBaud1200;
    lockInterval_ = 400;
    SetQueryInterval(5000);
}

QByteArray TIC::Frame(quint8 command, QByteArrayView data) const {
    QByteArray frame = frameHead_;
    frame.append(static_cast<char>(command));
    frame.append(data);
    frame.append(frameTail_);
    return frame;
}

QByteArray TIC::FrequencyField(double kHz) const {
    // A count of Hz with more digits than the field holds would tune somewhere else.
    const double hz = std::trunc(kHz * 1000.0);
    if (!(hz >= 0) || hz >= std::pow(10.0, 2 * frequencyBytes_)) {
        return {};
    }
    const QByteArray bcd = EncodeBCD(frequencyBytes_, 3, kHz);
    if (bcd.size() != frequencyBytes_) {
        return {};
    }
    return Reversed(bcd);
}

QByteArray TIC::QueryCommand() {
    return Frame(command::ReadMode, {});
}

QByteArray TIC::AlternateQueryCommand() {
    return Frame(command::ReadFrequency, {});
}

QByteArray TIC::FrequencyCommand(double kHz) {
    const QByteArray field = FrequencyField(kHz);
    if (field.isEmpty()) {
        return {};
    }
    return Frame(command::SetFrequency, field);
}

QByteArray TIC::ModeCommand(quint8 code) {
    for (const IcomMode& mode : kModes) {
        if (mode.code == code) {
            QByteArray data(1, static_cast<char>(mode.value));
            if (code == rigmode::CW) {
                data.append(static_cast<char>(kCwFilter));
            }
            return Frame(command::SetMode, data);
        }
    }
    return Frame(command::SetMode, QByteArray(1, static_cast<char>(kNoMode)));
}

void TIC::Receive(const QByteArray& bytes) {
    rxBuffer_.append(bytes);
    // Frames are taken from a read position and the buffer is cut once, so that a burst of many
    // frames costs no more than the frames one by one.
    qsizetype start = 0;
    qsizetype lastFrame = -1;
    for (qsizetype end = rxBuffer_.indexOf(kEndOfFrame, start); end >= 0;
         end = rxBuffer_.indexOf(kEndOfFrame, start)) {
        noReply_ = false;
        lastFrame = start;
        const QByteArrayView pending = QByteArrayView(rxBuffer_).sliced(start, end - start);
        const qsizetype head = pending.indexOf(QByteArrayView("\xFE\xFE", 2));
        // Bytes before an FD that has no FE FE in front of it go with that FD.
        if (head >= 0) {
            TakeFrame(pending.sliced(head + 2));
        }
        start = end + 1;
    }
    if (lastFrame >= 0) {
        lastRx_ = rxBuffer_.mid(lastFrame);
        rxBuffer_.remove(0, start);
    }
}

void TIC::TakeFrame(QByteArrayView body) {
    // Destination, source, command, data.
    if (body.size() < 3) {
        return;
    }
    const auto destination = static_cast<quint8>(body[0]);
    const auto code = static_cast<quint8>(body[2]);
    const QByteArrayView data = body.sliced(3);
    // Only acknowledgements are checked for the destination; a transceiver's broadcast of its
    // frequency or mode (destination 00) is as good as a reply.
    if (code == command::Ok && destination == controllerAddress_) {
        StoreAcknowledge(2);
    } else if (code == command::NotGood && destination == controllerAddress_) {
        StoreAcknowledge(3);
    } else if ((code == command::TransceiveMode || code == command::ReadMode) &&
               (data.size() == 1 || data.size() == 2)) {
        // A second byte is the filter, which the log has no use for.
        StoreMode(CodeOfIcomMode(static_cast<quint8>(data[0])));
    } else if ((code == command::TransceiveFrequency || code == command::ReadFrequency) &&
               data.size() == frequencyBytes_) {
        StoreFrequency(DecodeBCD(Reversed(data), 3));
    }
}

std::unique_ptr<TStation> CreateIcomStation(const QString& model,
                                            std::unique_ptr<PollTimer> timer) {
    const IcomModel* found = FindIcomModel(model);
    if (found == nullptr) {
        return nullptr;
    }
    return std::make_unique<TIC>(*found, std::move(timer));
}

QStringList IcomModelNames() {
    QStringList names;
    for (const IcomModel& model : kModels) {
        names << QString::fromLatin1(model.name);
    }
    return names;
}

}  // namespace orvanto
