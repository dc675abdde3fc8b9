/*
 * Answers a partly typed call, or a locator, from two in-memory copies: a snapshot of the log and
 * one of the library, whose calls share one catalogue `calls_` so entries compare by id.
 * SetLogDataSet and SetLibDataSet load those copies; SearchCall or SearchLocator stores the query,
 * SyncLog brings the log copy up to date by appending or reloading, and DupeScan fills the dupe
 * fields. When the list is hidden, HiddenSearch sets only the found call, locators and QRV mask;
 * otherwise Repaint rebuilds the list, or only narrows it when the new query extends the one kept
 * in `last_`, and then LookUpDetails fills in the details.
 */
#include "reference/PartialCallSearch.h"

#include "db/Table.h"
#include "reference/CallParts.h"

#include <algorithm>
#include <climits>
#include <span>

namespace orvanto {

namespace {

const QString kByCall = QStringLiteral("ByCall");

// Insertion sort for lists that are nearly in order already, falling back to a full sort when
// they turn out not to be.
template <typename T, typename Less>
void SortNearlySorted(std::vector<T>& items, Less less) {
    // The budget grows with the list: with 10 items, 144 swaps are allowed before the insertion
    // pass gives up and `std::sort` orders everything at once.
    const std::size_t limit = 8 * items.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && less(items[j], items[j - 1])) {
            std::swap(items[j], items[j - 1]);
            --j;
            if (++moves > limit) {
                std::sort(items.begin(), items.end(), less);
                return;
            }
        }
    }
}

}  // namespace

PartialCallSearch::PartialCallSearch() = default;

// Clears the old library state first, so a null table, or a reload, never leaves stale records or
// a list built from them.
void PartialCallSearch::SetLibDataSet(Table* library) {
    library_ = nullptr;
    librarySnapshot_.Clear();
    // The next Repaint must rebuild the list, not refine it, because the old list came from other
    // data.
    last_.valid = false;
    if (library == nullptr) {
        return;
    }
    if (!library->Active()) {
        library->Open();
    }
    librarySnapshot_.Load(*library, calls_);
    library_ = library;
}

void PartialCallSearch::SetLogDataSet(Table* log) {
    log_ = nullptr;
    logSnapshot_.Clear();
    last_.valid = false;
    if (log == nullptr) {
        return;
    }
    if (!log->Active()) {
        log->Open();
    }
    // The snapshot must be read unfiltered and in ByCall order, because FirstRowOfCall and
    // ClassEntries rely on all rows of one call lying next to each other.
    log->SetFiltered(false);
    log->SetIndexName(kByCall);
    log_ = log;
    ReloadLog();
}

// Only the change from hidden to shown repaints: while the list is hidden, SearchCall runs
// HiddenSearch alone, so the list may be out of date.
void PartialCallSearch::SetShown(bool shown) {
    const bool wasShown = shown_;
    shown_ = shown;
    if (shown && !wasShown) {
        Repaint();
    }
}

// Returns whether the log can be searched; when it can't, the emptied snapshot keeps later scans
// from reading rows of a closed table.
bool PartialCallSearch::SyncLog() {
    if (log_ == nullptr || !log_->Active()) {
        logSnapshot_.Clear();
        return false;
    }
    if (log_->IndexName() != kByCall) {
        // Opened again meanwhile, which forgets the index: maybe on another file.
        log_->SetFiltered(false);
        log_->SetIndexName(kByCall);
        ReloadLog();
        return true;
    }
    // DataVersion rather than the table's Refresh: the engine leaves its table's view behind
    // when it only adds appended rows, and Refresh would report that view as a change.
    if (log_->DataVersion() != logVersion_ && !AppendNewLogRows()) {
        // The changed rows could not be appended, because rows were edited or deleted, so the
        // whole log is read again.
        ReloadLog();
    }
    return true;
}

