#pragma once

#include <QString>
#include <set>

namespace orvanto {

class Query;

// The exchange numbers (00 to 99, the other operator's year of first licence) worked in CW and
// in SSB, as the multiplier window shows them. The own exchange counts as worked in a mode as
// soon as the log holds any QSO in that mode; every band of the log counts.
struct WorkedMultipliers {
    std::set<int> cw;
    std::set<int> ssb;
};

// The query over a log table file ("<contest>.dat"): the distinct pairs of mode and exchange of
// QSOs with points, joined with the own exchange (the parameter :OwnExchange) for each mode the
// log holds, ordered by mode and exchange.
QString MultiplierQueryText(const QString& tableFile);

// Runs that query with the own exchange bound and collects the numbers by mode. Exchanges are
// compared as whole numbers ("5" and "05" are the same); one that is not a number from 0 to 99
// is left out. Throws DbError when the table cannot be read.
WorkedMultipliers ReadWorkedMultipliers(Query& query, const QString& tableFile,
                                        const QString& ownExchange);

}  // namespace orvanto
