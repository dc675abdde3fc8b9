#pragma once

#include "log/Bands.h"
#include "log/EntryRules.h"
#include "log/Posting.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;

namespace orvanto {

class CallLookup;
class ContestRules;
class LogStore;
class Settings;
class TCandidateLocators;
class TContest;
class TDisplayQRV;
class TKavloDBGrid;
class TLocatorEdit;
class TNREdit;
class TRSTEdit;
class TTimeEdit;
class Table;
class ToneGenerator;

// The log window: the log grid of the current band above the entry line where every QSO is
// typed, the band selector and score line on top and the status line below. It checks the call
// while it is typed, posts QSOs, edits old ones and keeps the clock. What belongs to other
// windows (radio, keyer, band map, dialogs) leaves as signals that the application connects.
class T_LogForm : public QWidget {
    Q_OBJECT
public:
    enum class EntryMode : quint8 { Normal = 0, Browsing = 1, Opening = 2, PostContest = 3 };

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

    // An open contest log as the window works on it.
    struct OpenLog {
        Table* logTable = nullptr;       // the window's own table object
        Table* databaseTable = nullptr;  // the database window's log table, refreshed by the clock
        LogStore* store = nullptr;
        TContest* contest = nullptr;
        const ContestRules* rules = nullptr;
        QString ownYear;     // the own exchange
        QString ownLocator;  // the sent locator
        QStringList bands;   // the worked bands, in band-index order
        std::array<double, kBandCount + 1> transverterOffsets{};
        int activeBand = 0;  // index into bands
        int activeMode = 0;  // index into the mode list
    };

    explicit T_LogForm(Settings& settings, QWidget* parent = nullptr);
    ~T_LogForm() override;

    void SetCallLookup(CallLookup* lookup) { lookup_ = lookup; }
    void SetToneGenerator(ToneGenerator* tones) { tones_ = tones; }
    // UTC now; tests pass their own clock.
    void SetClock(std::function<QDateTime()> utcNow) { utcNow_ = std::move(utcNow); }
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

    void AttachLog(const OpenLog& log);
    // The no-log state: entry line disabled, the caption asking for a contest.
    void DetachLog();
    bool LogOpen() const { return log_.logTable != nullptr; }

    void ClearEntry();
    void ShowStatus(const QString& text);
    void ChangeBand();
    void BandChange();
    void ModeChange();
    void ChangeMode();
    void TuneTo(double kHz);
    // The radio reports a frequency (kHz, before the transverter offset) or a mode.
    void RadioFrequency(double kHz);
    void RadioMode(int rigMode);
    void ShowScore();

    EntryMode Mode() const { return entryMode_; }
    bool Browsing() const { return browsing_; }
    void SetEntryMode(EntryMode mode);
    void SetActiveOperator(const QString& call) { activeOperator_ = call; }
    void SetAddQsosToBandMap(bool on) { posting_.addQsosToBandMap = on; }
    // The font family of the entry fields and the grid ("Arial", or the program's own entry font).
    void SetEntryFontFamily(const QString& family);
    // Re-reads the options the window shows (colours, fonts, defaults, the backup timer).
    void ApplyOptions();

    // Editing and notes of old QSOs.
    void EditQsoByNumber(int number);
    void EditCurrentQso();
    bool Editing() const { return editing_; }
    void ClearQso();
    // The Escape command: browsing ends, an edit is abandoned, the entry line is cleared and
    // the focus returns to the call field.
    void Escape();
    void AddNote();

    // The clock's tick; public for tests that drive time themselves.
    void ClockTick();

    // The entry line, for the application and for tests.
    TTimeEdit* TimeField() const { return time_; }
    QLineEdit* CallField() const { return call_; }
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
    QDate EntryDate() const { return date_; }
    double DisplayedFrequency() const;
    std::optional<int> HeldBearing() const { return bearing_; }

signals:
    void TuneRequested(double radioKHz);
    void RigModeRequested(int rigMode);
    void BandMapRequested(const orvanto::BandMapRequest& entry);
    void KeyerMessageRequested(int functionKey);
    void KeyerCommandRequested(orvanto::T_LogForm::KeyerCommand command);
    void TransmitterKeyed(bool down);
    void MonitorSwitched(bool phone, bool on);
    void KeyerPanelRequested(orvanto::KeyerPanel panel);
    void OperatorDialogRequested();
    void QuitRequested();
    void PostContestChanged(bool on);
    void AnnounceSpotRequested();
    void SendSkedInfoRequested();
    void AddToBandMapRequested();
    void ClockTicked(const QString& numberText, const QString& timeText);
    void ReverseBearingChanged(const QString& text);
    void LocatorEntered(const QString& locator);
    void MultipliersChanged();
    void BandChanged(const QString& label);
    void WebSearchRequested(const QUrl& url);
    // The periodic backup of the log is due.
    void BackupDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction.
    void BuildTopRow();
    void BuildEntryLine();
    void BuildStatusLine();
    QList<QWidget*> EntryFields() const;
    void ApplyEntryFonts();
    void PlaceFieldsUnderColumns();
    void ApplyContestLayout();

    // Keys.
    bool FilterKey(QWidget* field, QKeyEvent* event);
    bool CommandKey(QWidget* field, QKeyEvent* event);
    bool BrowseKey(QKeyEvent* event);
    void EnterOrSpace(QWidget* field, bool enter);
    void CallFieldEnter();
    void FocusNextStop(QWidget* from);
    void CarryOutCommandWord(CommandWord word);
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
    QsoEntry CurrentEntry() const;
    void PostEntry();
    void SaveEditedEntry();
    void AfterPosting();
    void BeginEditOfCurrentRow();
    void LoadEntryFromRow();
    void SetBrowsing(bool on);
    int CurrentBandIndex() const;
    QString CurrentBand() const;
    void RefreshTables();

    Settings& settings_;
    CallLookup* lookup_ = nullptr;
    ToneGenerator* tones_ = nullptr;
    std::function<QDateTime()> utcNow_;
    std::function<bool(QDate&, QTime&)> dateTimeDialog_;
    std::function<std::optional<int>(int)> editNumberDialog_;
    std::function<std::optional<QString>(const QString&)> noteDialog_;

    OpenLog log_;
    PostingState posting_;
    EntryMode entryMode_ = EntryMode::Normal;
    QString activeOperator_;
    double radioFrequency_ = 0;  // kHz as the radio reports it; 0 until it does
    int rigMode_ = 0;
    QDate date_;
    std::optional<int> bearing_;
    bool editing_ = false;
    bool browsing_ = false;
    int keptSeconds_ = 0;
    bool previousWasDupe_ = false;
    int candidateWalk_ = 0;
    int refreshCounter_ = 0;
    QPointer<QWidget> highlighted_;
    QTimer clock_;
    QTimer backup_;

    // Top row.
    QComboBox* band_ = nullptr;
    QLabel* frequency_ = nullptr;
    QLabel* score_ = nullptr;
    // Grid and entry line.
    QSplitter* splitter_ = nullptr;
    TKavloDBGrid* grid_ = nullptr;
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
