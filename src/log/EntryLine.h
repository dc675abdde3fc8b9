#pragma once

#include "log/Bands.h"
#include "log/EntryRules.h"
#include "log/Posting.h"
#include "log/QsoRecord.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

namespace orvanto {

class CallLookup;
class ContestRules;
struct AppliedHeader;
struct ContestHeader;
class LogStore;
class Settings;
class TContest;
class Table;

// The entry line where every QSO is typed, without its widgets: the entry modes, the band and
// mode in force, the QSO date, the operator, the next number, posting, editing old QSOs, the
// words typed as commands and the clock. The log window shows this state and forwards what the
// operator types; orvanto-cli posts through it too.
//
// An edit of an old QSO is a session that holds the QSO by its row identity from start to
// save, so saving writes exactly that QSO whatever moved the log's cursor meanwhile. While an
// edit is open, commands that would move the cursor or re-read the log either wait for the edit
// to end (another "Edit Qso", a note, the recalculation, the periodic refresh) or end it first,
// leaving the QSO as it was (a band change, an import: WhenIdle / EndEditFirst).
class EntryLine : public QObject {
    Q_OBJECT
public:
    enum class EntryMode : quint8 { Normal = 0, Browsing = 1, Opening = 2, PostContest = 3 };

    // An open contest log as the entry line works on it.
    struct OpenLog {
        LogStore* store = nullptr;       // its Log() is the entry line's own table object
        Table* databaseTable = nullptr;  // refreshed with it by the clock; may be nullptr
        TContest* contest = nullptr;
        int activeBand = 0;  // index into the header's bands
        int activeMode = 0;  // index into Modes()
    };

    // What Enter did; message: why it failed, or what went wrong beside it (the mirror table).
    enum class EnterResult { Invalid, Posted, Saved, Failed };
    struct EnterOutcome {
        EnterResult result = EnterResult::Invalid;
        QString message;
    };

    explicit EntryLine(const Settings& settings, QObject* parent = nullptr);
    ~EntryLine() override;

    void SetCallLookup(CallLookup* lookup) { lookup_ = lookup; }
    // UTC now; tests pass their own clock.
    void SetClock(std::function<QDateTime()> utcNow) { utcNow_ = std::move(utcNow); }
    QDateTime UtcNow() const { return utcNow_(); }

    // Opening and closing a log. The header gives the bands, transverter offsets, own year,
    // own locator and the contest rules; ApplyHeader takes a changed header at once.
    void AttachLog(const OpenLog& log, const ContestHeader& header, const AppliedHeader& applied);
    void ApplyHeader(const ContestHeader& header, const AppliedHeader& applied);
    void DetachLog();
    bool LogOpen() const { return store_ != nullptr; }
    Table& LogTable() const;

    // Band.
    const QStringList& Bands() const { return bands_; }
    int BandPosition() const { return bandPosition_; }
    QString Band() const { return bands_.value(bandPosition_); }
    int BandIndex() const;
    // Selects the band at a position of Bands() and applies it; an open edit ends first.
    void SelectBandAt(int position);
    // The next band of the list, after the last the first ("Change Band", "QSY").
    void ChangeBand();
    double TransverterOffset() const;

    // Mode: one of Modes() or a typed text ("S/C", "FM", ...).
    static const QStringList& Modes();
    const QString& Mode() const { return mode_; }
    const QString& OwnLocator() const { return ownLocator_; }
    int ModePosition() const { return static_cast<int>(Modes().indexOf(mode_)); }
    void SetMode(const QString& mode);
    // The next mode of the list, wrapping ("Change Mode").
    void ChangeMode();

