/*
 * Produces the CW sidetone, either through the console speaker or as a sine wave on the default
 * audio output, both set by a PC timer divisor. MakeSidetone takes the console when it accepts the
 * speaker ioctl. SineSidetone shares the tone frequency with its SineSource through an atomic. On
 * and Off store the frequency from the keying side, and readData picks it up whenever the audio
 * sink pulls samples.
 */
#include "keyer/Sidetone.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace orvanto {

namespace {

constexpr int kSpeakerClockHz = 1193180;
constexpr int kSampleRate = 48000;

// Generates the tone sample by sample; the frequency is read at each buffer, so a key edge
// reaches the sound card within one buffer.
class SineSource : public QIODevice {
public:
    explicit SineSource(const std::atomic<int>& hz) : hz_(hz) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 samples = maxSize / static_cast<qint64>(sizeof(qint16));
        const int hz = hz_.load(std::memory_order_relaxed);
        for (qint64 i = 0; i < samples; ++i) {
            qint16 value = 0;
            if (hz > 0) {
                // The amplitude is 8000 of 32767. Each sample advances the phase by 2π·hz/48000,
                // which gives 80 samples per cycle at 600 Hz.
                value = static_cast<qint16>(8000.0 * std::sin(phase_));
                phase_ += 2.0 * std::numbers::pi * hz / kSampleRate;
                if (phase_ > 2.0 * std::numbers::pi) {
                    phase_ -= 2.0 * std::numbers::pi;
                }
            } else {
                // Resetting the phase while silent starts every tone at a zero crossing.
                phase_ = 0.0;
            }
            std::memcpy(data + i * 2, &value, sizeof value);
        }
        return samples * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const std::atomic<int>& hz_;
    double phase_ = 0.0;
};

}  // namespace

ConsoleSidetone::ConsoleSidetone() {
    for (const char* path : {"/dev/console", "/dev/tty0"}) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            continue;
        }
        // KIOCSOUND 0 both tests that the speaker ioctl is allowed and silences the speaker; the
        // first device that accepts it is kept.
        if (::ioctl(fd, KIOCSOUND, 0) == 0) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

ConsoleSidetone::~ConsoleSidetone() {
    if (fd_ >= 0) {
        Off();
        ::close(fd_);
    }
}

void ConsoleSidetone::On(int divisor) {
    if (fd_ >= 0 && divisor > 0) {
        (void)::ioctl(fd_, KIOCSOUND, divisor);
    }
}

void ConsoleSidetone::Off() {
    if (fd_ >= 0) {
        (void)::ioctl(fd_, KIOCSOUND, 0);
    }
}

SineSidetone::SineSidetone(QObject* parent)
    : QObject(parent), source_(std::make_unique<SineSource>(hz_)) {}

SineSidetone::~SineSidetone() {
    if (sink_) {
        sink_->stop();
    }
}

void SineSidetone::Enable(bool on) {
    if (!on) {
        if (sink_) {
            sink_->stop();
            sink_.reset();
            // Closing the source lets a later Enable(true) open it again.
            source_->close();
        }
        return;
    }
    if (sink_) {
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Without a default output that supports 48 kHz mono 16-bit audio, the sink stays unset and
    // On/Off only change the stored frequency.
    if (device.isNull() || !device.isFormatSupported(format)) {
        return;
    }
    // The buffer size set below is 960 samples of 2 bytes, which is 20 ms of audio.
    sink_ = std::make_unique<QAudioSink>(device, format);
    // A short buffer keeps the tone close to the key.
    sink_->setBufferSize(kSampleRate / 50 * 2);
    source_->open(QIODevice::ReadOnly);
    sink_->start(source_.get());
}

void SineSidetone::On(int divisor) {
    // The divisor is rounded back to hertz: divisor 1989 gives (1193180 + 994) / 1989 = 600 Hz.
    hz_.store(divisor > 0 ? (kSpeakerClockHz + divisor / 2) / divisor : 0,
              std::memory_order_relaxed);
}

void SineSidetone::Off() {
    hz_.store(0, std::memory_order_relaxed);
}

std::unique_ptr<Sidetone> MakeSidetone() {
    auto console = std::make_unique<ConsoleSidetone>();
    if (console->Usable()) {
        return console;
    }
    return std::make_unique<SineSidetone>();
}

}  // namespace orvanto
