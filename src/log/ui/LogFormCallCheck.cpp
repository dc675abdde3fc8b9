// The log window's checks while a call or a locator is typed.
#include "db/DbError.h"
#include "log/CallLookup.h"
#include "log/Locator.h"
#include "log/ui/CandidateLocators.h"
#include "log/ui/DisplayQRV.h"
#include "log/ui/KavloDBGrid.h"
#include "log/ui/LocatorEdit.h"
#include "log/ui/LogForm.h"
#include "log/ui/NREdit.h"
#include "platform/Settings.h"
#include "platform/ToneGenerator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace orvanto {

namespace {

const std::vector<Tone> kDupeTones = {{800, 80}, {0, 40}, {800, 40}, {0, 40}, {800, 40}};

// Whole degrees followed by a degree sign: 45 gives "45°".
QString BearingText(int degrees) {
    return QString::number(degrees) + u'°';
}

}  // namespace

// Without a tone generator the dupe warning stays silent.
void T_LogForm::PlayDupeTones() {
    if (tones_ != nullptr) {
        tones_->Play(kDupeTones);
    }
}

void T_LogForm::CallChange() {
    if (!LogOpen() || lookup_ == nullptr) {
        return;
    }
    // Once a dupe has moved the grid to the old QSO, the grid returns to its last row before the
    // next search, unless an edit is open.
    if (previousWasDupe_ && !entry_.Editing()) {
        grid_->GoToLastRow();
    }
    try {
        // On a database error the dupe mark, band flags and candidates stay as they were, and only
        // the status line reports it.
        lookup_->SearchCall(call_->text(), entry_.Band(), sentNumber_->text().toInt(),
                            entry_.Mode());
    } catch (const DbError& error) {
        ShowStatus(error.Message());
        return;
    }
    dupeMark_->clear();
    previousWasDupe_ = lookup_->IsDupe();
    const QStringList locators = lookup_->Locators();
    if (previousWasDupe_) {
        dupeMark_->setText(QStringLiteral("Dupe"));
        if (!entry_.Editing()) {
            // While editing, the grid stays on the QSO being edited, and only the dupe highlight
            // follows the old one.
            grid_->GoToSentNumber(lookup_->DupeSentNumber());
        }
        grid_->SetDupeSentNumber(lookup_->DupeSentNumber());
        if (settings_.Boolean(setting::SoundOnDupe)) {
            PlayDupeTones();
        }
        if (settings_.Boolean(setting::ShowDupeStatus)) {
            // Under rules without serials the earlier QSO received none.
            const int received = lookup_->DupeReceivedNumber();
            ShowStatus(received > 0 ? QStringLiteral("Dupe! Received QSO number: ") +
                                          QString::number(received)
                                    : QStringLiteral("Dupe!"));
        }
    } else {
        grid_->SetDupeSentNumber(0);
        ShowStatus({});
    }
    strip_->SetFlags(lookup_->LibraryBandFlags(), lookup_->LogBandFlags());
    // A dupe whose status is shown empties the candidate list so the message stands alone.
    // Otherwise every found locator is listed.
    const bool listCandidates = !(previousWasDupe_ && settings_.Boolean(setting::ShowDupeStatus));
    candidates_->SetEntries(listCandidates ? locators : QStringList());
    if (!locators.isEmpty()) {
        // Only the part before the first "=" is the locator: "JN75AB=2" gives "JN75AB".
        const QString first = locators.front().section(u'=', 0, 0);
        const int qtf = Qtf(entry_.OwnLocator(), first);
        if (qtf != kNoBearing) {
            qtf_->setText(BearingText(qtf));
        }
    }
}

void T_LogForm::LeaveCall() {
    if (exchange_->text().isEmpty() && lookup_ != nullptr && LogOpen()) {
        exchange_->setText(entry_.FittedExchange(lookup_->FoundInfo()));
    }
}

void T_LogForm::LocatorChange() {
    const QString wwl = locator_->text();
    // Only a full six-character locator is measured. Any other length clears distance, bearing and
    // the stored bearing, and nothing is emitted or searched.
    if (wwl.size() != 6) {
        qrb_->clear();
        qtf_->clear();
        bearing_.reset();
        return;
    }
    if (wwl.contains(u'?')) {
        qrb_->setText(QStringLiteral("0"));
        qtf_->setText(QStringLiteral("??°"));
        bearing_.reset();
    } else {
        const int qtf = Qtf(entry_.OwnLocator(), wwl);
        qrb_->setText(QString::number(Qrb(entry_.OwnLocator(), wwl)));
        if (qtf != kNoBearing) {
            qtf_->setText(BearingText(qtf));
            // TypedEntry hands bearing_ on with the QSO, so it holds only a bearing that could be
            // computed.
            bearing_ = qtf;
        } else {
            qtf_->clear();
            bearing_.reset();
        }
        const int reverse = Qtf(wwl, entry_.OwnLocator());
        emit ReverseBearingChanged(reverse != kNoBearing ? BearingText(reverse) : QString());
    }
    emit LocatorEntered(wwl);
    if (settings_.Boolean(setting::AutoSearchByWWL) && lookup_ != nullptr && LogOpen()) {
        lookup_->SearchLocator(wwl, entry_.Band());
    }
}

void T_LogForm::NextCandidate() {
    if (candidates_->Count() == 0) {
        return;
    }
    // Wraps to the first candidate, so repeated presses cycle: with 3 candidates they take 0, 1,
    // 2, 0. It also wraps when the list shrank between presses.
    if (candidateWalk_ >= candidates_->Count()) {
        candidateWalk_ = 0;
    }
    TakeCandidate(candidates_->LocatorAt(candidateWalk_++));
}

void T_LogForm::TakeCandidate(const QString& locator) {
    locator_->setText(locator);
    // The cursor goes after the last character so typing carries on at the end.
    locator_->setCursorPosition(static_cast<int>(locator.size()));
}

}  // namespace orvanto
