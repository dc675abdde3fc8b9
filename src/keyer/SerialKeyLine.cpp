/*
 * Keys the transmitter by switching a serial port's DTR (key) and RTS (PTT) lines through a
 * ModemControl. Open obtains a descriptor, either a duplicate of a shared one or a freshly opened
 * device. It clears both lines before keeping that descriptor. SetKey and SetPTT act only while
 * the descriptor is held.
 */
#include "keyer/SerialKeyLine.h"

#include "platform/SerialPort.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvanto {

SerialKeyLine::SerialKeyLine(QString portName, int sharedFd, ModemControl* modemControl)
    : name_(std::move(portName)),
      sharedFd_(sharedFd),
      modemControl_(modemControl != nullptr ? *modemControl : SystemModemControl()) {}

SerialKeyLine::~SerialKeyLine() {
    Close();
}

QString SerialKeyLine::DevicePath(const QString& portName) {
    return SerialPort::DevicePath(portName);
}

bool SerialKeyLine::Open(QString& error) {
    if (fd_ >= 0) {
        return true;
    }
    const QString path = DevicePath(name_);
    if (name_.isEmpty()) {
        error = QStringLiteral("No serial port is chosen for CW.");
        return false;
    }
    // The duplicate is a descriptor of its own, so Close never closes the shared one. O_NONBLOCK
    // keeps open from waiting for carrier, and O_NOCTTY keeps the port from becoming the
    // controlling terminal.
    const int fd = sharedFd_ >= 0 ? ::fcntl(sharedFd_, F_DUPFD_CLOEXEC, 0)
                                  : ::open(path.toLocal8Bit().constData(),
                                           O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot open the CW port %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The driver raises DTR and RTS when a port opens; drop them before anything is keyed.
    QString why;
    if (!modemControl_.SetLines(fd, ModemControl::kDtr | ModemControl::kRts, false, why)) {
        error = QStringLiteral("The CW port %1 has no DTR and RTS lines to key: %2").arg(path, why);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SerialKeyLine::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// pttOn is not used here: PTT is RTS, which only SetPTT changes.
void SerialKeyLine::SetKey(bool down, bool /*pttOn*/) {
    SetModemLine(ModemControl::kDtr, down);
}

void SerialKeyLine::SetPTT(bool on) {
    SetModemLine(ModemControl::kRts, on);
}

void SerialKeyLine::SetModemLine(int line, bool on) {
    if (fd_ >= 0) {
        // A port unplugged meanwhile fails here; the keyer goes on with its timing.
        QString ignored;
        (void)modemControl_.SetLines(fd_, line, on, ignored);
    }
}

}  // namespace orvanto
