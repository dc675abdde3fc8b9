#include "net/StationNetwork.h"

#include "log/Contest.h"
#include "net/NetworkMessages.h"
#include "platform/TextCodec.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <array>

namespace orvanto {

StationNetwork::StationNetwork(QObject* parent) : QObject(parent), port_(kStationNetworkPort) {}

StationNetwork::~StationNetwork() = default;

bool StationNetwork::IsOpen() const {
    return socket_ != nullptr && socket_->state() == QAbstractSocket::BoundState;
}

bool StationNetwork::Open() {
    if (IsOpen()) {
        return true;
    }
    if (socket_ == nullptr) {
        socket_ = new QUdpSocket(this);
        connect(socket_, &QUdpSocket::readyRead, this, &StationNetwork::ReadDatagrams);
    }
    // Every station sends from and listens on the same port; two programs on one host both
    // receive a broadcast.
    if (!socket_->bind(QHostAddress::AnyIPv4, port_,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        emit SendFailed(
            QStringLiteral("Cannot open UDP port %1: %2").arg(port_).arg(socket_->errorString()));
        return false;
    }
    return true;
}

void StationNetwork::SendMessage(int type, const QString& payload) {
    // A station does not echo what it has just received, nor report an unchanged state (a
    // frequency or band score) twice in a row; chat lines, cluster text and cluster commands go
    // as often as they are given.
    const bool stateReport = type == kFrequencyMessage || type == kBandScoreMessage;
    if (payload == lastReceived_ || (stateReport && payload == lastSentPayload_)) {
        return;
    }
    lastSentPayload_ = payload;
    switch (type) {
        case kChatMessage:
        case kSkedMessage:
            SendChat(payload);
            break;
        case kClusterTextMessage:
        case kClusterCommandMessage:
        case kBandScoreMessage:
        case kFrequencyMessage:
            SendDatagram(WrapMessage(MessageTag(type), payload));
            break;
        default:
            SendDatagram(payload);
            break;
    }
}

void StationNetwork::SendChat(const QString& text) {
    const QDateTime now = utcNow_ ? utcNow_() : QDateTime::currentDateTimeUtc();
    SendDatagram(orvanto::ChatLine(now.toUTC().time(), nickname_, text));
}

void StationNetwork::SendDatagram(const QString& text) {
    lastDatagram_ = text;
    if (!IsUsableBroadcastAddress(broadcastAddress_)) {
        emit SendFailed(
            broadcastAddress_.isEmpty()
                ? QStringLiteral("No broadcast address is set: nothing was sent to the network.")
                : QStringLiteral("\"%1\" is not a broadcast address: nothing was sent to the "
                                 "network.")
                      .arg(broadcastAddress_));
        return;
    }
    if (!Open()) {
        return;
    }
    // Send errors are not reported.
    socket_->writeDatagram(text.toUtf8(), QHostAddress(broadcastAddress_), port_);
}

void StationNetwork::ReadDatagrams() {
    std::array<char, kDatagramBufferSize> buffer{};
    while (socket_->hasPendingDatagrams()) {
        // A longer datagram is cut to the buffer; the text ends at the first zero byte.
        const qint64 size = socket_->readDatagram(buffer.data(), buffer.size());
        if (size < 0) {
            continue;
        }
        QByteArray bytes(buffer.data(), static_cast<qsizetype>(size));
        if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) {
            bytes.truncate(zero);
        }
        Dispatch(DecodeText(bytes));
    }
}

void StationNetwork::SetNewMessage(bool on) {
    if (newMessage_ == on) {
        return;
    }
    newMessage_ = on;
    emit NewMessageChanged(on);
}

void StationNetwork::Dispatch(const QString& text) {
    if (!IsMachineMessage(text) ||
        RouteOf(FieldText(text, QStringLiteral("ORV"))) == MessageRoute::None) {
        DispatchChatLine(text);
        return;
    }
    // The station's own message of a type sent as it is, coming back. Anything else is taken
    // however often it comes: the same command twice, or the node's same text twice, is meant.
    if (text == lastSentPayload_) {
        return;
    }
    lastReceived_ = text;
    DispatchMachineMessage(text);
}

void StationNetwork::DispatchChatLine(const QString& text) {
    emit ChatLine(text);
    const QString said = ChatText(text);
    // The station's own broadcast coming back, and acknowledgements, are no news.
    if (text != lastDatagram_ && !said.isEmpty() && said != QLatin1String("Roger")) {
        SetNewMessage(true);
    }
    emit FlashRequested();
    if (soundOnNewMessage_) {
        emit Beep();
    }
}

void StationNetwork::DispatchMachineMessage(const QString& text) {
    const QString content = FieldText(text, QStringLiteral("ORV"));
    switch (RouteOf(content)) {
        case MessageRoute::BandScore:
            emit BandSummaryReceived(content);
            break;
        case MessageRoute::Frequency: {
            const FrequencyReport report =
                ReadFrequencyPayload(FieldText(content, QStringLiteral("FRQ")));
            // Only a band's own index may store a frequency; other reports are dropped.
            if (TContest::IsBandIndex(report.band) && report.kHz > 0) {
                emit FrequencyReceived(report.band, report.id, report.kHz);
            }
            break;
        }
        case MessageRoute::ClusterText:
            emit ClusterTextReceived(FieldText(content, QStringLiteral("DXC")));
            break;
        case MessageRoute::ClusterCommand:
            emit ClusterCommandReceived(FieldText(content, QStringLiteral("DXCCMD")));
            break;
        case MessageRoute::None:
            break;
    }
}

}  // namespace orvanto