    // The radio reports its frequency (kHz, before the transverter offset; 0 while unknown)
    // and its rig mode code; the band and the mode follow.
    void OnChangeFrequency(double kHz);
    void OnChangeMode(int rigMode);
    double RadioFrequencyKHz() const { return radioFrequency_; }
    int RigMode() const { return rigMode_; }
    // The transverter offset plus the radio's frequency.
    double DisplayedFrequency() const;
    // The radio is on a frequency the contest has no band for (false while it is unknown).
    // The status line says so when it goes there; QSOs are then posted without a frequency.
    bool FrequencyOutsideBands() const;
    // Asks the radio for the displayed frequency kHz.
    void TuneTo(double kHz);
    // Tunes the radio into a band when what it shows lies elsewhere: to the frequency last
    // heard on the band, else to the band's CQ frequency.
    void QSYToBand(const QString& band);
    // Asks the radio for the rig mode of an entry mode ("SSB", "C/S", ...); nothing for a mode
    // the radio is in already or that has no rig mode.
    void SetRigMode(const QString& mode);
    // "To CQ Frequency": tunes to the band's CQ frequency when it has one.
    void TuneToCqFrequency();
    // "CQ FREQ": the displayed frequency becomes the band's CQ frequency and goes into the band
    // map; nothing when it is the CQ frequency already.
    void StoreCQFrequency();

    // Entry modes.
    EntryMode CurrentEntryMode() const { return entryMode_; }
    void SetEntryMode(EntryMode mode);
    bool Browsing() const { return browsing_; }
    void SetBrowsing(bool on);

    // QSO date (UTC) and the operator.
    QDate Date() const { return date_; }
    const QString& Operator() const { return operator_; }
    void SetOperator(const QString& call) { operator_ = call; }
    bool AddQsosToBandMap() const { return posting_.addQsosToBandMap; }
    void SetAddQsosToBandMap(bool on) { posting_.addQsosToBandMap = on; }

    // The number offered for the next QSO of the band; 0 without a log.
    int NextNumber() const;

    // The longest received exchange the contest takes; an exchange taken from elsewhere (an
    // earlier QSO, the library's note) is cut to it.
    int ExchangeMaxLength() const { return exchangeMaxLength_; }
    QString FittedExchange(const QString& exchange) const;

    // Enter on a field that posts: a valid entry is posted, or saved when an old QSO is being
    // edited. The date, band, mode, frequency and operator come from here; the rest from the
    // entry. Invalid: nothing happened (the window moves the focus on).
    EnterOutcome Enter(QsoEntry entry);

    // The call field's own Enter: command words, a frequency ("3550"), "POSTCONTEST", "DATE" and
    // "TIME" are carried out here; the window empties the field first.
    static bool IsCallFieldCommand(const QString& text);
    void CallFieldCommand(const QString& text);

    // Editing old QSOs.
    bool Editing() const { return edit_.has_value(); }
    // Starts editing the QSO of the band with that sent number ("Edit Qso"); false when the
    // band has none (the cursor then goes to the last QSO) or an edit is open already.
    bool EditQsoByNumber(int number);
    // Starts editing the QSO on which the log's cursor stands (the grid's "Edit QSO").
    bool EditCurrentQso();
    // Ends an open edit leaving the QSO as it was ("Clear QSO", Escape).
    void AbandonEdit();
    // Runs the command now, or when the open edit ends.
    void WhenIdle(std::function<void()> command);
    // Ends an open edit (as AbandonEdit) before a command that re-reads the log.
    void EndEditFirst();

    // A note on the QSO the cursor stands on; refused while editing. False when nothing
    // changed; the error, if any, goes to the status line.
    bool AddNote(const QString& note);

    // Brings the current band's totals up to date with the log, whatever the entry mode, and
    // writes the score line in normal entry (it waits while the log is browsed, opened or typed
    // from paper). RecalculateScore counts the band from scratch first (the "RECALC" button;
    // waits for an open edit).
    void ShowScore();
    void RecalculateScore();
    // A QSO was deleted through a grid: the band is counted again and the next number follows.
    void LogRowDeleted();
    const QString& ScoreLine() const { return scoreLine_; }

