/*
 * Reads the reference library dataset into per-record column vectors, interning each upper-cased
 * call in the catalogue. Then it builds two lookups: the first record of each call, and a chain of
 * records for each base call. Load empties everything through Clear first, so a reload replaces
 * the earlier data.
 */
#include "reference/LibrarySnapshot.h"

#include "db/Dataset.h"
#include "reference/ReferenceLibrary.h"

namespace orvanto {

namespace {

int Lookup(const std::vector<int>& table, CallCatalogue::Id id) {
    // An id at or past the end of the table belongs to a call interned after Load; it gives -1
    // instead of reading past the end.
    return id < table.size() ? table[id] : -1;
}

}  // namespace

void LibrarySnapshot::Clear() {
    calls_.clear();
    bases_.clear();
    qrv_.clear();
    wwl_.clear();
    info_.clear();
    buffer_.Clear();
    firstOfCall_.clear();
    firstWithBase_.clear();
    nextWithSameBase_.clear();
}

void LibrarySnapshot::Load(Dataset& library, CallCatalogue& calls) {
    Clear();
    const int callField = library.FieldIndex(QString::fromLatin1(library::Call));
    const int wwlField = library.FieldIndex(QString::fromLatin1(library::WWL));
    const int qrvField = library.FieldIndex(QString::fromLatin1(library::QRV));
    const int infoField = library.FieldIndex(QString::fromLatin1(library::Info));

    const auto count = static_cast<std::size_t>(library.RecordCount());
    calls_.reserve(count);
    bases_.reserve(count);
    qrv_.reserve(count);
    wwl_.reserve(count);
    info_.reserve(count);
    buffer_.Reserve(count, count * 8);
    for (library.First(); !library.Eof(); library.Next()) {
        const std::string call = library.AsString(callField).toUpper().toStdString();
        const CallCatalogue::Id id = calls.Intern(call);
        calls_.push_back(id);
        bases_.push_back(calls.Base(id));
        wwl_.push_back(library.AsString(wwlField).toStdString());
        qrv_.push_back(static_cast<int>(library.AsInteger(qrvField)));
        info_.push_back(library.AsString(infoField));
        buffer_.Append(call);
    }

    // These are sized only after every call has been interned, so every id from this load indexes
    // them.
    firstOfCall_.assign(calls.Size(), -1);
    firstWithBase_.assign(calls.Size(), -1);
    nextWithSameBase_.assign(calls_.size(), -1);
    // Holds the last record of each base's chain while the chains are built; if records 0, 3 and 5
    // share a base, firstWithBase_ is 0, the next of 0 is 3, the next of 3 is 5, and 5 keeps -1.
    std::vector<int> lastWithBase(calls.Size(), -1);
    for (int p = 0; p < Size(); ++p) {
        const CallCatalogue::Id call = CallId(p);
        const CallCatalogue::Id base = BaseId(p);
        // When a call appears more than once, the lowest record number is kept.
        if (firstOfCall_[call] < 0) {
            firstOfCall_[call] = p;
        }
        if (lastWithBase[base] < 0) {
            firstWithBase_[base] = p;
        } else {
            nextWithSameBase_[Index(lastWithBase[base])] = p;
        }
        lastWithBase[base] = p;
    }
}

int LibrarySnapshot::FirstRecordOf(CallCatalogue::Id call) const {
    return Lookup(firstOfCall_, call);
}

int LibrarySnapshot::FirstWithBase(CallCatalogue::Id base) const {
    return Lookup(firstWithBase_, base);
}

}  // namespace orvanto
