// Speed of the cluster line buffer: a node that sends a long text without a line end in small
// pieces (the time per character must not grow with the text), and a read full of spot lines.
#include "net/ClusterLineBuffer.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace orvanto;

namespace {

constexpr qsizetype kPiece = 16;

// range(0) characters without a line end, in pieces of kPiece, lines asked for after each piece.
void BM_ClusterTextWithoutLineEnd(benchmark::State& state) {
    const qsizetype size = state.range(0);
    const QString piece(kPiece, u'x');
    for (auto _ : state) {
        ClusterLineBuffer buffer;
        for (qsizetype sent = 0; sent < size; sent += kPiece) {
            buffer.Append(piece);
            if (buffer.TakeLine()) {
                state.SkipWithError("a line without a line end");
            }
        }
        benchmark::DoNotOptimize(buffer.Pending().size());
    }
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_ClusterTextWithoutLineEnd)
    ->Arg(4096)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// One read of 64 KiB holding spot lines, taken one by one.
void BM_ClusterSpotLinesInOneRead(benchmark::State& state) {
    const QString line = QStringLiteral(
        "DX de OK1XYZ:   144300.0  OK2ABC       JO70 tnx QSO                   1234Z\r\n");
    QString read;
    while (read.size() + line.size() <= ClusterLineBuffer::kMaxPending) {
        read += line;
    }
    const qsizetype lines = read.size() / line.size();
    for (auto _ : state) {
        ClusterLineBuffer buffer;
        buffer.Append(read);
        qsizetype taken = 0;
        while (buffer.TakeLine()) {
            ++taken;
        }
        if (taken != lines) {
            state.SkipWithError("lines lost");
        }
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ClusterSpotLinesInOneRead)->Unit(benchmark::kMicrosecond);

}  // namespace
