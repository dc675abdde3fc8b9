#pragma once

#include "log/QsoRecord.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace orvanto {

class ContestRules;
class LogStore;
class TContest;

// What the entry line holds when Enter is pressed.
struct QsoEntry {
    QDate date;               // UTC
    QTime time;               // UTC, "hh:mm"
    QString band;             // band label
    double frequencyKHz = 0;  // displayed frequency: radio + transverter offset
    int sentNumber = 0;
    QString call;
    QString mode;
    QString sentRst;
    QString receivedRst;
    QString exchange;
    QString operatorCall;
    // Kept by an edit of an old QSO; a new QSO is posted without them.
    std::optional<int> receivedNumber;
    QString locator;
    std::optional<int> bearing;  // degrees, from the locator
};

// An entry for the band map, handed to whoever keeps it.
struct BandMapRequest {
    QString call;
    QString time;  // "hh:mm"
    QString kind;  // "Q" for a worked station
    QString exchange;
    QString frequency;  // general number, at most 7 significant digits
    friend bool operator==(const BandMapRequest&, const BandMapRequest&) = default;
};

// What posting needs beyond the entry; lives as long as the log window.
struct PostingState {
    double previousFrequency = 0;  // displayed frequency at the previous posting
    bool addQsosToBandMap = true;  // the option "Add QSO's to bandmap"
};

struct PostResult {
    QsoRecord record;
    std::vector<BandMapRequest> bandMap;
    QString mirrorError;  // the QSO reached the log but not the mirror table
};

// Valid: a call of at least 3 characters, none of them "?", and a received exchange.
bool IsValidEntry(const QsoEntry& entry);

// Writes what the entry line holds into the QSO: date, band, sent number, call and base call,
// mode, reports, exchange, operator and Last_updated (local now). The time, Freq, points and
// marks differ between a new QSO and an edited one and are left to the caller.
void TakeEntry(const QsoEntry& entry, const QDateTime& nowUtc, QsoRecord& qso);

// The report defaults of a mode; false for a mode that leaves the reports as they are.
struct ReportDefaults {
    QString sent;
    QString received;
};
bool ReportDefaultsForMode(const QString& mode, ReportDefaults& defaults);

// Posts a valid entry: points and multiplier mark (0 and "D" for a duplicate), the QSO into the
// mirror and the log (on disk when this returns), the band totals, the band's CQ frequency after
// two QSOs in a row on one frequency, and the band-map entries. A frequency outside the entry's
// band counts as unknown (FrequencyOnBand). A failure of the log (a key violation) throws
// DbError and leaves the totals, the state and the log as they were.
PostResult PostQso(const QsoEntry& entry, bool duplicate, LogStore& store, TContest& contest,
                   const ContestRules& rules, const QString& ownYear, PostingState& state,
                   const QDateTime& nowUtc);

// A frequency as a band-map entry and a spot announcement carry it: fixed notation with "." and
// its decimals down to the hertz, without trailing zeros ("144300", "10368200.5").
QString BandMapFrequency(double kHz);
// The text of Freq for a displayed frequency: the plain decimal number, "." as separator.
QString FreqFieldText(double kHz);
// The frequency a QSO on the band keeps: kHz when it lies in the band, else 0 (unknown). A radio
// left on another band never puts its frequency into the QSO, the band map or the CQ frequency.
double FrequencyOnBand(double kHz, const QString& band);

}  // namespace orvanto
