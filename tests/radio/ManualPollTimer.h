#pragma once

#include "radio/PollTimer.h"

#include <functional>
#include <utility>
#include <vector>

// A poll clock the test turns by hand: it records every interval it is given, keeps the delayed
// calls until the test runs them, and ticks only on Fire().
class ManualPollTimer : public orvanto::PollTimer {
public:
    struct DelayedCall {
        int ms;
        std::function<void()> fn;
    };

    void SetInterval(int ms) override {
        interval_ = ms;
        intervals_.push_back(ms);
    }
    int Interval() const override { return interval_; }
    bool Active() const override { return interval_ > 0; }
    void After(int ms, std::function<void()> fn) override {
        delayed_.push_back({ms, std::move(fn)});
    }

    // One expiry of the interval.
    void Fire() { Tick(); }
    // Runs the delayed calls made so far, oldest first; calls they make wait for the next run.
    void RunDelayed() {
        std::vector<DelayedCall> due = std::move(delayed_);
        delayed_.clear();
        for (DelayedCall& call : due) {
            call.fn();
        }
    }

    const std::vector<int>& Intervals() const { return intervals_; }
    const std::vector<DelayedCall>& Delayed() const { return delayed_; }

private:
    int interval_ = 0;
    std::vector<int> intervals_;
    std::vector<DelayedCall> delayed_;
};
