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

// std::chrono::steady_clock and clock_nanosleep on CLOCK_MONOTONIC.
class SteadyKeyerClock : public KeyerClock {
public:
    std::int64_t NowUs() override;
    void SleepMs(int ms) override;
};

}  // namespace orvanto
