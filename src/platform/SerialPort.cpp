/*
 * Wraps a QSerialPort as a ByteLink. Received bytes go out through RxChar, and a resource error on
 * an open port closes it and emits Failed with the text kept in error_. Line settings live in
 * members and are pushed by ApplySettings, which does nothing while closed. Setters called before
 * Open therefore take effect when Open applies them right after opening. DTR and RTS go through an
 * injected ModemControl or the system one, using the port's native handle. Static helpers list
 * ports and tell whether two names reach the same device.
 */
#include "platform/SerialPort.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace orvanto {

SerialPort::SerialPort(QObject* parent) : ByteLink(parent) {
    // readAll drains everything buffered at once; an empty read is not forwarded.
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty()) {
            emit RxChar(bytes);
        }
    });
    // A USB adapter pulled out while open: the port is gone, and saying so beats writing into
    // a dead descriptor on every poll.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // The isOpen check ignores errors that arrive after the port has already been closed, so
        // Failed is emitted once per loss.
        if (error == QSerialPort::ResourceError && port_.isOpen()) {
            error_ = QStringLiteral("%1: %2").arg(name_, port_.errorString());
            port_.close();
            emit Failed(error_);
        }
    });
}

SerialPort::~SerialPort() = default;

QStringList SerialPort::PortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names.append(info.portName());
    }
    names.sort();
    return names;
}

QStringList SerialPort::ByIdPaths(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        paths.append(dir.filePath(name));
    }
    return paths;
}

QString SerialPort::DevicePath(const QString& portName) {
    // For example, "ttyUSB0" gives "/dev/ttyUSB0", while "/dev/pts/3" is returned unchanged.
    return portName.contains(u'/') ? portName : QStringLiteral("/dev/") + portName;
}

bool SerialPort::SameDevice(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QString pathA = DevicePath(a);
    const QString pathB = DevicePath(b);
    if (pathA == pathB) {
        return true;
    }
    // Links (by-id names) are followed; a device that is not there is only itself.
    const QString deviceA = QFileInfo(pathA).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so requiring a non-empty result
    // keeps two missing devices from matching. A by-id link resolves to its "/dev/ttyUSBn" target.
    return !deviceA.isEmpty() && deviceA == QFileInfo(pathB).canonicalFilePath();
}

QString SerialPort::PortName() const {
    return name_;
}

void SerialPort::SetPortName(const QString& name) {
    name_ = name;
    port_.setPortName(name);
}

void SerialPort::SetBaudRate(int rate) {
    baudRate_ = rate;
    ApplySettings();
}

void SerialPort::SetDataBits(int bits) {
    dataBits_ = bits;
    ApplySettings();
}

void SerialPort::SetParity(int parity) {
    parity_ = parity;
    ApplySettings();
}

void SerialPort::SetStopBits(int bits) {
    // Any value other than 2, such as 0 or 3, is stored as 1.
    stopBits_ = bits == 2 ? 2 : 1;
    ApplySettings();
}

bool SerialPort::Open() {
    // Opening an open port succeeds without reapplying settings or modem lines.
    if (port_.isOpen()) {
        return true;
    }
    error_.clear();
    if (name_.isEmpty()) {
        error_ = tr("No serial port chosen");
        return false;
    }
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = QStringLiteral("%1: %2").arg(name_, port_.errorString());
        return false;
    }
    // This must follow the open, because ApplySettings returns early on a closed port and the
    // setters may have been called earlier.
    ApplySettings();
    // Some ports (pseudo-terminals, a few USB adapters) have no modem lines; the data still
    // flows, so a refused line state is not a failed open.
    SetModemLine(ModemControl::kDtr, dtrOnOpen_);
    SetModemLine(ModemControl::kRts, rtsOnOpen_);
    // Clears any error that the setting calls left, so the opened port starts with NoError.
    port_.clearError();
    return true;
}

void SerialPort::Close() {
    if (port_.isOpen()) {
        port_.close();
    }
}

bool SerialPort::Connected() const {
    return port_.isOpen();
}

void SerialPort::Write(const QByteArray& bytes) {
    if (port_.isOpen() && !bytes.isEmpty()) {
        port_.write(bytes);
    }
}

QString SerialPort::ErrorText() const {
    return error_;
}

int SerialPort::NativeHandle() const {
    // The descriptor is returned as an int, and -1 means closed.
    return port_.isOpen() ? static_cast<int>(port_.handle()) : -1;
}

void SerialPort::SetDTR(bool on) {
    SetModemLine(ModemControl::kDtr, on);
}

void SerialPort::SetRTS(bool on) {
    SetModemLine(ModemControl::kRts, on);
}

void SerialPort::SetModemLine(int line, bool on) {
    if (!port_.isOpen()) {
        return;
    }
    // modemControl_ is not owned and must stay alive while the port can change its lines.
    ModemControl& control = modemControl_ != nullptr ? *modemControl_ : SystemModemControl();
    // The result and error text are discarded, which lets Open succeed on ports that refuse line
    // changes.
    QString ignored;
    (void)control.SetLines(static_cast<int>(port_.handle()), line, on, ignored);
}

void SerialPort::ApplySettings() {
    if (!port_.isOpen()) {
        return;
    }
    port_.setBaudRate(baudRate_);
    // Qt's DataBits values equal the bit counts 5 to 8, so the cast holds; anything else, such as
    // 9, becomes Data8.
    port_.setDataBits(dataBits_ >= 5 && dataBits_ <= 8
                          ? static_cast<QSerialPort::DataBits>(dataBits_)
                          : QSerialPort::Data8);
    // Every model runs without parity (0); other values count on as odd, even, mark, space.
    static constexpr QSerialPort::Parity kParities[] = {
        QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
        QSerialPort::MarkParity, QSerialPort::SpaceParity};
    // The parity value indexes the table, so 2 gives EvenParity; a negative value or one of 5 or
    // more gives NoParity.
    port_.setParity(parity_ >= 0 && parity_ < 5 ? kParities[parity_] : QSerialPort::NoParity);
    port_.setStopBits(stopBits_ == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // Flow control is always switched off, whatever the port had before.
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

}  // namespace orvanto
