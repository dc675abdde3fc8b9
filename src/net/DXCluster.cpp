/*
 * Drives the cluster link through a TelnetClient and a single-shot log-in timer. Telnet events set
 * telnetUp_ and connected_ and report ConnectionChanged. Text from the current mode's source goes
 * to the terminal and is split into CR LF lines; each line whose frequency is a number becomes
 * SpotReceived, and node text is relayed to the other stations. Dxc chooses between leaving the
 * shared link, sending BYE, or a log-in that ends in LogInDone when the connection opens, fails or
 * the timer runs out.
 */
#include "net/DXCluster.h"

#include "platform/Settings.h"

#include <algorithm>

namespace orvanto {

DXClusterLink::DXClusterLink(QObject* parent) : QObject(parent) {
    connect(&telnet_, &TelnetClient::Opened, this, &DXClusterLink::OnOpened);
    connect(&telnet_, &TelnetClient::Closed, this, &DXClusterLink::OnClosed);
    connect(&telnet_, &TelnetClient::DataAvailable, this,
            [this](const QString& text) { ClusterText(kTelnet, text); });
    logInTimer_.setSingleShot(true);
    connect(&logInTimer_, &QTimer::timeout, this, [this] {
        // Given up: an attempt still under way would otherwise connect behind the operator's
        // back.
        if (!telnetUp_) {
            telnet_.Close();
        }
        // The timer has already stopped here, so FinishLogIn's guard lets this false result
        // through.
        FinishLogIn(false);
    });
}

void DXClusterLink::ConnectTo(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        telnet_.ConnectTo(text.left(colon), text.mid(colon + 1));
    } else {
        // A host alone is given TelnetClient::kDefaultPort, written as text.
        telnet_.ConnectTo(text, QString::number(TelnetClient::kDefaultPort));
    }
}

void DXClusterLink::Connect(const QString& text) {
    // ModeChanged is emitted only on a real change.
    if (mode_ != kTelnet) {
        mode_ = kTelnet;
        emit ModeChanged(mode_);
    }
    ConnectTo(text);
}

void DXClusterLink::Disconnect() {
    telnet_.Close();
}

void DXClusterLink::SendCommand(const QString& text) {
    SendRaw(text + QStringLiteral("\r\n"));
}

void DXClusterLink::SendRaw(const QString& text) {
    // In LAN mode a command goes to the network even when no telnet connection is up. In telnet
    // mode it is dropped without notice while the connection is down.
    if (mode_ == kNetwork) {
        emit ClusterCommandForNetwork(text);
    } else if (telnetUp_) {
        telnet_.Send(text);
    }
}

void DXClusterLink::SendKeepAlive() {
    if (telnetUp_) {
        telnet_.Send(QString(QChar(0)));
    }
}

void DXClusterLink::ClusterText(int source, const QString& text) {
    // Text from the other source is not shown, not parsed and not relayed.
    if (source != mode_) {
        return;
    }
    emit TerminalText(text);
    // The terminal gets each piece as it arrives, while spots wait for whole lines. A spot line
    // split across two pieces is parsed once its CR LF has come.
    rxBuffer_.Append(text);
    while (const std::optional<QString> line = rxBuffer_.TakeLine()) {
        const std::optional<ClusterSpot> spot = ParseSpotLine(*line);
        // A frequency that is not a number: the line has been shown, the spot is left out.
        if (spot && SpotFrequency(spot->frequencyText)) {
            emit SpotReceived(*spot);
        }
    }
    // Only the node's own text is relayed, so text that came from the network is not sent back to
    // the stations.
    if (source == kTelnet) {
        emit RelayToNetwork(text);
    }
}

void DXClusterLink::NetworkCommand(int source, const QString& text) {
    // When source is kNetwork and this station is in telnet mode, SendRaw passes the command on to
    // the node. A command from a station in the same mode is ignored.
    if (source != mode_) {
        SendRaw(text);
    }
}

void DXClusterLink::SetMode(MenuItem item) {
    switch (item) {
        case MenuItem::Telnet:
            // The mode is left as it is; connected_ follows the real connection.
            connected_ = telnet_.IsConnected();
            break;
        case MenuItem::LanBroadcast:
            if (mode_ != kNetwork) {
                mode_ = kNetwork;
                emit ModeChanged(mode_);
            }
            // LAN mode counts as connected whether telnet is up or not, so Dxc then takes the
            // leave-shared-link branch.
            connected_ = true;
            break;
        case MenuItem::ComPort:
            break;
    }
}

DXClusterLink::DxcResult DXClusterLink::Dxc(const QString& defaultCluster, const QString& ownCall,
                                            int timeoutMs) {
    if (defaultCluster.isEmpty()) {
        return DxcResult::NoDefaultCluster;
    }
    // In LAN mode the node's connection is another station's, shared by the team: leaving
    // ends this station's use of it, a BYE would end everybody's.
    if (mode_ == kNetwork && connected_) {
        LeaveSharedLink();
        return DxcResult::LeftSharedLink;
    }
    // This check comes after the LAN check, so a station in LAN mode never sends BYE.
    if (connected_) {
        SendCommand(QStringLiteral("BYE"));
        return DxcResult::SentBye;
    }
    StartLogIn(defaultCluster, ownCall, timeoutMs);
    return DxcResult::LoggingIn;
}

void DXClusterLink::LeaveSharedLink() {
    mode_ = kTelnet;
    emit ModeChanged(mode_);
    // connected_ goes back to the state of this station's own telnet connection.
    connected_ = telnetUp_;
    emit ConnectionChanged(connected_);
}

void DXClusterLink::StartLogIn(const QString& cluster, const QString& ownCall, int timeoutMs) {
    logInCall_ = ownCall;
    // The timer starts before ConnectTo, because OnOpened finishes a log-in only while the timer
    // runs.
    logInTimer_.start(timeoutMs);
    ConnectTo(cluster);
}

void DXClusterLink::FinishLogIn(bool connected) {
    // An open that comes after the log-in has ended sends no call. A false result always goes on
    // to emit LogInDone.
    if (!logInTimer_.isActive() && connected) {
        return;
    }
    logInTimer_.stop();
    if (connected) {
        SendCommand(logInCall_);
    }
    emit LogInDone(connected);
}

void DXClusterLink::OnOpened(int error, const QString& errorText) {
    Q_UNUSED(errorText)
    if (error != 0) {
        emit TerminalLine(QStringLiteral("Unable to connect. Error #") + QString::number(error));
        if (logInTimer_.isActive()) {
            FinishLogIn(false);
        }
        return;
    }
    telnetUp_ = true;
    connected_ = true;
    emit ConnectionChanged(true);
    if (logInTimer_.isActive()) {
        FinishLogIn(true);
    }
}

void DXClusterLink::OnClosed() {
    telnetUp_ = false;
    connected_ = false;
    emit ConnectionChanged(false);
}

QString DXClusterLink::ButtonCaption(const Settings& settings, int n, const QString& ownCall) {
    return WithOwnCall(settings.Text(setting::ButtonText, QString::number(n)), ownCall);
}

QString DXClusterLink::ButtonCommand(const Settings& settings, int n, const QString& ownCall) {
    return WithOwnCall(settings.Text(setting::ButtonCommand, QString::number(n)), ownCall);
}

QString DXClusterLink::WithOwnCall(QString text, const QString& ownCall) {
    // Every occurrence is replaced, in any case. For example, "SH/DX $m" becomes "SH/DX " followed
    // by ownCall.
    return text.replace(QStringLiteral("$M"), ownCall, Qt::CaseInsensitive);
}

}  // namespace orvanto
