/*
 * Carries a transceiver's byte stream over one QTcpSocket for the ByteLink interface. SetAddress
 * parses and stores the host and port, Open starts a non-blocking connect, and each read is passed
 * on as RxChar. Bytes written while the lookup or connect is still running are held in pending_,
 * and the connected handler flushes them once the link is up. A socket error, Close and a fresh
 * Open all drop pending_. Errors land in error_ and go out through Failed. SetAddress must come
 * before Open, since port_ starts at 0 and Open refuses a zero port.
 */
#include "platform/TcpLink.h"

namespace orvanto {

TcpLink::TcpLink(QObject* parent) : ByteLink(parent) {
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        if (!bytes.isEmpty()) {
            emit RxChar(bytes);
        }
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // Commands are a few bytes each; waiting to fill a segment only delays the reply.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!pending_.isEmpty()) {
            socket_.write(pending_);
            pending_.clear();
        }
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        // The message is prefixed with host and port, so whoever shows it can tell which address
        // failed.
        error_ = QStringLiteral("%1:%2: %3").arg(host_).arg(port_).arg(socket_.errorString());
        // Bytes meant for the failed attempt must not leak into a later connection.
        pending_.clear();
        emit Failed(error_);
    });
}

TcpLink::~TcpLink() {
    socket_.abort();
}

void TcpLink::SetAddress(const QString& hostAndPort, quint16 defaultPort) {
    const QString text = hostAndPort.trimmed();
    QString host = text;
    QString port;
    // For "[::1]:4532" the host becomes "::1" and the port text "4532". Without a closing bracket,
    // mid(1, -1) takes the whole rest as the host.
    if (text.startsWith(u'[')) {
        // An IPv6 address with a port: "[::1]:4532".
        const qsizetype close = text.indexOf(u']');
        host = text.mid(1, close < 0 ? -1 : close - 1);
        if (close >= 0 && text.mid(close + 1).startsWith(u':')) {
            port = text.mid(close + 2);
        }
    } else if (text.count(u':') == 1) {
        const qsizetype colon = text.indexOf(u':');
        host = text.left(colon);
        port = text.mid(colon + 1);
    }
    host_ = host.isEmpty() ? QStringLiteral("localhost") : host;
    port_ = defaultPort;
    error_.clear();
    if (!port.isNull()) {
        bool ok = false;
        const uint value = port.toUInt(&ok);
        // Anything outside 1..65535 or not a number gives port_ 0, which Open then refuses.
        port_ = ok && value > 0 && value <= 65535 ? static_cast<quint16>(value) : 0;
        if (port_ == 0) {
            error_ = QStringLiteral("%1: not a TCP port: \"%2\"").arg(text, port);
        }
    }
}

bool TcpLink::Open() {
    // A link that is already connecting or connected is left alone rather than restarted.
    if (Connected()) {
        return true;
    }
    if (port_ == 0) {
        // Keeps the more precise message from SetAddress when there is one.
        if (error_.isEmpty()) {
            error_ = QStringLiteral("%1: no TCP port").arg(host_);
        }
        return false;
    }
    error_.clear();
    pending_.clear();
    socket_.connectToHost(host_, port_);
    return true;
}

void TcpLink::Close() {
    pending_.clear();
    socket_.abort();
}

bool TcpLink::Connected() const {
    // Connecting counts: what is written meanwhile waits and goes out in order.
    switch (socket_.state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
        case QAbstractSocket::ConnectedState:
            return true;
        default:
            return false;
    }
}

void TcpLink::Write(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    // The socket itself would try to send into a connection not yet made (and warn about it).
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        socket_.write(bytes);
    } else if (Connected()) {
        pending_ += bytes;
    }
}

QString TcpLink::ErrorText() const {
    return error_;
}

}  // namespace orvanto
