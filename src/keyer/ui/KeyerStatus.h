#pragma once

#include <QColor>
#include <QWidget>

#include "keyer/KeyerControls.h"

class QCheckBox;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace orvanto {

// A small round lamp: dark when off, lit green or red.
class PttLamp : public QWidget {
    Q_OBJECT

public:
    explicit PttLamp(QWidget* parent = nullptr);

    TCWKeyer::Lamp Lamp() const { return lamp_; }
    void SetLamp(TCWKeyer::Lamp lamp);
    // The colour the lamp is painted in for a state.
    static QColor Colour(TCWKeyer::Lamp lamp);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TCWKeyer::Lamp lamp_ = TCWKeyer::Lamp::Off;
};

// "CW/Voice keyer status": the keyers' control panel. The CW panel (speed box, speed slider,
// sidetone "monitor") and the phone panel share one place, chosen by the controls' panel; the
// bottom row (auto repeat, its pause, the PTT lamp) is always shown. The window only shows the
// controls object and forwards the operator's edits to it; whatever changes the controls
// elsewhere shows here at once.
class T_KeyerStatus : public QWidget {
    Q_OBJECT

public:
    explicit T_KeyerStatus(KeyerControls& controls, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    QWidget* BuildCWPanel();
    QWidget* BuildSSBPanel();
    QWidget* BuildRepeatPanel();
    void ConnectControls();

    // The operator's edits.
    void SpeedBoxChanged(int wpm);
    void SliderMoved(int wpm);
    void PauseEdited(const QString& text);

    // The controls' state shown without feeding it back.
    void ShowSpeed(int wpm);
    void ShowPause(int ms);
    void ShowPanel(KeyerPanel panel);

    KeyerControls& controls_;
    QWidget* cwPanel_ = nullptr;
    QWidget* ssbPanel_ = nullptr;
    QSpinBox* speedBox_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    QCheckBox* cwMonitor_ = nullptr;
    QCheckBox* ssbMonitor_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QLineEdit* pause_ = nullptr;
    PttLamp* lamp_ = nullptr;
};

}  // namespace orvanto
