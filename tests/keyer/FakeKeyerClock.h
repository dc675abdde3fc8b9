#pragma once

#include "keyer/KeyerClock.h"

#include <cstdint>
#include <functional>
#include <map>

namespace orvanto {

// A keyer clock that moves only when the keyer sleeps or polls: a sleep advances it by its
// length, a turn of a polling loop by one microsecond. Actions scheduled with At() run when the
// clock passes their time, standing in for the operator acting while the keyer sends.
class FakeKeyerClock : public KeyerClock {
public:
    explicit FakeKeyerClock(std::int64_t startUs = 1'000'000) : now_(startUs) {}

    std::int64_t NowUs() override { return now_; }
    void SleepMs(int ms) override { Advance(ms * 1000LL); }
    void Spin() override { Advance(1); }

    void At(std::int64_t us, std::function<void()> action) {
        actions_.emplace(us, std::move(action));
    }

    void Advance(std::int64_t us) {
        const std::int64_t target = now_ + us;
        while (!actions_.empty() && actions_.begin()->first <= target) {
            auto node = actions_.extract(actions_.begin());
            now_ = std::max(now_, node.key());
            node.mapped()();
        }
        now_ = target;
    }

private:
    std::int64_t now_;
    std::multimap<std::int64_t, std::function<void()>> actions_;
};

}  // namespace orvanto
