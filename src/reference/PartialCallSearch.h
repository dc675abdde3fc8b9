#pragma once

#include "reference/CallCatalogue.h"
#include "reference/CallPattern.h"
#include "reference/LibrarySnapshot.h"
#include "reference/LogSnapshot.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <string>
#include <vector>

namespace orvanto {

class Table;

// The partial-call search: while a call is typed it finds every call containing what was
// typed, in the contest's log and in the reference library, and works out for the entry line
// whether the call is a duplicate on the band (and mode), on which bands it was worked, on
// which bands the library has it, which locators are known for it and which exchange goes
// with it. A second mode lists every station known in one locator.
//
// This class computes; the control that shows the result list (in columns, coloured by class,
// clickable) draws what it leaves in ResultCount()/ResultCall()/ResultClass() and tells it
// whether it is visible (SetShown). While it is hidden a search fills the results only; while
// it is shown a search also rebuilds the result list (or, when one more character was typed,
// only filters it) and looks up the details of every entry in list order. Entries are looked
// up all at once, not as they are drawn: the lookups do not depend on how many entries fit.
//
// The library is read into memory once when it is handed over. The log's columns are held in
// memory too, so a keystroke does not read the table. When another table object (the log
// window's, posting) or another program committed to the log, the engine reads only the rows
// appended since and places them among the others; any other change (an edited or deleted row,
// another file) has the columns read again in full. An edit committed together with new rows,
// without a search between them, stays unseen until the next full reading: telling it apart
// would mean reading every row.
class PartialCallSearch {
public:
    // Where an entry of the result list was found; the control colours it by this.
    enum EntryClass {
        kInLog = 1,           // in the log on the search band (and mode, when one is given)
        kInLogElsewhere = 2,  // in the log, but only on another band or in another mode
        kInLibrary = 3,       // only in the library
    };
    enum class Mode { Call = 1, Locator = 2 };

    // Sources of a locator in Locators().
    static inline const QString kFromLog = QStringLiteral("LOG");
    static inline const QString kFromLogOtherBand = QStringLiteral("LOGB");
    static inline const QString kFromLibrary = QStringLiteral("LIB");

    PartialCallSearch();
    PartialCallSearch(const PartialCallSearch&) = delete;
    PartialCallSearch& operator=(const PartialCallSearch&) = delete;

    // The library (an open table on "vhfmstr"): its records are read once, now. nullptr drops
    // it. Throws DbError when the table lacks a library field.
    void SetLibDataSet(Table* library);
    // The engine's own table object on the log, open: the engine sets its index to ByCall and
    // reads it. nullptr withdraws it (before the table closes).
    void SetLogDataSet(Table* log);
    bool HasLibrary() const { return library_ != nullptr; }
    bool HasLog() const { return log_ != nullptr; }

    // Whether the control showing the list is visible. Becoming visible runs the full search
    // on the current input, as the repaint of a newly shown control does.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }

    // Called after the result list was rebuilt or filtered, for the control to redraw.
    std::function<void()> ResultsChanged;
    // The local date and time, for DupeDate and DupeTime when there is no duplicate.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Searches for the typed text on the band and mode (an empty mode ignores modes); number is
    // the sent serial number of the QSO being entered or edited, which never counts as its own
    // duplicate. A text of fewer than 2 characters clears the results and empties the list.
    // Throws DbError when the log can no longer be read.
    void SearchCall(const QString& typed, const QString& band, int number, const QString& mode);
    // Lists the stations known in the locator when the control is shown (the band gives the
    // classes of logged calls).
    void SearchLocator(const QString& locator, const QString& band);
    // The search of the shown control: rebuilds or filters the result list and looks up its
    // entries' details. SearchCall runs it when shown; nothing happens without both the library
    // and the log.
    void Repaint();
    // Runs the last search (SearchCall or SearchLocator) again on its input, as a full search
    // rather than a filter of the list shown, so that QSOs posted since show at once: for the
    // application to call after a post or an Escape in the entry line.
    void Research();

