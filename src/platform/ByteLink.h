#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orvanto {

// A byte stream to a transceiver: a serial port, or a TCP connection to a rig daemon.
// Bytes written go out unchanged; bytes that arrive are delivered on the owner's thread.
class ByteLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when it could not be opened; ErrorText() says why.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
    // Sends the bytes as they are, zero bytes included; never waits for them to leave.
    virtual void Write(const QByteArray& bytes) = 0;
    virtual QString ErrorText() const = 0;

signals:
    // Everything that has arrived since the last delivery.
    void RxChar(const QByteArray& bytes);
    // The link was lost, or a connection begun by Open could not be made; ErrorText() says why.
    void Failed(const QString& reason);
};

}  // namespace orvanto
