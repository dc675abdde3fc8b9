#pragma once

#include "keyer/KeyLine.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace orvanto {

// Keys through a cwdaemon: the daemon plays the text we send it over UDP and switches its own
// key and PTT. The socket is connected, so a daemon that is not there shows up as a refused
// datagram ("port unreachable") on the next send or receive.
//
// Every text datagram is announced by an ESC h request carrying a running token; the daemon
// answers "h<token>" when it has played that text, which is how the keyer learns that the
// message has ended. Answers with another token (an earlier message's) and anything else the
// daemon sends are ignored.
//
// As a KeyLine: SetPTT switches the daemon's PTT (ESC a1/a0); SetKey(true) tunes (ESC c, the
// daemon's limit of 10 seconds) and SetKey(false) ends the tuning (ESC 4).
class CwDaemonLink : public KeyLine {
public:
    static constexpr int kDefaultPort = 6789;
    // The daemon keys 5 to 60 WPM.
    static constexpr int kMaxSpeed = 60;
    // The daemon takes a message in one datagram; longer text goes in pieces of this size.
    static constexpr qsizetype kMaxText = 200;

    // address: "host", "host:port", "[ipv6]" or "[ipv6]:port"; an empty one is 127.0.0.1.
    explicit CwDaemonLink(QString address);
    ~CwDaemonLink() override;
    CwDaemonLink(const CwDaemonLink&) = delete;
    CwDaemonLink& operator=(const CwDaemonLink&) = delete;

    // Resolves the address and connects the socket; nothing is sent.
    bool Open(QString& error) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    // The address as it was handed in.
    QString Name() const override { return address_; }
    void SetKey(bool down, bool pttOn) override;
    void SetPTT(bool on) override;

    // ESC 2: the speed, at most kMaxSpeed.
    void SetSpeed(int wpm);
    // ESC 4: the daemon drops what it is playing.
    void Abort();
    // Sends text already in the daemon's alphabet (see Translate), each piece announced by its
    // own token. False when the daemon refused it.
    bool SendText(const QByteArray& text);

    enum class Answer { Pending, Played, Refused };
    // Reads what the daemon has sent, waiting at most timeoutMs for it: Played once the last
    // text sent has been played (also when no text was sent), Refused when nothing listens.
    Answer Poll(int timeoutMs);
    // Whether the daemon refused a datagram since the link was opened.
    bool Refused() const { return refused_; }

    // "cwdaemon at HOST:PORT does not answer".
    QString NoAnswerMessage() const;

    // Our text in the daemon's alphabet: letters (in capitals), digits, "/", "?", "=" and spaces
    // as they are; our "+" (AR) is the daemon's "*"; the short-pause character is its half-space
    // "~". Anything else is dropped: the daemon would read "+", "-" and "~" as commands and key
    // characters we never send.
    static QByteArray Translate(const QString& text, QChar shortPauseChar);

    struct Address {
        QString host;
        int port = kDefaultPort;
        // "host:port", an IPv6 host in brackets.
        QString Text() const;
    };
    // False with a message for an address that cannot be read.
    static bool ParseAddress(const QString& address, Address& parsed, QString& error);

private:
    void Send(const QByteArray& datagram);

    QString address_;
    Address parsed_;
    int fd_ = -1;
    bool refused_ = false;
    bool tuning_ = false;
    unsigned token_ = 0;
    // The token of the last text sent, and whether the daemon has answered it.
    QByteArray awaited_;
    bool played_ = true;
};

}  // namespace orvanto
