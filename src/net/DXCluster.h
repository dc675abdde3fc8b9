#pragma once

#include "net/ClusterLineBuffer.h"
#include "net/SpotLine.h"
#include "platform/TelnetClient.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace orvanto {

class Settings;

// The station's link to a DX cluster: by telnet to a node, or through another station of the
// group that holds the telnet connection (LAN mode). It shows what the cluster sends, finds the
// spots in it and relays between the node and the other stations. Owned by the program; the
// cluster window and the main window's buttons drive it.
class DXClusterLink : public QObject {
    Q_OBJECT
public:
    // Mode, and the source of cluster text and commands.
    static constexpr int kTelnet = 0;
    static constexpr int kNetwork = 1;
    // The "Cluster" menu's items.
    enum class MenuItem { Telnet, LanBroadcast, ComPort };
    // What the "DXC" command did.
    enum class DxcResult { NoDefaultCluster, SentBye, LeftSharedLink, LoggingIn };
    static constexpr int kLogInTimeoutMs = 30000;

    explicit DXClusterLink(QObject* parent = nullptr);

    int Mode() const { return mode_; }
    bool TelnetUp() const { return telnetUp_; }
    bool Connected() const { return connected_; }
    const ClusterLineBuffer& RxBuffer() const { return rxBuffer_; }

    // "host:port", or a host alone for port 23. Starts the telnet connection.
    void ConnectTo(const QString& text);
    // The window's "Connect": telnet mode, then ConnectTo.
    void Connect(const QString& text);
    void Disconnect();
    // The text and CR LF through SendRaw.
    void SendCommand(const QString& text);
    // Telnet mode: to the node while the connection is up, else dropped. LAN mode: to the
    // other stations (ClusterCommandForNetwork).
    void SendRaw(const QString& text);
    // One zero byte to the node, when the connection is up.
    void SendKeepAlive();
    // Text from the node (kTelnet) or relayed by another station (kNetwork); taken only from
    // the source of the current mode.
    void ClusterText(int source, const QString& text);
    // A command another station broadcast: sent on when this station's mode is not source's.
    void NetworkCommand(int source, const QString& text);
    // A "Cluster" menu item chosen.
    void SetMode(MenuItem item);

    // The "DXC" button: in LAN mode, this station leaves the shared link (back to telnet mode,
    // not connected; the node hears nothing); else BYE when connected, else a log-in to
    // defaultCluster with ownCall that ends in LogInDone (after at most timeoutMs, without
    // blocking).
    DxcResult Dxc(const QString& defaultCluster, const QString& ownCall,
                  int timeoutMs = kLogInTimeoutMs);
    void StartLogIn(const QString& cluster, const QString& ownCall,
                    int timeoutMs = kLogInTimeoutMs);
    bool LoggingIn() const { return logInTimer_.isActive(); }

    // Button n (1 ... 10): its caption and its command, "$M" (any case) replaced by ownCall.
    static QString ButtonCaption(const Settings& settings, int n, const QString& ownCall);
    static QString ButtonCommand(const Settings& settings, int n, const QString& ownCall);
    static QString WithOwnCall(QString text, const QString& ownCall);

signals:
    // Text for the terminal as it came, and whole lines of the link's own.
    void TerminalText(const QString& text);
    void TerminalLine(const QString& line);
    // A spot line whose frequency is a number.
    void SpotReceived(const orvanto::ClusterSpot& spot);
    // Text of the node for the other stations (network message type 1).
    void RelayToNetwork(const QString& text);
    // A command for the station holding the telnet connection (network message type 2).
    void ClusterCommandForNetwork(const QString& text);
    // The telnet connection opened (true) or closed (false).
    void ConnectionChanged(bool up);
    void ModeChanged(int mode);
    // The end of a log-in: connected and the call sent, or given up.
    void LogInDone(bool connected);

private:
    void OnOpened(int error, const QString& errorText);
    void OnClosed();
    void FinishLogIn(bool connected);
    void LeaveSharedLink();

    TelnetClient telnet_;
    ClusterLineBuffer rxBuffer_;
    QTimer logInTimer_;
    QString logInCall_;
    int mode_ = kTelnet;
    bool telnetUp_ = false;
    bool connected_ = false;
};

}  // namespace orvanto
