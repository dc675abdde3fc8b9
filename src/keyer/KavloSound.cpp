/*
 * Plays and records voice messages. SoundCard carries out the WaveDevice calls through libsndfile
 * and Qt Multimedia. A file is decoded whole into 16-bit samples and played from a QBuffer through
 * a QAudioSink. A take is gathered in memory from a QAudioSource and written as a 16-bit WAV
 * through a QSaveFile. TKavloSound runs a WaveDevice in play or record mode and numbers each sound
 * with take_, so that only the newest sound's end reaches OnNotify, queued to the object's thread.
 * Failures are reported through OnError. Its codes are libsndfile's below 1000 and the constants
 * here above them.
 */
#include "keyer/KavloSound.h"

#include <sndfile.h>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSaveFile>
#include <utility>

namespace orvanto {

namespace {

// Error codes of the sound card beyond libsndfile's own numbers (which stay below 1000).
constexpr int kNoOutputDevice = 1001;
constexpr int kNoInputDevice = 1002;
constexpr int kNothingOpen = 1003;
constexpr int kUnsupportedFormat = 1004;
constexpr int kTooLarge = 1005;
constexpr int kCannotWrite = 1006;
constexpr int kAudioErrorBase = 1010;  // + QAudio::Error

// A voice message lasts seconds: a file that claims more than ten minutes is refused rather
// than read into memory.
constexpr sf_count_t kMaxSeconds = 600;

// Closes the libsndfile handle on every return path.
struct SndFileClose {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileClose>;

// The Qt Multimedia sound card: a file is read whole into memory when opened (voice messages
// last seconds) and played from there; a take is kept in memory until it is saved.
class SoundCard : public WaveDevice {
public:
    // The previous sound is closed first. A failed open whose libsndfile error reads 0 is still
    // returned as nonzero, since 0 means success. At 8000 Hz up to 4,800,000 frames are taken. The
    // buffer holds frames × channels × 2 bytes and is cut to what was actually read, so a short
    // read still plays what arrived.
    int Open(const QString& file) override {
        Close();
        SF_INFO info{};
        SndFile sound(sf_open(QFile::encodeName(file).constData(), SFM_READ, &info));
        if (!sound) {
            const int code = sf_error(nullptr);
            return code != 0 ? code : SF_ERR_UNRECOGNISED_FORMAT;
        }
        if (info.channels < 1 || info.samplerate < 1) {
            return SF_ERR_UNRECOGNISED_FORMAT;
        }
        if (info.frames > kMaxSeconds * info.samplerate || info.channels > 8) {
            return kTooLarge;
        }
        QByteArray pcm(static_cast<qsizetype>(info.frames * info.channels * sizeof(short)),
                       Qt::Uninitialized);
        const sf_count_t frames =
            sf_readf_short(sound.get(), reinterpret_cast<short*>(pcm.data()), info.frames);
        pcm.truncate(static_cast<qsizetype>(frames * info.channels * sizeof(short)));
        format_.setSampleRate(info.samplerate);
        format_.setChannelCount(info.channels);
        format_.setSampleFormat(QAudioFormat::Int16);
        pcm_ = std::move(pcm);
        open_ = true;
        return 0;
    }

