#pragma once

#include "db/FieldDef.h"
#include "reference/CallBuffer.h"
#include "reference/CallCatalogue.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orvanto {

class Row;
class Table;

// The columns of the log that the partial-call search reads, held in memory in the order of
// the log view (index ByCall: Call, Date, Time, Sent_QSO_number, then row id), so a keystroke
// never reads the table. Rows appended to the table later are placed among them where a new
// reading would put them.
class LogSnapshot {
public:
    struct Row {
        qint64 rowId = 0;
        CallCatalogue::Id call = CallCatalogue::kNone;
        CallCatalogue::Id baseField = CallCatalogue::kNone;  // the stored BaseCall
        std::string band;
        int bandBit = 0;  // the band's bit in a band mask
        std::string mode;
        int points = 0;
        int sent = 0;
        int received = 0;
        std::string wwl;
        QString exchange;
        // Date and Time as the table stores them; read as a date and a time only when asked
        // for, which is rare.
        QVariant storedDate;
        QVariant storedTime;
        // The stored values of the view's index fields, by which an appended row finds its
        // place.
        std::vector<QVariant> orderKey;

        QDate Date() const;
        QTime Time() const;
        friend bool operator==(const Row&, const Row&) = default;
    };

    // Reads every row of the table's view, which has neither range nor filter, in the order of
    // its current index.
    void Load(Table& log, CallCatalogue& calls);
    // Adds rows appended to the table since it was read, as Table::ReadTail gives them: each
    // row id is above every one held.
    void Append(std::span<const orvanto::Row> stored, const FieldDefs& fields,
                CallCatalogue& calls);
    void Clear();

    int Size() const { return static_cast<int>(rows_.size()); }
    const Row& At(int row) const { return *rows_[static_cast<std::size_t>(row)]; }

    // The highest row id held; 0 when no row is.
    qint64 LastRowId() const { return last_ < 0 ? 0 : At(last_).rowId; }
    // Whether the stored row is the row with the highest row id, unchanged since it was read.
    bool HoldsLast(const orvanto::Row& stored, const FieldDefs& fields, CallCatalogue& calls) const;

    // Per row: the call, and the call's suffix (Suffix), for scans.
    const CallBuffer& Calls() const { return calls_; }
    const CallBuffer& Suffixes() const { return suffixes_; }

    // The first row with the call, with the stored base call, or whose call has the base call
    // (Znak); -1 when there is none. Rows with one call follow each other.
    int FirstRowOfCall(CallCatalogue::Id call) const;
    int FirstRowWithBaseField(CallCatalogue::Id baseField) const;
    int FirstRowWithBase(CallCatalogue::Id base) const;
    // The next row whose call has the same base call; -1 after the last.
    int NextRowWithSameBase(int row) const { return nextWithSameBase_[Index(row)]; }
    // The next row with the same stored base call; -1 after the last.
    int NextRowWithSameBaseField(int row) const { return nextWithSameBaseField_[Index(row)]; }

private:
    static std::size_t Index(int row) { return static_cast<std::size_t>(row); }
    Row ReadStored(const orvanto::Row& stored, const FieldDefs& fields, CallCatalogue& calls) const;
    void BuildLookups(const CallCatalogue& calls);
    // Brings the lookups up to date with a few rows placed at the given positions (ascending)
    // among the rows held, without going over all rows again.
    void PlaceInLookups(const std::vector<int>& placed, const CallCatalogue& calls);

    std::vector<int> orderFields_;  // positions of the index fields
    // By pointer, so that placing an appended row among them moves pointers only.
    std::vector<std::unique_ptr<Row>> rows_;
    int last_ = -1;  // the row with the highest row id
    CallBuffer calls_;
    CallBuffer suffixes_;
    // Indexed by call number; -1 where no row has it.
    std::vector<int> firstOfCall_;
    std::vector<int> firstWithBaseField_;
    std::vector<int> firstWithBase_;
    std::vector<int> nextWithSameBase_;
    std::vector<int> nextWithSameBaseField_;
    // Scratch space of BuildLookups, kept to spare allocating it each time.
    std::vector<int> lastWithBase_;
    std::vector<int> lastWithBaseField_;
};

}  // namespace orvanto