bool PartialCallSearch::AppendNewLogRows() {
    // The tail starts at the highest row id held, so its first row is that row again; with an
    // empty snapshot the id is 0 and every row comes back as new.
    const Table::Tail tail = log_->ReadTail(logSnapshot_.LastRowId());
    std::span<const Row> appended(tail.rows);
    if (logSnapshot_.Size() > 0) {
        // The last row read must be there as it was: a new row takes the row id after the
        // highest, so one posted after the last row was deleted would take the deleted one's.
        if (appended.empty() || !logSnapshot_.HoldsLast(appended.front(), log_->Fields(), calls_)) {
            return false;
        }
        appended = appended.subspan(1);
    }
    // A commit without new rows edited or deleted some; fewer rows than those held and the new
    // ones mean rows were deleted as well.
    const auto expected =
        static_cast<qint64>(logSnapshot_.Size()) + static_cast<qint64>(appended.size());
    // Example: with 100 rows held and 3 new ones read, the table must have 103 rows; 102 means a
    // row was deleted, and no new rows means the version changed through an edit, so both cases
    // reload.
    if (appended.empty() || tail.tableRows != expected) {
        return false;
    }
    logSnapshot_.Append(appended, log_->Fields(), calls_);
    // Takes the version that came with the tail, so it matches exactly the rows just appended.
    logVersion_ = tail.dataVersion;
    ++logAppends_;
    return true;
}

void PartialCallSearch::ReloadLog() {
    // Refresh comes first, so the version read next and the rows loaded after it belong to the
    // same state of the table.
    log_->Refresh();
    // Taken before the rows are read: a commit while they are shows as a change next time.
    logVersion_ = log_->DataVersion();
    logSnapshot_.Load(*log_, calls_);
    ++logReloads_;
}

void PartialCallSearch::ResetResults() {
    isDupe_ = false;
    dupeSentNumber_ = 0;
    dupeReceivedNumber_ = 0;
    // With no dupe found, the dupe date and time read as the current moment.
    const QDateTime now = Now();
    dupeDate_ = now.date();
    dupeTime_ = now.time();
    foundCall_ = CallCatalogue::kNone;
    foundInfo_.clear();
    qrvMask_ = 0;
    workedMask_ = 0;
    locators_.clear();
}

void PartialCallSearch::SearchCall(const QString& typed, const QString& band, int number,
                                   const QString& mode) {
    mode_ = Mode::Call;
    typedSuffix_.clear();
    typedSuffixSize_ = 0;
    ResetResults();
    typed_ = typed;
    // A query of zero or one character never searches.
    if (typed.size() < 2) {
        // Nothing to search; a good moment to catch up with the log (the entry line clears the
        // call field right after each post), so the next keystroke need not. The list of the
        // call typed before goes, or a cleared entry line would still show it.
        SyncLog();
        ClearList();
        return;
    }
    pattern_ = CallPattern(typed);
    havePattern_ = true;
    const QString suffix = Suffix(Znak(typed));
    // Only a suffix of two or more characters counts as typed; a two-character suffix also makes
    // IsRefinement refuse, so that list is always rebuilt.
    if (suffix.size() >= 2) {
        typedSuffix_ = suffix.toStdString();
        typedSuffixSize_ = suffix.size();
    }
    band_ = band.toStdString();
    searchMode_ = mode.toStdString();
    number_ = number;

    const bool haveLog = SyncLog();
    // Looked up after SyncLog, whose reading may add calls to the shared catalogue.
    patternBase_ = calls_.Find(pattern_.Base());
    if (haveLog) {
        DupeScan();
    }
    if (!shown_) {
        HiddenSearch(haveLog);
        return;
    }
    Repaint();
}

void PartialCallSearch::Research() {
    // Forces a full rebuild, then repeats the last search with its stored band, number and mode.
    last_.valid = false;
    if (mode_ == Mode::Locator) {
        SearchLocator(QString::fromStdString(locator_), QString::fromStdString(band_));
    } else {
        SearchCall(typed_, QString::fromStdString(band_), number_,
                   QString::fromStdString(searchMode_));
    }
}

