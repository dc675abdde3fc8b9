#pragma once

// The messages of the station network: the stations of one team on one local network broadcast
// UDP datagrams to each other on port 6767 (destination: the broadcast address of the options;
// every station sends from and listens on that port and so also receives its own broadcasts).
//
// One datagram carries one message as text without terminator. A receiver reads at most 1024
// bytes of a datagram and takes the text up to the first zero byte. Text is sent as UTF-8 and
// read as UTF-8, or Windows-1250 when the bytes are not valid UTF-8.
//
// Chat line (types 0 and 3, not wrapped):
//     "<hh:mm>nick: text"      hh:mm the sender's UTC time, nick the sender's nickname
//     e.g. "<14:05>144 MHz: QRV 432"
// Anything that is not a machine message is shown as a chat line.
//
// Machine message: a datagram that begins with the envelope's opening tag, around a payload
//     "<ORV><TAG>payload</TAG></ORV>"
// The whole datagram fits the receivers' buffer: longer cluster text goes in several
// datagrams, cut after line ends.
//
//   type tag       payload                                       sent by
//   1    DXC       the cluster node's text, unchanged (with      the station holding the
//                  its line breaks)                              telnet connection
//   2    DXCCMD    a cluster command with its CR LF              a station in LAN cluster mode
//   4    SCR       band score (fields below)                     the score line, while no
//                                                                contest header is applied
//   5    FRQ       frequency report (fields below)               every station with "Broadcast
//                                                                frequency" ticked, on each
//                                                                frequency change
//   0, 3 -         chat line                                     chat window, sked info
//
// A receiver routes a machine message by the first of "<SCR>", "<FRQ>", "<DXC>", "<DXCCMD>" that
// the envelope's content holds; an envelope that holds none of them is shown as a chat line.
//
// Payload fields are tagged values "<name>value</name>", concatenated without separators. A
// reader takes the text between the first opening tag of the field and the first closing tag of
// the field after it. An integer or number field that is missing or empty (or not a number)
// reads as -1. Numbers are written with "." as decimal point in their shortest form
// ("144300.5", "432000") and read with "." whatever the locale.
//
//   FRQ: <band>   band index 1 ... 16 of the sender's entry line
//        <id>     station identity: user name + host name + IPv4 address, no separators
//        <frequency> displayed frequency, kHz
//        e.g. "<band>3</band><id>annapc1192.168.1.20</id><frequency>144300.5</frequency>"
//   SCR: <band> <qsosumqrb> (sum of QSO distances, km) <qsopoints> <qsos> <validqsos>
//        <odxcall> <odxwwl> <odxqrb> (the longest-distance QSO: call, locator, km), in this order.

#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QString>
#include <QTime>

namespace orvanto {

// The UDP port of the station network.
inline constexpr quint16 kStationNetworkPort = 6767;
// The receive buffer: longer datagrams are cut.
inline constexpr int kDatagramBufferSize = 1024;

// Message types of SendMessage.
enum StationMessageType : int {
    kChatMessage = 0,
    kClusterTextMessage = 1,
    kClusterCommandMessage = 2,
    kSkedMessage = 3,
    kBandScoreMessage = 4,
    kFrequencyMessage = 5,
};

// The envelope tag of a message type; empty for chat lines and unknown types.
QString MessageTag(int type);

// "<ORV><tag>payload</tag></ORV>".
QString WrapMessage(const QString& tag, const QString& payload);

// Whether a datagram is a machine message (it begins with "<ORV>") rather than a chat line; a
// call such as S57ORV in a chat line leaves it a chat line.
bool IsMachineMessage(const QString& text);

// The payload cut into pieces whose envelope of that tag fits one datagram
// (kDatagramBufferSize bytes of UTF-8): cut after line ends where it can, inside a line only
// when the line alone is too long. Empty text gives no piece.
QStringList SplitForDatagrams(const QString& tag, const QString& payload);

// "<name>value</name>".
QString TaggedField(const QString& name, const QString& value);
// The text between the first "<name>" and the first "</name>" after it; empty when either is
// missing.
QString FieldText(const QString& text, const QString& name);
// The field as a whole number; -1 when missing, empty or not a whole number.
int FieldInteger(const QString& text, const QString& name);
// The field as a number with "." as decimal point; -1 when missing, empty or not a finite number.
double FieldNumber(const QString& text, const QString& name);
// A number with "." as decimal point in its shortest exact form, without exponent for the
// magnitudes of frequencies and scores.
QString FormatNumber(double value);

// Where a received machine message goes, decided on its envelope content.
enum class MessageRoute { None, BandScore, Frequency, ClusterText, ClusterCommand };
MessageRoute RouteOf(const QString& envelopeContent);

// A frequency report (FRQ).
struct FrequencyReport {
    int band = -1;
    QString id;
    double kHz = -1;
};
QString FrequencyPayload(const FrequencyReport& report);
FrequencyReport ReadFrequencyPayload(const QString& content);

// A band score (SCR).
struct BandScoreReport {
    int band = -1;
    int distanceSum = -1;  // qsosumqrb
    int points = -1;       // qsopoints
    int qsos = -1;
    int validQsos = -1;
    QString odxCall;
    QString odxLocator;    // odxwwl
    int odxDistance = -1;  // odxqrb
};
QString BandScorePayload(const BandScoreReport& score);
BandScoreReport ReadBandScorePayload(const QString& content);

// "<hh:mm>nick: text" with the given UTC time.
QString ChatLine(QTime utc, const QString& nickname, const QString& text);
// The part of a chat line after its first ": "; the whole line when it has none.
QString ChatText(const QString& line);

// The broadcast address for an IPv4 address in dotted form: everything after its last "."
// replaced by "255"; empty when the text has no ".".
QString BroadcastAddressFor(const QString& ipv4);
// The first IPv4 address of the list that is not a loopback address, dotted; empty when none.
QString FirstIPv4Address(const QList<QHostAddress>& addresses);
// Whether the text is an IPv4 address in dotted form that datagrams can be sent to.
bool IsUsableBroadcastAddress(const QString& text);

// The station identity: user name + host name + IPv4 address, without separators.
QString StationIdentity(const QString& userName, const QString& hostName, const QString& ipv4);

// What this machine says: the first non-loopback IPv4 address of its interfaces.
QString LocalIPv4Address();
// This machine's station identity (user from the environment, host name, LocalIPv4Address).
QString LocalStationIdentity();

}  // namespace orvanto
