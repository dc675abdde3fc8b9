#pragma once

#include "radio/PtyTransceiver.h"

#include <QtGlobal>

namespace orvanto::test {

// The TS-850: text commands ending in ";". "FA"/"FB" with eleven digits of Hz set a VFO,
// "MD" with a digit sets the mode, "IF;" reads the status. "AI1;" turns on the automatic
// information output: the radio then sends its "IF" status right away and after every change,
// the operator's included. A command it does not know is answered "?;".
class TS850Simulator : public PtyTransceiver {
public:
    // Mode digits.
    static constexpr char kLSB = '1', kUSB = '2', kCW = '3', kFM = '4', kAM = '5', kFSK = '6',
                          kCWR = '7', kFSKR = '9';

    qint64 FrequencyHz() const { return vfoA_; }
    qint64 VfoBHz() const { return vfoB_; }
    char ModeDigit() const { return mode_; }
    bool AutoInformation() const { return autoInformation_; }
    void SetState(qint64 hz, char mode) {
        vfoA_ = hz;
        mode_ = mode;
    }

    // The operator turns the dial: reported only with automatic information on.
    void Dial(qint64 hz) {
        vfoA_ = hz;
        Changed();
    }

    // The 38-character status: "IF", the frequency in Hz (11 digits), step, RIT offset, RIT,
    // XIT, memory bank and channel, RX/TX, then the mode digit at position 30 and the rest.
    QByteArray Status() const {
        return "IF" + QByteArray::number(vfoA_).rightJustified(11, '0') + "00000" + "+0000" + "0" +
               "0" + "0" + "00" + "0" + mode_ + "0" + "0" + "0" + "0" + "00" + "0" + ";";
    }

protected:
    void Take(QByteArray& input) override {
        for (;;) {
            const qsizetype end = input.indexOf(';');
            if (end < 0) {
                return;
            }
            const QByteArray command = input.left(end);
            input.remove(0, end + 1);
            Command(command);
        }
    }

private:
    void Command(const QByteArray& command) {
        if (command == "AI1") {
            autoInformation_ = true;
            Transmit(Status());
        } else if (command == "AI0") {
            autoInformation_ = false;
        } else if (command == "IF") {
            Transmit(Status());
        } else if ((command.startsWith("FA") || command.startsWith("FB")) && command.size() == 13) {
            bool ok = false;
            const qint64 hz = command.mid(2).toLongLong(&ok);
            if (!ok) {
                Transmit("?;");
                return;
            }
            (command[1] == 'A' ? vfoA_ : vfoB_) = hz;
            Changed();
        } else if (command.startsWith("MD") && command.size() == 3 && command[2] >= '1' &&
                   command[2] <= '9') {
            mode_ = command[2];
            Changed();
        } else {
            Transmit("?;");
        }
    }

    void Changed() {
        if (autoInformation_) {
            Transmit(Status());
        }
    }

    qint64 vfoA_ = 3'550'000;
    qint64 vfoB_ = 3'550'000;
    char mode_ = kCW;
    bool autoInformation_ = false;
};

}  // namespace orvanto::test
