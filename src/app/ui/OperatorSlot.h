#pragma once

#include "log/ContestHeader.h"

#include <QObject>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace orvanto {

// One operator slot of the user-information dialog: a check box "Op. n" and an upper-case
// call sign edit, placed in the slot's row and column of the operators group. Typing a call
// sign checks the slot; clearing it unchecks it.
class TOperator : public QObject {
    Q_OBJECT

public:
    // number: 1 ... kOperatorSlots; the controls become children of group.
    TOperator(int number, QWidget* group);

    QCheckBox* CheckBox() const { return checkBox_; }
    QLineEdit* Edit() const { return edit_; }

    OperatorSlot Slot() const;
    void SetSlot(const OperatorSlot& slot);

private:
    QCheckBox* checkBox_;
    QLineEdit* edit_;
};

}  // namespace orvanto
