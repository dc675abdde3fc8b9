// A datagram of the station network is anything another program on the LAN sends: whatever its
// bytes, dispatching it gives a machine message or a chat line, never a crash, and no frequency
// report for a band outside 1 ... 16. The station never opens its socket: nothing is sent.
#include "net/NetworkMessages.h"
#include "net/StationNetwork.h"
#include "platform/TextCodec.h"

#include <QCoreApplication>
#include <QObject>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the socket reads it: at most one buffer, up to the first zero byte.
    QByteArray bytes(reinterpret_cast<const char*>(data),
                     static_cast<qsizetype>(std::min<size_t>(size, orvanto::kDatagramBufferSize)));
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0) {
        bytes.truncate(zero);
    }
    const QString text = orvanto::DecodeText(bytes);

    orvanto::StationNetwork station;
    int chatLines = 0;
    int machineMessages = 0;
    QObject::connect(&station, &orvanto::StationNetwork::ChatLine, [&](const QString& line) {
        ++chatLines;
        if (line != text) {
            std::abort();
        }
    });
    QObject::connect(&station, &orvanto::StationNetwork::FrequencyReceived,
                     [&](int band, const QString&, double kHz) {
                         ++machineMessages;
                         if (band < 1 || band > 16 || !(kHz > 0)) {
                             std::abort();
                         }
                     });
    const auto count = [&] { ++machineMessages; };
    QObject::connect(&station, &orvanto::StationNetwork::BandSummaryReceived, count);
    QObject::connect(&station, &orvanto::StationNetwork::ClusterTextReceived, count);
    QObject::connect(&station, &orvanto::StationNetwork::ClusterCommandReceived, count);
    QObject::connect(&station, &orvanto::StationNetwork::SendFailed, [] { std::abort(); });

    // Twice: a repeat is taken again, as the team's stations send repeats on purpose.
    for (int i = 0; i < 2; ++i) {
        station.Dispatch(text);
    }
    // A datagram is either the team's machine message or shown as a chat line, never both:
    // one that begins with the envelope but cannot be read as one is shown as it came.
    const bool machine = orvanto::IsMachineMessage(text);
    if ((chatLines != 0 && machineMessages != 0) || chatLines + machineMessages > 2 ||
        (!machine && chatLines != 2)) {
        std::abort();
    }
    if (station.IsOpen()) {
        std::abort();
    }
    // The pure readers on the same text.
    orvanto::ReadFrequencyPayload(text);
    orvanto::ReadBandScorePayload(text);
    orvanto::ChatText(text);
    return 0;
}
