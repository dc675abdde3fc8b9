#pragma once

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A port on 127.0.0.1 where nothing listens.
inline quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A test server from tests/servers/, run by Debian's Python on 127.0.0.1 and a free port. It is
// ready once it has printed "ready PORT"; it is killed with the object.
class ScriptServer {
public:
    ScriptServer(const QString& script, const QStringList& arguments) {
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(python, QStringList{QStringLiteral(ORVANTO_TEST_DATA "/../servers/") +
                                           script} +
                                   arguments);
        QByteArray printed;
        while (!printed.contains('\n') && process_.waitForReadyRead(15000)) {
            printed += process_.readAllStandardOutput();
        }
        const QList<QByteArray> words = printed.trimmed().split(' ');
        if (words.size() == 2 && words[0] == "ready") {
            port_ = words[1].toUShort();
        }
        EXPECT_NE(port_, 0) << script.toStdString() << " did not start: " << printed.toStdString()
                            << process_.readAllStandardError().toStdString();
    }
    ~ScriptServer() {
        process_.kill();
        process_.waitForFinished();
    }
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    quint16 Port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

// The results page: records each request (request line, header lines, an empty line) in a file.
class RecordingHttpServer {
public:
    explicit RecordingHttpServer(const QString& recordFile)
        : record_(recordFile), server_(QStringLiteral("record_http.py"), {recordFile}) {}

    quint16 Port() const { return server_.Port(); }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }
    // The recorded requests, one block of lines each.
    QList<QStringList> Requests() const {
        QFile file(record_);
        QList<QStringList> requests;
        if (!file.open(QIODevice::ReadOnly)) {
            return requests;
        }
        QStringList request;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) {
                request << QString::fromLatin1(line);
            } else if (!request.isEmpty()) {
                requests << request;
                request.clear();
            }
        }
        return requests;
    }

private:
    QString record_;
    ScriptServer server_;
};

// The FTP server: one user with a password and a home folder; records every command (PASS
// masked) in a file.
class RecordingFtpServer {
public:
    RecordingFtpServer(const QString& home, const QString& recordFile, const QString& user,
                       const QString& password)
        : record_(recordFile),
          server_(QStringLiteral("ftp_server.py"), {home, recordFile, user, password}) {}

    quint16 Port() const { return server_.Port(); }
    QStringList Commands() const {
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString record_;
    ScriptServer server_;
};
