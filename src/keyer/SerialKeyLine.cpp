#include "keyer/SerialKeyLine.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvanto {

SerialKeyLine::SerialKeyLine(QString portName, int sharedFd)
    : name_(std::move(portName)), sharedFd_(sharedFd) {}

SerialKeyLine::~SerialKeyLine() {
    Close();
}

QString SerialKeyLine::DevicePath(const QString& portName) {
    return portName.contains(u'/') ? portName : QStringLiteral("/dev/") + portName;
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
    const int fd = sharedFd_ >= 0 ? ::fcntl(sharedFd_, F_DUPFD_CLOEXEC, 0)
                                  : ::open(path.toLocal8Bit().constData(),
                                           O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot open the CW port %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The driver raises DTR and RTS when a port opens; drop them before anything is keyed.
    const int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd, TIOCMBIC, &lines) != 0) {
        error = QStringLiteral("The CW port %1 has no DTR and RTS lines to key: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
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

void SerialKeyLine::SetKey(bool down, bool /*pttOn*/) {
    SetModemLine(TIOCM_DTR, down);
}

void SerialKeyLine::SetPTT(bool on) {
    SetModemLine(TIOCM_RTS, on);
}

void SerialKeyLine::SetModemLine(int line, bool on) {
    if (fd_ >= 0) {
        // A port unplugged meanwhile fails here; the keyer goes on with its timing.
        (void)::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
    }
}

}  // namespace orvanto