    // Results of the last SearchCall.
    bool IsDupe() const { return isDupe_; }
    int DupeSentNumber() const { return dupeSentNumber_; }
    int DupeReceivedNumber() const { return dupeReceivedNumber_; }
    QDate DupeDate() const { return dupeDate_; }
    QTime DupeTime() const { return dupeTime_; }
    QString FoundCall() const;
    QString FoundInfo() const { return foundInfo_; }
    int QrvMask() const { return qrvMask_; }
    int WorkedMask() const { return workedMask_; }
    // Entries "locator=source", one per locator, in the order found.
    QStringList Locators() const;

    // The result list to draw.
    int ResultCount() const { return static_cast<int>(results_.size()); }
    QString ResultCall(int i) const;
    int ResultClass(int i) const { return results_[static_cast<std::size_t>(i)].klass; }
    // The entry as "CALL=k".
    QString ResultEntry(int i) const;

    Mode SearchMode() const { return mode_; }

    // How often the log's columns were read in full, and how often rows appended to the log
    // were added to them (for measurements).
    int LogReloads() const { return logReloads_; }
    int LogAppends() const { return logAppends_; }

private:
    using Id = CallCatalogue::Id;
    struct Entry {
        Id call;
        Id base;  // the call's base call, kept here for passes over long lists
        int klass;
    };
    enum class Source { Log, LogOtherBand, Library };

    void ResetResults();
    // Empties the result list (a short text has nothing to list).
    void ClearList();
    bool SyncLog();
    bool AppendNewLogRows();
    void ReloadLog();
    int ClassOf(const LogSnapshot::Row& row) const;
    void AddLocator(const std::string& wwl, Source source);

    void DupeScan();
    void HiddenSearch(bool haveLog);
    void RebuildCallList();
    void RefineCallList();
    void RebuildLocatorList();
    void LookUpDetails();
    void LookUpDetails(const Entry& entry);
    bool IsRefinement() const;

    // Log rows whose call matches the pattern or has its base call, in row order.
    void LogPatternRows(std::vector<int>& rows) const;
    // Class entries of the rows, sorted as their "CALL=k" texts, without repeats.
    void ClassEntries(const std::vector<int>& rows, std::vector<Entry>& entries) const;
    bool EntryTextLess(const Entry& a, const Entry& b) const;
    void AppendSkippingRepeat(const Entry& entry);
    void Mark(Id call) { marks_[call] = markGeneration_; }
    bool Marked(Id call) const { return call < marks_.size() && marks_[call] == markGeneration_; }
    void NewMarks();

    CallCatalogue calls_;
    Table* library_ = nullptr;
    Table* log_ = nullptr;
    LibrarySnapshot librarySnapshot_;
    LogSnapshot logSnapshot_;
    qint64 logVersion_ = 0;  // the log's DataVersion when its columns were last read
    int logReloads_ = 0;
    int logAppends_ = 0;
    bool shown_ = false;

    // Input.
    Mode mode_ = Mode::Call;
    QString typed_;
    CallPattern pattern_;
    bool havePattern_ = false;
    Id patternBase_ = CallCatalogue::kNone;  // the pattern's base call, when the catalogue has it
    std::string typedSuffix_;                // at least 2 characters, or empty
    qsizetype typedSuffixSize_ = 0;          // in characters
    std::string band_;
    std::string searchMode_;
    int number_ = 0;
    std::string locator_;

    // Results.
    bool isDupe_ = false;
    int dupeSentNumber_ = 0;
    int dupeReceivedNumber_ = 0;
    QDate dupeDate_;
    QTime dupeTime_;
    Id foundCall_ = CallCatalogue::kNone;
    QString foundInfo_;
    int qrvMask_ = 0;
    int workedMask_ = 0;
    std::vector<std::pair<std::string, Source>> locators_;

    // The lists.
    std::vector<Entry> logMatches_;
    std::vector<Entry> logSuffixMatches_;
    std::vector<Entry> librarySuffixMatches_;
    std::vector<Entry> results_;
    struct LastSearch {
        bool valid = false;
        QString typed;
        std::string band;
        std::string mode;
    } last_;

    // Scratch space kept between searches.
    std::vector<int> rows_;
    std::vector<CallBuffer::Hit> hits_;
    std::vector<CallBuffer::Hit> suffixHits_;
    std::vector<std::uint32_t> marks_;
    std::uint32_t markGeneration_ = 0;
};

}  // namespace orvanto
