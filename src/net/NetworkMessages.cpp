/*
 * Builds and reads the text of the station network's datagrams: envelopes of tagged fields,
 * frequency and band-score payloads, chat lines and the broadcast-address helpers. Senders wrap a
 * payload with WrapMessage, or cut long cluster text with SplitForDatagrams first. Receivers check
 * IsMachineMessage, choose a route with RouteOf and read the fields with FieldText and its number
 * forms, which find tags by plain text search. The local station identity joins the environment's
 * user name, the host name and the first non-loopback IPv4 address.
 */
#include "net/NetworkMessages.h"

#include <QLocale>
#include <QNetworkInterface>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <cmath>

namespace orvanto {

namespace {

const QString kEnvelopeTag = QStringLiteral("ORV");

qsizetype Utf8Size(QStringView text) {
    // Sizes are counted in UTF-8 bytes, because that is what is sent, while a QString counts
    // UTF-16 units: "é" is one unit but two bytes.
    return text.toUtf8().size();
}

// The longest start of the text that is at most that many bytes of UTF-8, never splitting a
// surrogate pair; at least one character so that every cut makes progress.
qsizetype FittingLength(QStringView text, qsizetype bytes) {
    qsizetype length = 0;
    qsizetype used = 0;
    while (length < text.size()) {
        const qsizetype step =
            text.at(length).isHighSurrogate() && length + 1 < text.size() ? 2 : 1;
        const qsizetype size = Utf8Size(text.mid(length, step));
        // The length > 0 test takes the first character even when it alone is larger than bytes,
        // so each call returns at least one character.
        if (used + size > bytes && length > 0) {
            break;
        }
        used += size;
        length += step;
    }
    return length;
}

}  // namespace

QString MessageTag(int type) {
    switch (type) {
        case kClusterTextMessage:
            return QStringLiteral("DXC");
        case kClusterCommandMessage:
            return QStringLiteral("DXCCMD");
        case kBandScoreMessage:
            return QStringLiteral("SCR");
        case kFrequencyMessage:
            return QStringLiteral("FRQ");
        default:
            // Chat and sked types (0 and 3), and any unknown type, have no tag.
            return {};
    }
}

QString WrapMessage(const QString& tag, const QString& payload) {
    // For example, WrapMessage("DXC", "x") gives "<ORV><DXC>x</DXC></ORV>".
    return TaggedField(kEnvelopeTag, TaggedField(tag, payload));
}

bool IsMachineMessage(const QString& text) {
    // Only the start of the text counts; the envelope tag anywhere else leaves the text a chat
    // line.
    return text.startsWith(u'<' + kEnvelopeTag + u'>');
}

QStringList SplitForDatagrams(const QString& tag, const QString& payload) {
    // room is what the empty envelope leaves of the buffer. For "DXC" the empty envelope
    // "<ORV><DXC></DXC></ORV>" is 22 bytes, so room is 1002.
    const qsizetype room = kDatagramBufferSize - Utf8Size(WrapMessage(tag, QString()));
    QStringList pieces;
    QString piece;
    qsizetype pieceBytes = 0;
    const auto flush = [&] {
        if (!piece.isEmpty()) {
            pieces << piece;
            piece.clear();
            pieceBytes = 0;
        }
    };
    qsizetype from = 0;
    while (from < payload.size()) {
        const qsizetype end = payload.indexOf(u'\n', from);
        // Each line keeps its "\n"; the last line, if it has none, runs to the end of the payload.
        QStringView line = QStringView(payload).mid(from, end < 0 ? -1 : end + 1 - from);
        from += line.size();
        const qsizetype lineBytes = Utf8Size(line);
        // A line that does not fit beside the piece so far closes that piece. This always happens
        // before a too-long line, so its parts never join earlier text.
        if (pieceBytes + lineBytes > room) {
            flush();
        }
        // A line longer than a datagram goes in parts of its own.
        while (Utf8Size(line) > room) {
            // For example, with room 1002 an ASCII line of 2500 bytes gives two parts of 1002
            // bytes, and the remaining 496 bytes start the next piece.
            const qsizetype length = FittingLength(line, room);
            pieces << line.left(length).toString();
            line = line.mid(length);
        }
        piece += line;
        // pieceBytes keeps the piece's size in bytes, so the test above never measures the whole
        // piece again.
        pieceBytes += Utf8Size(line);
    }
    // flush adds only a non-empty piece, so an empty payload gives an empty list.
    flush();
    return pieces;
}

QString TaggedField(const QString& name, const QString& value) {
    // The value is inserted as it stands, without escaping.
    return u'<' + name + u'>' + value + QLatin1String("</") + name + u'>';
}

QString FieldText(const QString& text, const QString& name) {
    const QString open = u'<' + name + u'>';
    // Only the first opening tag counts, so when a field appears twice the first one wins.
    const qsizetype start = text.indexOf(open);
    if (start < 0) {
        return {};
    }
    const qsizetype from = start + open.size();
    const QString close = QLatin1String("</") + name + u'>';
    const qsizetype end = text.indexOf(close, from);
    if (end < 0) {
        return {};
    }
    return text.mid(from, end - from);
}

int FieldInteger(const QString& text, const QString& name) {
    bool ok = false;
    // trimmed, so " 12 " reads as 12. A field that holds -1 reads the same as a missing one.
    const int value = FieldText(text, name).trimmed().toInt(&ok);
    return ok ? value : -1;
}

double FieldNumber(const QString& text, const QString& name) {
    bool ok = false;
    // QString::toDouble reads the C locale: "." whatever the user's locale.
    const double value = FieldText(text, name).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : -1;
}

QString FormatNumber(double value) {
    // Below 1e15 in magnitude the number is written in fixed notation with its shortest digits:
    // 144300.5 gives "144300.5" and 432000 gives "432000". NaN, infinities and larger values use
    // 'g', which can write an exponent.
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

MessageRoute RouteOf(const QString& envelopeContent) {
    // The checks run in this order, so content holding several tags takes the first match. "<DXC>"
    // does not match inside "<DXCCMD>", because ">" must follow "DXC" directly.
    if (envelopeContent.contains(QLatin1String("<SCR>"))) {
        return MessageRoute::BandScore;
    }
    if (envelopeContent.contains(QLatin1String("<FRQ>"))) {
        return MessageRoute::Frequency;
    }
    if (envelopeContent.contains(QLatin1String("<DXC>"))) {
        return MessageRoute::ClusterText;
    }
    if (envelopeContent.contains(QLatin1String("<DXCCMD>"))) {
        return MessageRoute::ClusterCommand;
    }
    return MessageRoute::None;
}

QString FrequencyPayload(const FrequencyReport& report) {
    return TaggedField(QStringLiteral("band"), QString::number(report.band)) +
           TaggedField(QStringLiteral("id"), report.id) +
           TaggedField(QStringLiteral("frequency"), FormatNumber(report.kHz));
}

FrequencyReport ReadFrequencyPayload(const QString& content) {
    FrequencyReport report;
    // Missing fields keep the -1 or empty value that FieldInteger and FieldText give.
    report.band = FieldInteger(content, QStringLiteral("band"));
    report.id = FieldText(content, QStringLiteral("id"));
    report.kHz = FieldNumber(content, QStringLiteral("frequency"));
    return report;
}

QString BandScorePayload(const BandScoreReport& score) {
    return TaggedField(QStringLiteral("band"), QString::number(score.band)) +
           TaggedField(QStringLiteral("qsosumqrb"), QString::number(score.distanceSum)) +
           TaggedField(QStringLiteral("qsopoints"), QString::number(score.points)) +
           TaggedField(QStringLiteral("qsos"), QString::number(score.qsos)) +
           TaggedField(QStringLiteral("validqsos"), QString::number(score.validQsos)) +
           TaggedField(QStringLiteral("odxcall"), score.odxCall) +
           TaggedField(QStringLiteral("odxwwl"), score.odxLocator) +
           TaggedField(QStringLiteral("odxqrb"), QString::number(score.odxDistance));
}

BandScoreReport ReadBandScorePayload(const QString& content) {
    BandScoreReport score;
    score.band = FieldInteger(content, QStringLiteral("band"));
    score.distanceSum = FieldInteger(content, QStringLiteral("qsosumqrb"));
    score.points = FieldInteger(content, QStringLiteral("qsopoints"));
    score.qsos = FieldInteger(content, QStringLiteral("qsos"));
    score.validQsos = FieldInteger(content, QStringLiteral("validqsos"));
    score.odxCall = FieldText(content, QStringLiteral("odxcall"));
    score.odxLocator = FieldText(content, QStringLiteral("odxwwl"));
    score.odxDistance = FieldInteger(content, QStringLiteral("odxqrb"));
    return score;
}

QString ChatLine(QTime utc, const QString& nickname, const QString& text) {
    return u'<' + utc.toString(QStringLiteral("hh:mm")) + u'>' + nickname + QLatin1String(": ") +
           text;
}

QString ChatText(const QString& line) {
    // The "<hh:mm>" prefix holds ":" but not ": ", so the search passes over the time and stops
    // after the nickname.
    const qsizetype colon = line.indexOf(QLatin1String(": "));
    return colon < 0 ? line : line.mid(colon + 2);
}

QString BroadcastAddressFor(const QString& ipv4) {
    const qsizetype dot = ipv4.lastIndexOf(u'.');
    if (dot < 0) {
        return {};
    }
    // "a.b.c.d" becomes "a.b.c.255"; only the text after the last dot is replaced, with no check
    // of the parts.
    return ipv4.left(dot + 1) + QLatin1String("255");
}

QString FirstIPv4Address(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& address : addresses) {
        // The list's own order decides which address is taken; loopback addresses are skipped.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return {};
}

bool IsUsableBroadcastAddress(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) {
        return false;
    }
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // Each part must have one to three characters starting with a digit and lie between 0 and
        // 255, which rejects parts like "+1" or " 1" that toInt alone would accept.
        if (!ok || part.isEmpty() || part.size() > 3 || value < 0 || value > 255 ||
            !part.front().isDigit()) {
            return false;
        }
    }
    const QHostAddress address(text);
    return address.protocol() == QAbstractSocket::IPv4Protocol && address.toIPv4Address() != 0;
}

QString StationIdentity(const QString& userName, const QString& hostName, const QString& ipv4) {
    // The three parts are joined without separators.
    return userName + hostName + ipv4;
}

QString LocalIPv4Address() {
    return FirstIPv4Address(QNetworkInterface::allAddresses());
}

QString LocalStationIdentity() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString user = env.value(QStringLiteral("USER"));
    // LOGNAME is used only when USER is empty; when both are empty the user part of the identity
    // is empty.
    if (user.isEmpty()) {
        user = env.value(QStringLiteral("LOGNAME"));
    }
    return StationIdentity(user, QSysInfo::machineHostName(), LocalIPv4Address());
}

}  // namespace orvanto
