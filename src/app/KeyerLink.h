#pragma once

#include "keyer/CWKeyer.h"
#include "keyer/KavloSound.h"
#include "keyer/KeyerControls.h"
#include "keyer/KeyerMessages.h"
#include "keyer/SSBKeyer.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

namespace orvanto {

class AudioMixer;
class ModemControl;
class ContestSession;
class EntryLine;
class RadioLink;
class Settings;
class WaveDevice;

// The sent report and number as the entry line's fields show them at a key press.
struct SentExchange {
    QString report;
    QString number;
};

// The keyers of the program: the CW keyer's thread, the voice keyer, the function keys'
// messages, the status panel's controls and the repeat timer. Owned by the program object; the
// log window's keys, the main window's hidden "Keyer" menu and the keyer status window forward
// their commands here. Nothing runs until Start(): orvanto-cli builds a program object without
// keying anything.
class KeyerLink : public QObject {
    Q_OBJECT
public:
    // What Start() builds; an empty part is made for real (the keyer with the line of the port
    // setup, the default sound card, the ALSA mixer). Tests hand in their own.
    struct Devices {
        std::unique_ptr<TCWKeyer> cw;
        std::unique_ptr<WaveDevice> sound;
        std::unique_ptr<AudioMixer> mixer;
        // False: the caller turns the keyer's loop itself (RunPass).
        bool runThread = true;
        // For a keyer built here: its clock, its sidetone and what drives a serial line's DTR
        // and RTS (none: the steady clock, the PC speaker or sound card, the system's ioctl;
        // the modem control is not owned and outlives the link).
        std::unique_ptr<KeyerClock> clock;
        std::unique_ptr<Sidetone> sidetone;
        ModemControl* modemControl = nullptr;
    };

    KeyerLink(Settings& settings, EntryLine& entry, RadioLink& radio, const ContestSession& session,
              QObject* parent = nullptr);
    ~KeyerLink() override;

    KeyerMessages& Messages() { return messages_; }
    KeyerControls& Controls() { return controls_; }
    // Only after Start().
    TCWKeyer& CW() { return *cw_; }
    TSSBKeyer& Voice() { return *voice_; }
    bool Started() const { return cw_ != nullptr; }
    const QTimer& RepeatTimer() const { return repeatTimer_; }
    int LastFunctionKey() const { return lastFunctionKey_; }
    bool Tuning() const { return tuning_; }

    // The report and number "$R" and "$N" stand for, read at each key press.
    void SetSentExchangeSource(std::function<SentExchange()> source) {
        sentExchange_ = std::move(source);
    }

    // Builds and wires the keyers, reads the messages and [KeyerStatus] (each value reaching
    // the keyers as a click would), takes the options' timing and the port setup, and starts
    // the keyer's thread.
    void Start();
    void Start(Devices devices);
    // Ends the keyer's thread and writes back what the keyers keep: the messages,
    // [KeyerStatus] and the VFO B delays of [Extra]. Also run by the destructor.
    void Stop();

    // The options' timing (dash ratio, gaps, short pause) for the CW keyer.
    void ApplyOptions();
    // The keyer's half of the port setup, from [_PortSetup]: the line, its port or address, the
    // PTT delay, the sidetone divisor and the paddle; the line is opened at once, so PTT, tune
    // and the voice keyer key it before any CW message. A port shared with CAT is keyed through
    // the CAT port's own descriptor.
    void ApplyPortSetup();

    // --- the operator's commands
    // F1 ... F10, with or without Shift.
    void FClick(int key, bool shift);
    // Esc: the voice keyer stops, a recording ends or the CW message is aborted, tuning ends,
    // the repeat timer stops. Leaving QSO editing is the log window's part. True when it ended
    // a transmission: one that Transmitting() tells of.
    bool EscapeClick();
    // A CW or voice message is being sent, a message recorded, the transmitter tuned, or auto
    // repeat waits for its next round.
    bool Transmitting() const;
    // "CW from keyboard" in CW modes: false elsewhere. The messages window then hands every
    // change of its text to KeyboardTextChanged and ends with "$K".
    bool CWFromKeyboard();
    void KeyboardTextChanged(const QString& text);
    void ToggleTune();
    // PTT by hand (Caps Lock, the key left of "1"); the lamp turns green.
    void ManualPTT(bool on);
    // QRQ (+1) and QRS (-1).
    void StepSpeed(int step);
    void ToggleAutoRepeat();
    void ToggleMonitor();
    // Typing into the call field ends auto repeat.
    void StopAutoRepeat();
    // The call field's text, which "$C" and "$E" key.
    void CallTextChanged(const QString& call);
    // An edited message (Shift+F in CW) back into the store.
    void StoreCWMessage(int key, const QString& text);

signals:
    // Text for the entry window's status panel; empty clears it.
    void StatusText(const QString& text);
    // Shift+F in a CW mode: the messages window edits `text` and hands it to StoreCWMessage.
    void EditMessageRequested(int key, const QString& text);
    // "CW from keyboard": the messages window opens in its keyboard mode.
    void KeyboardSendingRequested();
    void SoundErrorRaised(const orvanto::SoundError& error);

private:
    std::unique_ptr<KeyLine> MakeLine(int line, const QString& comPort, int lptBase);
    // The CW port is the CAT port, "CAT port" ticked.
    bool SharesCATPort() const;
    // The CAT port's descriptor for the keyer's line while the port is shared and open.
    void TakeSharedDescriptor();
    void WireCW();
    TSSBKeyer::Hooks VoiceHooks();
    void WireControls();
    void RepeatTimerFired();
    FKeyContext CurrentFKeyContext() const;
    bool Recording() const;

    Settings& settings_;
    EntryLine& entry_;
    RadioLink& radio_;
    const ContestSession& session_;
    KeyerMessages messages_;
    KeyerControls controls_;
    QTimer repeatTimer_;
    std::function<SentExchange()> sentExchange_;
    int lastFunctionKey_ = 0;
    bool tuning_ = false;
    // The CAT port's descriptor when the CW port is the CAT port, read by the keyer's thread
    // when it opens its line; -1 for a port of the keyer's own.
    std::atomic<int> sharedFd_{-1};
    ModemControl* modemControl_ = nullptr;

    std::unique_ptr<TCWKeyer> cw_;
    std::unique_ptr<TSSBKeyer> voice_;
};

}  // namespace orvanto
