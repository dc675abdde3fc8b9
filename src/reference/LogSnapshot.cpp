#include "reference/LogSnapshot.h"

#include "db/Dataset.h"
#include "db/FieldCodec.h"
#include "log/QsoRecord.h"
#include "reference/BandMask.h"

namespace orvanto {

namespace {

int Lookup(const std::vector<int>& table, CallCatalogue::Id id) {
    return id < table.size() ? table[id] : -1;
}

}  // namespace

QDate LogSnapshot::Row::Date() const {
    return StoredDate(storedDate);
}

QTime LogSnapshot::Row::Time() const {
    return StoredTime(storedTime);
}

void LogSnapshot::Clear() {
    rows_.clear();
    calls_.Clear();
    suffixes_.Clear();
    firstOfCall_.clear();
    firstWithBaseField_.clear();
    firstWithBase_.clear();
    nextWithSameBase_.clear();
    nextWithSameBaseField_.clear();
}

void LogSnapshot::Load(Dataset& log, CallCatalogue& calls) {
    // The calls of the previous reading, in the same order: most rows find their call there by
    // walking along, without a lookup in the catalogue.
    std::vector<CallCatalogue::Id> known;
    known.reserve(rows_.size());
    for (const Row& row : rows_) {
        if (known.empty() || known.back() != row.call) {
            known.push_back(row.call);
        }
    }
    std::size_t next = 0;
    Clear();
    const auto count = static_cast<std::size_t>(log.RecordCount());
    rows_.reserve(count);
    calls_.Reserve(count, count * 8);
    suffixes_.Reserve(count, count * 4);
    CallCatalogue::Id previous = CallCatalogue::kNone;
    for (log.First(); !log.Eof(); log.Next()) {
        Row row;
        const std::string call = log.AsString(qso::CallPos).toStdString();
        // Rows of one call follow each other, and the stored base call is nearly always the
        // call's own: both spare a lookup.
        if (previous != CallCatalogue::kNone && calls.Text(previous) == call) {
            row.call = previous;
        } else {
            while (next < known.size() && calls.Text(known[next]) < call) {
                ++next;
            }
            row.call = next < known.size() && calls.Text(known[next]) == call ? known[next]
                                                                              : calls.Intern(call);
        }
        previous = row.call;
        const std::string baseField = log.AsString(qso::BaseCallPos).toStdString();
        const CallCatalogue::Id base = calls.Base(row.call);
        row.baseField = calls.Text(base) == baseField ? base : calls.Intern(baseField);
        const QString band = log.AsString(qso::BandPos);
        row.band = band.toStdString();
        row.bandBit = BandMaskBit(band);
        row.mode = log.AsString(qso::ModePos).toStdString();
        row.points = static_cast<int>(log.AsInteger(qso::QSO_pointsPos));
        row.sent = static_cast<int>(log.AsInteger(qso::Sent_QSO_numberPos));
        row.received = static_cast<int>(log.AsInteger(qso::Received_QSO_numberPos));
        row.wwl = log.AsString(qso::Received_WWLPos).toStdString();
        row.exchange = log.AsString(qso::Received_ExchangePos);
        row.storedDate = log.StoredValue(qso::DatePos);
        row.storedTime = log.StoredValue(qso::TimePos);
        calls_.Append(call);
        suffixes_.Append(calls.SuffixOf(row.call));
        rows_.push_back(std::move(row));
    }

    firstOfCall_.assign(calls.Size(), -1);
    firstWithBaseField_.assign(calls.Size(), -1);
    firstWithBase_.assign(calls.Size(), -1);
    nextWithSameBase_.assign(rows_.size(), -1);
    nextWithSameBaseField_.assign(rows_.size(), -1);
    std::vector<int> lastWithBase(calls.Size(), -1);
    std::vector<int> lastWithBaseField(calls.Size(), -1);
    for (int r = 0; r < Size(); ++r) {
        const Row& row = rows_[Index(r)];
        const CallCatalogue::Id base = calls.Base(row.call);
        if (firstOfCall_[row.call] < 0) {
            firstOfCall_[row.call] = r;
        }
        if (lastWithBaseField[row.baseField] < 0) {
            firstWithBaseField_[row.baseField] = r;
        } else {
            nextWithSameBaseField_[Index(lastWithBaseField[row.baseField])] = r;
        }
        lastWithBaseField[row.baseField] = r;
        if (lastWithBase[base] < 0) {
            firstWithBase_[base] = r;
        } else {
            nextWithSameBase_[Index(lastWithBase[base])] = r;
        }
        lastWithBase[base] = r;
    }
}

int LogSnapshot::FirstRowOfCall(CallCatalogue::Id call) const {
    return Lookup(firstOfCall_, call);
}

int LogSnapshot::FirstRowWithBaseField(CallCatalogue::Id baseField) const {
    return Lookup(firstWithBaseField_, baseField);
}

int LogSnapshot::FirstRowWithBase(CallCatalogue::Id base) const {
    return Lookup(firstWithBase_, base);
}

}  // namespace orvanto
