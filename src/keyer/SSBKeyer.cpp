#include "keyer/SSBKeyer.h"

#include <QFileInfo>
#include <utility>

namespace orvanto {

TSSBKeyer::TSSBKeyer(std::unique_ptr<TKavloSound> sound, Hooks hooks)
    : sound_(std::move(sound)), hooks_(std::move(hooks)) {
    sound_->OnPlayStart = [this] { PlayStart(); };
    sound_->OnNotify = [this] { Notify(); };
    sound_->OnRecordStart = [this] { RecordStart(); };
    sound_->OnRecordStop = [this] { RecordStop(); };
}

void TSSBKeyer::Play(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        return;
    }
    stoppedByUser_ = false;
    repeatPending_ = false;
    AutoMuteMicrophone();
    LampGreen();
    sound_->PlayFile(file);
}

void TSSBKeyer::Record(const QString& file) {
    stoppedByUser_ = false;
    repeatPending_ = false;
    if (AutoMute()) {
        MuteMicrophone(false);
        microphoneMuted_ = false;
    }
    LampGreen();
    sound_->Record(file);
}

void TSSBKeyer::Stop() {
    sound_->StopAll();
    EndRepeat();
    GiveMicrophoneBack();
}

void TSSBKeyer::StopByUser() {
    stoppedByUser_ = true;
    Stop();
}

void TSSBKeyer::MuteMicrophone(bool on) {
    sound_->MuteMicrophone(on);
}

void TSSBKeyer::EndRepeat() {
    if (std::exchange(repeatPending_, false)) {
        GiveMicrophoneBack();
        ClearStatus();
    }
}

void TSSBKeyer::PlayStart() {
    LampGreen();
    AutoMuteMicrophone();
    Ptt(true);
}

// The end of a message, whether it played out, was stopped or failed.
void TSSBKeyer::Notify() {
    Ptt(false);
    // A message that failed to play is not repeated, or its error would come back with every
    // repetition.
    if (!stoppedByUser_ && sound_->Status() != TKavloSound::kError) {
        const AutoRepeat repeat = hooks_.autoRepeat ? hooks_.autoRepeat() : AutoRepeat{};
        if (repeat.ticked && repeat.pauseMs == 0) {
            // The next repetition follows at once: the microphone stays muted until it comes
            // or EndRepeat says it will not.
            repeatPending_ = true;
            if (hooks_.repeatTimer) {
                hooks_.repeatTimer(true);
            }
            return;
        }
        if (hooks_.repeatTimer) {
            hooks_.repeatTimer(repeat.ticked && repeat.pauseMs > 0);
        }
    }
    GiveMicrophoneBack();
    ClearStatus();
}

void TSSBKeyer::RecordStart() {
    LampGreen();
    if (AutoMute()) {
        MuteMicrophone(false);
        microphoneMuted_ = false;
    }
    Ptt(true);
}

void TSSBKeyer::RecordStop() {
    Ptt(false);
}

void TSSBKeyer::AutoMuteMicrophone() {
    if (AutoMute()) {
        MuteMicrophone(true);
        microphoneMuted_ = true;
    }
}

// Only what the keyer muted is unmuted: an Esc or a message's end on a station that never played
// a voice message leaves the mixer alone (and a station without one without its warning).
void TSSBKeyer::GiveMicrophoneBack() {
    if (AutoMute() && std::exchange(microphoneMuted_, false)) {
        MuteMicrophone(false);
    }
}

bool TSSBKeyer::AutoMute() const {
    return hooks_.autoMute ? hooks_.autoMute() : true;
}

void TSSBKeyer::Ptt(bool on) const {
    if (hooks_.ptt) {
        hooks_.ptt(on);
    }
}

void TSSBKeyer::LampGreen() const {
    if (hooks_.lampGreen) {
        hooks_.lampGreen();
    }
}

void TSSBKeyer::ClearStatus() const {
    if (hooks_.clearStatus) {
        hooks_.clearStatus();
    }
}

}  // namespace orvanto
