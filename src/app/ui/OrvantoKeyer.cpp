// The main window's part in the keyers: the log window's keyer commands, the messages window
// for editing and keyboard sending, the keyer settings dialog and the sound's error boxes.

#include "app/Program.h"
#include "app/ui/MessagesForm.h"
#include "app/ui/Orvanto.h"
#include "keyer/ui/Keyer.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"

#include <QLineEdit>
#include <QMessageBox>

namespace orvanto {

void T_Orvanto::ConnectKeyer() {
    KeyerLink& keyer = program_.Keyer();
    keyerSettings_ = new T_Keyer(keyer.Messages(), this);
    keyer.SetSentExchangeSource([this] {
        return SentExchange{logForm_->SentRstField()->text(), logForm_->SentNumberField()->text()};
    });
    connect(logForm_, &T_LogForm::KeyerMessageRequested, &keyer,
            [&keyer](int key) { keyer.FClick(key, false); });
    connect(logForm_, &T_LogForm::KeyerCommandRequested, this, &T_Orvanto::KeyerCommand);
    connect(logForm_, &T_LogForm::TransmitterKeyed, &keyer, &KeyerLink::ManualPTT);
    connect(logForm_->CallField(), &QLineEdit::textChanged, &keyer, &KeyerLink::CallTextChanged);
    connect(&keyer, &KeyerLink::StatusText, logForm_, &T_LogForm::ShowStatus);
    connect(&keyer, &KeyerLink::EditMessageRequested, this,
            [this, &keyer](int key, const QString& text) {
                QString edited = text;
                if (T_MessagesForm::EditMessage(FunctionKeyName(key), edited, this)) {
                    keyer.StoreCWMessage(key, edited);
                }
                FocusCallField();
            });
    connect(&keyer, &KeyerLink::KeyboardSendingRequested, this, [this, &keyer] {
        T_MessagesForm form(this);
        form.StartCwFromKeyboard();
        connect(&form, &T_MessagesForm::TextChanged, &keyer, &KeyerLink::KeyboardTextChanged);
        form.exec();
        FocusCallField();
    });
    connect(&keyer, &KeyerLink::SoundErrorRaised, this, [this](const SoundError& error) {
        QMessageBox box(QMessageBox::Critical,
                        error.caption.isEmpty() ? QStringLiteral("Orvanto") : error.caption,
                        error.text,
                        error.yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    });
}

void T_Orvanto::KeyerCommand(T_LogForm::KeyerCommand command) {
    KeyerLink& keyer = program_.Keyer();
    switch (command) {
        case T_LogForm::KeyerCommand::CwFromKeyboard:
            keyer.CWFromKeyboard();
            break;
        case T_LogForm::KeyerCommand::Tune:
            keyer.ToggleTune();
            break;
        case T_LogForm::KeyerCommand::Qrq:
            keyer.StepSpeed(+1);
            break;
        case T_LogForm::KeyerCommand::Qrs:
            keyer.StepSpeed(-1);
            break;
        case T_LogForm::KeyerCommand::Ptt:
            // Each press of Caps Lock switches its light, and PTT with it.
            manualPtt_ = !manualPtt_;
            keyer.ManualPTT(manualPtt_);
            break;
        case T_LogForm::KeyerCommand::AutoRepeat:
            keyer.ToggleAutoRepeat();
            break;
        case T_LogForm::KeyerCommand::Monitor:
            keyer.ToggleMonitor();
            break;
        case T_LogForm::KeyerCommand::StopAutoRepeat:
            keyer.StopAutoRepeat();
            break;
    }
}

}  // namespace orvanto