void PartialCallSearch::SearchLocator(const QString& locator, const QString& band) {
    mode_ = Mode::Locator;
    locator_ = locator.toStdString();
    band_ = band.toStdString();
    if (shown_) {
        Repaint();
    }
}

int PartialCallSearch::ClassOf(const LogSnapshot::Row& row) const {
    // An empty search mode ignores the mode. Example: searching on band "144" with no mode, a row
    // on "432" is elsewhere, and a row on "144" in any mode is in the log.
    const bool elsewhere = row.band != band_ || (!searchMode_.empty() && row.mode != searchMode_);
    return elsewhere ? kInLogElsewhere : kInLog;
}

void PartialCallSearch::AddLocator(const std::string& wwl, Source source) {
    // An empty locator is no candidate.
    if (wwl.empty()) {
        return;
    }
    // Linear scan: the list stays short, keeps first-seen order, and each locator keeps the source
    // it was first added with.
    for (const auto& known : locators_) {
        if (known.first == wwl) {
            return;
        }
    }
    locators_.emplace_back(wwl, source);
}

void PartialCallSearch::DupeScan() {
    // Every QSO of the station, whatever designator its call carried: rows with the base call
    // are not all next to each other in call order ("QA/Q0XYZ" sorts away from "Q0XYZ").
    for (int r = logSnapshot_.FirstRowWithBaseField(patternBase_); r >= 0;
         r = logSnapshot_.NextRowWithSameBaseField(r)) {
        const LogSnapshot::Row& row = logSnapshot_.At(r);
        // Rows with no points are skipped by the dupe check.
        if (row.points == 0) {
            continue;
        }
        // A QSO on another band or mode gives a locator and the found call but never makes a dupe;
        // a later row in the chain overwrites the found call and exchange.
        if (ClassOf(row) == kInLogElsewhere) {
            AddLocator(row.wwl, Source::LogOtherBand);
            foundCall_ = row.call;
            foundInfo_ = row.exchange;
        } else if (row.sent != number_) {
            // A row with the number being entered is the QSO itself, being edited.
            isDupe_ = true;
            foundCall_ = row.call;
            dupeSentNumber_ = row.sent;
            dupeReceivedNumber_ = row.received;
            AddLocator(row.wwl, Source::Log);
            dupeTime_ = row.Time();
            dupeDate_ = row.Date();
            foundInfo_ = row.exchange;
        }
    }
}

void PartialCallSearch::HiddenSearch(bool haveLog) {
    // The log filter's only lasting effect without a list: the first matching call found.
    if (haveLog && foundCall_ == CallCatalogue::kNone) {
        // Best candidate so far: the first row whose call has the typed base call. The scan below
        // can only replace it with an earlier row.
        int first = logSnapshot_.FirstRowWithBase(patternBase_);
        if (!pattern_.Pieces().empty()) {
            const CallBuffer& calls = logSnapshot_.Calls();
            calls.ForEachRecordContaining(pattern_.ScanPiece(), [&](int row, int offset) {
                // Returning false ends the scan, either at a hit that can't come before the best
                // row or at the first real match.
                if (first >= 0 && row >= first) {
                    return false;
                }
                if (pattern_.MatchesScanHit(calls.At(row), static_cast<std::size_t>(offset))) {
                    first = row;
                    return false;
                }
                return true;
            });
        }
        if (first >= 0) {
            foundCall_ = logSnapshot_.At(first).call;
            AddLocator(logSnapshot_.At(first).wwl, Source::Library);
        }
    }
    if (library_ != nullptr) {
        for (int p = librarySnapshot_.FirstWithBase(patternBase_); p >= 0;
             p = librarySnapshot_.NextWithSameBase(p)) {
            if (pattern_.Matches(calls_.Text(librarySnapshot_.CallId(p)))) {
                AddLocator(librarySnapshot_.Wwl(p), Source::Library);
                // Assigned, not ORed, so the last matching library record sets the mask.
                qrvMask_ = librarySnapshot_.Qrv(p);
            }
        }
    }
}

