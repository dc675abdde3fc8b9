#pragma once

#include "log/BandInfo.h"
#include "log/Contest.h"
#include "log/ContestRules.h"

#include <QString>
#include <functional>
#include <optional>

namespace orvanto {

class Table;

// What a new QSO is worth: its points and its New_Exchange mark ("N" or empty).
struct NewQsoScore {
    int points = 0;
    QString newExchange;
};

// Scores a QSO about to be posted on the band. A QSO that is not a duplicate first brings the
// station's key for the QSO's mode into the band's multiplier list (when it is not there yet),
// then the QSO's key; a new key raises the multiplier totals, and a new QSO key marks it "N".
// Keys are made of the normalised exchange, so "5" and "05" are one multiplier. A duplicate
// gets the rules' duplicate points and changes nothing.
NewQsoScore ScoreNewQso(TBandInfo& band, const ContestRules& rules, const QString& ownYear,
                        const QString& mode, const QString& exchange, bool duplicate);

// The log's change count (Table::ChangeCount) just before and just after a QSO was appended.
struct AppendedRow {
    qint64 changeBefore = -1;
    qint64 changeAfter = -1;
};

// Brings the totals up to date after a scored QSO was appended to the band's rows. They stay
// trusted only when they were counted at changeBefore and the append was the only change since;
// otherwise the next RecalculateBand reads the rows.
void AddPostedQso(TBandInfo& band, int bandRowCount, int points, const QString& mode,
                  const ContestRules& rules, const AppendedRow& appended);

// Recounts the band from the rows the table shows (the log table restricted to the band, in
// Sent_QSO_number order) and puts the New_Exchange marks right on the way. The rows are not
// read again while the kept totals can be trusted: they were counted from this log and no row
// of it changed since but through AddPostedQso (the change count and the row count are those
// of the last count), the current QSO (the one with Sent_QSO_number currentSentNumber) is not
// the band's ODX and the point sum is not 0. Returns whether the rows were read; false too for
// a missing or closed table or an index that is not a band's. A table-engine error leaves the
// band reset, so the next call reads the rows again, and is passed on.
bool RecalculateBand(TContest& contest, int bandIndex, Table* table, const ContestRules& rules,
                     const QString& ownYear, std::optional<int> currentSentNumber);

// Clears the band's totals and multiplier list; ignored for an index that is not a band's.
void ResetBand(TContest& contest, int bandIndex);

// Takes a QSO whose edit begins out of the totals.
void RemoveQsoFromTotals(TBandInfo& band, int points);

// The values of a score template that do not come from the band.
struct ScoreTemplateValues {
    QString call;      // the contest header's call
    QString sentWwl;   // the contest header's sent locator
    QString username;  // the user name for publishing results
};

// Replaces the placeholders of a result template ("{callsign}", "{total_score}", ...),
// written in any case, wherever they occur. encode, when given, is applied to each value as it
// goes in (a request's query takes its values URL-encoded); the rest of the text stays as is.
QString FillScoreTemplate(const QString& text, const TBandInfo& band, int bandIndex,
                          const ScoreTemplateValues& values,
                          const std::function<QString(const QString&)>& encode = {});

// Takes another station's band summary ("<band>16</band><qsos>12</qsos>...") into the band it
// names. Returns that band's index, or 0 when the message names no band.
int AcceptBandSummary(TContest& contest, const QString& message);

// The score line of the log window for the band; "" for an index that is not a band's.
QString ScoreLineText(const TContest& contest, int bandIndex);

}  // namespace orvanto
