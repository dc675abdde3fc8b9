#pragma once

#include <QLineEdit>

namespace orvanto {

// A single-line edit for a Maidenhead locator, typed in overwrite style: every key lands on
// the character it belongs to, so the field never holds a malformed locator. Typing a first
// letter at the end of a complete locator starts it over; a second letter typed at position 2
// shifts the field pair ("JN", "K", "N" gives "KN"). Letters are held in upper case.
class TLocatorEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TLocatorEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void TypedKey(QChar key, bool backspace);
    void ReplaceAt(int index, QChar key, int caret);

    bool letterFlag_ = false;  // the previous key was a field letter typed at caret 2
};

}  // namespace orvanto
