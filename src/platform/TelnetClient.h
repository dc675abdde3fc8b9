#pragma once

#include "platform/TelnetProtocol.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>

namespace orvanto {

// A telnet terminal over TCP: a VT100 without local echo. Received text and sent text are
// Latin-1, one character a byte. Events arrive on the thread that owns the object.
class TelnetClient : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 23;
    // Opened's error for a port text that is not a port number.
    static constexpr int kBadPort = 1000;
    // Opened's error for a socket error without a number of its own.
    static constexpr int kUnknownError = 1001;

    explicit TelnetClient(QObject* parent = nullptr);
    ~TelnetClient() override;

    // Starts connecting and returns at once; Opened tells how it went. An open connection is
    // closed first.
    void ConnectTo(const QString& host, const QString& port);
    // Closes the connection; Closed follows when it was open.
    void Close();
    // Sends the text when the connection is open, else drops it.
    void Send(const QString& text);
    bool IsConnected() const { return opened_; }

signals:
    // error 0: the connection is open. Else the socket error's number + 1 (or kBadPort) and its
    // text.
    void Opened(int error, const QString& errorText);
    void Closed();
    void DataAvailable(const QString& text);

private:
    void OnConnected();
    void OnError(QAbstractSocket::SocketError error);
    void OnDisconnected();
    void OnReadyRead();

    QTcpSocket socket_;
    TelnetDecoder decoder_;
    bool opened_ = false;
    bool connecting_ = false;
};

}  // namespace orvanto