    // Stop runs first, which fires the previous sound's callback before the new one is stored. The
    // buffer is closed, refilled and reopened so every play starts at its beginning.
    int Play(std::function<void()> finished) override {
        if (!open_) {
            return kNothingOpen;
        }
        Stop();
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) {
            return kNoOutputDevice;
        }
        sink_ = std::make_unique<QAudioSink>(output, format_);
        buffer_.close();
        buffer_.setData(pcm_);
        buffer_.open(QIODevice::ReadOnly);
        finished_ = std::move(finished);
        // The sink is the connection's context, so the lambda goes away with the sink. The
        // callback fires once even though stop() at idle brings a second state change, because
        // Finish clears it before calling it.
        QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                         [this](QAudio::State state) {
                             // Idle: the buffer is played out. The stream is let go, as a
                             // sound that has ended needs no sound card.
                             if (state == QAudio::IdleState) {
                                 sink_->stop();
                             }
                             if (state == QAudio::IdleState || state == QAudio::StoppedState) {
                                 Finish();
                             }
                         });
        sink_->start(&buffer_);
        // On a failed start the callback is dropped and never fires; the returned code is the
        // caller's only news.
        if (sink_->error() != QAudio::NoError) {
            const int code = kAudioErrorBase + sink_->error();
            finished_ = nullptr;
            sink_.reset();
            return code;
        }
        // An empty sound may never reach the idle state, so its end is reported at once.
        if (pcm_.isEmpty()) {
            Finish();
        }
        return 0;
    }

    // Finish runs even when nothing plays, firing any callback still pending.
    int Stop() override {
        if (sink_) {
            sink_->stop();
        }
        Finish();
        return 0;
    }

    // After Close, Play returns kNothingOpen until the next Open.
    void Close() override {
        Stop();
        sink_.reset();
        buffer_.close();
        pcm_.clear();
        open_ = false;
    }

    // Takes are kept as 16-bit samples.
    int OpenRecording(const WaveFormat& format) override {
        CloseRecording();
        if (format.bitsPerSample != 16 || format.channels < 1) {
            return kUnsupportedFormat;
        }
        recordFormat_ = format;
        return 0;
    }

    // The source pushes its data: each readyRead appends to take_. take_ is cleared only by
    // CloseRecording, which OpenRecording calls.
    int Record() override {
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        if (input.isNull()) {
            return kNoInputDevice;
        }
        QAudioFormat format;
        format.setSampleRate(recordFormat_.samplesPerSecond);
        format.setChannelCount(recordFormat_.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        source_ = std::make_unique<QAudioSource>(input, format);
        QIODevice* incoming = source_->start();
        if (incoming == nullptr || source_->error() != QAudio::NoError) {
            const int code = kAudioErrorBase + source_->error();
            source_.reset();
            return code;
        }
        QObject::connect(incoming, &QIODevice::readyRead, source_.get(),
                         [this, incoming] { take_ += incoming->readAll(); });
        incoming_ = incoming;
        return 0;
    }

    // The bytes still waiting are read before stopping, so the take is complete for SaveRecording.
    int StopRecording() override {
        if (!source_) {
            return kNothingOpen;
        }
        take_ += incoming_->readAll();
        source_->stop();
        return 0;
    }

    // Written beside the file and put in its place only when whole, so a take that cannot be
    // written leaves the message it was to replace.
    int SaveRecording(const QString& file) override {
        QSaveFile out(file);
        // Unbuffered, because libsndfile writes the descriptor directly. SF_FALSE leaves closing
        // it to QSaveFile.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return kCannotWrite;
        }
        SF_INFO info{};
        info.samplerate = recordFormat_.samplesPerSecond;
        info.channels = recordFormat_.channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SndFile sound(sf_open_fd(out.handle(), SFM_WRITE, &info, SF_FALSE));
        if (!sound) {
            out.cancelWriting();
            return sf_error(nullptr);
        }
        const sf_count_t frames = RecordedFrames();
        if (sf_writef_short(sound.get(), reinterpret_cast<const short*>(take_.constData()),
                            frames) != frames) {
            const int code = sf_error(sound.get());
            out.cancelWriting();
            return code != 0 ? code : kCannotWrite;
        }
        // Closing writes the header's sizes.
        sound.reset();
        return out.commit() ? 0 : kCannotWrite;
    }

    // For 2 channels, 8000 bytes are 2000 frames; a partial trailing frame is not counted.
    qint64 RecordedFrames() const override {
        return take_.size() / static_cast<qsizetype>(sizeof(short) * recordFormat_.channels);
    }

