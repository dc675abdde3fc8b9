/*
 * Ties the CW keyer and the voice keyer to the settings, the entry line, the radio link and the
 * contest session. The constructor connects signals that act only once Start has built cw_; Start
 * builds the keyers from the devices handed in or from defaults, wires their hooks, loads messages
 * and controls, then applies options and port setup. Stop writes their state back in one batch and
 * drops them. Started() is just "cw_ exists", so each command that reaches cw_ or voice_ checks it
 * first. The single-shot repeat timer is started and stopped by the keyers' hooks and by FClick;
 * RepeatTimerFired either sends F1 again or ends the repetition.
 */
#include "app/KeyerLink.h"

#include "app/ContestSession.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerSettings.h"
#include "keyer/MicrophoneMute.h"
#include "keyer/SerialKeyLine.h"
#include "keyer/Sidetone.h"
#include "log/EntryLine.h"
#include "platform/PortChoice.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"
#include "radio/RadioLink.h"
#include "reference/PrefixSplit.h"

#include <QDateTime>
#include <algorithm>

namespace orvanto {

KeyerLink::KeyerLink(Settings& settings, EntryLine& entry, RadioLink& radio,
                     const ContestSession& session, QObject* parent)
    : QObject(parent), settings_(settings), entry_(entry), radio_(radio), session_(session) {
    // Single-shot, so each round of auto repeat needs a fresh start from a keyer hook or from
    // FClick; the timer never keeps firing on its own.
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &KeyerLink::RepeatTimerFired);
    connect(&entry_, &EntryLine::KeyerPanelRequested, &controls_, &KeyerControls::SetPanel);
    connect(&entry_, &EntryLine::MonitorSwitched, this, [this](bool phone, bool on) {
        phone ? controls_.SetSSBMonitor(on) : controls_.SetCWMonitor(on);
    });
    // A port shared with CAT opens, whichever side opens it, with DTR and RTS as the keyer
    // holds them.
    radio_.SetSharedPortLines([this] {
        // Before Start the radio gets the default line state; afterwards it gets the keyer's key
        // and PTT state as they are at the moment the port opens.
        return Started() ? ModemLineState{cw_->KeyIsDown(), cw_->PTTOn()} : ModemLineState{};
    });
    // Each change of the rig port refreshes sharedFd_, so the keyer's next serial line takes the
    // descriptor of the port as it now stands.
    connect(&radio_, &RadioLink::RigPortChanged, this, &KeyerLink::TakeSharedDescriptor);
    connect(&radio_, &RadioLink::VFOAActiveChanged, this, [this](bool vfoAActive) {
        if (Started()) {
            // Dropped before Start; WireCW seeds the keyer with the station's VFO A state when it
            // is built.
            cw_->SetVFOAActive(vfoAActive);
        }
    });
}

KeyerLink::~KeyerLink() {
    // Saves through the references while they are still alive, then clears the shared-lines
    // callback, which captures this and must not outlive the object.
    Stop();
    radio_.SetSharedPortLines({});
}

void KeyerLink::Start() {
    Start(Devices{});
}

void KeyerLink::Start(Devices devices) {
    // A second Start does nothing, so a running keyer is neither rebuilt nor wired twice.
    if (Started()) {
        return;
    }
    // Stored before the keyer is made, because MakeLine hands it to every serial line the keyer
    // asks for.
    modemControl_ = devices.modemControl;
    // A keyer handed in whole is used as it is, and the clock and sidetone in devices are then
    // ignored.
    cw_ = devices.cw
              ? std::move(devices.cw)
              : std::make_unique<TCWKeyer>(
                    devices.clock ? std::move(devices.clock) : std::make_unique<SteadyKeyerClock>(),
                    [this](int line, const QString& comPort, int lptBase) {
                        return MakeLine(line, comPort, lptBase);
                    },
                    devices.sidetone ? std::move(devices.sidetone) : MakeSidetone());
    auto sound = std::make_unique<TKavloSound>(
        devices.sound ? std::move(devices.sound) : MakeSoundCard(),
        devices.mixer ? std::move(devices.mixer) : std::make_unique<AlsaMixer>());
    sound->OnError = [this](const SoundError& error) { emit SoundErrorRaised(error); };
    voice_ = std::make_unique<TSSBKeyer>(std::move(sound), VoiceHooks());
    // The controls are wired before they load. Speed and monitor are then pushed once more, so the
    // keyer holds the loaded values whether or not loading emits change signals.
    WireCW();
    messages_.Load(settings_);
    WireControls();
    controls_.Load(settings_);
    // Once more, as a click on the status window would: the speed and the CW monitor.
    cw_->SetSpeed(controls_.Speed());
    cw_->SetMonitor(controls_.CWMonitor());
    ApplyOptions();
    ApplyPortSetup();
    // With runThread false nothing starts the keyer's loop; the caller drives it.
    if (devices.runThread) {
        cw_->Start();
    }
}

