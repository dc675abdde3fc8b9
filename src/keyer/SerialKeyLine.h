#pragma once

#include "keyer/KeyLine.h"
#include "platform/ModemControl.h"

namespace orvanto {

// Keys through the modem lines of a serial port: DTR is the key, RTS the PTT. The keyer opens
// its own descriptor (the CAT link may use the same port through another), and clears both
// lines at once after opening, so opening never leaves the transmitter keyed.
class SerialKeyLine : public KeyLine {
public:
    // portName: a name as the port list gives it ("ttyS0") or a device path. sharedFd: a
    // descriptor of the same port already open elsewhere (a port shared with CAT, opened
    // exclusively), duplicated on Open instead of opening the device again; -1 for none.
    // modemControl: what drives DTR and RTS (nullptr: the system's); not owned.
    explicit SerialKeyLine(QString portName, int sharedFd = -1,
                           ModemControl* modemControl = nullptr);
    ~SerialKeyLine() override;
    SerialKeyLine(const SerialKeyLine&) = delete;
    SerialKeyLine& operator=(const SerialKeyLine&) = delete;

    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    QString Name() const override { return name_; }
    void SetKey(bool down, bool pttOn) override;
    void SetPTT(bool on) override;

    // The device path a port name stands for.
    static QString DevicePath(const QString& portName);

private:
    void SetModemLine(int line, bool on);

    QString name_;
    int sharedFd_ = -1;
    ModemControl& modemControl_;
    int fd_ = -1;
};

}  // namespace orvanto