    void CloseRecording() override {
        if (source_) {
            source_->stop();
        }
        source_.reset();
        incoming_ = nullptr;
        take_.clear();
    }

private:
    // Called from Play, Stop and the state handler; whichever runs first reports the end.
    void Finish() {
        if (finished_) {
            // Cleared first: the caller may start the next sound from within.
            std::exchange(finished_, nullptr)();
        }
    }

    bool open_ = false;
    QAudioFormat format_;
    QByteArray pcm_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
    std::function<void()> finished_;

    WaveFormat recordFormat_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* incoming_ = nullptr;
    QByteArray take_;
};

}  // namespace

std::unique_ptr<WaveDevice> MakeSoundCard() {
    return std::make_unique<SoundCard>();
}

TKavloSound::TKavloSound(std::unique_ptr<WaveDevice> device, std::unique_ptr<AudioMixer> mixer,
                         QObject* parent)
    : QObject(parent), device_(std::move(device)), mixer_(std::move(mixer)) {}

TKavloSound::~TKavloSound() {
    // No event of a sound that ends with this control.
    OnNotify = nullptr;
    OnRecordStop = nullptr;
    // Close stops any playing sound. CloseRecording discards a take that was never saved.
    device_->Close();
    device_->CloseRecording();
}

int TKavloSound::PlayFile(const QString& file) {
    StopAll();
    mode_ = kModePlay;
    return OpenFile(file, true);
}

// deviceId_ is 0 while nothing is open; each successful open takes a new id from nextDeviceId_. A
// missing file is reported with yesNo set.
int TKavloSound::OpenFile(const QString& file, bool play) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        status_ = kError;
        Error(QStringLiteral("ERROR - This File does not Exist ") + file,
              QStringLiteral("ERROR, UNABLE TO OPEN DEVICE"), true);
        return kFileMissing;
    }
    if (deviceId_ != 0) {
        StopDevice();
        CloseDevice();
    }
    if (const int code = device_->Open(file); code != 0) {
        deviceId_ = 0;
        status_ = kError;
        return code;
    }
    deviceId_ = nextDeviceId_++;
    if (play) {
        PlayOpen();
    }
    return 0;
}

// The take is numbered before playing, so late end reports from earlier sounds are dropped in
// Notice. The device's callback may run inside a later Stop or Play; it is queued, so Notice runs
// on this object's thread after the caller returns.
void TKavloSound::PlayOpen() {
    const quint64 take = ++take_;
    if (OnPlayStart) {
        OnPlayStart();
    }
    const int code = device_->Play([this, take] {
        QMetaObject::invokeMethod(
            this, [this, take] { Notice(take); }, Qt::QueuedConnection);
    });
    if (code != 0) {
        CloseDevice();
        status_ = kError;
        Error(QStringLiteral("ERROR - Could NOT Play the Device"),
              QStringLiteral("ERROR, UNABLE TO OPEN DEVICE"));
        // OnPlayStart has keyed the transmitter: the failure ends this sound like any other
        // end, so PTT drops.
        Notice(take);
        return;
    }
    status_ = kPlaying;
}

// On success the device stays open with its status kStopped. CloseDevice is a separate step.
void TKavloSound::StopDevice() {
    if (deviceId_ == 0) {
        return;
    }
    if (const int code = device_->Stop(); code != 0) {
        status_ = kError;
        Error(QStringLiteral("Error for Stopping the Waw player ") + QString::number(code),
              QStringLiteral("Error Number"));
        return;
    }
    status_ = kStopped;
}

void TKavloSound::CloseDevice() {
    device_->Close();
    deviceId_ = 0;
}

// In record mode StopRecording saves the take, so switching from recording to playing keeps what
// was recorded.
void TKavloSound::StopAll() {
    if (mode_ == kModePlay) {
        StopDevice();
        CloseDevice();
        mode_ = kIdle;
    } else if (mode_ == kModeRecord) {
        StopRecording();
    }
}

