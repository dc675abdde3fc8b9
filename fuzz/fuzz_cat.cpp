// CAT replies are whatever the serial line carries: any bytes, cut into any reads, between any
// poll ticks and commands, must leave every station whole, with a frequency that is a number and
// a reply buffer that holds no complete reply it should have taken. The rig daemon's replies,
// read whole or a byte at a time, give the same frequency and mode, and a frequency it reports
// is a number of kHz not below 0.
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/Kenwood.h"
#include "radio/PollTimer.h"
#include "radio/Rigctld.h"
#include "radio/Yaesu.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A poll clock that ticks when the input says so.
class FuzzTimer : public orvanto::PollTimer {
public:
    void SetInterval(int ms) override { interval_ = ms; }
    int Interval() const override { return interval_; }
    bool Active() const override { return interval_ > 0; }
    void After(int, std::function<void()> fn) override { delayed_.push_back(std::move(fn)); }

    void Fire() { Tick(); }
    void RunDelayed() {
        std::vector<std::function<void()>> due = std::move(delayed_);
        delayed_.clear();
        for (std::function<void()>& fn : due) {
            fn();
        }
    }

private:
    int interval_ = 0;
    std::vector<std::function<void()>> delayed_;
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// What each protocol must have taken out of its buffer by the end of a Receive.
void CheckBuffer(orvanto::TStation& station) {
    const QByteArray& buffer = station.RxBuffer();
    if (dynamic_cast<orvanto::TIC*>(&station) != nullptr) {
        Check(!buffer.contains('\xFD'));
    } else if (dynamic_cast<orvanto::TTS_850*>(&station) != nullptr) {
        Check(!buffer.contains(';'));
    } else if (auto* yaesu = dynamic_cast<orvanto::TYaesu*>(&station)) {
        switch (yaesu->Model().reply) {
            case orvanto::YaesuReply::Five:
                Check(buffer.size() != 5);
                break;
            case orvanto::YaesuReply::FiveStream:
                Check(buffer.size() < 5);
                break;
            case orvanto::YaesuReply::Records:
                Check(buffer.size() != yaesu->Model().replyLength);
                break;
        }
    }
}

// The daemon's replies that reached the station, read again by two fresh stations: all at once
// and a byte at a time. Lines longer than the daemon ever sends are dropped where a read ends,
// so only replies without such lines must come out the same.
void CheckRigctldReplies(const QByteArray& received) {
    for (const QByteArray& line : received.split('\n')) {
        if (line.size() > orvanto::TRigctld::kMaxLineLength) {
            return;
        }
    }
    orvanto::TRigctld whole;
    orvanto::TRigctld bytewise;
    for (orvanto::TRigctld* station : {&whole, &bytewise}) {
        station->OnChangeFrequency = [](double kHz) { Check(std::isfinite(kHz) && kHz >= 0); };
    }
    whole.Receive(received);
    for (const char c : received) {
        bytewise.Receive(QByteArray(1, c));
    }
    Check(whole.Frequency() == bytewise.Frequency() && whole.Mode() == bytewise.Mode() &&
          whole.FrequencyKnown() == bytewise.FrequencyKnown() &&
          whole.ModeKnown() == bytewise.ModeKnown() &&
          whole.Acknowledge() == bytewise.Acknowledge());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList models = orvanto::AllModels();
    if (size == 0) {
        return 0;
    }
    auto timer = std::make_unique<FuzzTimer>();
    FuzzTimer& clock = *timer;
    const std::unique_ptr<orvanto::TStation> station = orvanto::CreateStation(
        models.at(static_cast<qsizetype>(data[0] % models.size())), std::move(timer));
    station->OnSendTelegram = [](const QByteArray& bytes) { Check(!bytes.isEmpty()); };
    station->OnChangeFrequency = [](double kHz) { Check(std::isfinite(kHz)); };
    const bool rigctld = dynamic_cast<orvanto::TRigctld*>(station.get()) != nullptr;
    QByteArray received;

    // Each control byte either ticks, runs the waits, sets a mode or a frequency, or hands the
    // next 1 to 32 bytes to Receive.
    size_t at = 1;
    while (at < size) {
        const uint8_t control = data[at++];
        switch (control % 8) {
            case 0:
                clock.Fire();
                break;
            case 1:
                clock.RunDelayed();
                break;
            case 2:
                station->SetMode(at < size ? data[at++] : 0);
                break;
            case 3: {
                int32_t centiKHz = 0;
                const size_t n = std::min(sizeof centiKHz, size - at);
                std::memcpy(&centiKHz, data + at, n);
                at += n;
                station->SetFrequency(centiKHz / 100.0);
                break;
            }
            default: {
                const size_t n = std::min<size_t>(1 + control / 8, size - at);
                const QByteArray bytes(reinterpret_cast<const char*>(data + at),
                                       static_cast<qsizetype>(n));
                station->Receive(bytes);
                if (rigctld) {
                    received += bytes;
                }
                at += n;
                CheckBuffer(*station);
                break;
            }
        }
        Check(std::isfinite(station->Frequency()));
    }
    if (rigctld) {
        CheckRigctldReplies(received);
    }
    return 0;
}
