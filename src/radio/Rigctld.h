#pragma once

#include "radio/Station.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QStringList>
#include <memory>

namespace orvanto {

// A transceiver behind hamlib's rig daemon (rigctld), reached over TCP and shared with other
// programs. Every command goes out in the daemon's extended form ("+f"), whose replies describe
// themselves line by line ("get_freq:", "Frequency: 14250000", "RPRT 0"), so a reply is
// understood without knowing which command it answers. The daemon speaks Hz; the station kHz.
class TRigctld : public TStation {
public:
    // The catalogue name of the daemon's model.
    static constexpr QLatin1String kModelName{"NET rigctl"};
    // The daemon's port when an address names none, and the address when none is given.
    static constexpr quint16 kDefaultPort = 4532;
    static constexpr QLatin1String kDefaultAddress{"localhost:4532"};
    // An incomplete line longer than this is no reply of the daemon; it is dropped, and reading
    // starts again after its end.
    static constexpr qsizetype kMaxLineLength = 1024;

    explicit TRigctld(std::unique_ptr<PollTimer> timer = nullptr);

    // Reads the mode ("+m").
    QByteArray QueryCommand() override;
    // Reads the frequency ("+f").
    QByteArray AlternateQueryCommand() override;
    // "+F <Hz>"; empty for a value that is no frequency.
    QByteArray FrequencyCommand(double kHz) override;
    // "+M <mode> 0" (0 keeps the passband); empty for a code the daemon has no name for.
    QByteArray ModeCommand(quint8 code) override;
    // A code the daemon has no name for leaves the radio, and the station, as they are.
    void SetMode(quint8 code) override;
    // Takes every complete line. An incomplete line waits for its end, across poll ticks too:
    // TCP loses no bytes, so the rest of the line is still to come.
    void Receive(const QByteArray& bytes) override;

    // The rig mode code of a daemon mode name ("PKTUSB" -> packet); 0 for a name it does not
    // know.
    static quint8 ModeOfName(QByteArrayView name);
    // The daemon's name of a rig mode code; empty when it has none.
    static QByteArray NameOfMode(quint8 code);

private:
    void TakeLine(QByteArrayView line);

    // The incomplete last line received.
    QByteArray line_;
    // Set after an overlong line was dropped: the bytes up to the next line end belong to it.
    bool skipToLineEnd_ = false;
};

// A station for the daemon's model ("NET rigctl"); nullptr for any other name.
std::unique_ptr<TStation> CreateRigctldStation(const QString& model,
                                               std::unique_ptr<PollTimer> timer);
QStringList RigctldModelNames();

}  // namespace orvanto
