#pragma once

#include "platform/ToneGenerator.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace orvanto {

// The PC speaker through the console's sound ioctl, stepped by a timer so the caller never
// waits. Where the console cannot be opened (no permission, no PC speaker), each sequence
// calls the fallback once instead (the desktop's bell).
class ConsoleSpeaker : public QObject, public ToneGenerator {
    Q_OBJECT
public:
    explicit ConsoleSpeaker(std::function<void()> fallback, QObject* parent = nullptr);
    ~ConsoleSpeaker() override;
    ConsoleSpeaker(const ConsoleSpeaker&) = delete;
    ConsoleSpeaker& operator=(const ConsoleSpeaker&) = delete;

    void Play(const std::vector<Tone>& tones) override;

private:
    void Next();
    void Sound(int hz);

    std::function<void()> fallback_;
    int fd_ = -1;
    QTimer timer_;
    std::vector<Tone> tones_;
    std::size_t next_ = 0;
};

}  // namespace orvanto
