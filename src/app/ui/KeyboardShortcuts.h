#pragma once

#include <QDialog>

namespace orvanto {

// "Keyboard shortcuts": the help text of the program's keys in three groups. Any key closes it.
class T_KeyboardShortcuts : public QDialog {
    Q_OBJECT

public:
    explicit T_KeyboardShortcuts(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

}  // namespace orvanto
