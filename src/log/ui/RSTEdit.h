#pragma once

#include <QLineEdit>

namespace orvanto {

// A single-line edit for a signal report of `Length` digits (2 for phone, 3 for CW), typed in
// overwrite style. Focus puts the caret before the strength digit; the first digit typed there
// starts again from "59" (or "599"), and a second digit shifts the pair, so "5", "7" gives
// "57". "A", "R" or "S" appends the propagation mark in lower case.
class TRSTEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Length READ Length WRITE SetLength)

public:
    explicit TRSTEdit(QWidget* parent = nullptr);

    int Length() const { return length_; }
    void SetLength(int length) { length_ = length; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // False when the key is left to the line edit's own editing.
    bool TypedKey(QChar key, bool backspace);
    void StrengthDigit(QChar key, bool previousWasDigit);
    void ReplaceAt(int index, QChar key, int caret);

    int length_ = 2;
    bool enteredFlag_ = false;  // the focus has just arrived
    bool digitFlag_ = false;    // the previous key was a digit typed at caret 2
};

}  // namespace orvanto
