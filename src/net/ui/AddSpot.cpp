/*
 * Builds the announce dialog and switches it between two modes that share the call and remarks
 * fields: PrepareSpot shows a free frequency field, PrepareSked an editable list of frequencies.
 * The mode prepared last decides which frequency ResultText reads. On OK, accept also keeps the
 * sked frequency for the next PrepareSked. An event filter on the frequency and call fields moves
 * the focus on Enter or space instead of closing the dialog.
 */
#include "net/ui/AddSpot.h"

#include "log/Posting.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanto {

namespace {
constexpr int kCallLength = 14;
constexpr int kRemarksLength = 30;
}  // namespace

T_AddSpot::T_AddSpot(QWidget* parent)
    : QDialog(parent),
      frequency_(new QLineEdit(this)),
      frequencyList_(new QComboBox(this)),
      callsign_(new QLineEdit(this)),
      remarks_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("_AddSpot"));
    frequency_->setObjectName(QStringLiteral("Frequency"));
    frequencyList_->setObjectName(QStringLiteral("FrequencyList"));
    frequencyList_->setEditable(true);
    callsign_->setObjectName(QStringLiteral("Callsign"));
    callsign_->setMaxLength(kCallLength);
    remarks_->setObjectName(QStringLiteral("Remarks"));
    remarks_->setMaxLength(kRemarksLength);
    // textEdited fires only on the user's edits, so the setText here does not re-enter this
    // lambda; the caret is put back because setText moves it to the end.
    connect(callsign_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = callsign_->cursorPosition();
            callsign_->setText(upper);
            callsign_->setCursorPosition(caret);
        }
    });
    // Remarks are not filtered, so Enter there reaches the dialog and presses OK.
    for (QWidget* field : {static_cast<QWidget*>(frequency_), static_cast<QWidget*>(frequencyList_),
                           static_cast<QWidget*>(callsign_)}) {
        field->installEventFilter(this);
    }

    auto* form = new QFormLayout;
    auto* frequencyRow = new QHBoxLayout;
    frequencyRow->addWidget(frequency_);
    frequencyRow->addWidget(frequencyList_);
    form->addRow(QStringLiteral("Frequency"), frequencyRow);
    form->addRow(QStringLiteral("Callsign"), callsign_);
    form->addRow(QStringLiteral("Remarks"), remarks_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &T_AddSpot::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &T_AddSpot::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Puts the dialog in spot mode with an empty call before either Prepare call is made.
    PrepareSpot(0, QString());
}

void T_AddSpot::PrepareSpot(double kHz, const QString& call) {
    skedMode_ = false;
    setWindowTitle(QStringLiteral("Announce packet spot"));
    frequencyList_->hide();
    frequency_->show();
    frequency_->setText(BandMapFrequency(kHz));
    callsign_->setText(call.toUpper());
    remarks_->clear();
    frequency_->setFocus();
}

void T_AddSpot::PrepareSked(const QList<double>& frequenciesKHz, const QString& call,
                            const QString& remarks) {
    skedMode_ = true;
    setWindowTitle(QStringLiteral("Announce sked"));
    frequency_->hide();
    frequencyList_->show();
    frequencyList_->clear();
    for (const double kHz : frequenciesKHz) {
        frequencyList_->addItem(QString::number(kHz, 'f', 2));
    }
    // The combo is editable, so this sets its text even when the remembered frequency is not in
    // the new list; it stays empty until a sked has been accepted.
    frequencyList_->setCurrentText(lastSkedFrequency_);
    callsign_->setText(call.toUpper());
    remarks_->setText(remarks);
    remarks_->setFocus();
    // Moves the caret to the end without selecting, so the given remarks can be added to.
    remarks_->end(false);
}

QString T_AddSpot::FrequencyText() const {
    return skedMode_ ? frequencyList_->currentText() : frequency_->text();
}

QString T_AddSpot::ResultText() const {
    // For example, frequency "14025.0", call "DL1ABC" and remarks "QRV" give "DX 14025.0 DL1ABC
    // QRV" for a spot; empty remarks leave a trailing space.
    const QString text = FrequencyText() + u' ' + callsign_->text() + u' ' + remarks_->text();
    return skedMode_ ? text : QStringLiteral("DX ") + text;
}

void T_AddSpot::accept() {
    if (skedMode_) {
        // Only OK stores the sked frequency; a cancelled sked leaves the previous one for the next
        // PrepareSked.
        lastSkedFrequency_ = frequencyList_->currentText();
    }
    QDialog::accept();
}

void T_AddSpot::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing selects the focused field's text; a sked's remarks are added to, not replaced.
    if (visible && skedMode_) {
        remarks_->deselect();
        remarks_->end(false);
    }
}

bool T_AddSpot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Space is taken too, so none of these three fields can hold a space. Returning true keeps
        // the key from reaching the dialog's default button. From either frequency control the
        // focus goes to the call, and from the call to the remarks.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            (watched == callsign_ ? remarks_ : callsign_)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvanto
