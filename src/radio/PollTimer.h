#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace orvanto {

// The clock a station polls by. The program runs it on a window-thread timer; tests drive the
// ticks and the waits themselves.
class PollTimer {
public:
    virtual ~PollTimer() = default;

    // Runs the tick every ms milliseconds from now; 0 stops it.
    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;
    virtual bool Active() const = 0;
    // Runs fn once after ms milliseconds without holding up the caller; never after the timer
    // is gone.
    virtual void After(int ms, std::function<void()> fn) = 0;

    void SetTick(std::function<void()> tick) { tick_ = std::move(tick); }

protected:
    void Tick() {
        if (tick_) {
            tick_();
        }
    }

private:
    std::function<void()> tick_;
};

// A clock that never ticks and never runs a wait: for stations that are only asked what they
// are, or fed bytes by their caller.
class IdlePollTimer : public PollTimer {
public:
    void SetInterval(int ms) override { interval_ = ms; }
    int Interval() const override { return interval_; }
    bool Active() const override { return false; }
    void After(int, std::function<void()>) override {}

private:
    int interval_ = 0;
};

// The program's poll clock: a QTimer on the thread that made it.
class QtPollTimer : public PollTimer {
public:
    QtPollTimer();
    void SetInterval(int ms) override;
    int Interval() const override { return interval_; }
    bool Active() const override { return timer_.isActive(); }
    void After(int ms, std::function<void()> fn) override;

private:
    QObject context_;
    QTimer timer_;
    int interval_ = 0;
};

}  // namespace orvanto
