#include "keyer/KeyerClock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace orvanto {

std::int64_t SteadyKeyerClock::NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyKeyerClock::SleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    // A signal cuts the sleep short; the rest is slept on.
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

}  // namespace orvanto
