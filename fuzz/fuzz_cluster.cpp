// What a cluster node sends is any bytes, cut into any reads: the telnet layer must take out its
// commands and answer only with well-formed replies, and every line of the text must parse
// without reading outside it.
#include "net/ClusterLineBuffer.h"
#include "net/SpotLine.h"
#include "platform/TelnetProtocol.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A reply is a series of IAC WILL/WONT/DO/DONT option triples and the terminal-type answer.
bool WellFormedReply(const QByteArray& reply) {
    static const QByteArray kTerminalType = QByteArray("\xFF\xFA\x18\x00VT100\xFF\xF0", 11);
    qsizetype i = 0;
    while (i < reply.size()) {
        if (reply.mid(i, kTerminalType.size()) == kTerminalType) {
            i += kTerminalType.size();
            continue;
        }
        if (i + 2 >= reply.size() || reply.at(i) != '\xFF' ||
            static_cast<unsigned char>(reply.at(i + 1)) < 251) {
            return false;
        }
        i += 3;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses where the reads are cut.
    const std::size_t step = 1 + data[0] % 16;
    orvanto::TelnetDecoder decoder;
    orvanto::ClusterLineBuffer lines;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t length = std::min(step, size - at);
        const orvanto::TelnetChunk chunk = decoder.Feed(QByteArrayView(
            reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length)));
        if (chunk.text.size() > static_cast<qsizetype>(length) || !WellFormedReply(chunk.reply)) {
            std::abort();
        }
        lines.Append(QString::fromLatin1(chunk.text));
        while (const std::optional<QString> line = lines.TakeLine()) {
            if (line->contains(QStringLiteral("\r\n"))) {
                std::abort();
            }
            if (const auto spot = orvanto::ParseSpotLine(*line)) {
                if (spot->call.contains(u' ') || spot->frequencyText.contains(u' ') ||
                    spot->time.size() > 5) {
                    std::abort();
                }
                (void)orvanto::SpotFrequency(spot->frequencyText);
            }
        }
        if (lines.Pending().size() > orvanto::ClusterLineBuffer::kMaxPending + 16) {
            std::abort();
        }
    }
    return 0;
}
