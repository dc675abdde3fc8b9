// Speed of the CAT reply parsers: a busy CI-V bus (replies, echoes of our own commands,
// transceive broadcasts, acknowledgements and line noise) and the FT-1000MP's status records.
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/PollTimer.h"
#include "radio/Yaesu.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <memory>

using namespace orvanto;

namespace {

constexpr int kFrames = 10000;

std::unique_ptr<TStation> Station(const char* model) {
    return CreateStation(QString::fromLatin1(model), std::make_unique<IdlePollTimer>());
}

QByteArray CivFrame(quint8 to, quint8 from, const QByteArray& commandAndData) {
    QByteArray frame("\xFE\xFE", 2);
    frame += static_cast<char>(to);
    frame += static_cast<char>(from);
    frame += commandAndData;
    frame += '\xFD';
    return frame;
}

// The five frequency bytes of a set-frequency command.
QByteArray FrequencyField(TIC& icom, double kHz) {
    return icom.FrequencyCommand(kHz).mid(5, 5);
}

// What an IC-706MkIIG's bus carries while it is polled and its dial is turned.
QByteArray IcomTraffic() {
    const std::unique_ptr<TStation> station = Station("IC-706MkIIG");
    TIC& icom = dynamic_cast<TIC&>(*station);
    QByteArray stream;
    for (int n = 0; n < kFrames; ++n) {
        const double kHz = 144000.0 + (n % 2000) * 0.5;
        switch (n % 8) {
            case 0:
                stream += icom.QueryCommand();  // echo
                break;
            case 1:
                // The mode and its filter.
                stream += CivFrame(0xE1, 0x58,
                                   QByteArray::fromHex("04") + static_cast<char>(n % 3) + '\x01');
                break;
            case 2:
                stream += icom.AlternateQueryCommand();  // echo
                break;
            case 3:
                stream += CivFrame(0xE1, 0x58, '\x03' + FrequencyField(icom, kHz));
                break;
            case 4:
                // The dial turned: a broadcast.
                stream += CivFrame(0x00, 0x58, '\x00' + FrequencyField(icom, kHz));
                break;
            case 5:
                stream += icom.ModeCommand(static_cast<quint8>(1 + n % 3));  // echo
                break;
            case 6:
                stream += CivFrame(0xE1, 0x58, QByteArray(1, '\xFB'));
                break;
            default:
                stream += QByteArray::fromHex("3F7E00FD");  // noise up to an FD
                break;
        }
    }
    return stream;
}

// Every frame of the bus, handed over in reads of `range(0)` bytes (0: all in one read).
void BM_IcomReceive10000Frames(benchmark::State& state) {
    const QByteArray stream = IcomTraffic();
    const qsizetype piece = state.range(0) > 0 ? state.range(0) : stream.size();
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TStation> station = Station("IC-706MkIIG");
        state.ResumeTiming();
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            station->Receive(stream.mid(at, piece));
        }
        if (!station->FrequencyKnown() || !station->ModeKnown()) {
            state.SkipWithError("the stream gave no frequency or no mode");
            break;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IcomReceive10000Frames)->Arg(16)->Arg(64)->Arg(0)->Unit(benchmark::kMillisecond);

// The FT-1000MP's 38-byte status replies, each after its query, in reads of 16 bytes.
void BM_Ft1000MPReceive10000Replies(benchmark::State& state) {
    QList<QByteArray> replies;
    for (int n = 0; n < 100; ++n) {
        QByteArray reply(6, '\0');
        reply[0] = static_cast<char>(n % 2);  // VFO A or B
        for (int record = 0; record < 2; ++record) {
            QByteArray bytes(16, '\0');
            const quint32 count = static_cast<quint32>((1400000 + n * 50 + record) * 16);
            bytes[1] = static_cast<char>(count >> 24);
            bytes[2] = static_cast<char>(count >> 16);
            bytes[3] = static_cast<char>(count >> 8);
            bytes[4] = static_cast<char>(count);
            bytes[7] = static_cast<char>(n % 7);
            reply += bytes;
        }
        replies.append(reply);
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TStation> station = Station("FT-1000MP");
        state.ResumeTiming();
        for (int n = 0; n < kFrames; ++n) {
            benchmark::DoNotOptimize(station->QueryCommand());
            const QByteArray& reply = replies[n % replies.size()];
            for (qsizetype at = 0; at < reply.size(); at += 16) {
                station->Receive(reply.mid(at, 16));
            }
        }
        if (!station->FrequencyKnown() || !station->ModeKnown()) {
            state.SkipWithError("the replies gave no frequency or no mode");
            break;
        }
    }
    state.counters["replies"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ft1000MPReceive10000Replies)->Unit(benchmark::kMillisecond);

}  // namespace
