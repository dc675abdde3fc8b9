#pragma once

#include <QChar>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace orvanto {

// Key helpers of the fixed-format entry fields (time, locator, report).

// Editing commands that would change the text around the typed-key rules (Delete, paste, cut,
// undo, redo, the delete-word commands).
bool IsEditingCommand(const QKeyEvent* event);

// The character a key types, '\b' for Backspace; none for keys that move, select, copy or
// belong to the window.
std::optional<QChar> TypedCharacter(const QKeyEvent* event);

// Puts the key over the character at index (appends it at the end) and the caret at caret.
void OverwriteAt(QLineEdit& edit, int index, QChar key, int caret);

}  // namespace orvanto
