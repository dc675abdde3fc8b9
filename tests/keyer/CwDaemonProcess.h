#pragma once

// A real cwdaemon for the tests: keying nothing (device "null", no sound), on a free UDP port,
// stopped when the object goes.

#include "LoopbackUdp.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace orvanto::test {

class CwDaemonProcess {
public:
    CwDaemonProcess() = default;
    ~CwDaemonProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    CwDaemonProcess(const CwDaemonProcess&) = delete;
    CwDaemonProcess& operator=(const CwDaemonProcess&) = delete;

    // The daemon's program; empty when it is not installed.
    static QString Program() {
        return QStandardPaths::findExecutable(
            QStringLiteral("cwdaemon"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
             QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
    }

    // Starts the daemon and waits until it answers; false with the reason when it does not.
    // A port taken in the meantime by someone else is given up for another.
    bool Start(QString& error) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = LoopbackUdp::FreePort();
            process_.setStandardOutputFile(QProcess::nullDevice());
            process_.setStandardErrorFile(QProcess::nullDevice());
            process_.start(Program(),
                           {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("null"),
                            QStringLiteral("-x"), QStringLiteral("n"), QStringLiteral("-p"),
                            QString::number(port_), QStringLiteral("-y"), QStringLiteral("i"),
                            QStringLiteral("-f"), LogPath()});
            if (!process_.waitForStarted(5000)) {
                error = QStringLiteral("cwdaemon did not start: ") + process_.errorString();
                return false;
            }
            if (Answers()) {
                return true;
            }
            process_.kill();
            process_.waitForFinished(5000);
        }
        error = QStringLiteral("cwdaemon did not answer on 127.0.0.1: ") + Log();
        return false;
    }

    int Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // What the daemon logged so far.
    QString Log() const {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Waits (at most ten seconds, and not past the daemon's end) until the log holds the text.
    bool WaitForLog(const QString& text) {
        const QDeadlineTimer bound(10000);
        while (!Log().contains(text)) {
            if (bound.hasExpired() || process_.waitForFinished(10)) {
                return Log().contains(text);
            }
        }
        return true;
    }

private:
    QString LogPath() const { return dir_.filePath(QStringLiteral("cwdaemon.log")); }

    // Plays a word space (keys nothing) with a request for an answer until the answer comes.
    bool Answers() {
        LoopbackUdp probe;
        probe.ConnectTo(port_);
        const QDeadlineTimer bound(5000);
        while (!bound.hasExpired() && process_.state() == QProcess::Running) {
            probe.Send("\x1bhready");
            probe.Send(" ");
            if (const auto answer = probe.Receive(500); answer && answer->startsWith("hready")) {
                return true;
            }
            // A refusal (the daemon not yet listening) ends the receive at once; the daemon's
            // own start is what is waited for.
            process_.waitForFinished(20);
        }
        return false;
    }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace orvanto::test