bool PartialCallSearch::IsRefinement() const {
    // Refines only a call search made with the same band and mode as the last list, and only when
    // that list is still valid.
    if (mode_ != Mode::Call || typedSuffixSize_ == 2 || !havePattern_ || !last_.valid ||
        band_ != last_.band || searchMode_ != last_.mode) {
        return false;
    }
    // Example: "Q0A" then "Q0AB" refines, as does "Q0AB" again; "Q0AB" then "Q0A", or "Q0A" then
    // "Q0ABC", rebuilds.
    return typed_ == last_.typed ||
           (typed_.size() == last_.typed.size() + 1 && typed_.startsWith(last_.typed));
}

void PartialCallSearch::ClearList() {
    pattern_ = CallPattern();
    havePattern_ = false;
    last_.valid = false;
    if (results_.empty()) {
        return;
    }
    results_.clear();
    // Notifies only when the shown list actually lost entries.
    if (shown_ && ResultsChanged) {
        ResultsChanged();
    }
}

void PartialCallSearch::Repaint() {
    // Both modes need the library and the log.
    if (library_ == nullptr || log_ == nullptr || !SyncLog()) {
        return;
    }
    patternBase_ = calls_.Find(pattern_.Base());
    const bool refine = IsRefinement();
    // A refinement keeps `results_` and the match lists and only removes entries from them;
    // otherwise everything is cleared for a rebuild.
    if (!refine) {
        results_.clear();
        logMatches_.clear();
        logSuffixMatches_.clear();
        librarySuffixMatches_.clear();
    }
    if (mode_ == Mode::Call) {
        // With fewer than two pattern entries, no entries are added, so a rebuilt list stays
        // empty.
        if (pattern_.EntryCount() >= 2) {
            if (refine) {
                RefineCallList();
            } else {
                RebuildCallList();
            }
            LookUpDetails();
        }
    } else {
        RebuildLocatorList();
    }
    if (ResultsChanged) {
        ResultsChanged();
    }
}

void PartialCallSearch::LogPatternRows(std::vector<int>& rows) const {
    rows.clear();
    if (!pattern_.Pieces().empty()) {
        const CallBuffer& calls = logSnapshot_.Calls();
        calls.ForEachRecordContaining(pattern_.ScanPiece(), [&](int row, int offset) {
            if (pattern_.MatchesScanHit(calls.At(row), static_cast<std::size_t>(offset))) {
                rows.push_back(row);
            }
            return true;
        });
    }
    // Rows whose call has the typed base call, merged in.
    const std::size_t matched = rows.size();
    for (int r = logSnapshot_.FirstRowWithBase(patternBase_); r >= 0;
         r = logSnapshot_.NextRowWithSameBase(r)) {
        rows.push_back(r);
    }
    // `inplace_merge` and `unique` need both runs in ascending row order; together they leave each
    // row once, even when it matched both ways.
    if (rows.size() > matched) {
        std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(matched),
                           rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
}

bool PartialCallSearch::EntryTextLess(const Entry& a, const Entry& b) const {
    // As the texts "CALL=k" compare, byte by byte.
    const std::string_view ta = calls_.Text(a.call);
    const std::string_view tb = calls_.Text(b.call);
    const std::size_t common = std::min(ta.size(), tb.size());
    const int order = ta.substr(0, common).compare(tb.substr(0, common));
    if (order != 0) {
        return order < 0;
    }
    const auto at = [](std::string_view text, int klass, std::size_t i) -> int {
        if (i < text.size()) {
            return static_cast<unsigned char>(text[i]);
        }
        if (i == text.size()) {
            return '=';
        }
        // Past the class digit both texts give -1: the same call in the same class is equal, so
        // the function returns false.
        return i == text.size() + 1 ? '0' + klass : -1;
    };
    for (std::size_t i = common;; ++i) {
        const int ca = at(ta, a.klass, i);
        const int cb = at(tb, b.klass, i);
        if (ca != cb) {
            return ca < cb;
        }
        if (ca < 0) {
            return false;
        }
    }
}

void PartialCallSearch::ClassEntries(const std::vector<int>& rows,
                                     std::vector<Entry>& entries) const {
    // The rows must be in ascending snapshot order so that each call's rows form one run; each run
    // gives at most two entries, one for each class found in it.
    entries.clear();
    // Rows of one call follow each other in the log's order: one entry per call and class.
    std::size_t i = 0;
    while (i < rows.size()) {
        const CallCatalogue::Id call = logSnapshot_.At(rows[i]).call;
        bool inLog = false;
        bool elsewhere = false;
        for (; i < rows.size() && logSnapshot_.At(rows[i]).call == call; ++i) {
            (ClassOf(logSnapshot_.At(rows[i])) == kInLog ? inLog : elsewhere) = true;
        }
        const CallCatalogue::Id base = calls_.Base(call);
        if (inLog) {
            entries.push_back({call, base, kInLog});
        }
        if (elsewhere) {
            entries.push_back({call, base, kInLogElsewhere});
        }
    }
    // The log's order sorts the calls; "CALL=k" texts differ from it only where one call begins
    // with another ("Q0AB/P=1" comes before "Q0AB=1").
    SortNearlySorted(entries,
                     [this](const Entry& a, const Entry& b) { return EntryTextLess(a, b); });
    // Drops an entry that repeats when one call's rows came in more than one run.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) {
                                  return a.call == b.call && a.klass == b.klass;
                              }),
                  entries.end());
}

