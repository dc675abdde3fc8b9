/*
 * A line edit for a fixed-length number that lets only digits in. Editing commands that could
 * bring other text in are swallowed, and printable keys other than digits are dropped. Digits are
 * inserted until the field holds Length characters, and after that they push the first character
 * out. Keys that are not typed characters keep the line edit's own handling.
 */
#include "log/ui/NREdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

namespace orvanto {

namespace {

// Editing commands that could bring anything but digits into the field.
bool IsEditingCommand(const QKeyEvent* event) {
    static constexpr QKeySequence::StandardKey kCommands[] = {
        QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo};
    for (const QKeySequence::StandardKey command : kCommands) {
        if (event->matches(command)) {
            return true;
        }
    }
    return false;
}

// A printable character typed without Ctrl, Alt or Meta.
bool IsTypedCharacter(const QKeyEvent* event) {
    const QString text = event->text();
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
           text.size() == 1 && text[0].isPrint();
}

}  // namespace

TNREdit::TNREdit(QWidget* parent) : QLineEdit(parent) {}

void TNREdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Gaining focus leaves the caret at the end with nothing selected, so a digit typed next
    // either extends the number or shifts it.
    deselect();
    end(false);
}

void TNREdit::keyPressEvent(QKeyEvent* event) {
    if (IsEditingCommand(event)) {
        event->accept();
        return;
    }
    if (!IsTypedCharacter(event)) {
        // Keys with no printable text, or typed with Ctrl, Alt or Meta, are handled here.
        QLineEdit::keyPressEvent(event);  // Backspace, Delete, moving, copying, dialog keys
        return;
    }
    event->accept();
    const QChar digit = event->text().at(0);
    if (digit < u'0' || digit > u'9') {
        return;
    }
    if (text().size() < length_) {
        insert(QString(digit));
        return;
    }
    // With the field full, e.g. Length 3, "123", caret 1 and "4" typed: "1423" keeps its right
    // three, "423", and the caret goes back to 1. With a selection, the selected text is replaced
    // first.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    QString value = text();
    if (hasSelectedText()) {
        value.remove(selectionStart(), selectionLength());
    }
    value.insert(caret, digit);
    setText(value.right(length_));
    setCursorPosition(caret);
}

}  // namespace orvanto
