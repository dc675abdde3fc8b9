#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <cstring>
#include <memory>

namespace orvanto::test {

// The transceiver's end of a pseudo-terminal pair: the program opens PortPath() as its CAT
// port, and what it writes arrives here on the event loop. Subclasses answer as one protocol
// family's radio does. Header-only, so the CLI tests can run a radio in their own process.
class PtyTransceiver {
public:
    // The line settings the program's end of the pair has set.
    struct LineSettings {
        speed_t speed = 0;
        int stopBits = 0;
        bool parity = false;
        int dataBits = 0;
    };

    PtyTransceiver() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            error_ =
                QStringLiteral("no pseudo-terminal: ") + QString::fromLocal8Bit(strerror(errno));
            return;
        }
        char name[128] = {};
        if (::ptsname_r(master_, name, sizeof name) != 0) {
            error_ = QStringLiteral("no pseudo-terminal name");
            return;
        }
        path_ = QString::fromLocal8Bit(name);
        // Our own handle on the program's end keeps the pair up while the program has it closed
        // (else the master reads EIO over and over), and sets raw mode before anyone talks: a
        // fresh terminal would echo and translate line ends.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) {
            error_ = QStringLiteral("cannot open ") + path_;
            return;
        }
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadAvailable(); });
    }

    virtual ~PtyTransceiver() {
        notifier_.reset();
        if (slave_ >= 0) {
            ::close(slave_);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }

    PtyTransceiver(const PtyTransceiver&) = delete;
    PtyTransceiver& operator=(const PtyTransceiver&) = delete;

    bool IsOpen() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }
    // The device the program opens ("/dev/pts/7").
    const QString& PortPath() const { return path_; }

    // Everything the program has sent so far.
    const QByteArray& Heard() const { return heard_; }
    // A switched-off radio: it hears the commands and neither answers nor reports anything.
    void SetSilent(bool silent) { silent_ = silent; }

    // Sends bytes to the program as the radio's own output.
    void Transmit(const QByteArray& bytes) {
        if (silent_ || master_ < 0) {
            return;
        }
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + sent, bytes.size() - sent);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            sent += n;
        }
    }

    LineSettings Line() const {
        termios tio{};
        LineSettings line;
        if (::tcgetattr(slave_, &tio) != 0) {
            return line;
        }
        line.speed = ::cfgetospeed(&tio);
        line.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
        line.parity = (tio.c_cflag & PARENB) != 0;
        switch (tio.c_cflag & CSIZE) {
            case CS5:
                line.dataBits = 5;
                break;
            case CS6:
                line.dataBits = 6;
                break;
            case CS7:
                line.dataBits = 7;
                break;
            default:
                line.dataBits = 8;
        }
        return line;
    }

protected:
    // Bytes from the program not yet understood; take the complete commands out and answer.
    virtual void Take(QByteArray& input) = 0;

private:
    void ReadAvailable() {
        char chunk[512];
        for (;;) {
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            heard_.append(chunk, n);
            input_.append(chunk, n);
        }
        if (silent_) {
            input_.clear();
            return;
        }
        Take(input_);
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray input_;
    QByteArray heard_;
    bool silent_ = false;
};

}  // namespace orvanto::test
