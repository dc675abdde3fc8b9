#include "radio/PollTimer.h"

namespace orvanto {

QtPollTimer::QtPollTimer() {
    QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { Tick(); });
}

void QtPollTimer::SetInterval(int ms) {
    interval_ = ms;
    if (ms <= 0) {
        timer_.stop();
        return;
    }
    timer_.start(ms);
}

void QtPollTimer::After(int ms, std::function<void()> fn) {
    // The context ends with the timer, so a wait never outlives its station.
    QTimer::singleShot(ms, &context_, std::move(fn));
}

}  // namespace orvanto
