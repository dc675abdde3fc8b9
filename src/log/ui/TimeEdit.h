#pragma once

#include <QLineEdit>

namespace orvanto {

// A single-line edit for a time, "hh:mm" (maximum length 5) or "hh:mm:ss" (maximum length 8),
// typed in overwrite style: each accepted digit replaces the character it belongs to, and
// space or ":" jumps to the minutes (or the seconds). Digits out of range for their position
// do nothing, so the field keeps its shape.
class TTimeEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TTimeEdit(QWidget* parent = nullptr);

    // Moves the time one minute forward (+1) or back (-1), wrapping at midnight, and writes it
    // as "hh:mm"; the caret keeps its position. Text that is not a time is left as it is.
    void StepTime(int direction);

signals:
    // A double click asks for the date-and-time editor.
    void DoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool WithSeconds() const;
    void TypedKey(QChar key, bool backspace);
    void ReplaceAt(int index, QChar key, int caret);
};

}  // namespace orvanto
