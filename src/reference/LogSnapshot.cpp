#include "reference/LogSnapshot.h"

#include "db/FieldCodec.h"
#include "db/StoredOrder.h"
#include "db/Table.h"
#include "log/QsoRecord.h"
#include "reference/BandMask.h"

#include <algorithm>

namespace orvanto {

namespace {

int Lookup(const std::vector<int>& table, CallCatalogue::Id id) {
    return id < table.size() ? table[id] : -1;
}

// The positions of the fields of the table's current index.
std::vector<int> OrderFields(const Table& table) {
    std::vector<int> fields;
    for (const IndexDef& index : table.Indexes()) {
        if (index.name.compare(table.IndexName(), Qt::CaseInsensitive) == 0) {
            for (const QString& name : SplitFieldList(index.fields)) {
                fields.push_back(table.FieldIndex(name));
            }
            break;
        }
    }
    return fields;
}

// The fields of a stored row read as a dataset reads those of its current row.
class StoredFields {
public:
    StoredFields(const FieldDefs& fields, const Row& row) : fields_(fields), row_(row) {}
    QString AsString(int field) const { return DisplayText(fields_[field], row_, field); }
    qint64 AsInteger(int field) const { return row_.IntegerAt(field); }
    QVariant StoredValue(int field) const { return row_.StoredAt(field); }

private:
    const FieldDefs& fields_;
    const Row& row_;
};

// Every column but the call, from a dataset's current row or from a stored row.
template <typename Fields>
void ReadColumns(const Fields& source, const std::vector<int>& orderFields, LogSnapshot::Row& row) {
    const QString band = source.AsString(qso::BandPos);
    row.band = band.toStdString();
    row.bandBit = BandMaskBit(band);
    row.mode = source.AsString(qso::ModePos).toStdString();
    row.points = static_cast<int>(source.AsInteger(qso::QSO_pointsPos));
    row.sent = static_cast<int>(source.AsInteger(qso::Sent_QSO_numberPos));
    row.received = static_cast<int>(source.AsInteger(qso::Received_QSO_numberPos));
    row.wwl = source.AsString(qso::Received_WWLPos).toStdString();
    row.exchange = source.AsString(qso::Received_ExchangePos);
    row.orderKey.reserve(orderFields.size());
    for (const int field : orderFields) {
        row.orderKey.push_back(source.StoredValue(field));
    }
    // Date and Time, when they are index fields, share the key's values instead of being read
    // again.
    const auto stored = [&](int field) {
        const auto at = std::find(orderFields.begin(), orderFields.end(), field);
        return at != orderFields.end()
                   ? row.orderKey[static_cast<std::size_t>(at - orderFields.begin())]
                   : source.StoredValue(field);
    };
    row.storedDate = stored(qso::DatePos);
    row.storedTime = stored(qso::TimePos);
}

// The stored base call's number; nearly always the call's own base call, which spares a lookup.
CallCatalogue::Id BaseFieldId(CallCatalogue& calls, CallCatalogue::Id call,
                              const std::string& baseField) {
    const CallCatalogue::Id base = calls.Base(call);
    return calls.Text(base) == baseField ? base : calls.Intern(baseField);
}

// The order of the view: the index fields, then the row id.
bool ViewLess(const LogSnapshot::Row& a, const LogSnapshot::Row& b) {
    for (std::size_t i = 0; i < a.orderKey.size(); ++i) {
        if (const int order = CompareStored(a.orderKey[i], b.orderKey[i]); order != 0) {
            return order < 0;
        }
    }
    return a.rowId < b.rowId;
}

}  // namespace

QDate LogSnapshot::Row::Date() const {
    return StoredDate(storedDate);
}

QTime LogSnapshot::Row::Time() const {
    return StoredTime(storedTime);
}

void LogSnapshot::Clear() {
    orderFields_.clear();
    rows_.clear();
    last_ = -1;
    calls_.Clear();
    suffixes_.Clear();
    firstOfCall_.clear();
    firstWithBaseField_.clear();
    firstWithBase_.clear();
    nextWithSameBase_.clear();
    nextWithSameBaseField_.clear();
}

void LogSnapshot::Load(Table& log, CallCatalogue& calls) {
    // The calls of the previous reading, in the same order: most rows find their call there by
    // walking along, without a lookup in the catalogue.
    std::vector<CallCatalogue::Id> known;
    known.reserve(rows_.size());
    for (const auto& row : rows_) {
        if (known.empty() || known.back() != row->call) {
            known.push_back(row->call);
        }
    }
    std::size_t next = 0;
    Clear();
    orderFields_ = OrderFields(log);
    const auto count = static_cast<std::size_t>(log.RecordCount());
    rows_.reserve(count);
    calls_.Reserve(count, count * 8);
    suffixes_.Reserve(count, count * 4);
    CallCatalogue::Id previous = CallCatalogue::kNone;
    for (log.First(); !log.Eof(); log.Next()) {
        auto row = std::make_unique<Row>();
        row->rowId = log.RowId();
        const std::string call = log.AsString(qso::CallPos).toStdString();
        // Rows of one call follow each other.
        if (previous != CallCatalogue::kNone && calls.Text(previous) == call) {
            row->call = previous;
        } else {
            while (next < known.size() && calls.Text(known[next]) < call) {
                ++next;
            }
            row->call = next < known.size() && calls.Text(known[next]) == call ? known[next]
                                                                               : calls.Intern(call);
        }
        previous = row->call;
        row->baseField =
            BaseFieldId(calls, row->call, log.AsString(qso::BaseCallPos).toStdString());
        ReadColumns(log, orderFields_, *row);
        calls_.Append(call);
        suffixes_.Append(calls.SuffixOf(row->call));
        rows_.push_back(std::move(row));
    }
    BuildLookups(calls);
}

LogSnapshot::Row LogSnapshot::ReadStored(const orvanto::Row& stored, const FieldDefs& fields,
                                         CallCatalogue& calls) const {
    const StoredFields source(fields, stored);
    Row row;
    row.rowId = stored.RowId();
    row.call = calls.Intern(source.AsString(qso::CallPos).toStdString());
    row.baseField = BaseFieldId(calls, row.call, source.AsString(qso::BaseCallPos).toStdString());
    ReadColumns(source, orderFields_, row);
    return row;
}

bool LogSnapshot::HoldsLast(const orvanto::Row& stored, const FieldDefs& fields,
                            CallCatalogue& calls) const {
    return last_ >= 0 && stored.RowId() == LastRowId() &&
           ReadStored(stored, fields, calls) == At(last_);
}

void LogSnapshot::Append(std::span<const orvanto::Row> stored, const FieldDefs& fields,
                         CallCatalogue& calls) {
    if (stored.empty()) {
        return;
    }
    std::vector<std::unique_ptr<Row>> added;
    added.reserve(stored.size());
    for (const orvanto::Row& row : stored) {
        added.push_back(std::make_unique<Row>(ReadStored(row, fields, calls)));
    }
    const auto less = [](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
        return ViewLess(*a, *b);
    };
    std::sort(added.begin(), added.end(), less);
    // Where each new row goes among the rows held; the row ids being higher, it follows the
    // rows with its key.
    std::vector<std::size_t> before;
    before.reserve(added.size());
    std::vector<CallBuffer::Insertion> newCalls;
    std::vector<CallBuffer::Insertion> newSuffixes;
    for (const auto& row : added) {
        before.push_back(static_cast<std::size_t>(
            std::upper_bound(rows_.begin(), rows_.end(), row, less) - rows_.begin()));
        newCalls.push_back({static_cast<int>(before.back()), calls.Text(row->call)});
        newSuffixes.push_back({static_cast<int>(before.back()), calls.SuffixOf(row->call)});
    }
    calls_.Insert(newCalls);
    suffixes_.Insert(newSuffixes);

    // From the back: the rows after a new row's place move up by the new rows up to it.
    const std::size_t held = rows_.size();
    std::size_t end = held;
    rows_.resize(held + added.size());
    std::vector<int> placed(added.size());
    for (std::size_t k = added.size(); k-- > 0;) {
        const auto from = rows_.begin() + static_cast<std::ptrdiff_t>(before[k]);
        std::move_backward(from, rows_.begin() + static_cast<std::ptrdiff_t>(end),
                           rows_.begin() + static_cast<std::ptrdiff_t>(end + k + 1));
        placed[k] = static_cast<int>(before[k] + k);
        rows_[Index(placed[k])] = std::move(added[k]);
        end = before[k];
    }
    // Placing each row costs passes over the lookups; many are quicker built afresh.
    constexpr std::size_t kPlacedAtMost = 4;
    if (held == 0 || added.size() > kPlacedAtMost) {
        BuildLookups(calls);
    } else {
        PlaceInLookups(placed, calls);
    }
}

void LogSnapshot::BuildLookups(const CallCatalogue& calls) {
    firstOfCall_.assign(calls.Size(), -1);
    firstWithBaseField_.assign(calls.Size(), -1);
    firstWithBase_.assign(calls.Size(), -1);
    nextWithSameBase_.assign(rows_.size(), -1);
    nextWithSameBaseField_.assign(rows_.size(), -1);
    lastWithBase_.assign(calls.Size(), -1);
    lastWithBaseField_.assign(calls.Size(), -1);
    last_ = -1;
    for (int r = 0; r < Size(); ++r) {
        const Row& row = At(r);
        const CallCatalogue::Id base = calls.Base(row.call);
        if (firstOfCall_[row.call] < 0) {
            firstOfCall_[row.call] = r;
        }
        if (lastWithBaseField_[row.baseField] < 0) {
            firstWithBaseField_[row.baseField] = r;
        } else {
            nextWithSameBaseField_[Index(lastWithBaseField_[row.baseField])] = r;
        }
        lastWithBaseField_[row.baseField] = r;
        if (lastWithBase_[base] < 0) {
            firstWithBase_[base] = r;
        } else {
            nextWithSameBase_[Index(lastWithBase_[base])] = r;
        }
        lastWithBase_[base] = r;
        if (last_ < 0 || row.rowId > At(last_).rowId) {
            last_ = r;
        }
    }
}

void LogSnapshot::PlaceInLookups(const std::vector<int>& placed, const CallCatalogue& calls) {
    // A row held moves up by one for each new row placed at or before its new position. Taking
    // the new positions in ascending order, a row already moved by the rows before stands at or
    // after the next one's position exactly when that one was placed before it.
    const auto shift = [&placed](std::vector<int>& positions) {
        for (const int at : placed) {
            for (int& position : positions) {
                position += position >= at ? 1 : 0;
            }
        }
    };
    shift(firstOfCall_);
    shift(firstWithBaseField_);
    shift(firstWithBase_);
    shift(nextWithSameBase_);
    shift(nextWithSameBaseField_);
    // Calls new to the catalogue.
    firstOfCall_.resize(calls.Size(), -1);
    firstWithBaseField_.resize(calls.Size(), -1);
    firstWithBase_.resize(calls.Size(), -1);

    // Each new row into the chain of rows with its key, which runs in row order.
    const auto link = [](std::vector<int>& first, std::vector<int>& next, CallCatalogue::Id key,
                         int row) {
        int& head = first[key];
        if (head < 0 || row < head) {
            next.insert(next.begin() + row, head);
            head = row;
            return;
        }
        int before = head;
        while (next[Index(before)] >= 0 && next[Index(before)] < row) {
            before = next[Index(before)];
        }
        // Entries of rows before this one stay where they are as the slot goes in.
        const int after = next[Index(before)];
        next.insert(next.begin() + row, after);
        next[Index(before)] = row;
    };
    for (const int row : placed) {
        const Row& added = At(row);
        link(firstWithBaseField_, nextWithSameBaseField_, added.baseField, row);
        link(firstWithBase_, nextWithSameBase_, calls.Base(added.call), row);
        int& first = firstOfCall_[added.call];
        first = first < 0 ? row : std::min(first, row);
    }
    // The new rows have the highest row ids.
    last_ = placed.front();
    for (const int row : placed) {
        if (At(row).rowId > At(last_).rowId) {
            last_ = row;
        }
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
