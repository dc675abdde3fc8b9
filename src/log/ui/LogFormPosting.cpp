// The log window's posting of new QSOs, the editing and notes of old ones, the clock and
// browsing through the log.
#include "db/DbError.h"
#include "db/Table.h"
#include "log/BaseCall.h"
#include "log/Contest.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/QsoRecord.h"
#include "log/Score.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "log/ui/RSTEdit.h"
#include "log/ui/TimeEdit.h"
#include "platform/Settings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace orvanto {

namespace {

constexpr int kNoteLength = 40;

}  // namespace

QsoEntry T_LogForm::CurrentEntry() const {
    QsoEntry entry;
    entry.date = date_;
    entry.time = QTime::fromString(time_->text(), QStringLiteral("hh:mm"));
    entry.band = CurrentBand();
    entry.frequencyKHz = DisplayedFrequency();
    entry.sentNumber = sentNumber_->text().toInt();
    entry.call = call_->text();
    entry.mode = mode_->currentText();
    entry.sentRst = sentRst_->text();
    entry.receivedRst = receivedRst_->text();
    entry.exchange = exchange_->text();
    entry.operatorCall = activeOperator_;
    return entry;
}

void T_LogForm::PostEntry() {
    const QsoEntry entry = CurrentEntry();
    PostResult result;
    try {
        result = PostQso(entry, !dupeMark_->text().isEmpty(), *log_.store, *log_.contest,
                         *log_.rules, log_.ownYear, posting_, utcNow_());
    } catch (const DbError& error) {
        // The entry line keeps the QSO so nothing typed is lost.
        ShowStatus(error.Message());
        return;
    }
    for (const BandMapRequest& request : result.bandMap) {
        emit BandMapRequested(request);
    }
    AfterPosting();
    if (!result.mirrorError.isEmpty()) {
        ShowStatus(result.mirrorError);
    }
}

void T_LogForm::SaveEditedEntry() {
    Table& table = *log_.logTable;
    QsoRecord qso = QsoRecord::FromDataset(table);
    const QsoEntry entry = CurrentEntry();
    qso.Time = QTime(entry.time.hour(), entry.time.minute(), keptSeconds_);
    qso.Date = entry.date;
    qso.Call = entry.call;
    qso.BaseCall = MakeBaseCall(entry.call);
    qso.Band = entry.band;
    qso.Sent_RST = entry.sentRst;
    qso.Sent_QSO_number = entry.sentNumber;
    qso.Received_RST = entry.receivedRst;
    qso.Received_QSO_number = receivedNumber_->text().isEmpty()
                                  ? std::nullopt
                                  : std::optional<int>(receivedNumber_->text().toInt());
    qso.Mode = entry.mode;
    qso.QSO_azimuth = bearing_.value_or(-1);
    qso.Received_Exchange = StoredEditedExchange(entry.exchange);
    qso.Received_WWL = locator_->text();
    if (!dupeMark_->text().isEmpty()) {
        qso.Duplicate_QSO = QStringLiteral("D");
        qso.QSO_points = 0;
    } else {
        qso.Duplicate_QSO.clear();
        qso.QSO_points = entry.mode == u"CW" ? 2 : 1;
    }
    qso.Operator = activeOperator_;
    qso.Last_updated = utcNow_().toLocalTime();
    QString mirrorError;
    try {
        mirrorError = log_.store->SaveEditedQso(qso).mirrorError;
    } catch (const DbError& error) {
        ShowStatus(error.Message());
        return;
    }
    editing_ = false;
    try {
        RecalculateBand(*log_.contest, CurrentBandIndex(), &table, *log_.rules, log_.ownYear,
                        qso.Sent_QSO_number);
    } catch (const DbError& error) {
        mirrorError = error.Message();
    }
    const TBandInfo* band = log_.contest->FindBand(CurrentBandIndex());
    const double frequency = DisplayedFrequency();
    if (posting_.addQsosToBandMap && band != nullptr && band->CQFrequency != frequency) {
        emit BandMapRequested({qso.Call, entry.time.toString(QStringLiteral("hh:mm")),
                               QStringLiteral("Q"), QString(), FrequencyText(frequency)});
    }
    table.Last();
    AfterPosting();
    if (!mirrorError.isEmpty()) {
        ShowStatus(mirrorError);
    }
}

// After each post of the log table: the grid back on the last QSO and enabled, the entry line
// cleared, the score shown.
void T_LogForm::AfterPosting() {
    grid_->setEnabled(true);
    grid_->SyncToTable();
    ClearEntry();
    ShowScore();
}

void T_LogForm::EditQsoByNumber(int number) {
    if (!LogOpen()) {
        return;
    }
    SetBrowsing(false);
    const QVariantList key{number};
    if (log_.store->MirrorOpen()) {
        log_.store->BackupTable().Locate(QStringLiteral("Sent_QSO_number"), key);
    }
    Table& table = *log_.logTable;
    const bool found = table.Locate(QStringLiteral("Sent_QSO_number"), key) &&
                       table.AsInteger(QStringLiteral("Sent_QSO_number")) == number;
    if (!found) {
        table.Last();
    }
    grid_->SyncToTable();
    if (found) {
        BeginEditOfCurrentRow();
    }
}

