/*
 * Holds a small modal date and time picker. Ask builds the dialog on the stack, fills it from the
 * caller's values and runs it modally, copying the edited values back only when it is accepted.
 * The dialog watches key presses in both fields through its own event filter, so Enter accepts and
 * Esc rejects from either field.
 */
#include "app/ui/SetDateTime.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimeEdit>

namespace orvanto {

// The dialog has no buttons, so the event filter is the only way to accept it.
T_SetDateTime::T_SetDateTime(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      editDate_(new QDateEdit(this)),
      editTime_(new QTimeEdit(this)) {
    editDate_->setObjectName(QStringLiteral("EditDate"));
    editDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    editTime_->setObjectName(QStringLiteral("EditTime"));
    editTime_->setDisplayFormat(QStringLiteral("hh:mm"));
    editDate_->installEventFilter(this);
    editTime_->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(editDate_);
    layout->addWidget(editTime_);
}

void T_SetDateTime::SetValues(const QDate& date, const QTime& time) {
    editDate_->setDate(date);
    editTime_->setTime(time);
}

QDate T_SetDateTime::Date() const {
    return editDate_->date();
}

QTime T_SetDateTime::Time() const {
    return editTime_->time();
}

void T_SetDateTime::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    editDate_->setFocus();
}

bool T_SetDateTime::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the two fields are handled here; every other event goes on to the base
    // filter.
    if ((watched == editDate_ || watched == editTime_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Takes in what is typed but not yet interpreted.
            static_cast<QAbstractSpinBox*>(watched)->interpretText();
            accept();
            // Returning true keeps the field from also handling the key.
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool T_SetDateTime::Ask(QDate& date, QTime& time, QWidget* parent) {
    // When the dialog is cancelled, date and time keep the values they came in with.
    T_SetDateTime dialog(parent);
    dialog.SetValues(date, time);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    date = dialog.Date();
    time = dialog.Time();
    return true;
}

}  // namespace orvanto
