#pragma once

#include "platform/ByteLink.h"
#include "platform/ModemControl.h"

#include <QSerialPort>
#include <QStringList>

namespace orvanto {

// One serial port of the CAT link or the CW keyer. The settings may be changed while the port
// is open and take effect at once; DTR and RTS take their opening states when it opens.
class SerialPort : public ByteLink {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The serial ports the system lists, sorted as text ("ttyS10" before "ttyS2").
    static QStringList PortNames();
    // The names under which USB adapters keep their identity whatever order they were plugged
    // in: the links in the folder (normally /dev/serial/by-id), as full paths, sorted.
    static QStringList ByIdPaths(const QString& folder = QStringLiteral("/dev/serial/by-id"));
    // The device a port name stands for: a name from PortNames() lives under /dev, a path is
    // itself.
    static QString DevicePath(const QString& portName);
    // Whether two port names are one device ("ttyUSB0", "/dev/ttyUSB0", a by-id link to it).
    static bool SameDevice(const QString& a, const QString& b);

    // A name from PortNames() or a device path ("/dev/ttyUSB0", a pseudo-terminal).
    QString PortName() const;
    void SetPortName(const QString& name);
    int BaudRate() const { return baudRate_; }
    void SetBaudRate(int rate);
    void SetDataBits(int bits);
    // 0: none; the only parity any model uses.
    void SetParity(int parity);
    // 1 or 2.
    void SetStopBits(int bits);
    int StopBits() const { return stopBits_; }
    void SetDtrOnOpen(bool on) { dtrOnOpen_ = on; }
    void SetRtsOnOpen(bool on) { rtsOnOpen_ = on; }
    // What raises and drops DTR and RTS; nullptr: the system's. Not owned.
    void SetModemControl(ModemControl* control) { modemControl_ = control; }

    bool Open() override;
    void Close() override;
    bool Connected() const override;
    void Write(const QByteArray& bytes) override;
    QString ErrorText() const override;

    void SetDTR(bool on);
    void SetRTS(bool on);
    // The open port's file descriptor, -1 while closed: the CW keyer keys the modem lines of a
    // port it shares with CAT through it.
    int NativeHandle() const;

private:
    void ApplySettings();
    void SetModemLine(int line, bool on);

    QSerialPort port_;
    // As given: QSerialPort shortens "/dev/ttyUSB0" to "ttyUSB0".
    QString name_;
    int baudRate_ = 9600;
    int dataBits_ = 8;
    int parity_ = 0;
    int stopBits_ = 1;
    bool dtrOnOpen_ = false;
    bool rtsOnOpen_ = false;
    ModemControl* modemControl_ = nullptr;
    QString error_;
};

}  // namespace orvanto
