#pragma once

#include <QLineEdit>

namespace orvanto {

// A single-line edit for a number of a fixed count of digits. Once the field is full, a typed
// digit pushes the first one out ("123" + "4" at the end gives "234"), so a number is retyped
// without deleting. Keys other than digits and Backspace do nothing.
class TNREdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Length READ Length WRITE SetLength)

public:
    explicit TNREdit(QWidget* parent = nullptr);

    int Length() const { return length_; }
    void SetLength(int length) { length_ = length; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int length_ = 3;
};

}  // namespace orvanto