    // The clock's tick: date and time follow UTC in normal entry, the tables are re-read every
    // "Refresh tables every" ticks and the next number is brought up to date.
    void ClockTick();
    // Re-reads both views of the log so QSOs another program wrote appear.
    void RefreshTables();
    // The answer of the date-and-time dialog.
    void SetDateTime(const QDate& date, const QTime& time);
    // Re-reads the options the entry line uses (the backup timer).
    void ApplyOptions();
    // The periodic backup's timer: running, and its interval in milliseconds.
    bool BackupTimerActive() const { return backup_.isActive(); }
    int BackupTimerInterval() const { return backup_.interval(); }

signals:
    void LogAttached();
    void LogDetached();
    void BandsChanged();
    void BandChanged(const QString& label);
    void ModeChanged(const QString& mode);
    void EntryModeChanged(orvanto::EntryLine::EntryMode mode);
    void BrowsingChanged(bool on);
    void PostContestChanged(bool on);
    void FrequencyChanged(double displayedKHz);
    // The time field follows the clock ("hh:mm").
    void ClockTimeChanged(const QString& time);
    void NextNumberChanged(int number);
    void ScoreLineChanged(const QString& text);
    void StatusMessage(const QString& text);
    // The log table's rows or cursor moved: grids follow it.
    void LogMoved();
    // A QSO was posted or an edit saved (the record as written).
    void QsoWritten(const orvanto::QsoRecord& qso);
    // An edit began: the window fills the entry line from the QSO (the mode is set already).
    void EditStarted(const orvanto::QsoRecord& qso);
    // An edit ended without a save: the QSO is as it was and the entry line is cleared.
    void EditAbandoned();
    void BandMapRequested(const orvanto::BandMapRequest& entry);
    void TuneRequested(double radioKHz);
    void RigModeRequested(int rigMode);
    void KeyerPanelRequested(orvanto::KeyerPanel panel);
    void OperatorDialogRequested();
    void QuitRequested();
    void MonitorSwitched(bool phone, bool on);
    // "DATE"/"TIME": the window shows the date-and-time dialog and answers with SetDateTime.
    void DateTimeDialogRequested();
    void BackupDue();
    // Every tick of the clock, whatever the entry mode.
    void Ticked();

private:
    struct EditSession {
        qint64 rowId = 0;
        QsoRecord original;
        QString modeBefore;
        QDate dateBefore;
    };

    void TakeHeader(const ContestHeader& header, const AppliedHeader& applied);
    EnterOutcome Post(const QsoEntry& entry);
    EnterOutcome SaveEdit(const QsoEntry& entry);
    bool BeginEditOfCurrentRow();
    void EndEdit();
    void ApplyBand(bool tuneRadio);
    void CarryOutCommandWord(CommandWord word);
    void CountBand();
    void RecountWorkedBands();
    bool IsDuplicate(const QsoEntry& entry);
    const ContestRules& Rules() const;
    void SetNextNumber();

    const Settings& settings_;
    CallLookup* lookup_ = nullptr;
    std::function<QDateTime()> utcNow_;

    LogStore* store_ = nullptr;
    Table* databaseTable_ = nullptr;
    TContest* contest_ = nullptr;
    const ContestRules* rules_ = nullptr;
    QString ownYear_;
    QString ownLocator_;
    int exchangeMaxLength_ = 2;
    QStringList bands_;
    std::array<double, kBandCount + 1> transverterOffsets_{};
    int bandPosition_ = 0;
    QString mode_;

    PostingState posting_;
    EntryMode entryMode_ = EntryMode::Normal;
    bool browsing_ = false;
    QString operator_;
    double radioFrequency_ = 0;
    int rigMode_ = 0;
    QDate date_;
    int refreshCounter_ = 0;
    QString scoreLine_;

    std::optional<EditSession> edit_;
    std::vector<std::function<void()>> waiting_;

    QTimer clock_;
    QTimer backup_;
};

}  // namespace orvanto