void PartialCallSearch::AppendSkippingRepeat(const Entry& entry) {
    // Only a repeat of the call just added is skipped, whatever its class. A call both in the log
    // and elsewhere shows once, as the in-log entry ClassEntries put first.
    if (results_.empty() || results_.back().call != entry.call) {
        results_.push_back(entry);
    }
}

void PartialCallSearch::NewMarks() {
    // A new generation starts an empty set of marks without clearing the array; only when the
    // counter wraps to 0 is the array cleared, so an old stamp can't equal the new generation.
    marks_.resize(calls_.Size(), 0);
    if (++markGeneration_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0);
        markGeneration_ = 1;
    }
}

void PartialCallSearch::RebuildCallList() {
    // The log filter: pattern and base-call matches, then suffix matches among the rest.
    LogPatternRows(rows_);
    if (!rows_.empty() && foundCall_ == CallCatalogue::kNone) {
        const LogSnapshot::Row& first = logSnapshot_.At(rows_.front());
        foundCall_ = first.call;
        AddLocator(first.wwl, Source::Library);
    }
    ClassEntries(rows_, logMatches_);
    if (!typedSuffix_.empty()) {
        std::vector<int> suffixRows;
        logSnapshot_.Suffixes().ForEachRecordContaining(typedSuffix_, [&](int row, int) {
            // Rows already found by the pattern or base call are skipped, so no log row is listed
            // twice.
            if (!std::binary_search(rows_.begin(), rows_.end(), row)) {
                suffixRows.push_back(row);
            }
            return true;
        });
        ClassEntries(suffixRows, logSuffixMatches_);
    }
    for (const Entry& entry : logMatches_) {
        AppendSkippingRepeat(entry);
    }

    // The library, in table order.
    NewMarks();
    for (const Entry& entry : logMatches_) {
        Mark(entry.call);
    }
    for (const Entry& entry : logSuffixMatches_) {
        Mark(entry.call);
    }
    const CallBuffer& libraryCalls = librarySnapshot_.Calls();
    libraryCalls.FindInEachRecord(pattern_.ScanPiece(), hits_);
    std::erase_if(hits_, [&](const CallBuffer::Hit& hit) {
        return !pattern_.MatchesScanHit(libraryCalls.At(hit.record),
                                        static_cast<std::size_t>(hit.offset));
    });
    // Here the whole suffix of the typed base call counts, a single letter too.
    const std::string& typedBase = pattern_.Base();
    // Upper-cased, because the library calls are compared as upper-case text.
    const std::string baseSuffix =
        QString::fromStdString(typedBase.substr(SuffixStart(typedBase))).toUpper().toStdString();
    libraryCalls.FindInEachRecord(baseSuffix, suffixHits_);

    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both hit lists in record order, like a merge. A record in both lists advances both and
    // counts as a pattern hit.
    while (i < hits_.size() || j < suffixHits_.size()) {
        const int inPattern = i < hits_.size() ? hits_[i].record : INT_MAX;
        const int inSuffix = j < suffixHits_.size() ? suffixHits_[j].record : INT_MAX;
        const int p = std::min(inPattern, inSuffix);
        i += inPattern == p ? 1 : 0;
        j += inSuffix == p ? 1 : 0;
        const CallCatalogue::Id call = librarySnapshot_.CallId(p);
        const CallCatalogue::Id base = librarySnapshot_.BaseId(p);
        // Records of one call follow each other, so a call already seen in the record just before
        // is not added again.
        const bool listed = Marked(call) || (p > 0 && librarySnapshot_.CallId(p - 1) == call);
        if (inPattern == p) {
            if (!listed) {
                results_.push_back({call, base, kInLibrary});
                if (foundCall_ == CallCatalogue::kNone) {
                    foundCall_ = call;
                    foundInfo_ = librarySnapshot_.Info(p);
                    AddLocator(librarySnapshot_.Wwl(p), Source::Library);
                }
            }
        } else if (!listed) {
            librarySuffixMatches_.push_back({call, base, kInLibrary});
        }
        // Every library record with the typed base call adds its locator and sets the QRV mask,
        // whether or not it was listed.
        if (base == patternBase_) {
            AddLocator(librarySnapshot_.Wwl(p), Source::Library);
            qrvMask_ = librarySnapshot_.Qrv(p);
        }
    }

    for (const Entry& entry : logSuffixMatches_) {
        AppendSkippingRepeat(entry);
    }
    for (const Entry& entry : librarySuffixMatches_) {
        AppendSkippingRepeat(entry);
    }
    // Remembers the query so that the next keystroke, if it only extends it, can refine this list.
    last_ = {true, typed_, band_, searchMode_};
}

