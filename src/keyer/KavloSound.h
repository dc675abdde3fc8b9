#pragma once

#include "keyer/MicrophoneMute.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace orvanto {

// The wave format of recordings.
struct WaveFormat {
    int bitsPerSample = 16;
    int channels = 2;
    int samplesPerSecond = 44100;
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A sound card that plays one wave file or records one take at a time. Every operation that
// can fail returns 0 on success, else an error code of its own.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;

    // Opens a wave file for playing, closing one still open.
    virtual int Open(const QString& file) = 0;
    // Starts playing the open file. On success `finished` is called exactly once when the sound
    // has ended or has been stopped, possibly from within Stop or Close.
    virtual int Play(std::function<void()> finished) = 0;
    virtual int Stop() = 0;
    virtual void Close() = 0;

    // A recording: a new empty take in `format`, recording, stopping, saving it as a wave file
    // and dropping it.
    virtual int OpenRecording(const WaveFormat& format) = 0;
    virtual int Record() = 0;
    virtual int StopRecording() = 0;
    virtual int SaveRecording(const QString& file) = 0;
    virtual void CloseRecording() = 0;
    // How long the take is so far, in frames.
    virtual qint64 RecordedFrames() const = 0;
};

// The default sound card through Qt Multimedia; wave files are read and written with
// libsndfile.
std::unique_ptr<WaveDevice> MakeSoundCard();

// An error box the program shows: top-most, with Yes and No buttons (both only close it) or
// with OK alone. An empty caption is the program's own title.
struct SoundError {
    QString text;
    QString caption;
    bool yesNo = false;
    friend bool operator==(const SoundError&, const SoundError&) = default;
};

// Plays and records wave files on a wave device and mutes the microphone on the mixer. Completion
// notices of the device are delivered through the event loop, like window messages; a notice of
// a sound that has since been followed by another play or recording is dropped, so it cannot
// end the PTT of the sound that runs now.
class TKavloSound : public QObject {
public:
    static constexpr int kStopped = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kError = 3;

    static constexpr int kIdle = 0;
    static constexpr int kModePlay = 1;
    static constexpr int kModeRecord = 2;

    // OpenFile's code for a missing file.
    static constexpr int kFileMissing = 100;

    TKavloSound(std::unique_ptr<WaveDevice> device, std::unique_ptr<AudioMixer> mixer,
                QObject* parent = nullptr);
    ~TKavloSound() override;
    TKavloSound(const TKavloSound&) = delete;
    TKavloSound& operator=(const TKavloSound&) = delete;

    // Events; an event that is not assigned is not raised.
    std::function<void()> OnPlayStart;
    std::function<void()> OnNotify;
    std::function<void()> OnRecordStart;
    std::function<void()> OnRecordStop;
    std::function<void(const SoundError&)> OnError;

    int PlayFile(const QString& file);
    int OpenFile(const QString& file, bool play);
    void PlayOpen();
    void StopDevice();
    void CloseDevice();
    void StopAll();
    void Record(const QString& file);
    void StopRecording();
    void MuteMicrophone(bool on);

    bool Busy() const { return busy_; }
    bool MixerWarned() const { return mixerWarned_; }
    int DeviceID() const { return deviceId_; }
    int Status() const { return status_; }
    const QString& RecordFile() const { return recordFile_; }
    int Mode() const { return mode_; }
    // A sound is playing: started and not yet ended, stopped or failed.
    bool Playing() const { return mode_ == kModePlay && status_ == kPlaying; }
    AudioMixer& Mixer() { return *mixer_; }

    // The file a quoted record file name stands for.
    static QString RecordPath(const QString& recordFile);

private:
    void Error(const QString& text, const QString& caption, bool yesNo = false);
    void RecordingError(const QString& problem);
    void Notice(quint64 take);

    std::unique_ptr<WaveDevice> device_;
    std::unique_ptr<AudioMixer> mixer_;
    bool busy_ = false;
    bool mixerWarned_ = false;
    int deviceId_ = 0;
    int nextDeviceId_ = 1;
    int status_ = kStopped;
    QString recordFile_;
    int mode_ = kIdle;
    // Every play and recording is a new take; a notice tells of one take and counts only for
    // the latest, and only once.
    quint64 take_ = 0;
    quint64 noticed_ = 0;
};

}  // namespace orvanto
