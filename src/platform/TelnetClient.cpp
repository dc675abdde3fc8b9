/*
 * Runs a telnet session on a QTcpSocket. ConnectTo checks the port and starts connecting, and the
 * socket's signals become Opened, Closed and DataAvailable. Every read passes through a
 * TelnetDecoder, which takes out the commands; its negotiation replies are written back to the
 * socket. The connecting_ flag is set only between ConnectTo and the first connected or error
 * event, so errors outside that window are ignored. The opened_ flag gates Send and the replies,
 * and makes Closed fire once per open connection, whether Close or a peer disconnect ended it.
 */
#include "platform/TelnetClient.h"

#include <QMetaObject>

namespace orvanto {

TelnetClient::TelnetClient(QObject* parent) : QObject(parent) {
    connect(&socket_, &QTcpSocket::connected, this, &TelnetClient::OnConnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TelnetClient::OnError);
    connect(&socket_, &QTcpSocket::disconnected, this, &TelnetClient::OnDisconnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &TelnetClient::OnReadyRead);
}

TelnetClient::~TelnetClient() {
    // No events from the socket while it goes.
    socket_.disconnect(this);
    socket_.abort();
}

void TelnetClient::ConnectTo(const QString& host, const QString& port) {
    Close();
    socket_.abort();
    connecting_ = false;
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (!ok || number == 0 || number > 65535) {
        const QString text = QStringLiteral("Bad port \"%1\"").arg(port);
        // Like a socket error, reported after the call has returned.
        QMetaObject::invokeMethod(
            this, [this, text] { emit Opened(kBadPort, text); }, Qt::QueuedConnection);
        return;
    }
    // A fresh decoder keeps option state and half-read sequences from a previous connection out of
    // this one.
    decoder_ = TelnetDecoder();
    connecting_ = true;
    socket_.connectToHost(host.trimmed(), static_cast<quint16>(number));
}

void TelnetClient::Close() {
    connecting_ = false;
    if (!opened_) {
        socket_.abort();
        return;
    }
    opened_ = false;
    socket_.abort();
    emit Closed();
}

void TelnetClient::Send(const QString& text) {
    if (opened_) {
        socket_.write(TelnetDecoder::Escape(text.toLatin1()));
    }
}

void TelnetClient::OnConnected() {
    connecting_ = false;
    opened_ = true;
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit Opened(0, QString());
}

void TelnetClient::OnError(QAbstractSocket::SocketError error) {
    if (!connecting_) {
        // An open connection that breaks ends in disconnected.
        return;
    }
    connecting_ = false;
    const QString text = socket_.errorString();
    socket_.abort();
    // Adding 1 keeps 0 free to mean success. ConnectionRefusedError (0) becomes 1, and
    // UnknownSocketError (-1) becomes 0, which is replaced by kUnknownError.
    const int number = static_cast<int>(error) + 1;
    emit Opened(number > 0 ? number : kUnknownError, text);
}

void TelnetClient::OnDisconnected() {
    if (!opened_) {
        return;
    }
    opened_ = false;
    emit Closed();
}

void TelnetClient::OnReadyRead() {
    const TelnetChunk chunk = decoder_.Feed(socket_.readAll());
    if (!chunk.reply.isEmpty() && opened_) {
        socket_.write(chunk.reply);
    }
    if (!chunk.text.isEmpty()) {
        emit DataAvailable(QString::fromLatin1(chunk.text));
    }
}

}  // namespace orvanto
