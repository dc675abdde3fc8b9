#pragma once

#include "radio/Station.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <memory>
#include <span>
#include <string_view>

namespace orvanto {

// A Yaesu mode value against the rig mode code.
struct YaesuMode {
    quint8 code;
    quint8 value;
};

// How a Yaesu model answers its status query.
enum class YaesuReply {
    // One five-byte answer: four BCD frequency bytes, the mode. Any other length is not parsed.
    Five,
    // Five-byte answers one after another, each taken as soon as it is complete.
    FiveStream,
    // Flag bytes, then the VFO A record and the VFO B record, parsed at exactly their total.
    Records,
};

// The frequency field of a VFO record.
enum class YaesuRecordFrequency {
    None,
    Hz4,               // bytes 2 to 5: Hz
    SixteenthTensOf4,  // bytes 2 to 5, low nibble of the first only: tens of Hz times 16
    TensOfHz3,         // bytes 2 to 4: tens of Hz
};

// Which flag bits of the first reply byte mean that VFO A is the one in use.
enum class YaesuVfoRule {
    None,
    Bits0And4Clear,
    Bit0Clear,
    Bits0And1Equal,
};

// One Yaesu transceiver: its commands, its mode values and the shape of its status reply.
struct YaesuModel {
    const char* name;        // catalogue name, "FT-817"
    const char* className;   // the model's type name, "TFT_817"
    quint16 baudRates;       // accepted rates, one bit per index of BaudRateList()
    quint8 defaultBaudRate;  // index into BaudRateList()
    int queryInterval;       // default, ms

    std::string_view query;        // status query
    bool queryClearsBuffer;        // the query starts the reply buffer afresh
    std::string_view prefix;       // sent before each set command
    bool bcdMostSignificantFirst;  // order of the set-frequency bytes
    quint8 frequencyOpcode;
    quint8 modeOpcode;
    bool modeFirst;  // m 00 00 00 op, else 00 00 00 m op
    // The set-frequency opcode and the mode byte get 80 added while VFO B is in use.
    bool vfoBAdds80;

    std::span<const YaesuMode> modesSent;        // codes not listed are sent as 00
    std::span<const YaesuMode> modesRecognised;  // values not listed give code 0
    quint8 modeMask;  // the bits of the reported mode byte that carry the mode

    YaesuReply reply;
    // Records replies only.
    int replyLength = 0;  // total bytes
    int flagsLength = 0;
    int recordLength = 0;
    YaesuVfoRule vfoRule = YaesuVfoRule::None;
    YaesuRecordFrequency recordFrequency = YaesuRecordFrequency::None;
};

// Every Yaesu model, in catalogue order.
std::span<const YaesuModel> YaesuModels();
// The model of a catalogue name; nullptr when Yaesu has none of that name.
const YaesuModel* FindYaesuModel(const QString& name);

// A Yaesu transceiver on five-byte CAT: four parameter bytes, then the opcode.
class TYaesu : public TStation {
public:
    explicit TYaesu(const YaesuModel& model, std::unique_ptr<PollTimer> timer = nullptr);

    const YaesuModel& Model() const { return model_; }

    QByteArray QueryCommand() override;
    // Empty when the value does not fit eight BCD digits of tens of Hz.
    QByteArray FrequencyCommand(double kHz) override;
    QByteArray ModeCommand(quint8 code) override;
    void Receive(const QByteArray& bytes) override;

private:
    QByteArray FrequencyField(double kHz) const;
    quint8 ModeValue(quint8 code) const;
    quint8 ModeCode(quint8 value) const;
    // Four BCD frequency bytes and the mode byte.
    void TakeFiveBytes(QByteArrayView reply);
    void TakeRecords(QByteArrayView reply);
    bool VfoAInUse(quint8 flags) const;
    double RecordFrequency(QByteArrayView record) const;

    const YaesuModel& model_;
};

// A station for a Yaesu model of the catalogue; nullptr for any other name.
std::unique_ptr<TStation> CreateYaesuStation(const QString& model,
                                             std::unique_ptr<PollTimer> timer);
// The Yaesu models in catalogue order.
QStringList YaesuModelNames();

}  // namespace orvanto
