#pragma once

#include "radio/RadioChoice.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvanto {

class Program;

// "Port setup": which line keys CW (none, a serial port's DTR/RTS, a parallel port, the
// cwdaemon keying daemon at an address), which
// serial port carries CAT, the PTT lead time, the sidetone pitch and the paddle. Its controls
// are read from [_PortSetup] when it is created; closing it by any means writes them back and
// applies them, so Cancel keeps what is shown just as OK does.
class T_PortSetup : public QDialog {
    Q_OBJECT

public:
    // "CW on port:" items.
    enum CWLine { kNoLine = 0, kComLine = 1, kLptLine = 2, kCwDaemonLine = 3 };

    explicit T_PortSetup(Program& program, QWidget* parent = nullptr);

    void ReadSettings();
    void WriteSettings();
    // Hands the settings to the CW keyer and assigns and opens the CAT port.
    void ApplyPortSetup();

    // The "RIG settings" labels, written by the options' radio choice.
    void SetRigLabels(const RadioChoice::PortSetupLabels& labels);

signals:
    // "Change RIG": the options dialog on its CAT page.
    void ChangeRigRequested();

protected:
    // Every way of closing ends here; a number field that cannot be taken keeps it open.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the port choice that "CW on port:" needs and hides the others.
    void ShowCWPortControls();
    // The messages beside the two number fields; false when either has one.
    bool ShowNumberProblems();

    Program& program_;
    QGroupBox* cwPortGroup_ = nullptr;
    QButtonGroup* cwPort_ = nullptr;
    QGroupBox* comPortsBox_ = nullptr;
    QComboBox* comPorts_ = nullptr;
    QGroupBox* lptPortsBox_ = nullptr;
    QComboBox* lptPorts_ = nullptr;
    QSpinBox* editPort_ = nullptr;
    QGroupBox* cwDaemonBox_ = nullptr;
    QLineEdit* cwDaemonAddress_ = nullptr;
    QCheckBox* paddle_ = nullptr;
    QCheckBox* checkCat_ = nullptr;
    QComboBox* catPorts_ = nullptr;
    QLineEdit* pttDelay_ = nullptr;
    QLabel* pttDelayProblem_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLabel* frequencyProblem_ = nullptr;
    QLabel* labelManufacturer_ = nullptr;
    QLabel* labelModel_ = nullptr;
    QLabel* labelBaudRate_ = nullptr;
    QLabel* labelQueryInterval_ = nullptr;
};

}  // namespace orvanto
