/*
 * A modal dialog with one field for the operator's call. The textChanged slot upper-cases the text
 * in place and keeps the cursor where it was, and returnPressed accepts the dialog. Ask wraps
 * construction, exec and reading the result back.
 */
#include "app/ui/Operator.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orvanto {

T_Operator::T_Operator(QWidget* parent) : QDialog(parent), operator_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Set operator"));
    operator_->setObjectName(QStringLiteral("Operator"));
    // setText re-enters this slot with the upper-case text. That text now matches, so the loop
    // stops.
    connect(operator_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = operator_->cursorPosition();
            operator_->setText(upper);
            operator_->setCursorPosition(cursor);
        }
    });
    connect(operator_, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(operator_);
}

void T_Operator::SetOperator(const QString& call) {
    operator_->setText(call);
}

QString T_Operator::Operator() const {
    return operator_->text();
}

void T_Operator::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is set after the base show, so the field takes keys as soon as the dialog appears.
    operator_->setFocus();
}

bool T_Operator::Ask(QString& call, QWidget* parent) {
    T_Operator dialog(parent);
    dialog.SetOperator(call);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // call is changed only when the dialog is accepted.
    call = dialog.Operator();
    return true;
}

}  // namespace orvanto
