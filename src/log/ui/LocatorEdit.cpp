/*
 * A line edit for a six-character locator: two field letters A to R, two digits and two subsquare
 * letters A to X, with '?' allowed anywhere for an unknown character. Every typed key goes through
 * TypedKey, which checks the key against the position of the caret and overwrites inside the text
 * or inserts at its end. Editing commands are swallowed and the text is kept upper case.
 * letterFlag_ carries one key's state to the next, so that letters typed where a digit belongs go
 * into the field pair.
 */
#include "log/ui/LocatorEdit.h"

#include "log/ui/EntryKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <optional>

namespace orvanto {

namespace {

bool IsFieldLetter(QChar c) {
    return c >= u'A' && c <= u'R';
}

bool IsSubsquareLetter(QChar c) {
    return c >= u'A' && c <= u'X';
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

TLocatorEdit::TLocatorEdit(QWidget* parent) : QLineEdit(parent) {
    // Also catches text set or pasted from outside. The setText inside fires this again, but the
    // text is then already upper case, which ends it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& value) {
        const QString upper = value.toUpper();
        if (upper != value) {
            const int caret = cursorPosition();
            setText(upper);
            setCursorPosition(caret);
        }
    });
}

void TLocatorEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    deselect();
    // Focus always leaves the caret at the end with nothing selected.
    end(false);
}

void TLocatorEdit::keyPressEvent(QKeyEvent* event) {
    // Delete, paste, cut, undo and the like are swallowed, so only the per-key rules change the
    // text.
    if (IsEditingCommand(event)) {
        event->accept();
        return;
    }
    if (const std::optional<QChar> typed = TypedCharacter(event)) {
        TypedKey(typed->toUpper(), *typed == u'\b');
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TLocatorEdit::ReplaceAt(int index, QChar key, int caret) {
    OverwriteAt(*this, index, key, caret);
}

void TLocatorEdit::TypedKey(QChar key, bool backspace) {
    // The flag is true only right after a letter was taken at position 2. Any other key clears it.
    const bool previousWasLetter = letterFlag_;
    letterFlag_ = false;
    const QString value = text();
    const int length = static_cast<int>(value.size());
    // With a selection, the key acts at its start and the selection is not deleted.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();

    if (backspace) {
        if (caret == 0) {
            // Backspace at the start drops the sixth character of a full locator and puts the
            // caret at 5, or at the end of shorter text.
            if (length == 6) {
                setText(value.left(5));
            }
            setCursorPosition(std::min(5, static_cast<int>(text().size())));
        } else if (caret == 6 || (caret < 6 && length <= caret)) {
            QLineEdit::backspace();
        }
        return;
    }

    const bool unknown = key == u'?';
    // A character typed where the text ends is inserted; inside the text it overwrites.
    const auto place = [&](int position) {
        if (length <= position) {
            insert(QString(key));
        } else {
            ReplaceAt(position, key, position + 1);
        }
    };
    switch (caret) {
        case 0:
            // Typed at the start, a key always overwrites the first character (or is appended to
            // empty text).
            if (IsFieldLetter(key) || unknown) {
                ReplaceAt(0, key, 1);
            }
            break;
        case 1:
            if (IsFieldLetter(key) || unknown) {
                place(1);
            }
            break;
        case 2:
            if (IsDigit(key) || unknown) {
                place(2);
            } else if (IsFieldLetter(key)) {
                QString shifted = value;
                if (previousWasLetter) {
                    shifted[0] = value[1];
                }
                shifted[1] = key;
                setText(shifted);
                setCursorPosition(2);
                letterFlag_ = true;
            }
            break;
        case 3:
            if (IsDigit(key) || unknown) {
                place(3);
            }
            break;
        case 4:
        case 5:
            if (IsSubsquareLetter(key) || unknown) {
                place(caret);
            }
            break;
        case 6:
            // A field letter at the end of a full locator starts it over from the first character.
            if (IsFieldLetter(key) || unknown) {
                ReplaceAt(0, key, 1);
            }
            break;
        default:
            break;
    }
}

}  // namespace orvanto
