// The log window's side of posting new QSOs, editing old ones and their notes: it hands what
// was typed to the entry line and shows the outcome.
#include "db/Table.h"
#include "log/QsoRecord.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/TimeEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace orvanto {

QsoEntry T_LogForm::TypedEntry() const {
    QsoEntry entry;
    entry.time = QTime::fromString(time_->text(), QStringLiteral("hh:mm"));
    entry.sentNumber = sentNumber_->text().toInt();
    entry.call = call_->text();
    entry.sentRst = sentRst_->text();
    entry.receivedRst = receivedRst_->text();
    entry.exchange = exchange_->text();
    if (!receivedNumber_->text().isEmpty()) {
        entry.receivedNumber = receivedNumber_->text().toInt();
    }
    entry.locator = locator_->text();
    entry.bearing = bearing_;
    return entry;
}

void T_LogForm::EnterQso() {
    const EntryLine::EnterOutcome outcome = entry_.Enter(TypedEntry());
    switch (outcome.result) {
        case EntryLine::EnterResult::Posted:
        case EntryLine::EnterResult::Saved:
            AfterPosting(outcome.message);
            break;
        case EntryLine::EnterResult::Failed:
            // The entry line keeps the QSO so nothing typed is lost.
            ShowStatus(outcome.message);
            break;
        case EntryLine::EnterResult::Invalid:
            break;
    }
}

// After each post of the log table: the grid back on the last QSO and enabled, the entry line
// cleared; what went wrong beside the post stays on the status line.
void T_LogForm::AfterPosting(const QString& message) {
    grid_->setEnabled(true);
    grid_->SyncToTable();
    ClearEntry();
    if (!message.isEmpty()) {
        ShowStatus(message);
    }
}

void T_LogForm::EditQsoByNumber(int number) {
    entry_.EditQsoByNumber(number);
}

void T_LogForm::EditCurrentQso() {
    if (!LogOpen() || entry_.Editing() || entry_.LogTable().IsEmpty()) {
        return;
    }
    grid_->SyncFromView();
    entry_.EditCurrentQso();
}

// The entry line holds the old QSO now: the grid waits, the fields show the QSO.
void T_LogForm::FillFromQso(const QsoRecord& qso) {
    grid_->setEnabled(false);
    ClearEntry();
    time_->setText(qso.Time.toString(QStringLiteral("hh:mm")));
    sentNumber_->setText(QString::number(qso.Sent_QSO_number));
    call_->setText(qso.Call);
    sentRst_->setText(qso.Sent_RST);
    receivedRst_->setText(qso.Received_RST);
    receivedNumber_->setText(qso.Received_QSO_number ? QString::number(*qso.Received_QSO_number)
                                                     : QString());
    exchange_->setText(qso.Received_Exchange);
    locator_->setText(qso.Received_WWL);
    FocusForEditedField();
}

// The focus goes to the field of the column last clicked in the grid.
void T_LogForm::FocusForEditedField() {
    const QString title = grid_->LastClickedTitle();
    QWidget* focus = call_;
    if (title == u"Time") {
        focus = time_;
    } else if (title == u"RSTs") {
        focus = sentRst_;
    } else if (title == u"RSTr") {
        focus = receivedRst_;
    } else if (title == u"NRr") {
        focus = receivedNumber_;
    } else if (title == u"Mode") {
        focus = mode_;
    } else if (title == u"Locator") {
        focus = locator_;
    } else if (title == u"#FM") {
        focus = exchange_;
    }
    RequestFocus(focus);
}

void T_LogForm::ClearQso() {
    ShowStatus({});
    if (entry_.Editing()) {
        entry_.AbandonEdit();  // clears the entry line
    } else {
        ClearEntry();
    }
}

void T_LogForm::Escape() {
    entry_.SetBrowsing(false);
    if (entry_.CurrentEntryMode() == EntryLine::EntryMode::Opening) {
        entry_.SetEntryMode(EntryLine::EntryMode::Normal);
    }
    ClearQso();
    RequestFocus(call_);
}

void T_LogForm::AddNote() {
    if (!LogOpen() || entry_.Editing() || entry_.LogTable().IsEmpty() || !noteDialog_) {
        return;
    }
    grid_->SyncFromView();
    const std::optional<QString> note =
        noteDialog_(entry_.LogTable().AsString(QString::fromLatin1(qso::Remarks)));
    if (note && entry_.AddNote(*note)) {
        grid_->setEnabled(true);
    }
}

}  // namespace orvanto
