#pragma once

#include "log/EntryLine.h"
#include "log/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace orvanto {

class CallLookup;
class Settings;
class TCandidateLocators;
class TDisplayQRV;
class TKavloDBGrid;
class EntryLinePopup;
class TLocatorEdit;
class TNREdit;
class TRSTEdit;
class TTimeEdit;
class ToneGenerator;

// The log window: the log grid of the current band above the entry line where every QSO is
// typed, the band selector and score line on top and the status line below. It shows the
// entry line's state (EntryLine), checks the call while it is typed and forwards the
// operator's keys and commands; what belongs to other windows (keyer, band map, dialogs)
// leaves as signals that the application connects.
class T_LogForm : public QWidget {
    Q_OBJECT
public:
    // The keyer's commands of the window's shortcuts.
    enum class KeyerCommand {
        CwFromKeyboard,
        Tune,
        Qrq,
        Qrs,
        Ptt,
        AutoRepeat,
        Monitor,
        StopAutoRepeat,
    };

    T_LogForm(Settings& settings, EntryLine& entry, QWidget* parent = nullptr);
    ~T_LogForm() override;

    EntryLine& Entry() const { return entry_; }
    void SetCallLookup(CallLookup* lookup) { lookup_ = lookup; }
    void SetToneGenerator(ToneGenerator* tones) { tones_ = tones; }
    // Asked for "DATE"/"TIME": shows the date-and-time dialog; false when it was cancelled.
    void SetDateTimeDialog(std::function<bool(QDate&, QTime&)> dialog) {
        dateTimeDialog_ = std::move(dialog);
    }
    // Asked for the number of "Edit Qso"; none when cancelled. By default the "Edit QSO number"
    // dialog, and for the note the "Add a note" box; tests answer themselves.
    void SetEditNumberDialog(std::function<std::optional<int>(int)> dialog) {
        editNumberDialog_ = std::move(dialog);
    }
    // Asked for "Add note": the new note, none when cancelled.
    void SetNoteDialog(std::function<std::optional<QString>(const QString&)> dialog) {
        noteDialog_ = std::move(dialog);
    }

    bool LogOpen() const;

    // Commands.
    void ClearEntry();
    void ShowStatus(const QString& text);
    QString StatusMessage() const;
    // The call field takes a call chosen elsewhere (the partial-call window) and the focus.
    void TakeCall(const QString& call);
    void FocusCallField();
    // The font family of the entry fields and the grid ("Arial", or the program's own entry font).
    void SetEntryFontFamily(const QString& family);
    // Re-reads the options the window shows (colours, fonts, defaults).
    void ApplyOptions();
    // Stores the grid's column layout (while entering normally).
    void StoreGridLayout();

    // Editing and notes of old QSOs.
    void EditQsoByNumber(int number);
    void EditCurrentQso();
    void ClearQso();
    // The Escape command: browsing ends, an edit is abandoned, the entry line is cleared and
    // the focus returns to the call field.
    void Escape();
    void AddNote();

