#pragma once

#include "platform/ByteLink.h"

#include <QTcpSocket>

namespace orvanto {

// A TCP connection carrying a transceiver's bytes, such as a rig daemon's text protocol.
// Open starts connecting and returns at once; bytes written before the connection is up wait
// in the socket.
class TcpLink : public ByteLink {
    Q_OBJECT
public:
    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    // "host:port"; a bare host takes defaultPort.
    void SetAddress(const QString& hostAndPort, quint16 defaultPort);
    QString Host() const { return host_; }
    quint16 Port() const { return port_; }

    bool Open() override;
    void Close() override;
    bool Connected() const override;
    void Write(const QByteArray& bytes) override;
    QString ErrorText() const override;

private:
    QTcpSocket socket_;
    // Written while the connection was still being made; sent once it is up.
    QByteArray pending_;
    QString host_ = QStringLiteral("localhost");
    quint16 port_ = 0;
    QString error_;
};

}  // namespace orvanto
