#pragma once

#include <QString>

namespace orvanto {

// DTR and RTS of a serial port. On a port that carries CW they are the key and PTT, so whoever
// opens the port sets them to the keyer's state.
struct ModemLineState {
    bool dtr = false;
    bool rts = false;
    friend bool operator==(const ModemLineState&, const ModemLineState&) = default;
};

// Raises and drops the modem lines of an open serial port. The system's drives them with ioctl;
// a pseudo-terminal has no modem lines, so tests hand in one that keeps the lines' state.
class ModemControl {
public:
    enum Line : int { kDtr = 1, kRts = 2 };

    virtual ~ModemControl() = default;
    // Raises (on) or drops the lines (kDtr, kRts or both) of the port open on fd. False, with the
    // reason, when the port has no such lines or is gone.
    virtual bool SetLines(int fd, int lines, bool on, QString& error) = 0;
};

// ioctl TIOCMBIS / TIOCMBIC on the descriptor. Stateless, shared by every port.
ModemControl& SystemModemControl();

}  // namespace orvanto
