/*
 * Plays tones on the PC speaker. The constructor opens the console once; Play starts Next, which
 * sounds one tone and arms a single-shot timer whose timeout calls Next again until the sequence
 * ends in silence.
 */
#include "platform/ConsoleSpeaker.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvanto {

namespace {

// The speaker's timer runs at 1193180 Hz; the ioctl takes the divisor.
constexpr int kSpeakerClockHz = 1193180;

int OpenConsole() {
    // /dev/console is tried first, then /dev/tty0. The first one whose sound ioctl accepts silence
    // is kept; -1 means neither did.
    for (const char* path : {"/dev/console", "/dev/tty0"}) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            continue;
        }
        if (::ioctl(fd, KIOCSOUND, 0) == 0) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

ConsoleSpeaker::ConsoleSpeaker(std::function<void()> fallback, QObject* parent)
    : QObject(parent), fallback_(std::move(fallback)), fd_(OpenConsole()) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ConsoleSpeaker::Next);
}

ConsoleSpeaker::~ConsoleSpeaker() {
    if (fd_ >= 0) {
        Sound(0);
        ::close(fd_);
    }
}

void ConsoleSpeaker::Play(const std::vector<Tone>& tones) {
    if (fd_ < 0) {
        if (fallback_ && !tones.empty()) {
            fallback_();
        }
        return;
    }
    // A new Play replaces any sequence in progress and restarts from its first tone.
    tones_ = tones;
    next_ = 0;
    Next();
}

void ConsoleSpeaker::Next() {
    if (next_ >= tones_.size()) {
        Sound(0);
        return;
    }
    const Tone tone = tones_[next_++];
    // A tone of 0 Hz is a rest: silence for its ms.
    Sound(tone.hz);
    timer_.start(tone.ms);
}

// Example: 1000 Hz gives the divisor 1193180 / 1000 = 1193; 0 stops the sound.
void ConsoleSpeaker::Sound(int hz) {
    // Failing now (the console went away) only silences the tone.
    (void)::ioctl(fd_, KIOCSOUND, hz > 0 ? kSpeakerClockHz / hz : 0);
}

}  // namespace orvanto
