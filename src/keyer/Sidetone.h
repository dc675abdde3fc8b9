#pragma once

#include <QObject>

#include <atomic>
#include <memory>

class QAudioSink;
class QIODevice;

namespace orvanto {

// The keyer's sidetone. On and Off are called by the keyer's thread at each edge and must not
// block; Enable is called on the main thread when the monitor is switched.
class Sidetone {
public:
    virtual ~Sidetone() = default;
    virtual void Enable(bool on) { (void)on; }
    // divisor: 1193180 / the tone's frequency in Hz, as the PC speaker's timer takes it.
    virtual void On(int divisor) = 0;
    virtual void Off() = 0;
};

// The PC speaker through the console's KIOCSOUND. Usable() is false where the console cannot
// be opened (no permission or no console).
class ConsoleSidetone : public Sidetone {
public:
    ConsoleSidetone();
    ~ConsoleSidetone() override;
    ConsoleSidetone(const ConsoleSidetone&) = delete;
    ConsoleSidetone& operator=(const ConsoleSidetone&) = delete;

    bool Usable() const { return fd_ >= 0; }
    void On(int divisor) override;
    void Off() override;

private:
    int fd_ = -1;
};

// A sine tone on the sound card: the sink runs while the monitor is on and plays silence
// between the elements, so an edge costs two atomic stores. Lives on the main thread.
class SineSidetone : public QObject, public Sidetone {
    Q_OBJECT
public:
    explicit SineSidetone(QObject* parent = nullptr);
    ~SineSidetone() override;

    void Enable(bool on) override;
    void On(int divisor) override;
    void Off() override;

private:
    std::atomic<int> hz_{0};
    std::unique_ptr<QIODevice> source_;
    std::unique_ptr<QAudioSink> sink_;
};

// The console speaker where the console allows it, else the sound card.
std::unique_ptr<Sidetone> MakeSidetone();

}  // namespace orvanto
