/*
 * Key handling shared by the fixed-format entry fields. One helper spots editing commands, one
 * reduces a key press to the single character it types or a backspace, and one overwrites or
 * appends a character and places the caret.
 */
#include "log/ui/EntryKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace orvanto {

bool IsEditingCommand(const QKeyEvent* event) {
    // These are matched through the platform's own key bindings, so each platform's shortcuts are
    // caught.
    static constexpr QKeySequence::StandardKey kCommands[] = {QKeySequence::Delete,
                                                              QKeySequence::Paste,
                                                              QKeySequence::Cut,
                                                              QKeySequence::Undo,
                                                              QKeySequence::Redo,
                                                              QKeySequence::DeleteStartOfWord,
                                                              QKeySequence::DeleteEndOfWord,
                                                              QKeySequence::DeleteEndOfLine,
                                                              QKeySequence::DeleteCompleteLine};
    for (const QKeySequence::StandardKey command : kCommands) {
        if (event->matches(command)) {
            return true;
        }
    }
    // The bare Delete key also counts, with any modifiers, even when no standard binding matched
    // it.
    return event->key() == Qt::Key_Delete;
}

std::optional<QChar> TypedCharacter(const QKeyEvent* event) {
    // With Ctrl, Alt or Meta held a key types nothing, so shortcuts pass through to the caller.
    // Shift alone still types.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    // Backspace is checked before the text, because its text is not printable.
    if (event->key() == Qt::Key_Backspace) {
        return QChar(u'\b');
    }
    const QString text = event->text();
    // Only exactly one printable character counts; empty or longer text gives none.
    if (text.size() == 1 && text[0].isPrint()) {
        return text[0];
    }
    return std::nullopt;
}

void OverwriteAt(QLineEdit& edit, int index, QChar key, int caret) {
    QString value = edit.text();
    // Any index at or past the end appends at the end, not at that index.
    if (index < value.size()) {
        value[index] = key;
    } else {
        value.append(key);
    }
    // The caret is set after setText, because setText moves it to the end.
    edit.setText(value);
    edit.setCursorPosition(caret);
}

}  // namespace orvanto
