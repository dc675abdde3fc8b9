/*
 * Carries cwdaemon's UDP protocol. The address is parsed and resolved, then a non-blocking
 * datagram socket is connected to the first candidate that accepts, IPv4 first. Key, PTT, speed
 * and abort calls become ESC-prefixed datagrams; text goes out in pieces, each announced by a
 * token, and Poll reads incoming datagrams until the last token comes back. A refusal seen on send
 * or receive sets refused_, which stays set until the next successful Open. Every send is a no-op
 * until Open has succeeded.
 */
#include "keyer/CwDaemonLink.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace orvanto {

namespace {

constexpr char kEscape = '\x1b';
constexpr int kMinSpeed = 5;
// The daemon's own limit for ESC c.
constexpr int kTuneSeconds = 10;
constexpr int kMaxPort = 65535;

// Builds ESC, then the code, then the value: Request('2', "20") gives the four bytes ESC '2' '2'
// '0'.
QByteArray Request(char code, const QByteArray& value = {}) {
    QByteArray request;
    request.append(kEscape);
    request.append(code);
    request.append(value);
    return request;
}

// Lets a unique_ptr free getaddrinfo's list on every return path out of Open.
struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};

// Called on a character already upper-cased, so lower-case letters pass too.
bool PassesUnchanged(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == '=' ||
           c == ' ';
}

}  // namespace

// For example host "::1" with port 6789 gives "[::1]:6789", so the port's colon cannot be confused
// with the address's own.
QString CwDaemonLink::Address::Text() const {
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return shownHost + u':' + QString::number(port);
}

// parsed is reset first, so the default port holds when none is given. Text with more than one
// colon and no brackets is a bare IPv6 host on the default port. "radio:7000" gives host "radio",
// port 7000.
bool CwDaemonLink::ParseAddress(const QString& address, Address& parsed, QString& error) {
    const QString text = address.trimmed();
    parsed = Address{};
    if (text.isEmpty()) {
        parsed.host = QStringLiteral("127.0.0.1");
        return true;
    }
    QString portText;
    // "[::1]:7000": close is 4, host "::1", rest ":7000", port text "7000". "[::1]x" is refused
    // because rest does not start with ':'.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        const QString rest = close < 0 ? QString() : text.mid(close + 1);
        if (close < 0 || (!rest.isEmpty() && !rest.startsWith(u':'))) {
            error = QStringLiteral("The cwdaemon address \"%1\" is not [IPv6 address]:port.")
                        .arg(address);
            return false;
        }
        parsed.host = text.mid(1, close - 1);
        portText = rest.mid(1);
        // A trailing colon with no digits is given a text that toInt rejects, so "host:" is
        // reported as a bad port rather than taking the default.
        if (!rest.isEmpty() && portText.isEmpty()) {
            portText = QStringLiteral("-");
        }
    } else if (text.count(u':') > 1) {
        // A bare IPv6 address.
        parsed.host = text;
    } else {
        const qsizetype colon = text.indexOf(u':');
        parsed.host = colon < 0 ? text : text.left(colon);
        portText = colon < 0 ? QString() : text.mid(colon + 1);
        if (colon >= 0 && portText.isEmpty()) {
            portText = QStringLiteral("-");
        }
    }
    // Reached for texts such as ":7000" or "[]".
    if (parsed.host.isEmpty()) {
        error = QStringLiteral("The cwdaemon address \"%1\" has no host.").arg(address);
        return false;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        parsed.port = portText.toInt(&ok);
        if (!ok || parsed.port < 1 || parsed.port > kMaxPort) {
            error = QStringLiteral("The cwdaemon port in \"%1\" is not a number from 1 to %2.")
                        .arg(address)
                        .arg(kMaxPort);
            return false;
        }
    }
    return true;
}

// The short-pause character is checked before the ASCII filter, so even a non-ASCII choice becomes
// '~'. Other characters above 0x7F are dropped, as are characters that fail the filter. For
// example "test +" gives "TEST *".
QByteArray CwDaemonLink::Translate(const QString& text, QChar shortPauseChar) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == shortPauseChar) {
            out.append('~');
            continue;
        }
        if (c.unicode() > 0x7F) {
            continue;
        }
        const char upper = static_cast<char>(c.toUpper().unicode());
        if (PassesUnchanged(upper)) {
            out.append(upper);
        } else if (upper == '+') {
            out.append('*');
        }
    }
    return out;
}

// An address that cannot be parsed is kept whole as the host so NoAnswerMessage can still name it;
// Open parses it again and reports the error.
CwDaemonLink::CwDaemonLink(QString address) : address_(std::move(address)) {
    QString ignored;
    if (!ParseAddress(address_, parsed_, ignored)) {
        parsed_.host = address_;
    }
}

CwDaemonLink::~CwDaemonLink() {
    Close();
}

