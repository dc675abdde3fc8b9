#pragma once

#include "keyer/CWKeyer.h"
#include "log/EntryRules.h"

#include <QObject>

namespace orvanto {

class Settings;

// The keyers' control panel as the operator sets it: CW speed, the two monitors, auto repeat
// with its pause, the PTT lamp and which keyer's panel the mode shows. The keyer status window
// shows it and forwards its edits here; the keyer link feeds the keyers from it. Kept in
// [KeyerStatus] between runs.
class KeyerControls : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultRepeatPause = 3000;

    explicit KeyerControls(QObject* parent = nullptr);

    // Words per minute, always within kMinCWSpeed ... kMaxCWSpeed.
    int Speed() const { return speed_; }
    // A speed outside kMinCWSpeed ... kMaxCWSpeed is refused: false, the speed stays.
    bool SetSpeed(int wpm);
    bool CWMonitor() const { return cwMonitor_; }
    void SetCWMonitor(bool on);
    bool SSBMonitor() const { return ssbMonitor_; }
    void SetSSBMonitor(bool on);
    bool AutoRepeat() const { return autoRepeat_; }
    void SetAutoRepeat(bool on);
    // Milliseconds between repetitions; negative values count as 0.
    int RepeatPause() const { return repeatPause_; }
    void SetRepeatPause(int ms);
    TCWKeyer::Lamp Lamp() const { return lamp_; }
    void SetLamp(TCWKeyer::Lamp lamp);
    KeyerPanel Panel() const { return panel_; }
    void SetPanel(KeyerPanel panel);

    // [KeyerStatus]. Loading sets every value through its setter, so each change is signalled
    // as if the operator had made it; a stored speed outside the limits is brought inside them.
    void Load(const Settings& settings);
    void Save(Settings& settings) const;

signals:
    void SpeedChanged(int wpm);
    void CWMonitorChanged(bool on);
    void SSBMonitorChanged(bool on);
    void AutoRepeatChanged(bool on);
    void RepeatPauseChanged(int ms);
    void LampChanged(orvanto::TCWKeyer::Lamp lamp);
    void PanelChanged(orvanto::KeyerPanel panel);

private:
    int speed_ = 20;
    bool cwMonitor_ = false;
    bool ssbMonitor_ = false;
    bool autoRepeat_ = false;
    int repeatPause_ = kDefaultRepeatPause;
    TCWKeyer::Lamp lamp_ = TCWKeyer::Lamp::Off;
    KeyerPanel panel_ = KeyerPanel::Cw;
};

}  // namespace orvanto
