#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// ALSA's handles, declared as <alsa/asoundlib.h> does.
struct _snd_mixer;
struct _snd_mixer_elem;

namespace orvanto {

// The sound card mixer as the voice keyer needs it: how many mixers there are, one of them
// selected, the capture lines of the selected one with their names, and muting one line.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual int DeviceCount() = 0;
    // False when the mixer cannot be opened.
    virtual bool Select(int device) = 0;
    // The capture lines of the selected mixer that can be switched off, in the mixer's order.
    virtual QStringList CaptureLines() = 0;
    // Mutes (or unmutes) the line at `index` of CaptureLines(); false when that fails.
    virtual bool SetCaptureMute(int index, bool on) = 0;
};

// The ALSA simple mixer of the sound cards: mixer n is the card "hw:n". A mixer can also be
// named outright (any ALSA control device, e.g. "pulse"), which then is the only one.
class AlsaMixer : public AudioMixer {
public:
    AlsaMixer() = default;
    explicit AlsaMixer(QString controlName);

    int DeviceCount() override;
    bool Select(int device) override;
    QStringList CaptureLines() override;
    bool SetCaptureMute(int index, bool on) override;

private:
    struct MixerClose {
        void operator()(_snd_mixer* mixer) const;
    };

    _snd_mixer_elem* Line(int index) const;

    QString controlName_;
    std::unique_ptr<_snd_mixer, MixerClose> mixer_;
};

// True for a line name that says microphone: "Mic", "Microphone", "Front Mic", "Rear Mic",
// "Internal Mic", whatever the letter case; not "Mic Boost" or "Capture".
bool IsMicrophoneLine(const QString& name);

enum class MicrophoneMuteResult { Done, NoMixer, NoMicrophone };

// Mutes or unmutes the first microphone capture line of mixer 0.
MicrophoneMuteResult MuteMicrophoneLine(AudioMixer& mixer, bool on);

// The warnings for the two failures, shown once per run.
inline constexpr QLatin1StringView kNoMicrophoneMixerText("Can not find microfone mixer!");
inline constexpr QLatin1StringView kNoMixerText("No mixer present in the system!");

}  // namespace orvanto
