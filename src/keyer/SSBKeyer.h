#pragma once

#include "keyer/KavloSound.h"

#include <QString>
#include <functional>
#include <memory>

namespace orvanto {

// The voice keyer: plays voice messages with the transmitter keyed, records them, mutes the
// microphone while a message goes out and hands auto repeat to the keyer status window.
class TSSBKeyer {
public:
    // The keyer status window's auto repeat box and its pause.
    struct AutoRepeat {
        bool ticked = false;
        int pauseMs = 0;
    };

    // What the keyer reaches outside itself. A hook that is not assigned does nothing; the
    // option "microfon auto mute" then counts as ticked and auto repeat as not.
    struct Hooks {
        // The CW keyer's PTT; switching it on waits the PTT delay.
        std::function<void(bool on)> ptt;
        std::function<bool()> autoMute;
        std::function<AutoRepeat()> autoRepeat;
        // The status window's lamp turns green.
        std::function<void()> lampGreen;
        // Enables or disables the status window's repeat timer.
        std::function<void(bool enabled)> repeatTimer;
        // Empties the entry window's status panel.
        std::function<void()> clearStatus;
    };

    TSSBKeyer(std::unique_ptr<TKavloSound> sound, Hooks hooks);
    TSSBKeyer(const TSSBKeyer&) = delete;
    TSSBKeyer& operator=(const TSSBKeyer&) = delete;

    void Play(const QString& file);
    void Record(const QString& file);
    void Stop();
    void StopByUser();
    void MuteMicrophone(bool on);
    // The repetition that the end of a message left waiting for (auto repeat without a pause)
    // will not come: another key was pressed or the operator typed. The microphone and the
    // status panel are given back; with nothing waiting, nothing happens.
    void EndRepeat();

    TKavloSound& Sound() { return *sound_; }
    bool StoppedByUser() const { return stoppedByUser_; }

private:
    void PlayStart();
    void Notify();
    void RecordStart();
    void RecordStop();

    void AutoMuteMicrophone();
    void GiveMicrophoneBack();
    bool AutoMute() const;
    void Ptt(bool on) const;
    void LampGreen() const;
    void ClearStatus() const;

    std::unique_ptr<TKavloSound> sound_;
    Hooks hooks_;
    bool stoppedByUser_ = false;
    // The keyer muted the microphone for a message and has not unmuted it yet.
    bool microphoneMuted_ = false;
    // A message ended with its repetition to follow at once: the microphone stayed muted and
    // the status panel kept the message's name.
    bool repeatPending_ = false;
};

}  // namespace orvanto