void PartialCallSearch::RefineCallList() {
    std::erase_if(results_, [&](const Entry& entry) {
        // An entry stays if it has the typed base call or matches the narrower pattern; otherwise
        // it stays only if its call's suffix contains the typed suffix.
        if (entry.base == patternBase_ || pattern_.Matches(calls_.Text(entry.call))) {
            return false;
        }
        return typedSuffix_.empty() ||
               calls_.SuffixOf(entry.call).find(typedSuffix_) == std::string_view::npos;
    });

    // A locator for a station of the same prefix, when nothing else gave one yet.
    const std::string prefix = patternBase_ != CallCatalogue::kNone
                                   ? calls_.PrefixOf(patternBase_)
                                   : Prefix(QString::fromStdString(pattern_.Base())).toStdString();
    if (prefix.empty()) {
        return;
    }
    // Gives at most one locator, from the first listed call of the same prefix found in the log,
    // or else in the library, and only while no locator is known.
    for (const Entry& entry : results_) {
        if (!locators_.empty()) {
            break;
        }
        if (calls_.PrefixOf(entry.call) != prefix) {
            continue;
        }
        if (const int row = logSnapshot_.FirstRowOfCall(entry.call); row >= 0) {
            AddLocator(logSnapshot_.At(row).wwl, Source::Library);
            break;
        }
        if (const int record = librarySnapshot_.FirstRecordOf(entry.call); record >= 0) {
            AddLocator(librarySnapshot_.Wwl(record), Source::Library);
            break;
        }
    }
}

