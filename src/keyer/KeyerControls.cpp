/*
 * Each setter stores its value and emits the matching signal only when the value changes, so
 * repeated or refused sets stay silent. Load and Save carry five of the values through settings;
 * the lamp and panel are neither loaded nor saved.
 */
#include "keyer/KeyerControls.h"

#include "keyer/KeyerMessages.h"
#include "platform/Settings.h"

#include <algorithm>

namespace orvanto {

KeyerControls::KeyerControls(QObject* parent) : QObject(parent) {}

bool KeyerControls::SetSpeed(int wpm) {
    // A refused speed emits nothing; the caller sees false.
    if (wpm < kMinCWSpeed || wpm > kMaxCWSpeed) {
        return false;
    }
    if (wpm != speed_) {
        speed_ = wpm;
        emit SpeedChanged(wpm);
    }
    return true;
}

void KeyerControls::SetCWMonitor(bool on) {
    if (on != cwMonitor_) {
        cwMonitor_ = on;
        emit CWMonitorChanged(on);
    }
}

void KeyerControls::SetSSBMonitor(bool on) {
    if (on != ssbMonitor_) {
        ssbMonitor_ = on;
        emit SSBMonitorChanged(on);
    }
}

void KeyerControls::SetAutoRepeat(bool on) {
    if (on != autoRepeat_) {
        autoRepeat_ = on;
        emit AutoRepeatChanged(on);
    }
}

void KeyerControls::SetRepeatPause(int ms) {
    // A negative pause is stored as 0, so setting -500 while the pause is 0 emits nothing.
    ms = std::max(ms, 0);
    if (ms != repeatPause_) {
        repeatPause_ = ms;
        emit RepeatPauseChanged(ms);
    }
}

void KeyerControls::SetLamp(TCWKeyer::Lamp lamp) {
    if (lamp != lamp_) {
        lamp_ = lamp;
        emit LampChanged(lamp);
    }
}

void KeyerControls::SetPanel(KeyerPanel panel) {
    if (panel != panel_) {
        panel_ = panel;
        emit PanelChanged(panel);
    }
}

void KeyerControls::Load(const Settings& settings) {
    SetRepeatPause(settings.Integer(setting::AutoRepeatPause));
    SetAutoRepeat(settings.Boolean(setting::AutoRepeat));
    SetSSBMonitor(settings.Boolean(setting::SSBMonitor));
    SetCWMonitor(settings.Boolean(setting::CWMonitor));
    // Clamping first pulls a stored speed outside the limits to the nearest one, where SetSpeed
    // alone would refuse it and keep the old speed.
    SetSpeed(std::clamp(settings.Integer(setting::CWSpeed), kMinCWSpeed, kMaxCWSpeed));
}

void KeyerControls::Save(Settings& settings) const {
    settings.SetInteger(setting::AutoRepeatPause, repeatPause_);
    settings.SetBoolean(setting::AutoRepeat, autoRepeat_);
    settings.SetBoolean(setting::SSBMonitor, ssbMonitor_);
    settings.SetBoolean(setting::CWMonitor, cwMonitor_);
    settings.SetInteger(setting::CWSpeed, speed_);
}

}  // namespace orvanto
