/*
 * Drives a real port's modem lines. SystemModemControl hands out one function-local static
 * IoctlModemControl, which turns kDtr and kRts into TIOCM bits for a single ioctl.
 */
#include "platform/ModemControl.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace orvanto {

namespace {

class IoctlModemControl : public ModemControl {
public:
    bool SetLines(int fd, int lines, bool on, QString& error) override {
        int bits = 0;
        if (lines & kDtr) {
            bits |= TIOCM_DTR;
        }
        if (lines & kRts) {
            bits |= TIOCM_RTS;
        }
        // TIOCMBIS raises only the given bits and TIOCMBIC drops only those; the other lines keep
        // their state.
        if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
    }
};

}  // namespace

ModemControl& SystemModemControl() {
    static IoctlModemControl control;
    return control;
}

}  // namespace orvanto