void T_LogForm::EditCurrentQso() {
    if (!LogOpen() || editing_ || log_.logTable->IsEmpty()) {
        return;
    }
    grid_->SyncFromView();
    BeginEditOfCurrentRow();
}

void T_LogForm::BeginEditOfCurrentRow() {
    if (editing_ || log_.logTable->IsEmpty()) {
        return;
    }
    log_.store->BeginEditQso();
    grid_->setEnabled(false);
    editing_ = true;
    ClearEntry();
    LoadEntryFromRow();
    if (TBandInfo* band = log_.contest->FindBand(CurrentBandIndex())) {
        RemoveQsoFromTotals(*band, log_.logTable->AsInteger(QStringLiteral("QSO_points")));
    }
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

void T_LogForm::LoadEntryFromRow() {
    const QsoRecord qso = QsoRecord::FromDataset(*log_.logTable);
    time_->setText(qso.Time.toString(QStringLiteral("hh:mm")));
    keptSeconds_ = qso.Time.second();
    date_ = qso.Date;
    sentNumber_->setText(QString::number(qso.Sent_QSO_number));
    const int modeIndex = mode_->findText(qso.Mode);
    if (modeIndex >= 0) {
        mode_->setCurrentIndex(modeIndex);
    } else {
        mode_->setCurrentText(qso.Mode);
    }
    ModeChange();
    call_->setText(qso.Call);
    sentRst_->setText(qso.Sent_RST);
    receivedRst_->setText(qso.Received_RST);
    receivedNumber_->setText(qso.Received_QSO_number ? QString::number(*qso.Received_QSO_number)
                                                     : QString());
    exchange_->setText(qso.Received_Exchange);
    locator_->setText(qso.Received_WWL);
}

void T_LogForm::ClearQso() {
    if (editing_) {
        // The row stays as it was; the lowered totals wait for the next recalculation.
        editing_ = false;
        grid_->setEnabled(true);
        if (LogOpen()) {
            log_.logTable->Last();
            grid_->SyncToTable();
        }
    }
    ShowStatus({});
    ClearEntry();
    ModeChange();
}

void T_LogForm::Escape() {
    SetBrowsing(false);
    if (entryMode_ == EntryMode::Opening) {
        SetEntryMode(EntryMode::Normal);
    }
    ClearQso();
    RequestFocus(call_);
}

void T_LogForm::AddNote() {
    if (!LogOpen() || editing_ || log_.logTable->IsEmpty() || !noteDialog_) {
        return;
    }
    grid_->SyncFromView();
    Table& table = *log_.logTable;
    const QString old = table.AsString(QStringLiteral("Remarks"));
    const std::optional<QString> note = noteDialog_(old);
    if (!note || *note == old) {
        return;
    }
    try {
        table.Edit();
        table.SetValue(QStringLiteral("Remarks"), note->left(kNoteLength));
        table.Post();
    } catch (const DbError& error) {
        if (table.GetState() != Table::State::Browse) {
            table.Cancel();
        }
        ShowStatus(error.Message());
        return;
    }
    grid_->setEnabled(true);
    sentNumber_->setText(QString::number(NextQsoNumber(table)));
}

void T_LogForm::ClockTick() {
    if (LogOpen() && !editing_ && entryMode_ == EntryMode::Normal) {
        const QDateTime now = utcNow_();
        date_ = now.date();
        time_->setText(now.time().toString(QStringLiteral("hh:mm")));
        if (refreshCounter_ >= settings_.Integer(setting::RefreshInterval)) {
            RefreshTables();
            refreshCounter_ = 0;
        }
        sentNumber_->setText(QString::number(NextQsoNumber(*log_.logTable)));
        ++refreshCounter_;
    }
    emit ClockTicked(u'#' + sentNumber_->text(),
                     utcNow_().time().toString(QStringLiteral("hh:mm:ss")));
}

// Re-reads both views of the log so QSOs another program wrote to the file appear.
void T_LogForm::RefreshTables() {
    Table& table = *log_.logTable;
    const bool wasLast = table.IsEmpty() || table.RecNo() == table.RecordCount();
    try {
        if (log_.databaseTable != nullptr && log_.databaseTable->Active()) {
            log_.databaseTable->Refresh();
            log_.databaseTable->Last();
        }
        if (table.Refresh() && wasLast) {
            table.Last();
        }
    } catch (const DbError& error) {
        ShowStatus(error.Message());
    }
    grid_->SyncToTable();
}

// Browsing shows the whole of each QSO; the layout of normal entry is stored when it starts and
// comes back, with the widths grown while browsing undone, when it ends.
void T_LogForm::SetBrowsing(bool on) {
    if (on == browsing_) {
        return;
    }
    browsing_ = on;
    if (on) {
        grid_->StoreLayout();
        grid_->SetBrowsing(true);
        if (entryMode_ == EntryMode::Normal) {
            entryMode_ = EntryMode::Browsing;
        }
        return;
    }
    grid_->SetBrowsing(false);
    grid_->RestoreLayout();
    if (entryMode_ == EntryMode::Browsing) {
        entryMode_ = EntryMode::Normal;
    }
    if (LogOpen() && !log_.logTable->Eof()) {
        log_.logTable->Last();
        grid_->SyncToTable();
    }
}

}  // namespace orvanto
