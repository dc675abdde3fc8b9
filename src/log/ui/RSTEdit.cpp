/*
 * A line edit for a signal report typed in overwrite style, where what a key does depends on the
 * caret: position 0 is the readability digit, 1 the strength digit and 2 the tone digit or
 * propagation mark. Focus sets the caret to 2 and raises enteredFlag_, so the first digit there
 * starts from a fresh report. digitFlag_ remembers that the last key was a digit at caret 2, which
 * is what lets a second digit shift the pair. Keys TypedKey declines (TypedKey returns false once
 * the caret is past 3) go to the line edit's own editing.
 */
#include "log/ui/RSTEdit.h"

#include "log/ui/EntryKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <optional>

namespace orvanto {

namespace {

constexpr int kMaxCharacters = 3;

bool InRange(QChar c, char16_t from, char16_t to) {
    return c >= QChar(from) && c <= QChar(to);
}

bool IsPropagationMark(QChar c) {
    const QChar upper = c.toUpper();
    return upper == u'A' || upper == u'R' || upper == u'S';
}

}  // namespace

TRSTEdit::TRSTEdit(QWidget* parent) : QLineEdit(parent) {
    // Three characters hold a 3-digit report, or two digits and a propagation mark.
    setMaxLength(kMaxCharacters);
}

void TRSTEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    deselect();
    setCursorPosition(2);
    enteredFlag_ = true;
}

void TRSTEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEditingCommand(event)) {
        event->accept();
        return;
    }
    if (const std::optional<QChar> typed = TypedCharacter(event)) {
        const bool handled = TypedKey(*typed, *typed == u'\b');
        // Cleared after every typed key, whether or not it was handled, so only the first key
        // after focus resets the report.
        enteredFlag_ = false;
        if (handled) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TRSTEdit::ReplaceAt(int index, QChar key, int caret) {
    OverwriteAt(*this, index, key, caret);
}

void TRSTEdit::StrengthDigit(QChar key, bool previousWasDigit) {
    if (enteredFlag_) {
        // "599" cut to Length gives "59" for 2 digits and "599" for 3.
        setText(QStringLiteral("599").left(length_));
    }
    QString value = text();
    // A 2-character report in a 3-digit field gets the key as its third digit: "57" and "9" give
    // "579".
    if (value.size() == 2 && length_ == 3) {
        value.append(key);
    } else if (previousWasDigit && value.size() >= 2 && value[1] < u'6') {
        value[0] = value[1];
        value[1] = key;
    } else if (value.size() >= 2) {
        value[1] = key;
    } else {
        value.append(key);
    }
    setText(value);
    setCursorPosition(2);
    digitFlag_ = true;
}

bool TRSTEdit::TypedKey(QChar key, bool backspace) {
    const bool previousWasDigit = digitFlag_;
    digitFlag_ = false;
    const QString value = text();
    const int length = static_cast<int>(value.size());
    int caret = hasSelectedText() ? selectionStart() : cursorPosition();

    if (IsPropagationMark(key)) {
        // The first two characters are kept and the mark replaces any third: "599" and "S" give
        // "59s".
        if (length > 1) {
            setText(value.left(2) + key.toLower());
            setCursorPosition(2);
        }
        return true;  // with no report to mark, the caret is at 0 or 1, where it does nothing
    }

    const bool strength = InRange(key, u'1', u'9');
    // A strength digit with the caret at the end replaces the last character when Length is 3, so
    // "599" and "7" at caret 3 give "597"; with Length 2 it is handled as if typed at caret 2.
    if (caret == 3 && strength) {
        caret = 2;
        if (length_ == 3) {
            QString replaced = value;
            replaced[replaced.size() - 1] = key;
            setText(replaced);
            setCursorPosition(2);
            return true;
        }
        setCursorPosition(2);
    }

    switch (caret) {
        case 0:
            // Backspace at the start jumps to the end instead of deleting.
            if (backspace) {
                end(false);
            } else if (InRange(key, u'1', u'5')) {
                ReplaceAt(0, key, 1);
            } else if (InRange(key, u'6', u'9') && length > 0) {
                // A 6 to 9 at the start cannot be a readability digit, so it goes to the strength
                // position instead.
                ReplaceAt(1, key, 2);
            }
            return true;
        case 1:
            if (strength) {
                if (length > 1) {
                    ReplaceAt(1, key, 2);
                } else {
                    insert(QString(key));
                }
            } else if (backspace && length <= 1) {
                // Backspace deletes only when the text is this short; otherwise it is swallowed.
                QLineEdit::backspace();
            }
            return true;
        case 2:
            if (strength) {
                StrengthDigit(key, previousWasDigit);
            } else if (backspace && length <= 2) {
                QLineEdit::backspace();
            }
            return true;
        // A caret past 3 cannot occur with the maximum length of 3; a non-digit key at caret 3,
        // such as Backspace, keeps caret 3 and lands here.
        default:
            return false;
    }
}

}  // namespace orvanto