// An open link returns true without resolving again. AI_NUMERICSERV applies because the port is
// always passed as digits.
bool CwDaemonLink::Open(QString& error) {
    if (fd_ >= 0) {
        return true;
    }
    if (!ParseAddress(address_, parsed_, error)) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray host = parsed_.host.toUtf8();
    const QByteArray port = QByteArray::number(parsed_.port);
    const int resolved = ::getaddrinfo(host.constData(), port.constData(), &hints, &found);
    if (resolved != 0) {
        error = QStringLiteral("Cannot find the cwdaemon host \"%1\": %2")
                    .arg(parsed_.host, QString::fromLocal8Bit(::gai_strerror(resolved)));
        return false;
    }
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    // The daemon listens on IPv4 only: a name with both kinds of address ("localhost") takes
    // its IPv4 one. A connected datagram socket cannot find out by itself which one answers.
    std::vector<const addrinfo*> candidates;
    for (const addrinfo* at = list.get(); at != nullptr; at = at->ai_next) {
        candidates.push_back(at);
    }
    // stable_partition keeps the resolver's order within each family.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [](const addrinfo* at) { return at->ai_family == AF_INET; });
    int lastErrno = 0;
    for (const addrinfo* at : candidates) {
        // Non-blocking, so Poll's loop that drains the socket ends on an error instead of blocking
        // when no datagram is left.
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                at->ai_protocol);
        if (fd < 0) {
            lastErrno = errno;
            continue;
        }
        // Connecting a datagram socket sends nothing, so success does not show that a daemon
        // listens. Only a later refusal does. played_ is true so that Poll reports Played until
        // text has been sent.
        if (::connect(fd, at->ai_addr, at->ai_addrlen) == 0) {
            fd_ = fd;
            refused_ = false;
            tuning_ = false;
            played_ = true;
            awaited_.clear();
            return true;
        }
        lastErrno = errno;
        ::close(fd);
    }
    error = QStringLiteral("Cannot reach cwdaemon at %1: %2")
                .arg(parsed_.Text(), QString::fromLocal8Bit(std::strerror(lastErrno)));
    return false;
}

void CwDaemonLink::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    tuning_ = false;
}

void CwDaemonLink::Send(const QByteArray& datagram) {
    if (fd_ < 0) {
        return;
    }
    // A refusal reported here belongs to an earlier datagram: this one is not sent again, the
    // daemon is not there anyway.
    if (::send(fd_, datagram.constData(), static_cast<std::size_t>(datagram.size()), MSG_NOSIGNAL) <
            0 &&
        errno == ECONNREFUSED) {
        refused_ = true;
    }
}

// pttOn is unused: PTT goes to the daemon through SetPTT. ESC 4 is sent only after a tune was
// started, so a key-up at any other time cannot drop text the daemon is playing.
void CwDaemonLink::SetKey(bool down, bool /*pttOn*/) {
    if (down) {
        tuning_ = true;
        Send(Request('c', QByteArray::number(kTuneSeconds)));
    } else if (tuning_) {
        tuning_ = false;
        Send(Request('4'));
    }
}

void CwDaemonLink::SetPTT(bool on) {
    Send(Request('a', on ? "1" : "0"));
}

void CwDaemonLink::SetSpeed(int wpm) {
    Send(Request('2', QByteArray::number(std::clamp(wpm, kMinSpeed, kMaxSpeed))));
}

void CwDaemonLink::Abort() {
    Send(Request('4'));
}

// Sends at most 200 bytes per piece. 450 bytes go as pieces of 200, 200 and 50 bytes with tokens
// n+1 to n+3. awaited_ ends as "h" plus n+3, so Played means the last piece has been played. Empty
// text sends nothing and leaves played_ unchanged.
bool CwDaemonLink::SendText(const QByteArray& text) {
    for (qsizetype at = 0; at < text.size() && !refused_; at += kMaxText) {
        const QByteArray token = QByteArray::number(++token_);
        Send(Request('h', token));
        Send(text.mid(at, kMaxText));
        awaited_ = 'h' + token;
        played_ = false;
    }
    return !refused_;
}

// Waits up to timeoutMs only for the first datagram, then reads every queued one. The loop ends
// when recv fails, including the non-blocking "nothing left" error. Once refused_ is set, no more
// reads are made and Refused is returned until the link is reopened.
CwDaemonLink::Answer CwDaemonLink::Poll(int timeoutMs) {
    if (fd_ >= 0 && !refused_) {
        pollfd watched{fd_, POLLIN, 0};
        if (::poll(&watched, 1, std::max(0, timeoutMs)) > 0) {
            std::array<char, 512> buffer{};
            while (true) {
                const ssize_t got = ::recv(fd_, buffer.data(), buffer.size(), 0);
                if (got < 0) {
                    if (errno == ECONNREFUSED) {
                        refused_ = true;
                    } else if (errno == EINTR) {
                        continue;
                    }
                    break;
                }
                // The daemon ends its answers with CR LF.
                QByteArray answer(buffer.data(), got);
                while (answer.endsWith('\n') || answer.endsWith('\r')) {
                    answer.chop(1);
                }
                // Only the awaited token counts. An answer to an earlier token cannot mark newer
                // text as played.
                if (!played_ && answer == awaited_) {
                    played_ = true;
                }
            }
        }
    }
    if (refused_) {
        return Answer::Refused;
    }
    return played_ ? Answer::Played : Answer::Pending;
}

QString CwDaemonLink::NoAnswerMessage() const {
    return QStringLiteral("cwdaemon at %1 does not answer").arg(parsed_.Text());
}

}  // namespace orvanto
