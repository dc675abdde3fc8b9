/*
 * Mutes a sound card's microphone capture line through the ALSA simple mixer. MuteMicrophoneLine
 * calls any AudioMixer in a fixed order: DeviceCount, Select(0), CaptureLines, then SetCaptureMute
 * with an index into that list. CaptureLines and Line walk the elements with the same filter, so
 * an index names the same line in both.
 */
#include "keyer/MicrophoneMute.h"

#include <alsa/asoundlib.h>
#include <utility>

namespace orvanto {

void AlsaMixer::MixerClose::operator()(_snd_mixer* mixer) const {
    snd_mixer_close(mixer);
}

AlsaMixer::AlsaMixer(QString controlName) : controlName_(std::move(controlName)) {}

int AlsaMixer::DeviceCount() {
    // A named control device counts as the single mixer, without asking ALSA for cards.
    if (!controlName_.isEmpty()) {
        return 1;
    }
    int count = 0;
    int card = -1;
    // snd_card_next starts from -1 and sets the card back to -1 after the last one, so a system
    // without cards counts 0.
    while (snd_card_next(&card) == 0 && card >= 0) {
        ++count;
    }
    return count;
}

bool AlsaMixer::Select(int device) {
    // The old handle goes first, so a failed Select leaves no mixer selected and CaptureLines
    // returns an empty list.
    mixer_.reset();
    const QByteArray name = controlName_.isEmpty()
                                ? QByteArrayLiteral("hw:") + QByteArray::number(device)
                                : controlName_.toLocal8Bit();
    snd_mixer_t* opened = nullptr;
    if (snd_mixer_open(&opened, 0) < 0) {
        return false;
    }
    // Owning the handle here closes it on each failure below; it is kept only when attach,
    // register and load all succeed.
    std::unique_ptr<_snd_mixer, MixerClose> mixer(opened);
    if (snd_mixer_attach(opened, name.constData()) < 0 ||
        snd_mixer_selem_register(opened, nullptr, nullptr) < 0 || snd_mixer_load(opened) < 0) {
        return false;
    }
    mixer_ = std::move(mixer);
    return true;
}

// A capture line is a simple element with a capture switch: the only lines that can be muted.
QStringList AlsaMixer::CaptureLines() {
    QStringList names;
    if (!mixer_) {
        return names;
    }
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer_.get()); elem != nullptr;
         elem = snd_mixer_elem_next(elem)) {
        if (snd_mixer_selem_is_active(elem) && snd_mixer_selem_has_capture_switch(elem)) {
            names << QString::fromLocal8Bit(snd_mixer_selem_get_name(elem));
        }
    }
    return names;
}

snd_mixer_elem_t* AlsaMixer::Line(int index) const {
    if (!mixer_) {
        return nullptr;
    }
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer_.get()); elem != nullptr;
         elem = snd_mixer_elem_next(elem)) {
        if (snd_mixer_selem_is_active(elem) && snd_mixer_selem_has_capture_switch(elem) &&
            index-- == 0) {
            return elem;
        }
    }
    return nullptr;
}

// A capture switch is on while the line records, so muting turns it off.
bool AlsaMixer::SetCaptureMute(int index, bool on) {
    snd_mixer_elem_t* elem = Line(index);
    // Muting writes 0 to every channel's capture switch, and unmuting writes 1.
    return elem != nullptr && snd_mixer_selem_set_capture_switch_all(elem, on ? 0 : 1) == 0;
}

bool IsMicrophoneLine(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    // Only the last word decides: "Front Mic" ends in "MIC", while "Mic Boost" ends in "BOOST".
    const QString last = upper.section(u' ', -1);
    return last == u"MIC" || last == u"MICROPHONE";
}

MicrophoneMuteResult MuteMicrophoneLine(AudioMixer& mixer, bool on) {
    if (mixer.DeviceCount() < 1) {
        return MicrophoneMuteResult::NoMixer;
    }
    if (!mixer.Select(0)) {
        return MicrophoneMuteResult::NoMicrophone;
    }
    const QStringList lines = mixer.CaptureLines();
    for (int i = 0; i < lines.size(); ++i) {
        if (IsMicrophoneLine(lines[i])) {
            mixer.SetCaptureMute(i, on);
            return MicrophoneMuteResult::Done;
        }
    }
    return MicrophoneMuteResult::NoMicrophone;
}

}  // namespace orvanto
