#pragma once

#include "reference/CallBuffer.h"
#include "reference/CallCatalogue.h"

#include <QString>
#include <string>
#include <vector>

namespace orvanto {

class Dataset;

// The reference library held in memory, record by record in table order, as the partial-call
// search reads it: record p is the library's record number p + 1. Calls are held in upper case.
// Read once; later changes of the table do not show.
class LibrarySnapshot {
public:
    // Reads every record of the dataset (fields Call, WWL, QRV and Info, found by name), moving
    // its cursor. Throws DbError when a field is missing.
    void Load(Dataset& library, CallCatalogue& calls);
    void Clear();

    int Size() const { return static_cast<int>(calls_.size()); }
    CallCatalogue::Id CallId(int record) const { return calls_[Index(record)]; }
    // The base call of the record's call.
    CallCatalogue::Id BaseId(int record) const { return bases_[Index(record)]; }
    const std::string& Wwl(int record) const { return wwl_[Index(record)]; }
    int Qrv(int record) const { return qrv_[Index(record)]; }
    const QString& Info(int record) const { return info_[Index(record)]; }

    // The upper-case calls in record order, for scans.
    const CallBuffer& Calls() const { return buffer_; }

    // The first record with the call, or -1.
    int FirstRecordOf(CallCatalogue::Id call) const;
    // Records whose call has the base call, in table order: the first, then each next; -1 ends.
    int FirstWithBase(CallCatalogue::Id base) const;
    int NextWithSameBase(int record) const { return nextWithSameBase_[Index(record)]; }

private:
    static std::size_t Index(int record) { return static_cast<std::size_t>(record); }

    // Column by column: a scan reads calls and base calls of many records, the rest of few.
    std::vector<CallCatalogue::Id> calls_;
    std::vector<CallCatalogue::Id> bases_;
    std::vector<int> qrv_;
    std::vector<std::string> wwl_;
    std::vector<QString> info_;
    CallBuffer buffer_;
    // Indexed by call number; -1 where the library holds no such call (or base call).
    std::vector<int> firstOfCall_;
    std::vector<int> firstWithBase_;
    std::vector<int> nextWithSameBase_;
};

}  // namespace orvanto
