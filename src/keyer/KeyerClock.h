#pragma once

#include <cstdint>

namespace orvanto {

// The keyer's time: a microsecond counter, a sleep and the step of its polling loop. The keyer
// schedules every edge against this clock, so the tests drive it with a clock of their own.
class KeyerClock {
public:
    virtual ~KeyerClock() = default;
    virtual std::int64_t NowUs() = 0;
    virtual void SleepMs(int ms) = 0;
    // One turn of a polling loop waiting for a deadline.
    virtual void Spin() {}
};

// A clock that moves only when the keyer waits: a sleep advances it by its length, a turn of a
// polling loop by a microsecond. Keying against it computes a message's edges at once.
class InstantKeyerClock : public KeyerClock {
public:
    std::int64_t NowUs() override { return now_; }
    void SleepMs(int ms) override { now_ += ms * 1000LL; }
    void Spin() override { ++now_; }

private:
    std::int64_t now_ = 0;
};

// std::chrono::steady_clock and clock_nanosleep on CLOCK_MONOTONIC.
class SteadyKeyerClock : public KeyerClock {
public:
    std::int64_t NowUs() override;
    void SleepMs(int ms) override;
};

}  // namespace orvanto