void KeyerLink::Stop() {
    if (!Started()) {
        return;
    }
    repeatTimer_.stop();
    voice_->Stop();
    cw_->Stop();
    // Everything is written inside one batch. The VFO B delays are read from cw_, so the keyers
    // are released only after Finish.
    IniFile::Batch batch(settings_.File());
    settings_.SetInteger(setting::VFOBSetDelay, cw_->VFOBSetDelay());
    settings_.SetInteger(setting::VFOBClearDelay, cw_->VFOBClearDelay());
    messages_.Save(settings_);
    controls_.Save(settings_);
    batch.Finish();
    // voice_ goes first because its PTT hook calls into cw_.
    voice_.reset();
    cw_.reset();
}

std::unique_ptr<KeyLine> KeyerLink::MakeLine(int line, const QString& comPort, int lptBase) {
    // Only a serial line is built here, with the descriptor as it stands at this call and the
    // stored modem control. Every other kind comes from the keyer's own factory.
    if (line == TCWKeyer::LineSerial) {
        return std::make_unique<SerialKeyLine>(comPort, sharedFd_.load(), modemControl_);
    }
    return TCWKeyer::MakeLine(line, comPort, lptBase);
}

bool KeyerLink::SharesCATPort() const {
    // The CW port counts as shared only while a rig is connected and the CW port is also one of
    // the radio's ports.
    return settings_.Boolean(setting::RigConnected) &&
           CWPortIsCATPort(settings_, radio_.PortNames());
}

void KeyerLink::TakeSharedDescriptor() {
    // The keyer's line keeps the descriptor it took when it opened; this one is for the next
    // opening. A closed port's number may be taken by anything else meanwhile: never kept.
    sharedFd_ = SharesCATPort() ? radio_.RigPort().NativeHandle() : -1;
}

void KeyerLink::WireCW() {
    cw_->SetCallSplitter([](const QString& call) {
        const PrefixSplit split = SplitPrefix(call);
        return CallParts{split.prefix, split.suffix};
    });
    // The radio's answer comes later; RadioLink::VFOAActiveChanged hands it over.
    cw_->SetVFOBHooks([this] { radio_.Station().VFOBSet(); },
                      [this] { radio_.Station().VFOBClear(); });
    // The delays that Stop saved come back here.
    cw_->SetVFOBDelays(settings_.Integer(setting::VFOBSetDelay),
                       settings_.Integer(setting::VFOBClearDelay));
    cw_->SetVFOAActive(radio_.Station().VFOAActive());
    cw_->SetStatusHook([this](const QString& text) { emit StatusText(text); });
    cw_->SetLampHook([this](TCWKeyer::Lamp lamp) { controls_.SetLamp(lamp); });
    cw_->SetRepeatTimerHook([this](bool on) { on ? repeatTimer_.start() : repeatTimer_.stop(); });
    cw_->SetLineErrorHook([this](const QString& text) { emit StatusText(text); });
    // The call text starts out empty until CallTextChanged delivers the field's text.
    cw_->SetCallText(QString());
}

TSSBKeyer::Hooks KeyerLink::VoiceHooks() {
    TSSBKeyer::Hooks hooks;
    // The voice keyer keys PTT through the CW keyer's line, which ApplyPortSetup has already
    // opened.
    hooks.ptt = [this](bool on) { cw_->PTT(on); };
    // These lambdas read settings and controls at each call, so later changes apply without
    // rewiring.
    hooks.autoMute = [this] { return settings_.Boolean(setting::AutoMute); };
    hooks.autoRepeat = [this] {
        return TSSBKeyer::AutoRepeat{controls_.AutoRepeat(), controls_.RepeatPause()};
    };
    hooks.lampGreen = [this] { controls_.SetLamp(TCWKeyer::Lamp::Green); };
    hooks.repeatTimer = [this](bool enabled) {
        enabled ? repeatTimer_.start() : repeatTimer_.stop();
    };
    hooks.clearStatus = [this] { emit StatusText(QString()); };
    return hooks;
}

