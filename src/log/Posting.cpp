/*
 * Turns an entry-line QSO into a log record and band-map requests. PostQso first forces the
 * frequency to 0 when it lies outside the entry's band, then fills the record with TakeEntry and
 * scores it against the band's TBandInfo unless it is a duplicate. Next it appends the record
 * through LogStore, and only after that updates the band totals with AddPostedQso and the CQ
 * frequency kept in PostingState. The band is copied before scoring so that a failed append can
 * restore it. The two formatting helpers write kHz as fixed decimals and strip the trailing zeros.
 */
#include "log/Posting.h"

#include "log/Bands.h"
#include "log/BaseCall.h"
#include "log/Contest.h"
#include "log/ContestRules.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/Score.h"

namespace orvanto {

QString BandMapFrequency(double kHz) {
    // Never an exponent and never rounded to tens of kHz, even at 10 GHz.
    QString text = QString::number(kHz, 'f', 3);
    // Strips zeros only after a "." so the integer part keeps its own: "144300.000" becomes
    // "144300." and then "144300", and "10368200.500" becomes "10368200.5".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    // A tiny negative value prints as "-0.000", which strips down to "-0", so it is mapped to "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString FreqFieldText(double kHz) {
    // Up to 15 significant digits, never an exponent for the frequencies of the band list.
    QString text = QString::number(kHz, 'f', 6);
    // Six decimals are stripped the same way, so "1296.200000" becomes "1296.2".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.'))) {
        text.chop(1);
    }
    return text;
}

double FrequencyOnBand(double kHz, const QString& band) {
    // Compares the label of the band that holds kHz with the entry's band label; on any mismatch
    // the result is 0, the value that counts as unknown.
    return BandOfFrequency(kHz).label == band ? kHz : 0;
}

void TakeEntry(const QsoEntry& entry, const QDateTime& nowUtc, QsoRecord& qso) {
    qso.Date = entry.date;
    qso.Band = entry.band;
    qso.Sent_QSO_number = entry.sentNumber;
    qso.Call = entry.call;
    qso.BaseCall = MakeBaseCall(entry.call);
    qso.Mode = entry.mode;
    qso.Sent_RST = entry.sentRst;
    qso.Received_RST = entry.receivedRst;
    qso.Received_Exchange = entry.exchange;
    qso.Operator = entry.operatorCall;
    // The UTC instant is stored in local time.
    qso.Last_updated = nowUtc.toLocalTime();
}

bool IsValidEntry(const QsoEntry& entry) {
    // A call with "?" is a search pattern, never a station.
    return entry.call.size() >= 3 && !entry.call.contains(u'?') && !entry.exchange.isEmpty();
}

bool ReportDefaultsForMode(const QString& mode, ReportDefaults& defaults) {
    // Matched exactly and case-sensitively; "S/C" sends 599 and receives 59, "C/S" does the
    // reverse. An unknown mode returns false and leaves defaults untouched.
    static const struct {
        const char* mode;
        const char* sent;
        const char* received;
    } kTable[] = {{"SSB", "59", "59"},  {"FM", "59", "59"},   {"AM", "59", "59"},
                  {"S/C", "599", "59"}, {"C/S", "59", "599"}, {"CW", "599", "599"}};
    for (const auto& row : kTable) {
        if (mode == QLatin1String(row.mode)) {
            defaults = {QString::fromLatin1(row.sent), QString::fromLatin1(row.received)};
            return true;
        }
    }
    return false;
}

PostResult PostQso(const QsoEntry& typed, bool duplicate, LogStore& store, TContest& contest,
                   const ContestRules& rules, const QString& ownYear, PostingState& state,
                   const QDateTime& nowUtc) {
    // Works on a copy so that forcing the frequency to 0 never changes the caller's entry.
    QsoEntry entry = typed;
    entry.frequencyKHz = FrequencyOnBand(typed.frequencyKHz, typed.band);
    const int bandIndex = BandIndex(entry.band);
    TBandInfo scratch;
    // A band label outside the contest's bands is scored into a local scratch TBandInfo, which is
    // thrown away on return.
    TBandInfo& band = TContest::IsBandIndex(bandIndex) ? contest.Band(bandIndex) : scratch;
    // Snapshot taken before ScoreNewQso adds multiplier keys, so a failed append can undo them.
    const TBandInfo before = band;

    PostResult result;
    QsoRecord& qso = result.record;
    TakeEntry(entry, nowUtc, qso);
    // Seconds are dropped, so a new QSO is stored at hh:mm:00.
    qso.Time = QTime(entry.time.hour(), entry.time.minute());
    qso.Freq = FreqFieldText(entry.frequencyKHz);
    // A duplicate gets the mark "D", keeps the default 0 points and adds no multiplier key.
    if (duplicate) {
        qso.Duplicate_QSO = QStringLiteral("D");
    } else {
        const NewQsoScore score =
            ScoreNewQso(band, rules, ownYear, entry.mode, entry.exchange, false);
        qso.QSO_points = score.points;
        qso.New_Exchange = score.newExchange;
    }

    AppendedRow appended;
    // The change counts taken before and after the append let AddPostedQso tell whether this
    // append was the only change to the log since the band was last counted.
    try {
        appended.changeBefore = store.Log().ChangeCount();
        result.mirrorError = store.AppendQso(qso).mirrorError;
        appended.changeAfter = store.Log().ChangeCount();
    } catch (...) {
        // Restores the band, including any multiplier keys added by scoring, before the DbError
        // propagates; the state has not been touched yet.
        band = before;
        throw;
    }

    const QString timeText = qso.Time.toString(QStringLiteral("hh:mm"));
    const QString frequency = BandMapFrequency(entry.frequencyKHz);
    // Compares against the CQ frequency as it was before this posting. A QSO on that frequency
    // gets no worked-station entry.
    if (entry.frequencyKHz != band.CQFrequency) {
        result.bandMap.push_back(
            {entry.call, timeText, QStringLiteral("Q"), entry.exchange, frequency});
    }
    // Passes the row count after the append, so QsoCount includes this QSO.
    AddPostedQso(band, store.Log().RecordCount(), qso.QSO_points, entry.mode, rules, appended);
    // Two postings in a row on one frequency make it the band's CQ frequency. For example,
    // previous 144300 and now 144300 sets CQFrequency to 144300 and adds a "CQ FREQUENCY" entry
    // stamped with the current UTC time.
    if (entry.frequencyKHz == state.previousFrequency && entry.frequencyKHz != band.CQFrequency) {
        band.CQFrequency = entry.frequencyKHz;
        result.bandMap.push_back({QStringLiteral("CQ FREQUENCY"),
                                  nowUtc.time().toString(QStringLiteral("hh:mm")),
                                  QStringLiteral("Q"), QString(), frequency});
    }
    // Updated only after a successful append, so a thrown DbError leaves it unchanged.
    state.previousFrequency = entry.frequencyKHz;
    // Checked against the CQ frequency after the update above. With the option on, a QSO off the
    // CQ frequency therefore yields a second entry for the same call, this one without an
    // exchange.
    if (state.addQsosToBandMap && band.CQFrequency != entry.frequencyKHz) {
        result.bandMap.push_back({entry.call, timeText, QStringLiteral("Q"), QString(), frequency});
    }
    // Leaves the log's cursor on its last row.
    store.Log().Last();
    return result;
}

}  // namespace orvanto
