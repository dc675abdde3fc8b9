// The main window's part in the keyers: the log window's keyer commands, the messages window
// for editing and keyboard sending, the keyer settings dialog and the sound's error boxes.

#include "app/Program.h"
#include "app/ui/MessagesForm.h"
#include "app/ui/Orvanto.h"
#include "app/ui/WindowKeyWatch.h"
#include "keyer/ui/Keyer.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <functional>

namespace orvanto {

namespace {

// The keyer commands that work wherever the focus is in the main window and its tool windows.
// Caps Lock cannot be a shortcut: its key press is watched for instead.
void AddKeyerShortcuts(QWidget& window, const std::function<void(T_LogForm::KeyerCommand)>& run) {
    using Command = T_LogForm::KeyerCommand;
    // Each row gives an action's object name, its menu text, its key and the command it runs.
    const struct {
        const char* name;
        const char* text;
        QKeyCombination key;
        Command command;
    } shortcuts[] = {
        {"CWfromkeyboard1", "CW from keyboard", Qt::ALT | Qt::Key_K, Command::CwFromKeyboard},
        {"une1", "Tune", Qt::ALT | Qt::Key_T, Command::Tune},
        {"AutorepeatONOFF1", "Auto repeat ON/OFF", Qt::ALT | Qt::Key_R, Command::AutoRepeat},
        {"MonitorONOFF1", "Monitor ON/OFF", Qt::ALT | Qt::Key_Y, Command::Monitor},
    };
    for (const auto& shortcut : shortcuts) {
        // The window parents the action and so owns it; the shortcut takes effect only once
        // addAction adds the action to the window.
        auto* action = new QAction(QString::fromLatin1(shortcut.text), &window);
        action->setObjectName(QString::fromLatin1(shortcut.name));
        action->setShortcut(shortcut.key);
        // Each action captures its own command by value; with the window as context, the
        // connection ends when the window is destroyed.
        QObject::connect(action, &QAction::triggered, &window,
                         [run, command = shortcut.command] { run(command); });
        window.addAction(action);
    }
    // Caps Lock runs the Ptt command, and KeyerCommand flips the stored PTT state on each press.
    new WindowKeyWatch(window, Qt::Key_CapsLock, [run] { run(Command::Ptt); });
}

}  // namespace

void T_Orvanto::ConnectKeyer() {
    KeyerLink& keyer = program_.Keyer();
    // logForm_ must already exist here, as it is dereferenced at once and later inside the
    // lambdas.
    AddKeyerShortcuts(*this, [this](T_LogForm::KeyerCommand command) { KeyerCommand(command); });
    // The settings dialog works on the keyer's message store and is owned by this window.
    keyerSettings_ = new T_Keyer(keyer.Messages(), this);
    // The keyer pulls the sent RST and number on demand, reading both fields as they stand at that
    // moment.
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
                // The edit works on a copy: the message is stored only if EditMessage returns
                // true, and the call field regains focus either way.
                QString edited = text;
                if (T_MessagesForm::EditMessage(FunctionKeyName(key), edited, this)) {
                    keyer.StoreCWMessage(key, edited);
                }
                FocusCallField();
            });
    connect(&keyer, &KeyerLink::KeyboardSendingRequested, this, [this, &keyer] {
        // The form lives on the stack for the modal exec; its text reaches the keyer while it is
        // open, and the connection ends when the form is destroyed.
        T_MessagesForm form(this);
        form.StartCwFromKeyboard();
        connect(&form, &T_MessagesForm::TextChanged, &keyer, &KeyerLink::KeyboardTextChanged);
        form.exec();
        FocusCallField();
    });
    connect(&keyer, &KeyerLink::SoundErrorRaised, this, [this](const SoundError& error) {
        // An empty caption falls back to the program's name, and yesNo chooses Yes/No buttons
        // instead of Ok.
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
    // Commands from the shortcuts, the Caps Lock watch and the log window all arrive here; Qrq and
    // Qrs step the speed by one either way.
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
