#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace orvanto {

// The last frequency one station of the team reported.
struct TFrequency {
    int band = 0;            // band index, 1 ... 16
    QString id;              // the station's identity
    double frequency = 0.0;  // kHz
    QDateTime lastReport;    // UTC
};

// The frequencies the stations of the team report over the network, one entry per station,
// ordered by band and then by station id regardless of case. Entries not refreshed within the
// age limit are dropped, but only while a later report is taken in: the list has no timer.
class FrequencyList {
public:
    using Clock = std::function<QDateTime()>;

    // utcNow: the time a report is taken in; the system clock when empty.
    explicit FrequencyList(Clock utcNow = {});

    // Minutes after which an entry that was not refreshed is dropped (at least 1).
    void SetMaxAgeMinutes(int minutes);
    int MaxAgeMinutes() const { return maxAgeMinutes_; }

    // Takes one report in: the station's entry is created or refreshed, the list sorted, and old
    // entries dropped as they are met.
    void Report(int band, const QString& id, double kHz);

    const std::vector<TFrequency>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    bool Expired(const TFrequency& entry, const QDateTime& now) const;

    Clock utcNow_;
    int maxAgeMinutes_ = 60;
    std::vector<TFrequency> entries_;
};

}  // namespace orvanto