void PartialCallSearch::RebuildLocatorList() {
    rows_.clear();
    for (int r = 0; r < logSnapshot_.Size(); ++r) {
        if (logSnapshot_.At(r).wwl == locator_) {
            rows_.push_back(r);
        }
    }
    ClassEntries(rows_, logMatches_);
    for (const Entry& entry : logMatches_) {
        AppendSkippingRepeat(entry);
    }
    NewMarks();
    for (const Entry& entry : logMatches_) {
        Mark(entry.call);
    }
    CallCatalogue::Id appended = CallCatalogue::kNone;
    for (int p = 0; p < librarySnapshot_.Size(); ++p) {
        if (librarySnapshot_.Wwl(p) != locator_) {
            continue;
        }
        const CallCatalogue::Id call = librarySnapshot_.CallId(p);
        if (!Marked(call) && call != appended) {
            results_.push_back({call, librarySnapshot_.BaseId(p), kInLibrary});
            appended = call;
        }
    }
    // A locator list can't be refined into a call list, so the next call search rebuilds.
    last_.valid = false;
}

void PartialCallSearch::LookUpDetails() {
    for (const Entry& entry : results_) {
        LookUpDetails(entry);
    }
}

void PartialCallSearch::LookUpDetails(const Entry& entry) {
    const CallCatalogue::Id call = entry.call;
    // For entries of the typed base call, every log row of the call adds its locator and its band
    // bit to the worked mask, and every library record adds its locator and QRV bits.
    if (patternBase_ != CallCatalogue::kNone && entry.base == patternBase_) {
        const int rows = logSnapshot_.Size();
        for (int r = logSnapshot_.FirstRowOfCall(call);
             r >= 0 && r < rows && logSnapshot_.At(r).call == call; ++r) {
            AddLocator(logSnapshot_.At(r).wwl, Source::Log);
            workedMask_ |= logSnapshot_.At(r).bandBit;
        }
        const int records = librarySnapshot_.Size();
        for (int p = librarySnapshot_.FirstRecordOf(call);
             p >= 0 && p < records && librarySnapshot_.CallId(p) == call; ++p) {
            // A library record of another base call than the found one takes over as the found
            // call and drops the locators gathered so far.
            if (calls_.Base(foundCall_) != calls_.Base(call)) {
                foundCall_ = call;
                locators_.clear();
                foundInfo_ = librarySnapshot_.Info(p);
            }
            AddLocator(librarySnapshot_.Wwl(p), Source::Library);
            qrvMask_ |= librarySnapshot_.Qrv(p);
        }
        return;
    }
    // Other entries matter only until the first call that begins with the typed base call becomes
    // the found call.
    if (foundCall_ != CallCatalogue::kNone || !calls_.Text(call).starts_with(pattern_.Base())) {
        return;
    }
    foundCall_ = call;
    // Log classes rank below kInLibrary, so only a log entry takes its locator from the log; a
    // library entry, or a log entry whose row is missing, takes it from the library.
    const int row = entry.klass < kInLibrary ? logSnapshot_.FirstRowOfCall(call) : -1;
    if (row >= 0) {
        AddLocator(logSnapshot_.At(row).wwl, Source::Log);
        return;
    }
    if (const int record = librarySnapshot_.FirstRecordOf(call); record >= 0) {
        AddLocator(librarySnapshot_.Wwl(record), Source::Library);
    }
}

QString PartialCallSearch::FoundCall() const {
    // Returns an empty string when no call was found.
    return foundCall_ == CallCatalogue::kNone ? QString() : calls_.QText(foundCall_);
}

QStringList PartialCallSearch::Locators() const {
    QStringList list;
    for (const auto& [wwl, source] : locators_) {
        const QString& text = source == Source::Log            ? kFromLog
                              : source == Source::LogOtherBand ? kFromLogOtherBand
                                                               : kFromLibrary;
        // Each item reads "locator=source", with the source text picked by where the locator was
        // first seen.
        list << QString::fromStdString(wwl) + u'=' + text;
    }
    return list;
}

QString PartialCallSearch::ResultCall(int i) const {
    return calls_.QText(results_[static_cast<std::size_t>(i)].call);
}

QString PartialCallSearch::ResultEntry(int i) const {
    // Gives "CALL=k", the same text form by which EntryTextLess orders the entries.
    return ResultCall(i) + u'=' + QString::number(ResultClass(i));
}

}  // namespace orvanto
