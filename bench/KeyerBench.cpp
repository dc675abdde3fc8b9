// Edge accuracy of the CW keyer at its top speed: the real clock and thread, a line that keeps
// the time of each edge, and the other core kept busy. Each edge is compared with its deadline,
// taken from the same message keyed against a clock that never runs late.
#include "keyer/CWKeyer.h"
#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace orvanto;

namespace {

// A contest exchange at 70 WPM: about five seconds of keying, 166 edges.
const QString kMessage = QStringLiteral("CQ TEST Q1ABC Q1ABC TEST 5NN 001");

// Time moves only when the keyer sleeps or polls, so every edge falls on its deadline.
class ExactClock : public KeyerClock {
public:
    std::int64_t NowUs() override { return now_; }
    void SleepMs(int ms) override { now_ += ms * 1000LL; }
    void Spin() override { ++now_; }

private:
    std::int64_t now_ = 1'000'000;
};

std::unique_ptr<TCWKeyer> SerialKeyer(std::unique_ptr<KeyerClock> clock,
                                      std::vector<KeyEdge>& edges) {
    KeyerClock* time = clock.get();
    auto keyer = std::make_unique<TCWKeyer>(
        std::move(clock),
        [time, &edges](int, const QString&, int) {
            return std::make_unique<RecordingKeyLine>([time] { return time->NowUs(); }, edges);
        },
        nullptr);
    keyer->SetLine(TCWKeyer::LineSerial);
    keyer->SetComPortName(QStringLiteral("bench"));
    keyer->SetSpeed(70);
    keyer->SetPTTDelay(50);
    return keyer;
}

// The message's edges, without those of the keyer's shut-down.
std::vector<KeyEdge> IdealEdges() {
    std::vector<KeyEdge> edges;
    std::vector<KeyEdge> message;
    {
        auto keyer = SerialKeyer(std::make_unique<ExactClock>(), edges);
        keyer->Enqueue(kMessage);
        keyer->RunPass();
        message = edges;
    }
    return message;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, index > 0 ? index - 1 : 0)];
}

void BM_KeyerEdgesAt70Wpm(benchmark::State& state) {
    const std::vector<KeyEdge> ideal = IdealEdges();
    std::vector<double> errors;
    double drift = 0;
    for (auto _ : state) {
        std::atomic<bool> stopBusy{false};
        std::thread busy([&stopBusy] {
            std::uint64_t spins = 0;
            while (!stopBusy.load(std::memory_order_relaxed)) {
                benchmark::DoNotOptimize(++spins);
            }
        });

        std::vector<KeyEdge> edges;
        edges.reserve(ideal.size() + 8);
        auto keyer = SerialKeyer(std::make_unique<SteadyKeyerClock>(), edges);
        std::atomic<bool> sent{false};
        keyer->SetRepeatTimerHook([&sent](bool) { sent = true; });
        keyer->Start();
        keyer->Enqueue(kMessage);
        while (!sent) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        keyer->Stop();
        stopBusy = true;
        busy.join();

        // The shut-down adds its own edges after the message.
        if (edges.size() < ideal.size()) {
            state.SkipWithError("the keyer left out edges");
            return;
        }
        // The deadlines are known relative to one another; an edge is never early, so the
        // most punctual edge fixes where they lie.
        std::vector<std::int64_t> late(ideal.size());
        for (std::size_t i = 0; i < ideal.size(); ++i) {
            late[i] = edges[i].us - ideal[i].us;
        }
        const std::int64_t offset = *std::min_element(late.begin(), late.end());
        for (const std::int64_t l : late) {
            errors.push_back(static_cast<double>(l - offset));
        }
        // The last edge against the first key edge: how far the run has slid overall.
        drift = static_cast<double>(late.back() - late[1]);
    }
    state.counters["edges"] = static_cast<double>(ideal.size());
    state.counters["p50_error_us"] = Percentile(errors, 0.50);
    state.counters["p99_error_us"] = Percentile(errors, 0.99);
    state.counters["max_error_us"] = *std::max_element(errors.begin(), errors.end());
    state.counters["drift_us"] = drift;
}
BENCHMARK(BM_KeyerEdgesAt70Wpm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
