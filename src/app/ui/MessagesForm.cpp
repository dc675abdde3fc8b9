/*
 * A one-line dialog that keeps its text in upper case and has two modes, chosen by the Start
 * methods: editing a stored keyer message, or typing CW live. An event filter on the field turns
 * Enter, Esc and Alt+K into closing the dialog. In keyboard mode every close also passes through
 * done, which appends the end marker, so a close by key appends the marker twice.
 */
#include "app/ui/MessagesForm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanto {

namespace {

const QString kEndOfText = QStringLiteral("$K");

}  // namespace

T_MessagesForm::T_MessagesForm(QWidget* parent) : QDialog(parent), messages_(new QLineEdit(this)) {
    messages_->setObjectName(QStringLiteral("Messages"));
    messages_->installEventFilter(this);
    // setText re-enters this slot. The early return means TextChanged is emitted once, with the
    // upper-case text. Example: typing "a" into "CQ " gives "CQ a", which becomes "CQ A" with the
    // cursor put back at 4.
    connect(messages_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = messages_->cursorPosition();
            messages_->setText(upper);
            messages_->setCursorPosition(cursor);
            return;  // the upper-case text comes round again
        }
        emit TextChanged(text);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messages_);
    setMinimumWidth(360);
}

void T_MessagesForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void T_MessagesForm::SetText(const QString& text) {
    messages_->setText(text);
    // end(false) moves the cursor to the end without selecting anything.
    messages_->end(false);
}

QString T_MessagesForm::Text() const {
    return messages_->text();
}

void T_MessagesForm::StartEditMessage(const QString& name, const QString& text) {
    // Clears keyboard mode, so a form that was used for CW no longer appends the marker when it
    // closes.
    cwFromKeyboard_ = false;
    SetCaption(QStringLiteral("Set ") + name + QStringLiteral(" message!"));
    SetText(text);
}

void T_MessagesForm::StartCwFromKeyboard() {
    cwFromKeyboard_ = true;
    SetCaption(QStringLiteral("CW from keyboard"));
    SetText({});
}

// Runs a modal form on the stack. On cancel, or on any result other than Accepted, text is left
// unchanged.
bool T_MessagesForm::EditMessage(const QString& name, QString& text, QWidget* parent) {
    T_MessagesForm form(parent);
    form.StartEditMessage(name, text);
    if (form.exec() != QDialog::Accepted) {
        return false;
    }
    text = form.Text();
    return true;
}

void T_MessagesForm::EndKeyboardText() {
    // The marker is added through setText, so textChanged fires and TextChanged carries it on.
    messages_->setText(messages_->text() + kEndOfText);
}

void T_MessagesForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) {
        // Showing the dialog focuses the field as if tabbed to, which selects all of it.
        messages_->setFocus();
        messages_->end(false);
    }
}

bool T_MessagesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == messages_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool escape = key->key() == Qt::Key_Escape;
        // Only the Alt bit is tested, so Alt+K still counts while other modifiers are also held.
        const bool altK = key->key() == Qt::Key_K && (key->modifiers() & Qt::AltModifier);
        // This is checked before the plain Enter and Esc cases, so in keyboard mode Esc also ends
        // with accept, not reject.
        if (cwFromKeyboard_ && (enter || escape || altK)) {
            EndKeyboardText();
            accept();
            return true;
        }
        if (enter) {
            accept();
            return true;
        }
        if (escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached through accept, reject and every other path that ends the dialog, so keyboard mode
// always gets its marker here.
void T_MessagesForm::done(int result) {
    if (cwFromKeyboard_) {
        // Whatever ends the window, the keyer must see the end of the text.
        EndKeyboardText();
    }
    QDialog::done(result);
}

}  // namespace orvanto
