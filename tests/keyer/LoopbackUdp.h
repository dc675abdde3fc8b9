#pragma once

// UDP on 127.0.0.1 for the cwdaemon tests: a socket, a free port, and a fake daemon that records
// what the keyer sends it and answers when the test says so.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orvanto::test {

// A UDP socket bound to 127.0.0.1 (port 0: a free one).
class LoopbackUdp {
public:
    explicit LoopbackUdp(int port = 0) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address = Loopback(port);
        if (fd_ < 0 || ::bind(fd_, Raw(address), sizeof address) != 0) {
            throw std::runtime_error("cannot bind a UDP socket on 127.0.0.1");
        }
        socklen_t size = sizeof address;
        ::getsockname(fd_, Raw(address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackUdp() { ::close(fd_); }
    LoopbackUdp(const LoopbackUdp&) = delete;
    LoopbackUdp& operator=(const LoopbackUdp&) = delete;

    int Port() const { return port_; }

    // Later sends go to this port on 127.0.0.1; a refusal is reported on the next receive.
    void ConnectTo(int port) {
        const sockaddr_in address = Loopback(port);
        ::connect(fd_, Raw(address), sizeof address);
    }
    void SendTo(const QByteArray& datagram, const sockaddr_in& to) {
        ::sendto(fd_, datagram.constData(), static_cast<std::size_t>(datagram.size()), 0, Raw(to),
                 sizeof to);
    }
    void Send(const QByteArray& datagram) {
        ::send(fd_, datagram.constData(), static_cast<std::size_t>(datagram.size()), 0);
    }

    // The next datagram within timeoutMs, with its sender; none when nothing came (or refused).
    std::optional<QByteArray> Receive(int timeoutMs, sockaddr_in* from = nullptr) {
        pollfd watched{fd_, POLLIN, 0};
        if (::poll(&watched, 1, timeoutMs) <= 0) {
            return std::nullopt;
        }
        std::array<char, 2048> buffer{};
        sockaddr_in sender{};
        socklen_t size = sizeof sender;
        const ssize_t got =
            ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, Raw(sender), &size);
        if (got < 0) {
            return std::nullopt;
        }
        if (from != nullptr) {
            *from = sender;
        }
        return QByteArray(buffer.data(), got);
    }

    // A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
    static int FreePort() { return LoopbackUdp().Port(); }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    template <typename T>
    static sockaddr* Raw(T& address) {
        return reinterpret_cast<sockaddr*>(&address);
    }
    template <typename T>
    static const sockaddr* Raw(const T& address) {
        return reinterpret_cast<const sockaddr*>(&address);
    }

    int fd_;
    int port_ = 0;
};

// A cwdaemon that plays nothing: it keeps every datagram and answers an ESC h request only
// when told to.
class FakeCwDaemon {
public:
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(socket_.Port()); }

    // Every datagram so far, ESC shown as "<ESC>"; waits (at most two seconds) until there
    // are at least `count`.
    QStringList Received(int count = 0) {
        Collect(0);
        const QDeadlineTimer bound(2000);
        while (std::ssize(received_) < count && !bound.hasExpired()) {
            Collect(static_cast<int>(bound.remainingTime()));
        }
        QStringList shown;
        for (const QByteArray& datagram : received_) {
            shown << QString::fromLatin1(datagram).replace(QChar(0x1B), QStringLiteral("<ESC>"));
        }
        return shown;
    }

    // Answers the last ESC h request, as the daemon does when it has played the text after it.
    void AnswerLastRequest() {
        const QDeadlineTimer bound(2000);
        Collect(0);
        while (LastToken().isNull() && !bound.hasExpired()) {
            Collect(static_cast<int>(bound.remainingTime()));
        }
        Answer('h' + LastToken() + "\r\n");
    }
    void Answer(const QByteArray& datagram) { socket_.SendTo(datagram, sender_); }

private:
    void Collect(int timeoutMs) {
        while (auto datagram = socket_.Receive(timeoutMs, &sender_)) {
            received_.push_back(*datagram);
            timeoutMs = 0;
        }
    }
    QByteArray LastToken() const {
        for (auto it = received_.rbegin(); it != received_.rend(); ++it) {
            if (it->startsWith("\x1bh")) {
                return it->mid(2);
            }
        }
        return {};
    }

    LoopbackUdp socket_;
    sockaddr_in sender_{};
    std::vector<QByteArray> received_;
};

}  // namespace orvanto::test
