#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <utility>

namespace orvanto {

// A cluster node on the loopback: one connection, bytes in and out on demand.
class FakeNode {
public:
    FakeNode() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection,
                         [this] { peer_.reset(server_.nextPendingConnection()); });
    }
    QString Port() const { return QString::number(server_.serverPort()); }
    QString Address() const { return QStringLiteral("127.0.0.1:") + Port(); }
    bool WaitForPeer() {
        return QTest::qWaitFor([this] { return peer_ != nullptr; }, 5000);
    }
    void Send(const QByteArray& bytes) {
        peer_->write(bytes);
        peer_->flush();
    }
    // Waits until the node has received at least n bytes since the last Take.
    QByteArray Take(qsizetype n) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (peer_) {
                    received_ += peer_->readAll();
                }
                return received_.size() >= n;
            },
            5000))
            << "the node has only " << received_.toStdString();
        return std::exchange(received_, {});
    }
    void Hang() { peer_->disconnectFromHost(); }
    void Stop() { server_.close(); }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> peer_;
    QByteArray received_;
};

}  // namespace orvanto
