/*
 * Builds the keyer status window and keeps it in step with a KeyerControls object in both
 * directions. The operator's edits reach the controls through SpeedBoxChanged, PauseEdited and the
 * check boxes' toggled signals. ConnectControls routes the controls' change signals to the Show
 * methods, which set the widgets under QSignalBlocker so a shown value is not sent back. The speed
 * slider never calls the controls itself: it moves the spin box, whose valueChanged carries the
 * speed on. PttLamp paints the PTT state as a filled circle and repaints only when the state
 * changes.
 */
#include "keyer/ui/KeyerStatus.h"

#include "keyer/KeyerMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanto {

namespace {

// The slider covers 10 to 60 WPM in steps of 5, apart from the spin box's range. A speed outside
// 10 to 60 leaves the handle pinned at an end while the box shows the real value.
constexpr int kSliderMin = 10;
constexpr int kSliderMax = 60;
constexpr int kSliderStep = 5;
// The highest pause in ms that the pause box's validator accepts.
constexpr int kMaxRepeatPause = 600000;
constexpr int kLampSize = 14;

QCheckBox* NewCheckBox(const QString& name, const QString& caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// Sets a check box from the controls without handing the change back to them.
void ShowChecked(QCheckBox* box, bool on) {
    // The blocker mutes the box's signals until the end of this scope. As a result, the toggled
    // connection to the controls does not echo the change back.
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

}  // namespace

PttLamp::PttLamp(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PttLamp::SetLamp(TCWKeyer::Lamp lamp) {
    // Repeated states cost no repaint.
    if (lamp != lamp_) {
        lamp_ = lamp;
        update();
    }
}

QColor PttLamp::Colour(TCWKeyer::Lamp lamp) {
    switch (lamp) {
        case TCWKeyer::Lamp::Green:
            return {0, 210, 0};
        case TCWKeyer::Lamp::Red:
            return {230, 0, 0};
        case TCWKeyer::Lamp::Off:
            break;
    }
    return {40, 60, 40};
}

QSize PttLamp::sizeHint() const {
    return {kLampSize, kLampSize};
}

void PttLamp::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is the smaller side minus 2 px so that the 1 px outline fits, and it is centred.
    // For example, a 20x14 widget gives side 12 and a circle starting at (4, 1).
    const int side = std::min(width(), height()) - 2;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // The outline is the fill colour darkened (darker(250) divides the brightness by 2.5).
    painter.setPen(QPen(Colour(lamp_).darker(250), 1));
    painter.setBrush(Colour(lamp_));
    painter.drawEllipse(circle);
}

T_KeyerStatus::T_KeyerStatus(KeyerControls& controls, QWidget* parent)
    : QWidget(parent), controls_(controls) {
    setObjectName(QStringLiteral("_KeyerStatus"));
    setWindowTitle(QStringLiteral("CW/Voice keyer status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    cwPanel_ = BuildCWPanel();
    ssbPanel_ = BuildSSBPanel();
    layout->addWidget(cwPanel_);
    layout->addWidget(ssbPanel_);
    layout->addWidget(BuildRepeatPanel());
    layout->addStretch();
    // The panel is chosen from the controls' current value before the controls' signals are
    // connected. Later changes arrive through PanelChanged.
    ShowPanel(controls_.Panel());
    ConnectControls();
}

QSize T_KeyerStatus::sizeHint() const {
    // The window asks for at least 220 px of width. Its height comes from the layout.
    return QWidget::sizeHint().expandedTo(QSize(220, 0));
}

QWidget* T_KeyerStatus::BuildCWPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelCWKeyer"));

    speedBox_ = new QSpinBox(panel);
    speedBox_->setObjectName(QStringLiteral("Hitrost"));
    speedBox_->setRange(kMinCWSpeed, kMaxCWSpeed);
    speedBox_->setSingleStep(1);
    // The value is set before valueChanged is connected, so building the window does not send the
    // speed back to the controls. The check boxes and the pause box follow the same order.
    speedBox_->setValue(controls_.Speed());
    // Every whole number typed is a speed at once, digit by digit.
    speedBox_->setKeyboardTracking(true);
    connect(speedBox_, &QSpinBox::valueChanged, this, &T_KeyerStatus::SpeedBoxChanged);

    speedSlider_ = new QSlider(Qt::Horizontal, panel);
    speedSlider_->setObjectName(QStringLiteral("HitrostSlider"));
    speedSlider_->setRange(kSliderMin, kSliderMax);
    speedSlider_->setSingleStep(kSliderStep);
    speedSlider_->setPageStep(kSliderStep);
    speedSlider_->setTickInterval(kSliderStep);
    speedSlider_->setTickPosition(QSlider::TicksBelow);
    speedSlider_->setValue(controls_.Speed());
    // A drag counts when the slider is let go; keys, wheel and clicks beside the handle at once.
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int wpm) {
        // While the handle is held, each intermediate value is dropped. sliderReleased then sends
        // the final value once.
        if (!speedSlider_->isSliderDown()) {
            SliderMoved(wpm);
        }
    });
    connect(speedSlider_, &QSlider::sliderReleased, this,
            [this] { SliderMoved(speedSlider_->value()); });

    cwMonitor_ = NewCheckBox(QStringLiteral("CWMonitor"), QStringLiteral("monitor"),
                             controls_.CWMonitor(), panel);
    connect(cwMonitor_, &QCheckBox::toggled, &controls_, &KeyerControls::SetCWMonitor);

    auto* label = new QLabel(QStringLiteral("speed (WPM)"), panel);
    label->setBuddy(speedBox_);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0);
    layout->addWidget(speedBox_, 0, 1);
    layout->addWidget(cwMonitor_, 0, 2);
    layout->addWidget(speedSlider_, 1, 0, 1, 3);
    return panel;
}

