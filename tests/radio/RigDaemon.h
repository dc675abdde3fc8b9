#pragma once

#include <QtCore/qtestsupport_core.h>
#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvanto::test {

// hamlib's rig daemon with its dummy radio, on a free port of 127.0.0.1 for one test, and a
// connection of its own that plays another program sharing the daemon.
class RigDaemon {
public:
    // The daemon's program; empty when it is not installed.
    static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("rigctld")); }

    ~RigDaemon() { Stop(); }

    // Starts the daemon and waits until it takes connections; false when it does not.
    bool Start() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            return false;
        }
        port_ = probe.serverPort();
        probe.close();
        process_.setProgram(Program());
        process_.setArguments({QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("-t"),
                               QString::number(port_)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(5000)) {
            return false;
        }
        return QTest::qWaitFor(
                   [this] {
                       if (process_.state() != QProcess::Running) {
                           return true;
                       }
                       peer_.abort();
                       peer_.connectToHost(QHostAddress::LocalHost, port_);
                       return peer_.waitForConnected(200);
                   },
                   10000) &&
               peer_.state() == QAbstractSocket::ConnectedState;
    }

    void Stop() {
        peer_.abort();
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    quint16 Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // One command in the daemon's extended form ("+f\n") from the other program; its whole
    // reply, up to the "RPRT" line; empty when none came.
    QByteArray Ask(const QByteArray& command) {
        peer_.readAll();
        peer_.write(command);
        QByteArray reply;
        const bool complete = QTest::qWaitFor(
            [&] {
                reply += peer_.readAll();
                const qsizetype report = reply.lastIndexOf("RPRT");
                return report >= 0 && reply.indexOf('\n', report) >= 0;
            },
            5000);
        return complete ? reply : QByteArray();
    }

private:
    QProcess process_;
    QTcpSocket peer_;
    quint16 port_ = 0;
};

}  // namespace orvanto::test