    // The entry line, for tests.
    TTimeEdit* TimeField() const { return time_; }
    QLineEdit* CallField() const { return call_; }
    EntryLinePopup& EntryPopup() const { return *entryPopup_; }
    TRSTEdit* SentRstField() const { return sentRst_; }
    TNREdit* SentNumberField() const { return sentNumber_; }
    TRSTEdit* ReceivedRstField() const { return receivedRst_; }
    TNREdit* ReceivedNumberField() const { return receivedNumber_; }
    TNREdit* ExchangeField() const { return exchange_; }
    TLocatorEdit* LocatorField() const { return locator_; }
    QComboBox* ModeField() const { return mode_; }
    QComboBox* BandField() const { return band_; }
    QLabel* DupeMark() const { return dupeMark_; }
    QLabel* QrbLabel() const { return qrb_; }
    QLabel* QtfLabel() const { return qtf_; }
    QLabel* ScoreLine() const { return score_; }
    QLabel* StatusText() const { return statusText_; }
    TDisplayQRV* BandStrip() const { return strip_; }
    TCandidateLocators* Candidates() const { return candidates_; }
    TKavloDBGrid* Grid() const { return grid_; }
    std::optional<int> HeldBearing() const { return bearing_; }

signals:
    void KeyerMessageRequested(int functionKey);
    void KeyerCommandRequested(orvanto::T_LogForm::KeyerCommand command);
    void TransmitterKeyed(bool down);
    void AnnounceSpotRequested();
    // "Announce spot" of the grid's pop-up: the QSO of the selected row.
    void AnnounceSelectedQsoRequested();
    void SendSkedInfoRequested();
    // "Send sked info" of the grid's pop-up: the QSO of the selected row.
    void SendSkedInfoOfSelectedQsoRequested();
    void AddToBandMapRequested();
    void ClockTicked(const QString& numberText, const QString& timeText);
    void ReverseBearingChanged(const QString& text);
    void LocatorEntered(const QString& locator);
    void MultipliersChanged();
    void WebSearchRequested(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction.
    void BuildTopRow();
    void BuildEntryLine();
    void BuildStatusLine();
    void ConnectEntryLine();
    QList<QWidget*> EntryFields() const;
    void ApplyEntryFonts();
    void PlaceFieldsUnderColumns();
    void ApplyContestLayout();

    // What the entry line reports.
    void LogAttached();
    void LogDetached();
    void ShowBands();
    void ShowBand();
    void ShowMode(const QString& mode);
    void ShowBrowsing(bool on);
    void FillFromQso(const QsoRecord& qso);
    void SyncGrid();

    // Keys.
    bool FilterKey(QWidget* field, QKeyEvent* event);
    bool CommandKey(QWidget* field, QKeyEvent* event);
    bool BrowseKey(QKeyEvent* event);
    void EnterOrSpace(QWidget* field, bool enter);
    void CallFieldEnter();
    void FocusNextStop(QWidget* from);
    void FocusEntryStart();
    void RequestFocus(QWidget* field);

    // Focus colours.
    void Highlight(QWidget* field, bool on);
    void FieldFocusIn(QWidget* field);
    void FieldFocusOut(QWidget* field);

    // The call check and the locator.
    void CallChange();
    void LeaveCall();
    void LocatorChange();
    void NextCandidate();
    void TakeCandidate(const QString& locator);
    void PlayDupeTones();

    // Posting and editing.
    QsoEntry TypedEntry() const;
    void EnterQso();
    void AfterPosting(const QString& message);
    void FocusForEditedField();

    Settings& settings_;
    EntryLine& entry_;
    CallLookup* lookup_ = nullptr;
    ToneGenerator* tones_ = nullptr;
    std::function<bool(QDate&, QTime&)> dateTimeDialog_;
    std::function<std::optional<int>(int)> editNumberDialog_;
    std::function<std::optional<QString>(const QString&)> noteDialog_;

    std::optional<int> bearing_;
    bool previousWasDupe_ = false;
    int candidateWalk_ = 0;
    QPointer<QWidget> highlighted_;

    // Top row.
    QComboBox* band_ = nullptr;
    QLabel* frequency_ = nullptr;
    QLabel* score_ = nullptr;
    // Grid and entry line.
    QSplitter* splitter_ = nullptr;
    TKavloDBGrid* grid_ = nullptr;
    EntryLinePopup* entryPopup_ = nullptr;
    QWidget* entryPanel_ = nullptr;
    TTimeEdit* time_ = nullptr;
    QLineEdit* call_ = nullptr;
    TRSTEdit* sentRst_ = nullptr;
    TNREdit* sentNumber_ = nullptr;
    TRSTEdit* receivedRst_ = nullptr;
    TNREdit* receivedNumber_ = nullptr;
    TNREdit* exchange_ = nullptr;
    TLocatorEdit* locator_ = nullptr;
    QComboBox* mode_ = nullptr;
    QLabel* qrb_ = nullptr;
    QLabel* qtf_ = nullptr;
    QLabel* dupeMark_ = nullptr;
    // Status line.
    TDisplayQRV* strip_ = nullptr;
    QLabel* statusText_ = nullptr;
    TCandidateLocators* candidates_ = nullptr;
};

}  // namespace orvanto