QWidget* T_KeyerStatus::BuildSSBPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelSSBKeyer"));
    // Reached through the keyboard commands only; the phone panel shows nothing of its own.
    ssbMonitor_ = NewCheckBox(QStringLiteral("SSBMonitor"), QStringLiteral("monitor"),
                              controls_.SSBMonitor(), panel);
    // The box stays in the layout even while hidden, so the keyboard commands can still toggle it
    // through the controls.
    ssbMonitor_->hide();
    connect(ssbMonitor_, &QCheckBox::toggled, &controls_, &KeyerControls::SetSSBMonitor);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ssbMonitor_);
    return panel;
}

QWidget* T_KeyerStatus::BuildRepeatPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelRepeat"));

    repeat_ = NewCheckBox(QStringLiteral("RepeatCheck"), QStringLiteral("Repeat-pause of (ms) "),
                          controls_.AutoRepeat(), panel);
    connect(repeat_, &QCheckBox::toggled, &controls_, &KeyerControls::SetAutoRepeat);

    pause_ = new QLineEdit(QString::number(controls_.RepeatPause()), panel);
    pause_->setObjectName(QStringLiteral("AutoRepeatPause"));
    // The box accepts 0 to 600000, and its width fits seven digits plus 12 px. An emptied box
    // still emits textChanged, and PauseEdited handles it.
    pause_->setValidator(new QIntValidator(0, kMaxRepeatPause, pause_));
    pause_->setMaximumWidth(pause_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                            12);
    connect(pause_, &QLineEdit::textChanged, this, &T_KeyerStatus::PauseEdited);

    lamp_ = new PttLamp(panel);
    lamp_->setObjectName(QStringLiteral("PTTLed"));
    lamp_->SetLamp(controls_.Lamp());

    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(repeat_);
    layout->addWidget(pause_);
    layout->addStretch();
    layout->addWidget(lamp_);
    return panel;
}

void T_KeyerStatus::ConnectControls() {
    connect(&controls_, &KeyerControls::SpeedChanged, this, &T_KeyerStatus::ShowSpeed);
    connect(&controls_, &KeyerControls::CWMonitorChanged, this,
            [this](bool on) { ShowChecked(cwMonitor_, on); });
    connect(&controls_, &KeyerControls::SSBMonitorChanged, this,
            [this](bool on) { ShowChecked(ssbMonitor_, on); });
    connect(&controls_, &KeyerControls::AutoRepeatChanged, this,
            [this](bool on) { ShowChecked(repeat_, on); });
    connect(&controls_, &KeyerControls::RepeatPauseChanged, this, &T_KeyerStatus::ShowPause);
    // The lamp takes the controls' state directly. SetLamp skips repaints when the state repeats.
    connect(&controls_, &KeyerControls::LampChanged, lamp_, &PttLamp::SetLamp);
    connect(&controls_, &KeyerControls::PanelChanged, this, &T_KeyerStatus::ShowPanel);
}

void T_KeyerStatus::SpeedBoxChanged(int wpm) {
    {
        // The slider is blocked while it is matched to the box, so its valueChanged handler does
        // not call SliderMoved and set the box again.
        const QSignalBlocker blocker(speedSlider_);
        speedSlider_->setValue(wpm);
    }
    // The controls then emit SpeedChanged. ShowSpeed finds the box already equal and only re-sets
    // the slider.
    controls_.SetSpeed(wpm);
}

void T_KeyerStatus::SliderMoved(int wpm) {
    // Through the box, which hands the speed on.
    speedBox_->setValue(wpm);
}

void T_KeyerStatus::PauseEdited(const QString& text) {
    // An emptied box means a pause of 0.
    if (text.isEmpty()) {
        controls_.SetRepeatPause(0);
        return;
    }
    bool ok = false;
    const int ms = text.toInt(&ok);
    // Text that is not a whole number leaves the last pause in the controls unchanged.
    if (ok) {
        controls_.SetRepeatPause(ms);
    }
}

void T_KeyerStatus::ShowSpeed(int wpm) {
    // The box is rewritten only when it differs, so a value just typed there is not reset under
    // the operator's cursor.
    if (speedBox_->value() != wpm) {
        const QSignalBlocker blocker(speedBox_);
        speedBox_->setValue(wpm);
    }
    const QSignalBlocker blocker(speedSlider_);
    speedSlider_->setValue(wpm);
}

void T_KeyerStatus::ShowPause(int ms) {
    // An emptied box stands for 0 and is left for the operator to go on typing.
    bool ok = false;
    // An empty box counts as 0. Otherwise the text is parsed, and it is replaced when parsing
    // fails or the number differs. For example, "" with ms 0 is left alone, and "150" with ms 200
    // becomes "200".
    const int shown = pause_->text().isEmpty() ? 0 : pause_->text().toInt(&ok);
    if ((!ok && !pause_->text().isEmpty()) || shown != ms) {
        const QSignalBlocker blocker(pause_);
        pause_->setText(QString::number(ms));
    }
}

void T_KeyerStatus::ShowPanel(KeyerPanel panel) {
    // Cw shows only the CW panel and Ssb only the phone panel. Any other value hides both.
    cwPanel_->setVisible(panel == KeyerPanel::Cw);
    ssbPanel_->setVisible(panel == KeyerPanel::Ssb);
}

}  // namespace orvanto
