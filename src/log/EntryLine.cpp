/*
 * Keeps the state of the QSO entry line and carries out what is typed into it, reporting to the
 * window and the radio only through signals. AttachLog takes a log and its header. From then on,
 * the band position, the mode and the radio frequency decide which band's rows the log table
 * shows, what the score line says and which number is offered next. Enter posts a new QSO through
 * PostQso or, while an edit session is open, writes back the QSO found again by its row id.
 * Commands that re-read the log go through WhenIdle, which holds them until EndEdit runs them. A
 * half-second clock follows UTC, refreshes the tables and updates the next number.
 */
#include "log/EntryLine.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "log/BandRecount.h"
#include "log/CallLookup.h"
#include "log/Contest.h"
#include "log/ContestHeader.h"
#include "log/ContestRules.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/Score.h"
#include "platform/Settings.h"

#include <algorithm>
#include <stdexcept>

namespace orvanto {

namespace {

// The refresh interval is counted in these ticks: a setting of 4 re-reads the tables every 4
// ticks, about every 2 seconds.
constexpr int kClockMs = 500;
// Notes are cut to this many characters before they are compared with the stored remark.
constexpr int kNoteLength = 40;
const QString kTimeFormat = QStringLiteral("hh:mm");

}  // namespace

// The clock starts at once, but until a log is attached its ticks only emit Ticked; the backup
// timer is connected here but started only by ApplyOptions.
EntryLine::EntryLine(const Settings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      utcNow_([] { return QDateTime::currentDateTimeUtc(); }),
      mode_(Modes().front()) {
    clock_.setInterval(kClockMs);
    connect(&clock_, &QTimer::timeout, this, &EntryLine::ClockTick);
    clock_.start();
    connect(&backup_, &QTimer::timeout, this, &EntryLine::BackupDue);
}

EntryLine::~EntryLine() = default;

const QStringList& EntryLine::Modes() {
    static const QStringList modes = {QStringLiteral("SSB"), QStringLiteral("CW")};
    return modes;
}

// Throws when no log is attached, so callers check LogOpen first.
Table& EntryLine::LogTable() const {
    if (store_ == nullptr) {
        throw std::logic_error("the entry line has no log");
    }
    return store_->Log();
}

const ContestRules& EntryLine::Rules() const {
    if (rules_ == nullptr) {
        throw std::logic_error("the entry line has no contest rules");
    }
    return *rules_;
}

void EntryLine::AttachLog(const OpenLog& log, const ContestHeader& header,
                          const AppliedHeader& applied) {
    // Attaching drops an open edit and its queued commands without running them, and the previous
    // frequency starts again from 0.
    store_ = log.store;
    databaseTable_ = log.databaseTable;
    contest_ = log.contest;
    edit_.reset();
    waiting_.clear();
    posting_.previousFrequency = 0;
    // The header is taken before the band position is clamped, because bands_ comes from it.
    TakeHeader(header, applied);
    // Clamped to the header's bands: an activeBand of 7 with 3 bands gives position 2, and no
    // bands gives 0 with an empty Band().
    bandPosition_ = std::clamp(log.activeBand, 0, std::max(0, static_cast<int>(bands_.size()) - 1));
    // An activeMode of -1 gives "SSB" and one of 5 gives "CW".
    mode_ = Modes().value(std::clamp(log.activeMode, 0, static_cast<int>(Modes().size()) - 1));
    // Another log ends the typing of an old paper log.
    if (entryMode_ == EntryMode::PostContest) {
        SetEntryMode(EntryMode::Normal);
    }
    // The date follows UTC at once, before the first tick.
    date_ = utcNow_().date();
    emit LogAttached();
    emit BandsChanged();
    emit ModeChanged(mode_);
    // The radio is tuned into the attached band, and the tick that follows fills the time field
    // and the next number without waiting half a second.
    ApplyBand(true);
    ClockTick();
}

void EntryLine::TakeHeader(const ContestHeader& header, const AppliedHeader& applied) {
    // Rules points at the object RulesForCode returns; the attached contest, when there is one,
    // gets the same type code.
    rules_ = &RulesForCode(applied.contestTypeCode);
    ownYear_ = header.LetnicaLicence;
    ownLocator_ = header.WWL_sent;
    transverterOffsets_ = applied.transverterOffsets;
    exchangeMaxLength_ = applied.exchangeMaxLength;
    bands_ = applied.bands;
    if (contest_ != nullptr) {
        contest_->ContestTypeCode = applied.contestTypeCode;
    }
}

void EntryLine::ApplyHeader(const ContestHeader& header, const AppliedHeader& applied) {
    // The old band, band list and own year are kept because TakeHeader overwrites them and the
    // comparisons below need them.
    const QString band = Band();
    const QStringList bands = bands_;
    const QString ownYear = ownYear_;
    // An edit does not outlive its band.
    if (!applied.bands.contains(band)) {
        EndEditFirst();
    }
    TakeHeader(header, applied);
    if (bands_ != bands) {
        // When the old band is not in the new list, indexOf gives -1 and the position falls back
        // to the first band.
        bandPosition_ = std::max(0, static_cast<int>(bands_.indexOf(band)));
        emit BandsChanged();
    }
    // Without an active log table, only the band list changes.
    if (!LogOpen() || !LogTable().Active()) {
        return;
    }
    emit FrequencyChanged(DisplayedFrequency());
    if (Band() != band) {
        // The band changed because the old one left the list; the radio is not retuned for that.
        ApplyBand(false);
    } else if (ownYear_ != ownYear) {
        // The own keys are made of the own year, on every band worked.
        RecountWorkedBands();
    }
}

void EntryLine::RecountWorkedBands() {
    // Waits for an open edit; each problem RecountBands reports goes to the status line.
    WhenIdle([this] {
        if (!LogOpen() || contest_ == nullptr) {
            return;
        }
        const Table& log = LogTable();
        for (const QString& problem :
             RecountBands(*contest_, log.Engine(), log.DatabaseName(), log.TableName(), bands_,
                          Rules(), ownYear_)) {
            emit StatusMessage(problem);
        }
        ShowScore();
        emit LogMoved();
    });
}

void EntryLine::DetachLog() {
    // Queued commands are dropped, not run. The entry mode, mode, operator and clock stay as they
    // were.
    edit_.reset();
    waiting_.clear();
    store_ = nullptr;
    databaseTable_ = nullptr;
    contest_ = nullptr;
    bands_.clear();
    bandPosition_ = 0;
    scoreLine_.clear();
    emit LogDetached();
}

int EntryLine::BandIndex() const {
    return orvanto::BandIndex(Band());
}

double EntryLine::TransverterOffset() const {
    const int band = BandIndex();
    // Band index 0 means no band and gets no offset; other indices read the offsets array, which
    // has one slot per band index.
    return band > 0 ? transverterOffsets_[static_cast<std::size_t>(band)] : 0;
}

void EntryLine::SelectBandAt(int position) {
    // Positions outside the list are ignored; an open edit is abandoned before the band moves.
    if (position < 0 || position >= bands_.size()) {
        return;
    }
    EndEditFirst();
    bandPosition_ = position;
    ApplyBand(true);
}

void EntryLine::ChangeBand() {
    if (!bands_.isEmpty()) {
        // Wraps around: with 3 bands, position 2 goes to 0.
        SelectBandAt((bandPosition_ + 1) % static_cast<int>(bands_.size()));
    }
}

void EntryLine::ApplyBand(bool tuneRadio) {
    if (LogOpen()) {
        try {
            SelectBand(LogTable(), Band());
            if (databaseTable_ != nullptr && databaseTable_->Active()) {
                SelectBand(*databaseTable_, Band());
            }
        } catch (const DbError& error) {
            emit StatusMessage(error.Message());
        }
        emit LogMoved();
        ShowScore();
        SetNextNumber();
        emit BandChanged(Band());
    }
    // The displayed frequency carries the new band's transverter offset.
    if (radioFrequency_ != 0) {
        emit FrequencyChanged(DisplayedFrequency());
    }
    if (tuneRadio) {
        QSYToBand(Band());
    }
}

void EntryLine::QSYToBand(const QString& band) {
    const int index = orvanto::BandIndex(band);
    // Nothing is done for band index 0, or when the displayed frequency already lies in that band.
    if (index == 0 || BandOfFrequency(DisplayedFrequency()).label == band) {
        return;
    }
    const TBandInfo* info = contest_ != nullptr ? contest_->FindBand(index) : nullptr;
    // The last frequency is used only when it is set and still lies in that band; otherwise the
    // band's CQ frequency is used.
    if (info != nullptr && info->LastFrequency != 0 &&
        BandOfFrequency(info->LastFrequency).label == band) {
        TuneTo(info->LastFrequency);
    } else {
        TuneTo(CQFrequencyOfBand(band));
    }
}

void EntryLine::SetMode(const QString& mode) {
    mode_ = mode;
    emit ModeChanged(mode_);
    // Only modes that have a keyer panel ask for one; the rig mode is requested either way.
    if (const std::optional<KeyerPanel> panel = KeyerPanelForMode(mode_)) {
        emit KeyerPanelRequested(*panel);
    }
    SetRigMode(mode_);
}

void EntryLine::SetRigMode(const QString& mode) {
    // The current rig mode is passed so that no request is made when the radio is already there.
    if (const std::optional<int> rigMode = RigModeForMode(mode, rigMode_)) {
        emit RigModeRequested(*rigMode);
    }
}

void EntryLine::ChangeMode() {
    // A typed mode such as "FM" has position -1, so the next mode is (-1 + 1) % 2 = 0, "SSB".
    const int next = (ModePosition() + 1) % static_cast<int>(Modes().size());
    SetMode(Modes().at(next));
}

void EntryLine::OnChangeFrequency(double kHz) {
    // Read before the frequency changes, so the outside-bands message is shown only on the move
    // out of the bands.
    const bool wasOutside = FrequencyOutsideBands();
    radioFrequency_ = kHz;
    // The band follows first, so that the frequency is reported with the band it lies in; the
    // band change reports it.
    const int position =
        static_cast<int>(bands_.indexOf(BandOfFrequency(DisplayedFrequency()).label));
    if (position >= 0 && position != bandPosition_) {
        // SelectBandAt reports the frequency through ApplyBand. The radio is not retuned there,
        // because the displayed frequency already lies in that band.
        SelectBandAt(position);
    } else {
        emit FrequencyChanged(DisplayedFrequency());
    }
    if (FrequencyOutsideBands() && !wasOutside) {
        emit StatusMessage(QStringLiteral("The radio is on %1, outside the contest's bands")
                               .arg(FrequencyText(DisplayedFrequency())));
    }
}

void EntryLine::OnChangeMode(int rigMode) {
    rigMode_ = rigMode;
    // SetMode is called only on a real change, so a rig report does not send the rig its own mode
    // back.
    if (const std::optional<QString> mode = ModeForRigMode(rigMode, mode_)) {
        if (*mode != mode_) {
            SetMode(*mode);
        }
    }
}

double EntryLine::DisplayedFrequency() const {
    // Radio 28000 with an offset of 116000 shows 144000; an unknown 0 stays 0 instead of showing
    // the offset alone.
    return radioFrequency_ == 0 ? 0 : radioFrequency_ + TransverterOffset();
}

bool EntryLine::FrequencyOutsideBands() const {
    return radioFrequency_ != 0 && !bands_.contains(BandOfFrequency(DisplayedFrequency()).label);
}

void EntryLine::TuneTo(double kHz) {
    // The radio is asked for the displayed frequency minus the band's offset.
    emit TuneRequested(kHz - TransverterOffset());
}

void EntryLine::TuneToCqFrequency() {
    const TBandInfo* band = contest_ != nullptr ? contest_->FindBand(BandIndex()) : nullptr;
    if (band != nullptr && band->CQFrequency != 0) {
        TuneTo(band->CQFrequency);
    }
}

void EntryLine::StoreCQFrequency() {
    TBandInfo* band = contest_ != nullptr ? contest_->FindBand(BandIndex()) : nullptr;
    const double frequency = DisplayedFrequency();
    // Without a contest band, or when the frequency is already stored, nothing is written or sent
    // to the band map.
    if (band == nullptr || band->CQFrequency == frequency) {
        return;
    }
    band->CQFrequency = frequency;
    emit BandMapRequested({QStringLiteral("CQ FREQUENCY"), utcNow_().time().toString(kTimeFormat),
                           QStringLiteral("Q"), QString(), BandMapFrequency(frequency)});
}

void EntryLine::SetEntryMode(EntryMode mode) {
    // Setting the same entry mode again emits nothing.
    if (mode == entryMode_) {
        return;
    }
    const bool wasPostContest = entryMode_ == EntryMode::PostContest;
    if (mode == EntryMode::Browsing) {
        // Leaving Browsing for another mode turns browsing off first, which moves the cursor to
        // the last row.
        SetBrowsing(true);
    } else if (browsing_) {
        SetBrowsing(false);
    }
    entryMode_ = mode;
    emit EntryModeChanged(mode);
    // PostContestChanged fires only when the mode moves into or out of PostContest.
    if (wasPostContest != (mode == EntryMode::PostContest)) {
        emit PostContestChanged(mode == EntryMode::PostContest);
    }
    // The score line waited while the log was browsed, opened or typed from paper.
    if (mode == EntryMode::Normal) {
        ShowScore();
    }
}

void EntryLine::SetBrowsing(bool on) {
    if (on == browsing_) {
        return;
    }
    browsing_ = on;
    // Only Normal and Browsing follow the browsing flag; Opening and PostContest stay as they are.
    if (on && entryMode_ == EntryMode::Normal) {
        entryMode_ = EntryMode::Browsing;
    } else if (!on && entryMode_ == EntryMode::Browsing) {
        entryMode_ = EntryMode::Normal;
    }
    emit BrowsingChanged(on);
    // Ending browsing puts the cursor back on the last row, unless it is already past the end.
    if (!on && LogOpen() && !LogTable().Eof()) {
        LogTable().Last();
        emit LogMoved();
    }
}

int EntryLine::NextNumber() const {
    return LogOpen() && LogTable().Active() ? NextQsoNumber(LogTable()) : 0;
}

QString EntryLine::FittedExchange(const QString& exchange) const {
    // Trimmed again after the cut, so that no trailing space remains: " 12 AB" with a maximum of 3
    // gives "12".
    return exchange.trimmed().left(exchangeMaxLength_).trimmed();
}

void EntryLine::SetNextNumber() {
    emit NextNumberChanged(NextNumber());
}

EntryLine::EnterOutcome EntryLine::Enter(QsoEntry entry) {
    if (!LogOpen() || !IsValidEntry(entry)) {
        // Without a log, or with an invalid entry, the default Invalid outcome is returned and
        // nothing is written.
        return {};
    }
    // These fields are overwritten from the entry line, whatever the entry held.
    entry.date = date_;
    entry.band = Band();
    entry.mode = mode_;
    entry.frequencyKHz = DisplayedFrequency();
    entry.operatorCall = operator_;
    entry.exchange = Rules().NormalizedExchange(FittedExchange(entry.exchange));
    try {
        // Only DbError becomes a Failed outcome; other exceptions reach the caller.
        return edit_ ? SaveEdit(entry) : Post(entry);
    } catch (const DbError& error) {
        // The entry line keeps what was typed, so nothing is lost.
        return {EnterResult::Failed, error.Message()};
    }
}

// The duplicate check of the call field, made again with what is about to be written.
bool EntryLine::IsDuplicate(const QsoEntry& entry) {
    if (lookup_ == nullptr) {
        // Without a call lookup, nothing counts as a duplicate.
        return false;
    }
    // The lookup is run again with the final call, band, sent number and mode, and IsDupe reads
    // its result.
    lookup_->SearchCall(entry.call, entry.band, entry.sentNumber, entry.mode);
    return lookup_->IsDupe();
}

EntryLine::EnterOutcome EntryLine::Post(const QsoEntry& entry) {
    // The QSO's multiplier mark is decided against the band's list, which must hold the log.
    CountBand();
    const bool duplicate = IsDuplicate(entry);
    // posting_ carries state from one post to the next, such as the previous frequency.
    const PostResult result =
        PostQso(entry, duplicate, *store_, *contest_, Rules(), ownYear_, posting_, utcNow_());
    for (const BandMapRequest& request : result.bandMap) {
        emit BandMapRequested(request);
    }
    emit LogMoved();
    emit QsoWritten(result.record);
    ShowScore();
    SetNextNumber();
    // The outcome is still Posted when only the mirror table failed; the message then carries that
    // error.
    return {EnterResult::Posted, result.mirrorError};
}

EntryLine::EnterOutcome EntryLine::SaveEdit(const QsoEntry& entry) {
    Table& table = LogTable();
    // The table is re-read and the QSO is found by the row id taken when the edit began, not by
    // the cursor.
    table.Refresh();
    if (!table.LocateRowId(edit_->rowId)) {
        const int number = edit_->original.Sent_QSO_number;
        // Abandoning restores the totals lowered when the edit began, before the failure is
        // reported with the QSO's sent number.
        AbandonEdit();
        return {EnterResult::Failed,
                QStringLiteral("QSO %1 is no longer in the log; nothing was saved").arg(number)};
    }
    // Freq, New_Exchange, the remarks and the QSL marks stay as they were.
    QsoRecord qso = QsoRecord::FromDataset(table);
    TakeEntry(entry, utcNow_(), qso);
    // The hour and minute come from the entry; the seconds of the original are kept.
    qso.Time = QTime(entry.time.hour(), entry.time.minute(), edit_->original.Time.second());
    qso.Received_QSO_number = entry.receivedNumber;
    // A missing bearing is stored as -1.
    qso.QSO_azimuth = entry.bearing.value_or(-1);
    qso.Received_WWL = entry.locator;
    const bool duplicate = IsDuplicate(entry);
    // The duplicate mark and the points are worked out again from the entry as saved.
    qso.Duplicate_QSO = duplicate ? QStringLiteral("D") : QString();
    qso.QSO_points = Rules().Points(entry.mode, duplicate);
    const QString mirrorError = store_->SaveEditedQso(qso).mirrorError;

    // The edit ends first, so RecalculateScore runs at once instead of queuing, and any waiting
    // commands run too.
    EndEdit();
    RecalculateScore();
    const TBandInfo* band = contest_->FindBand(BandIndex());
    // A band map entry is sent only when that option is on and the QSO was not on the band's CQ
    // frequency.
    if (posting_.addQsosToBandMap && band != nullptr && band->CQFrequency != entry.frequencyKHz) {
        emit BandMapRequested({qso.Call, entry.time.toString(kTimeFormat), QStringLiteral("Q"),
                               QString(), BandMapFrequency(entry.frequencyKHz)});
    }
    table.Last();
    emit LogMoved();
    emit QsoWritten(qso);
    SetNextNumber();
    return {EnterResult::Saved, mirrorError};
}

bool EntryLine::IsCallFieldCommand(const QString& text) {
    // CallFieldCommand tests these in the same order, so a text that is both a command word and a
    // frequency is treated as the command word.
    return ParseCommandWord(text) || TypedFrequency(text) || text == u"POSTCONTEST" ||
           text == u"DATE" || text == u"TIME";
}

void EntryLine::CallFieldCommand(const QString& text) {
    if (const std::optional<CommandWord> word = ParseCommandWord(text)) {
        CarryOutCommandWord(*word);
    } else if (const std::optional<double> kHz = TypedFrequency(text)) {
        const FrequencyBand band = BandOfFrequency(*kHz);
        // A typed frequency is taken as displayed; its band may set the mode before the radio is
        // tuned, with the offset subtracted.
        if (!band.modeHint.isEmpty()) {
            SetMode(band.modeHint);
        }
        TuneTo(*kHz);
    } else if (text == u"POSTCONTEST") {
        SetEntryMode(EntryMode::PostContest);
    } else if (text == u"DATE" || text == u"TIME") {
        emit DateTimeDialogRequested();
    }
}

void EntryLine::CarryOutCommandWord(CommandWord word) {
    switch (word) {
        case CommandWord::Opon:
            emit OperatorDialogRequested();
            break;
        case CommandWord::Qsy:
            ChangeBand();
            break;
        case CommandWord::Qrt:
            emit QuitRequested();
            break;
        case CommandWord::Sound:
            emit MonitorSwitched(IsPhoneMonitorMode(mode_), true);
            break;
        case CommandWord::NoSound:
            emit MonitorSwitched(IsPhoneMonitorMode(mode_), false);
            break;
    }
}

void EntryLine::SetDateTime(const QDate& date, const QTime& time) {
    // In normal entry without an edit, the next clock tick sets the date back from UTC.
    date_ = date;
    emit ClockTimeChanged(time.toString(kTimeFormat));
}

bool EntryLine::EditQsoByNumber(int number) {
    // Refused while another edit is open.
    if (!LogOpen() || edit_) {
        return false;
    }
    // Browsing ends first, which puts the cursor on the last row before the search.
    SetBrowsing(false);
    const QVariantList key{number};
    Table& table = LogTable();
    // Found only when Locate succeeds and the row it lands on has that sent number.
    const bool found = table.Locate(QString::fromLatin1(qso::Sent_QSO_number), key) &&
                       table.AsInteger(qso::Sent_QSO_numberPos) == number;
    if (!found) {
        // When the number is not found, the cursor goes to the last QSO.
        table.Last();
    }
    emit LogMoved();
    return found && BeginEditOfCurrentRow();
}

bool EntryLine::EditCurrentQso() {
    return !edit_ && BeginEditOfCurrentRow();
}

bool EntryLine::BeginEditOfCurrentRow() {
    if (!LogOpen() || edit_ || LogTable().IsEmpty()) {
        return false;
    }
    Table& table = LogTable();
    EditSession session;
    // The row id lets SaveEdit find this QSO again even if the cursor moves meanwhile.
    session.rowId = table.RowId();
    session.original = QsoRecord::FromDataset(table);
    session.modeBefore = mode_;
    session.dateBefore = date_;
    store_->BeginEditQso();
    edit_ = session;
    // The QSO's date and mode take over while it is edited; EndEdit puts back the ones saved here.
    date_ = session.original.Date;
    if (TBandInfo* band = contest_->FindBand(BandIndex())) {
        // The QSO's points leave the band totals while it is edited; saving or abandoning
        // recalculates them from the log.
        RemoveQsoFromTotals(*band, session.original.QSO_points);
    }
    SetMode(session.original.Mode);
    emit EditStarted(session.original);
    return true;
}

void EntryLine::EndEdit() {
    // Copied before the reset, because the session's values are needed after edit_ is empty.
    const EditSession session = *edit_;
    edit_.reset();
    date_ = session.dateBefore;
    if (mode_ != session.modeBefore) {
        SetMode(session.modeBefore);
    }
    std::vector<std::function<void()>> waiting;
    // waiting_ is emptied before the commands run, so a command that begins a new edit queues into
    // a fresh list, not the one being walked.
    waiting.swap(waiting_);
    for (const auto& command : waiting) {
        command();
    }
}

void EntryLine::AbandonEdit() {
    // Does nothing when no edit is open.
    if (!edit_) {
        return;
    }
    EndEdit();
    // The totals lowered when the edit began come back from the log.
    RecalculateScore();
    if (LogOpen() && LogTable().Active()) {
        LogTable().Last();
        emit LogMoved();
    }
    emit EditAbandoned();
}

void EntryLine::WhenIdle(std::function<void()> command) {
    if (edit_) {
        waiting_.push_back(std::move(command));
    } else {
        command();
    }
}

void EntryLine::EndEditFirst() {
    AbandonEdit();
}

bool EntryLine::AddNote(const QString& note) {
    // Refused without a log, during an edit, or on an empty log.
    if (!LogOpen() || edit_ || LogTable().IsEmpty()) {
        return false;
    }
    Table& table = LogTable();
    const QString text = note.left(kNoteLength);
    // A note equal to the stored remark writes nothing and returns false.
    if (text == table.AsString(qso::RemarksPos)) {
        return false;
    }
    try {
        table.Edit();
        table.SetValue(QString::fromLatin1(qso::Remarks), text);
        table.Post();
    } catch (const DbError& error) {
        // A failed post is cancelled, so the table is back in browse state before the error is
        // shown.
        if (table.GetState() != Table::State::Browse) {
            table.Cancel();
        }
        emit StatusMessage(error.Message());
        return false;
    }
    emit LogMoved();
    SetNextNumber();
    return true;
}

// Counts the current band from the database window's view of it (the entry line's own table
// when there is none); the rows are read again only when the log changed by other means than
// this entry line's posts since the last count.
void EntryLine::CountBand() {
    if (!LogOpen() || contest_ == nullptr) {
        return;
    }
    // The database window's view is counted when it is active, otherwise the entry line's own
    // table.
    Table* table =
        databaseTable_ != nullptr && databaseTable_->Active() ? databaseTable_ : &LogTable();
    try {
        RecalculateBand(*contest_, BandIndex(), table, Rules(), ownYear_, std::nullopt);
    } catch (const DbError& error) {
        emit StatusMessage(error.Message());
    }
}

void EntryLine::ShowScore() {
    CountBand();
    // The line waits while the log is browsed, opened or typed from paper; the totals do not.
    if (!LogOpen() || contest_ == nullptr || entryMode_ != EntryMode::Normal) {
        return;
    }
    scoreLine_ = ScoreLineText(*contest_, BandIndex());
    emit ScoreLineChanged(scoreLine_);
}

void EntryLine::LogRowDeleted() {
    ShowScore();
    SetNextNumber();
}

void EntryLine::RecalculateScore() {
    WhenIdle([this] {
        if (!LogOpen() || contest_ == nullptr) {
            return;
        }
        // The band's totals are reset, and ShowScore's count then rebuilds them from the rows.
        ResetBand(*contest_, BandIndex());
        ShowScore();
        emit LogMoved();
    });
}

void EntryLine::ClockTick() {
    // Date, time, refresh and next number move only with a log, in normal entry and outside an
    // edit; Ticked is emitted on every tick.
    if (LogOpen() && !edit_ && entryMode_ == EntryMode::Normal) {
        const QDateTime now = utcNow_();
        date_ = now.date();
        emit ClockTimeChanged(now.time().toString(kTimeFormat));
        if (refreshCounter_ >= settings_.Integer(setting::RefreshInterval)) {
            RefreshTables();
            refreshCounter_ = 0;
        }
        SetNextNumber();
        ++refreshCounter_;
    }
    emit Ticked();
}

void EntryLine::RefreshTables() {
    if (!LogOpen()) {
        return;
    }
    Table& table = LogTable();
    // The cursor is moved to the last row after the refresh only if it was already there or the
    // table was empty.
    const bool wasLast = table.IsEmpty() || table.RecNo() == table.RecordCount();
    try {
        if (databaseTable_ != nullptr && databaseTable_->Active()) {
            databaseTable_->Refresh();
            databaseTable_->Last();
        }
        // The entry line's table goes to its last row only when Refresh returns true and the
        // cursor was on the last row.
        if (table.Refresh() && wasLast) {
            table.Last();
        }
    } catch (const DbError& error) {
        emit StatusMessage(error.Message());
    }
    emit LogMoved();
}

void EntryLine::ApplyOptions() {
    const int interval = settings_.Integer(setting::BackupInterval);
    // Backup runs only when it is enabled and the interval is positive; the interval is in
    // seconds, so 300 gives 300000 ms.
    if (settings_.Boolean(setting::EnableBackup) && interval > 0) {
        backup_.start(interval * 1000);
    } else {
        backup_.stop();
    }
}

}  // namespace orvanto
