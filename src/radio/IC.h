#pragma once

#include "radio/Station.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>

namespace orvanto {

// One Icom transceiver as the catalogue lists it.
struct IcomModel {
    const char* name;        // catalogue name, "IC-706MkIIG"
    const char* className;   // the model's type name, "TIC_706MkIIG"
    quint8 address;          // CI-V address of the transceiver
    quint16 baudRates;       // accepted rates, one bit per index of BaudRateList()
    quint8 defaultBaudRate;  // index into BaudRateList()
    int frequencyBytes;      // BCD bytes in a frequency field
};

// A CI-V address typed in hex ("5C", "4"); nullopt for text that is not 00 to FF.
std::optional<quint8> ParseCivAddress(const QString& text);

// Every Icom model, in catalogue order.
std::span<const IcomModel> IcomModels();
// The model of a catalogue name; nullptr when Icom has none of that name.
const IcomModel* FindIcomModel(const QString& name);

// An Icom transceiver on the CI-V bus. Frames run FE FE, destination, source, command, data, FD;
// frequencies travel as packed BCD of Hz, least significant byte first.
class TIC : public TStation {
public:
    // The catalogue's Icom whose CI-V address the operator gives.
    static constexpr QLatin1String kCustomModelName{"ICOM-Custom"};
    // Always E1: the address this program uses on the bus.
    static constexpr quint8 kControllerAddress = 0xE1;

    explicit TIC(const IcomModel& model, std::unique_ptr<PollTimer> timer = nullptr);

    quint8 RadioAddress() const { return radioAddress_; }
    quint8 ControllerAddress() const { return controllerAddress_; }
    const QByteArray& FrameHead() const { return frameHead_; }
    const QByteArray& FrameTail() const { return frameTail_; }
    int FrequencyBytes() const { return frequencyBytes_; }

    // Talks to the transceiver at this address, and resets the link to the settings every CI-V
    // transceiver accepts: 1200 baud, one stop bit, no parity, five frequency bytes, a query
    // every 5000 ms.
    void SetAddress(quint8 address);

    // Reads the operating mode (04).
    QByteArray QueryCommand() override;
    // Reads the frequency (03).
    QByteArray AlternateQueryCommand() override;
    // Sets the frequency (05); empty when the frequency field cannot carry the value.
    QByteArray FrequencyCommand(double kHz) override;
    // Sets the mode (06); CW carries the filter byte 02.
    QByteArray ModeCommand(quint8 code) override;
    // Takes every complete frame; echoes of our own commands and frames of other commands are
    // consumed without effect.
    void Receive(const QByteArray& bytes) override;

protected:
    quint8 radioAddress_ = 0;
    quint8 controllerAddress_ = kControllerAddress;
    QByteArray frameHead_;
    QByteArray frameTail_;
    int frequencyBytes_ = 5;

private:
    QByteArray Frame(quint8 command, QByteArrayView data) const;
    // The frequency field of a value in kHz; empty when it does not fit.
    QByteArray FrequencyField(double kHz) const;
    // The bytes between FE FE and FD.
    void TakeFrame(QByteArrayView body);
};

// A station for an Icom model of the catalogue; nullptr for any other name.
std::unique_ptr<TStation> CreateIcomStation(const QString& model, std::unique_ptr<PollTimer> timer);
// The Icom models in catalogue order.
QStringList IcomModelNames();

}  // namespace orvanto