// take_ is advanced so a pending end report from a played sound is dropped. The name is stored in
// quotes unless it already contains one, and RecordPath removes them. OnRecordStart runs before
// the device opens, so a failed start still pairs it with OnRecordStop.
void TKavloSound::Record(const QString& file) {
    if (mode_ != kIdle) {
        StopAll();
    }
    mode_ = kModeRecord;
    ++take_;
    recordFile_ = file.contains(u'"') ? file : u'"' + file + u'"';
    if (OnRecordStart) {
        OnRecordStart();
    }
    int code = device_->OpenRecording(WaveFormat{});
    if (code == 0) {
        code = device_->Record();
    }
    if (code != 0) {
        // Nothing is being recorded: the recording ends at once and the file stays as it was.
        device_->CloseRecording();
        mode_ = kIdle;
        if (OnRecordStop) {
            OnRecordStop();
        }
        RecordingError(QStringLiteral("The recording could not start (error %1)").arg(code));
    }
}

// CloseRecording and OnRecordStop run whether or not saving worked, so the mode always returns to
// kIdle.
void TKavloSound::StopRecording() {
    // A take is saved only when there is one: an empty or failed take would otherwise replace
    // the message recorded before.
    QString problem;
    if (const int code = device_->StopRecording(); code != 0) {
        problem = QStringLiteral("The recording failed (error %1)").arg(code);
    } else if (device_->RecordedFrames() == 0) {
        problem = QStringLiteral("Nothing was recorded");
    } else if (const int saved = device_->SaveRecording(RecordPath(recordFile_)); saved != 0) {
        problem = QStringLiteral("The recording could not be saved (error %1)").arg(saved);
    }
    device_->CloseRecording();
    mode_ = kIdle;
    if (OnRecordStop) {
        OnRecordStop();
    }
    if (!problem.isEmpty()) {
        RecordingError(problem);
    }
}

void TKavloSound::RecordingError(const QString& problem) {
    Error(problem + QStringLiteral(": ") + RecordPath(recordFile_) +
              QStringLiteral(" is left as it was."),
          QStringLiteral("ERROR, UNABLE TO RECORD"));
}

// "\"msg.wav\"" gives "msg.wav". A name quoted at only one end is returned as it is.
QString TKavloSound::RecordPath(const QString& recordFile) {
    if (recordFile.size() >= 2 && recordFile.startsWith(u'"') && recordFile.endsWith(u'"')) {
        return recordFile.mid(1, recordFile.size() - 2);
    }
    return recordFile;
}

// busy_ keeps a nested call from reaching the mixer. A failure is reported only the first time for
// this object.
void TKavloSound::MuteMicrophone(bool on) {
    if (busy_) {
        return;
    }
    busy_ = true;
    const MicrophoneMuteResult result = MuteMicrophoneLine(*mixer_, on);
    busy_ = false;
    if (result == MicrophoneMuteResult::Done || mixerWarned_) {
        return;
    }
    mixerWarned_ = true;
    Error(result == MicrophoneMuteResult::NoMixer ? QString(kNoMixerText)
                                                  : QString(kNoMicrophoneMixerText),
          QString());
}

void TKavloSound::Error(const QString& text, const QString& caption, bool yesNo) {
    if (OnError) {
        OnError(SoundError{text, caption, yesNo});
    }
}

// A report for another take than the newest is dropped. noticed_ keeps the same take from being
// reported twice, as when a failed play calls Notice directly and its queued callback arrives too.
// Only kPlaying becomes kStopped, so a kError status stays.
void TKavloSound::Notice(quint64 take) {
    if (take != take_ || take == noticed_) {
        return;
    }
    noticed_ = take;
    if (status_ == kPlaying) {
        status_ = kStopped;
    }
    if (OnNotify) {
        OnNotify();
    }
}

}  // namespace orvanto
