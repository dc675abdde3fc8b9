#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QUdpSocket;

namespace orvanto {

// The station network: one UDP socket through which the stations of a team broadcast chat lines,
// frequency reports, band scores and the shared DX cluster's traffic (NetworkMessages.h holds the
// format). The socket opens on the first send (or Open) and then stays open; before that nothing
// is received. Received datagrams arrive on the thread of this object.
class StationNetwork : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit StationNetwork(QObject* parent = nullptr);
    ~StationNetwork() override;

    // Settings, applied by the options.
    void SetBroadcastAddress(const QString& address) { broadcastAddress_ = address; }
    QString BroadcastAddress() const { return broadcastAddress_; }
    void SetNickname(const QString& nickname) { nickname_ = nickname; }
    QString Nickname() const { return nickname_; }
    void SetSoundOnNewMessage(bool on) { soundOnNewMessage_ = on; }
    bool SoundOnNewMessage() const { return soundOnNewMessage_; }
    // The local and destination port; 6767 unless a test gives its own. Takes effect when the
    // socket opens.
    void SetPort(quint16 port) { port_ = port; }
    quint16 Port() const { return port_; }
    // The UTC time of chat lines; the system clock when empty.
    void SetClock(Clock utcNow) { utcNow_ = std::move(utcNow); }

    // Binds the socket to the port on all interfaces (shared with other programs on this host).
    // True when it is open; else SendFailed tells why.
    bool Open();
    bool IsOpen() const;

    // Sends nothing when the payload equals LastReceived, or when a frequency report or band
    // score equals LastSentPayload. Types 0 and 3 go as chat lines, 1, 2, 4 and 5 in the
    // envelope of their tag, any other type as it is.
    void SendMessage(int type, const QString& payload);
    // "<hh:mm>nickname: text" with the current UTC time.
    void SendChat(const QString& text);
    // Opens the socket when needed and broadcasts the text.
    void SendDatagram(const QString& text);
    // Takes one received datagram's text: a machine message (it begins with "<ORV>" and holds a
    // known tag), the station's own unwrapped message coming back (ignored), or a chat line.
    void Dispatch(const QString& text);

    QString LastSentPayload() const { return lastSentPayload_; }
    QString LastReceived() const { return lastReceived_; }
    QString LastDatagram() const { return lastDatagram_; }
    bool NewMessage() const { return newMessage_; }
    void SetNewMessage(bool on);

signals:
    // A chat line for the memo.
    void ChatLine(const QString& line);
    void NewMessageChanged(bool on);
    // A chat line came in while "Sound on new message" is ticked: 1100 Hz for 30 ms.
    void Beep();
    // A chat line came in: the chat window flashes when it is not the active one.
    void FlashRequested();
    // A band score (SCR): the envelope's content for AcceptBandSummary, band not checked here.
    void BandSummaryReceived(const QString& content);
    // A frequency report (FRQ) with a band of 1 ... 16 and a frequency.
    void FrequencyReceived(int band, const QString& id, double kHz);
    // The DX cluster's text relayed by the station holding the telnet connection (DXC).
    void ClusterTextReceived(const QString& text);
    // A cluster command from a station in LAN cluster mode (DXCCMD).
    void ClusterCommandReceived(const QString& command);
    // Nothing was sent: the broadcast address is not usable or the port cannot be bound.
    void SendFailed(const QString& message);

private:
    void ReadDatagrams();
    void DispatchChatLine(const QString& text);
    void DispatchMachineMessage(const QString& text);

    QUdpSocket* socket_ = nullptr;  // child
    QString broadcastAddress_;
    QString nickname_;
    bool soundOnNewMessage_ = true;
    quint16 port_;
    Clock utcNow_;

    QString lastSentPayload_;
    QString lastReceived_;
    QString lastDatagram_;
    bool newMessage_ = false;
};

}  // namespace orvanto
