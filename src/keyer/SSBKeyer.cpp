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
    if (AutoMute()) {
        MuteMicrophone(true);
    }
    LampGreen();
    sound_->PlayFile(file);
}

void TSSBKeyer::Record(const QString& file) {
    stoppedByUser_ = false;
    if (AutoMute()) {
        MuteMicrophone(false);
    }
    LampGreen();
    sound_->Record(file);
}

void TSSBKeyer::Stop() {
    sound_->StopAll();
    if (AutoMute()) {
        MuteMicrophone(false);
    }
}

void TSSBKeyer::StopByUser() {
    stoppedByUser_ = true;
    Stop();
}

void TSSBKeyer::MuteMicrophone(bool on) {
    sound_->MuteMicrophone(on);
}

void TSSBKeyer::PlayStart() {
    LampGreen();
    if (AutoMute()) {
        MuteMicrophone(true);
    }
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
            // The next repetition follows at once: the microphone stays muted.
            if (hooks_.repeatTimer) {
                hooks_.repeatTimer(true);
            }
            return;
        }
        if (hooks_.repeatTimer) {
            hooks_.repeatTimer(repeat.ticked && repeat.pauseMs > 0);
        }
    }
    if (AutoMute()) {
        MuteMicrophone(false);
    }
    if (hooks_.clearStatus) {
        hooks_.clearStatus();
    }
}

void TSSBKeyer::RecordStart() {
    LampGreen();
    if (AutoMute()) {
        MuteMicrophone(false);
    }
    Ptt(true);
}

void TSSBKeyer::RecordStop() {
    Ptt(false);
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

}  // namespace orvanto
