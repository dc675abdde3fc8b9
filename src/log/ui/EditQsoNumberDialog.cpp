/*
 * Builds the "Edit QSO number" dialog: a digits-only field that shows the suggested number
 * selected, so that typing replaces it, above OK and Cancel. Ask runs the dialog modally, centred
 * over the window of the given widget. It returns the number read from the field, or nothing when
 * the dialog is cancelled.
 */
#include "log/ui/EditQsoNumberDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orvanto {

TEditQsoNumberDialog::TEditQsoNumberDialog(int suggested, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit QSO number"));
    auto* layout = new QVBoxLayout(this);
    field_ = new QLineEdit(QString::number(suggested), this);
    field_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), field_));
    field_->selectAll();
    auto* label = new QLabel(QStringLiteral("Sent QSO number of the QSO to edit:"), this);
    label->setBuddy(field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The frame's title bar is as wide as the dialog: room for the title and the frame's buttons.
    constexpr int kTitleBarButtonsRoom = 120;
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(windowTitle()) + kTitleBarButtonsRoom);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(buttons);
}

int TEditQsoNumberDialog::Number() const {
    // Leading zeros go; an empty field is 0.
    return field_->text().toInt();
}

std::optional<int> TEditQsoNumberDialog::Ask(int suggested, QWidget* over) {
    // The parent is the widget's top-level window, so the dialog centres over the whole window;
    // with no widget it has no parent and is not moved.
    QWidget* host = over != nullptr ? over->window() : nullptr;
    TEditQsoNumberDialog dialog(suggested, host);
    if (host != nullptr) {
        // The size is settled before the move, so rect() gives the final centre.
        dialog.adjustSize();
        dialog.move(host->geometry().center() - dialog.rect().center());
    }
    // Cancel, Escape and closing the frame all reject the dialog and give nullopt.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Number();
}

}  // namespace orvanto