void KeyerLink::WireControls() {
    connect(&controls_, &KeyerControls::SpeedChanged, this,
            [this](int wpm) { cw_->SetSpeed(wpm); });
    connect(&controls_, &KeyerControls::CWMonitorChanged, this,
            [this](bool on) { cw_->SetMonitor(on); });
    connect(&controls_, &KeyerControls::SSBMonitorChanged, this,
            [this](bool on) { voice_->MuteMicrophone(on); });
    // A change of either the auto-repeat switch or the pause pushes both values. It runs once now,
    // so the keyer holds a value before any change signal arrives.
    const auto autoRepeat = [this] {
        cw_->SetAutoRepeat(controls_.AutoRepeat(), controls_.RepeatPause());
    };
    connect(&controls_, &KeyerControls::AutoRepeatChanged, this, autoRepeat);
    connect(&controls_, &KeyerControls::RepeatPauseChanged, this, autoRepeat);
    autoRepeat();
}

void KeyerLink::ApplyOptions() {
    if (Started()) {
        ApplyStoredRatios(*cw_, settings_);
    }
}

void KeyerLink::ApplyPortSetup() {
    if (!Started()) {
        return;
    }
    const int line = settings_.Integer(setting::CWPort);
    const QString comPort = StoredCWComPort(settings_, radio_.PortNames());
    // For a serial line, any message being sent is aborted before the line is changed.
    if (line == TCWKeyer::LineSerial) {
        cw_->AbortSending();
    }
    // Refreshed before SetLine, so a serial line built for the new setup gets the current
    // descriptor.
    TakeSharedDescriptor();
    cw_->SetLine(line);
    cw_->SetComPortName(comPort);
    cw_->SetLPTBase(StoredLptBase(settings_));
    cw_->SetCwDaemonAddress(settings_.Text(setting::CwDaemonAddress));
    cw_->SetPTTDelay(settings_.Integer(setting::PTTDelay));
    // A frequency with no divisor leaves the keyer's current divisor untouched.
    if (const std::optional<int> divisor =
            SpeakerDivisor(settings_.Integer(setting::SpeakerFreq))) {
        cw_->SetSpeakerDivisor(*divisor);
    }
    cw_->SetPaddleConnected(settings_.Boolean(setting::CWPaddleConnected));
    cw_->RequestPortCheck();
}

FKeyContext KeyerLink::CurrentFKeyContext() const {
    // Without a source set, $R and $N expand from empty text.
    const SentExchange sent = sentExchange_ ? sentExchange_() : SentExchange{};
    FKeyContext context;
    context.mode = entry_.Mode();
    context.keyerSending = cw_->Sending();
    context.recording = Recording();
    context.messagesByOperator = settings_.Boolean(setting::MessagesByOperator);
    context.programDirectory = ProgramDirectory();
    context.operatorName = entry_.Operator();
    // Taken as UTC time at the moment of the key press.
    context.macros = MacroContext{.ownCall = session_.Header().Call,
                                  .ownLocator = session_.Header().WWL_sent,
                                  .sentReport = sent.report,
                                  .sentNumber = sent.number,
                                  .time = QDateTime::currentDateTimeUtc().time(),
                                  .cwAbbreviation = settings_.Boolean(setting::CWAbbreviation),
                                  .addLeadingZero = settings_.Boolean(setting::AddLeadingZero)};
    return context;
}

bool KeyerLink::Recording() const {
    return voice_->Sound().Mode() == TKavloSound::kModeRecord;
}

void KeyerLink::FClick(int key, bool shift) {
    if (!Started()) {
        return;
    }
    // FClickAction decides what the key does; this method only carries out the steps it returns.
    const FKeyAction action = FClickAction(key, shift, messages_, CurrentFKeyContext());
    if (action.stopRepeatTimer) {
        repeatTimer_.stop();
        // A voice message left waiting for its repetition: only another voice message keeps
        // the microphone muted.
        if (action.kind != FKeyAction::Kind::PlayVoice) {
            voice_->EndRepeat();
        }
    }
    if (action.storeCqFrequency) {
        entry_.StoreCQFrequency();
    }
    if (action.rememberForRepeat) {
        lastFunctionKey_ = key;
        // QTimer takes milliseconds, and the interval is held at 1 or more: a pause of 0 becomes 1
        // ms.
        repeatTimer_.setInterval(std::max(1, controls_.RepeatPause()));
    }
    switch (action.kind) {
        case FKeyAction::Kind::Nothing:
            break;
        case FKeyAction::Kind::SendCW:
            // The ratios are applied again before each message, so option changes made since the
            // last key take effect.
            ApplyStoredRatios(*cw_, settings_);
            cw_->Enqueue(action.text);
            break;
        case FKeyAction::Kind::PlayVoice:
            emit StatusText(action.status);
            voice_->Play(action.text);
            break;
        case FKeyAction::Kind::EditCW:
            emit EditMessageRequested(key, action.text);
            break;
        case FKeyAction::Kind::RecordVoice:
            // A folder that cannot be made yields a problem text, and no recording is started.
            if (const std::optional<QString> problem = CreateRecordingFolder(action.text)) {
                emit StatusText(*problem);
                break;
            }
            emit StatusText(action.status);
            voice_->Record(action.text);
            if (!Recording()) {
                // It could not start; the sound's error says why.
                emit StatusText(QString());
            }
            break;
        case FKeyAction::Kind::Escape:
            EscapeClick();
            break;
    }
}

