#pragma once

#include "reference/CallBuffer.h"
#include "reference/CallCatalogue.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <string>
#include <vector>

namespace orvanto {

class Dataset;

// The columns of the log that the partial-call search reads, held in memory in the order of
// the log view (index ByCall: Call, Date, Time, Sent_QSO_number). Reloaded whenever the log
// changed, so a keystroke never reads the table.
class LogSnapshot {
public:
    struct Row {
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

        QDate Date() const;
        QTime Time() const;
    };

    // Reads every row of the dataset, a view over the log table, in its current order.
    void Load(Dataset& log, CallCatalogue& calls);
    void Clear();

    int Size() const { return static_cast<int>(rows_.size()); }
    const Row& At(int row) const { return rows_[static_cast<std::size_t>(row)]; }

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

    std::vector<Row> rows_;
    CallBuffer calls_;
    CallBuffer suffixes_;
    // Indexed by call number; -1 where no row has it.
    std::vector<int> firstOfCall_;
    std::vector<int> firstWithBaseField_;
    std::vector<int> firstWithBase_;
    std::vector<int> nextWithSameBase_;
    std::vector<int> nextWithSameBaseField_;
};

}  // namespace orvanto
