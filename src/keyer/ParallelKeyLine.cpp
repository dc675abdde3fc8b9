/*
 * Keys the transmitter through a parallel port's control register and reads the paddle from its
 * status register. Open picks the access path and records it in ppdevFd_ or portAccess_. The path
 * is ppdev for the two standard addresses, or direct I/O permission for other addresses and when
 * ppdev fails. WriteControl and ReadStatus use whichever path is set, ppdev first, and do nothing
 * while neither is.
 */
#include "keyer/ParallelKeyLine.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define ORVANTO_PORT_IO 1
#endif

#include <cerrno>
#include <cstring>

namespace orvanto {

namespace {

constexpr int kLpt1 = 0x378;
constexpr int kLpt2 = 0x278;
constexpr std::uint8_t kIdle = 8;

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

ParallelKeyLine::ParallelKeyLine(int baseAddress) : base_(baseAddress) {}

ParallelKeyLine::~ParallelKeyLine() {
    Close();
}

QString ParallelKeyLine::Name() const {
    // Base 0x378 gives "$378".
    return QStringLiteral("$%1").arg(base_, 0, 16).toUpper();
}

std::uint8_t ParallelKeyLine::ControlValue(bool keyDown, bool pttOn) {
    if (keyDown) {
        return pttOn ? 5 : 1;
    }
    return pttOn ? 12 : 8;
}

bool ParallelKeyLine::Open(QString& error) {
    if (IsOpen()) {
        return true;
    }
    QString ppdevError;
    // Only the two standard addresses have a ppdev device; any other address goes straight to
    // direct access.
    const char* device = base_ == kLpt1   ? "/dev/parport0"
                         : base_ == kLpt2 ? "/dev/parport1"
                                          : nullptr;
    if (device) {
        const int fd = ::open(device, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            ppdevError = QStringLiteral("%1: %2").arg(QString::fromLatin1(device), ErrnoText());
        } else if (::ioctl(fd, PPCLAIM) != 0) {
            ppdevError =
                QStringLiteral("%1 is in use: %2").arg(QString::fromLatin1(device), ErrnoText());
            ::close(fd);
        } else {
            ppdevFd_ = fd;
            // The port is set idle at once, so opening it never leaves the key or PTT on.
            WriteControl(kIdle);
            return true;
        }
    }
#ifdef ORVANTO_PORT_IO
    // Permission covers three ports from the base: data, status at base+1 and control at base+2.
    if (::ioperm(static_cast<unsigned long>(base_), 3, 1) == 0) {
        portAccess_ = true;
        WriteControl(kIdle);
        return true;
    }
    const QString directError =
        QStringLiteral("direct access to %1 refused: %2").arg(Name(), ErrnoText());
#else
    const QString directError = QStringLiteral("direct port access is not available here");
#endif
    // The message carries both failures, and the ppdev one only when a device was tried.
    error = QStringLiteral(
                "Cannot open the parallel port at %1 (%2%3). Load the ppdev module "
                "and give your user access to /dev/parport0 or /dev/parport1 "
                "(group \"lp\").")
                .arg(Name(), ppdevError.isEmpty() ? QString() : ppdevError + QStringLiteral("; "),
                     directError);
    return false;
}

void ParallelKeyLine::Close() {
    if (ppdevFd_ >= 0) {
        (void)::ioctl(ppdevFd_, PPRELEASE);
        ::close(ppdevFd_);
        ppdevFd_ = -1;
    }
#ifdef ORVANTO_PORT_IO
    if (portAccess_) {
        (void)::ioperm(static_cast<unsigned long>(base_), 3, 0);
    }
#endif
    portAccess_ = false;
}

void ParallelKeyLine::SetKey(bool down, bool pttOn) {
    WriteControl(ControlValue(down, pttOn));
}

void ParallelKeyLine::SetPTT(bool on) {
    // PTT alone always goes with the key up: value 12 with PTT on, 8 with it off.
    WriteControl(ControlValue(false, on));
}

std::optional<std::uint8_t> ParallelKeyLine::ReadStatus() {
    if (ppdevFd_ >= 0) {
        unsigned char status = 0;
        if (::ioctl(ppdevFd_, PPRSTATUS, &status) == 0) {
            return status;
        }
        return std::nullopt;
    }
#ifdef ORVANTO_PORT_IO
    if (portAccess_) {
        return ::inb(static_cast<unsigned short>(base_ + 1));
    }
#endif
    return std::nullopt;
}

void ParallelKeyLine::WriteControl(std::uint8_t value) {
    if (ppdevFd_ >= 0) {
        unsigned char control = value;
        (void)::ioctl(ppdevFd_, PPWCONTROL, &control);
        return;
    }
#ifdef ORVANTO_PORT_IO
    if (portAccess_) {
        ::outb(value, static_cast<unsigned short>(base_ + 2));
    }
#endif
}

}  // namespace orvanto
