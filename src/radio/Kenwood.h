#pragma once

#include "radio/Station.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <memory>
#include <span>

namespace orvanto {

// One Kenwood transceiver as the catalogue lists it.
struct KenwoodModel {
    const char* name;        // catalogue name, "TS-850"
    const char* className;   // the model's type name, "TTS_850"
    quint16 baudRates;       // accepted rates, one bit per index of BaudRateList()
    quint8 defaultBaudRate;  // index into BaudRateList()
    int queryInterval;       // default, ms
    int lockInterval;        // ms, until frequency and mode are known
};

// Every Kenwood model, in catalogue order.
std::span<const KenwoodModel> KenwoodModels();
// The model of a catalogue name; nullptr when Kenwood has none of that name.
const KenwoodModel* FindKenwoodModel(const QString& name);

// A Kenwood transceiver on text CAT: commands and answers end in ";". The query switches on the
// transceiver's automatic information, so its "IF" answers also come when the dial turns.
class TTS_850 : public TStation {
public:
    explicit TTS_850(const KenwoodModel& model, std::unique_ptr<PollTimer> timer = nullptr);

    // Tuning sets VFO A ("FA"), else VFO B ("FB").
    bool UseVFOA() const { return useVFOA_; }
    void SetUseVFOA(bool on) { useVFOA_ = on; }

    QByteArray QueryCommand() override;
    // Empty when the frequency has more than eleven digits of Hz.
    QByteArray FrequencyCommand(double kHz) override;
    QByteArray ModeCommand(quint8 code) override;
    void Receive(const QByteArray& bytes) override;

private:
    // The eleven digits of Hz; empty when the value has no such form.
    QByteArray FrequencyDigits(double kHz) const;
    // One answer, its ";" included.
    void TakeAnswer(QByteArrayView answer);

    bool useVFOA_ = true;
};

// A station for a Kenwood model of the catalogue; nullptr for any other name.
std::unique_ptr<TStation> CreateKenwoodStation(const QString& model,
                                               std::unique_ptr<PollTimer> timer);
// The Kenwood models in catalogue order.
QStringList KenwoodModelNames();

}  // namespace orvanto
