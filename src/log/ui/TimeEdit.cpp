/*
 * A line edit for "hh:mm" or "hh:mm:ss" in which every typed character goes through TypedKey,
 * which works by caret position: 0 and 1 are the hours, 3 and 4 the minutes, 6 and 7 the seconds,
 * and 2 and 5 the colons. A digit valid for its position replaces the character there and moves
 * the caret on; any other typed character is swallowed even when it changes nothing. The mode
 * comes only from the maximum length, 8 meaning seconds. StepTime changes the text separately, one
 * minute at a time.
 */
#include "log/ui/TimeEdit.h"

#include "log/ui/EntryKeys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTime>
#include <optional>

namespace orvanto {

namespace {

bool InRange(QChar c, char16_t from, char16_t to) {
    return c >= QChar(from) && c <= QChar(to);
}

bool IsSeparator(QChar c) {
    return c == u' ' || c == u':';
}

}  // namespace

TTimeEdit::TTimeEdit(QWidget* parent) : QLineEdit(parent) {}

bool TTimeEdit::WithSeconds() const {
    return maxLength() == 8;
}

void TTimeEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEditingCommand(event)) {
        event->accept();
        return;
    }
    if (const std::optional<QChar> typed = TypedCharacter(event)) {
        TypedKey(*typed, *typed == u'\b');
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TTimeEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

// The time keeps its length: a character is only ever replaced, never inserted.
void TTimeEdit::ReplaceAt(int index, QChar key, int caret) {
    QString value = text();
    // A short or empty text is left untouched rather than grown.
    if (index >= value.size()) {
        return;
    }
    value[index] = key;
    setText(value);
    setCursorPosition(caret);
}

void TTimeEdit::TypedKey(QChar key, bool backspace) {
    // With a selection, the key acts at the selection's start.
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool digit = InRange(key, u'0', u'9');
    const bool sixty = InRange(key, u'0', u'5');
    const bool separator = IsSeparator(key);
    const bool seconds = WithSeconds();

    switch (caret) {
        case 0:
            // Only 0 to 2 are accepted for the tens of hours; the second hour digit takes any
            // digit.
            if (InRange(key, u'0', u'2')) {
                ReplaceAt(0, key, 1);
            } else if (separator) {
                setCursorPosition(3);
            }
            break;
        case 1:
            if (digit) {
                ReplaceAt(1, key, 2);
            } else if (backspace) {
                setCursorPosition(0);
            } else if (separator) {
                setCursorPosition(3);
            }
            break;
        case 2:
        // The caret on the colon counts as the tens of minutes, so typing after the hours goes
        // straight to index 3.
        case 3:
            if (sixty) {
                ReplaceAt(3, key, 4);
            } else if (backspace) {
                setCursorPosition(0);
            } else if (separator) {
                setCursorPosition(3);
            }
            break;
        case 4:
            if (digit) {
                // Without seconds the caret returns to the tens of minutes, so "1234" typed from
                // the start gives hours 12, minutes 34 and leaves the caret at 3.
                ReplaceAt(4, key, seconds ? 5 : 3);
            } else if (backspace) {
                setCursorPosition(0);
            }
            break;
        case 5:
        case 6:
            if (!seconds) {
                // At the end of "hh:mm" a 0 to 5 digit starts the minutes again at index 3.
                if (caret == 5 && sixty) {
                    ReplaceAt(3, key, 4);
                } else if (caret == 5 && backspace) {
                    setCursorPosition(0);
                }
            } else if (sixty) {
                ReplaceAt(6, key, 7);
            } else if (backspace) {
                // Backspace in the seconds goes back to the minutes; in the hours or minutes it
                // goes to the start.
                setCursorPosition(3);
            } else if (separator) {
                setCursorPosition(6);
            }
            break;
        case 7:
            if (digit) {
                // After the last seconds digit the caret returns to the minutes.
                ReplaceAt(7, key, 3);
            } else if (backspace) {
                setCursorPosition(3);
            }
            break;
        default:
            break;
    }
}

void TTimeEdit::StepTime(int direction) {
    const QString value = text();
    // Seconds are read if present but never written back: "12:34:56" stepped forward becomes
    // "12:35".
    QTime time = QTime::fromString(value, QStringLiteral("hh:mm:ss"));
    if (!time.isValid()) {
        time = QTime::fromString(value, QStringLiteral("hh:mm"));
    }
    if (!time.isValid() || (direction != 1 && direction != -1)) {
        return;
    }
    const int caret = cursorPosition();
    // QTime::addSecs wraps around midnight, so "23:59" plus one gives "00:00".
    setText(time.addSecs(60 * direction).toString(QStringLiteral("hh:mm")));
    setCursorPosition(caret);
}

}  // namespace orvanto
