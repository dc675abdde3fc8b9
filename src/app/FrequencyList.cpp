/*
 * Keeps one frequency entry per reporting station, sorted by band and then by id regardless of
 * case. Entries past the age limit are dropped only during Report, and their age is measured
 * against the clock passed to the constructor.
 */
#include "app/FrequencyList.h"

#include <algorithm>

namespace orvanto {

FrequencyList::FrequencyList(Clock utcNow) : utcNow_(std::move(utcNow)) {
    if (!utcNow_) {
        utcNow_ = [] { return QDateTime::currentDateTimeUtc(); };
    }
}

void FrequencyList::SetMaxAgeMinutes(int minutes) {
    // Zero or negative minutes become 1.
    maxAgeMinutes_ = std::max(1, minutes);
}

bool FrequencyList::Expired(const TFrequency& entry, const QDateTime& now) const {
    // Only an age strictly above the limit counts: with 60 minutes, a report 3600 s old stays and
    // one 3601 s old goes.
    return entry.lastReport.secsTo(now) > qint64{maxAgeMinutes_} * 60;
}

void FrequencyList::Report(int band, const QString& id, double kHz) {
    const QDateTime now = utcNow_();

    // Walk up to the station's entry, dropping the expired entries passed on the way.
    std::size_t position = 0;
    // Ids are matched case-sensitively here, even though the sort ignores case.
    while (position < entries_.size() && entries_[position].id != id) {
        if (Expired(entries_[position], now)) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        } else {
            ++position;
        }
    }
    if (position == entries_.size()) {
        TFrequency added;
        added.id = id;
        entries_.push_back(std::move(added));
    }
    TFrequency& entry = entries_[position];
    entry.band = band;
    entry.frequency = kHz;
    entry.lastReport = now;

    // Being stable, the sort keeps the existing order of ids that differ only in case.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TFrequency& a, const TFrequency& b) {
                         if (a.band != b.band) {
                             return a.band < b.band;
                         }
                         return a.id.compare(b.id, Qt::CaseInsensitive) < 0;
                     });

    // From the place the walk stopped, drop what has expired since.
    const auto from = entries_.begin() + static_cast<std::ptrdiff_t>(position);
    // After the sort, entries before the old position are not rechecked; the refreshed entry has
    // lastReport = now and is never removed.
    entries_.erase(
        std::remove_if(from, entries_.end(), [&](const TFrequency& e) { return Expired(e, now); }),
        entries_.end());
}

}  // namespace orvanto