void KeyerLink::StoreCWMessage(int key, const QString& text) {
    // Messages are stored in upper case: "cq test" becomes "CQ TEST".
    messages_.SetCWMessage(key, text.toUpper());
}

bool KeyerLink::Transmitting() const {
    return Started() && (cw_->Sending() || voice_->Sound().Playing() || Recording() || tuning_ ||
                         repeatTimer_.isActive());
}

bool KeyerLink::EscapeClick() {
    if (!Started()) {
        return false;
    }
    // Read before anything is stopped, so the result describes the state at the key press.
    const bool transmitting = Transmitting();
    const EscapeSteps steps = EscapeClickSteps(Recording(), tuning_, false);
    voice_->StopByUser();
    if (steps.stopRecording) {
        emit StatusText(QString());
        cw_->PTT(false);
    }
    if (steps.abortCW) {
        cw_->AbortSending();
    }
    if (steps.tuneOff) {
        tuning_ = false;
        cw_->Tune(false);
    }
    repeatTimer_.stop();
    return transmitting;
}

bool KeyerLink::CWFromKeyboard() {
    if (!Started() || !IsCWMode(entry_.Mode())) {
        return false;
    }
    // Clearing the last key ends any F1 repetition. The keyboard text is emptied before the token
    // is queued, so no earlier text gets keyed.
    lastFunctionKey_ = 0;
    cw_->SetKeyboardText(QString());
    cw_->Enqueue(QString::fromUtf16(kKeyboardSendingToken));
    emit KeyboardSendingRequested();
    return true;
}

void KeyerLink::KeyboardTextChanged(const QString& text) {
    if (Started()) {
        cw_->SetKeyboardText(text);
    }
}

void KeyerLink::ToggleTune() {
    if (!Started()) {
        return;
    }
    // Transmitting and EscapeClick both read this flag.
    tuning_ = !tuning_;
    cw_->Tune(tuning_);
}

void KeyerLink::ManualPTT(bool on) {
    if (!Started()) {
        return;
    }
    controls_.SetLamp(TCWKeyer::Lamp::Green);
    cw_->PTT(on);
}

void KeyerLink::StepSpeed(int step) {
    // Only the controls change here; after Start the SpeedChanged connection passes the new speed
    // on to the keyer.
    controls_.SetSpeed(SteppedCWSpeed(controls_.Speed(), step));
}

void KeyerLink::ToggleAutoRepeat() {
    controls_.SetAutoRepeat(!controls_.AutoRepeat());
}

void KeyerLink::ToggleMonitor() {
    // The mode decides which monitor toggles, so the same key serves both CW and phone.
    if (MonitorFor(entry_.Mode()) == MonitorBox::CW) {
        controls_.SetCWMonitor(!controls_.CWMonitor());
    } else {
        controls_.SetSSBMonitor(!controls_.SSBMonitor());
    }
}

void KeyerLink::StopAutoRepeat() {
    repeatTimer_.stop();
    // A message still being keyed would start the timer again at its end.
    lastFunctionKey_ = 0;
    if (Started()) {
        cw_->EndRepeat();
        voice_->EndRepeat();
    }
}

void KeyerLink::CallTextChanged(const QString& call) {
    if (Started()) {
        cw_->SetCallText(call);
    }
}

// Auto repeat re-sends F1 only; after any other key the repetition ends here, and with it
// the PTT the CW keyer holds and the microphone the voice keyer keeps muted for a repetition
// without a pause.
void KeyerLink::RepeatTimerFired() {
    if (lastFunctionKey_ == 1) {
        FClick(1, false);
    } else if (Started()) {
        cw_->EndRepeat();
        voice_->EndRepeat();
    }
}

}  // namespace orvanto
