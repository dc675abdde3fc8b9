#include "app/ui/OperatorSlot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

namespace orvanto {

namespace {

// Rows are 25 pixels apart; taller controls would overlap the next row.
constexpr int kRowHeight = 24;
constexpr int kCheckBoxWidth = 55;
constexpr double kSmallestPoints = 6;

}  // namespace

TOperator::TOperator(int number, QWidget* group) : QObject(group) {
    const int row = (number - 1) / 3;
    const int column = (number - 1) % 3;

    checkBox_ = new QCheckBox(QStringLiteral("Op. 00"), group);
    checkBox_->setObjectName(QStringLiteral("CheckBox%1").arg(number));
    checkBox_->setFocusPolicy(Qt::ClickFocus);
    checkBox_->move(column * 140 + 10, row * 25 + 12);
    // The check box is 55 pixels wide; where the font is too wide for a two-digit caption, all
    // slots draw theirs a little smaller.
    for (QFont font = checkBox_->font();
         checkBox_->sizeHint().width() > kCheckBoxWidth && font.pointSizeF() > kSmallestPoints;) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        checkBox_->setFont(font);
    }
    checkBox_->setText(QStringLiteral("Op. %1").arg(number));
    checkBox_->resize(kCheckBoxWidth, std::min(checkBox_->sizeHint().height(), kRowHeight));

    edit_ = new QLineEdit(group);
    edit_->setObjectName(QStringLiteral("Edit%1").arg(number));
    edit_->move(column * 140 + 70, row * 25 + 10);
    edit_->resize(75, std::min(edit_->sizeHint().height(), kRowHeight));

    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = edit_->cursorPosition();
            edit_->setText(upper);  // comes back here with the upper-case text
            edit_->setCursorPosition(caret);
            return;
        }
        checkBox_->setChecked(!text.isEmpty());
    });
}

OperatorSlot TOperator::Slot() const {
    return OperatorSlot{edit_->text(), checkBox_->isChecked()};
}

void TOperator::SetSlot(const OperatorSlot& slot) {
    edit_->setText(slot.Call);
    checkBox_->setChecked(slot.Checked);
}

}  // namespace orvanto
