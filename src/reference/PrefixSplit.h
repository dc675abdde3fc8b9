#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// A callsign cut into its prefix (with the call area digit) and its suffix.
struct PrefixSplit {
    QString prefix;          // at most 4 characters
    QChar areaDigit = u'0';  // the prefix's last character when that is a digit, else "0"
    QString suffix;          // at most 6 characters
    // False when the prefix does not end in a digit; callers that need an empty area digit in
    // that case (instead of "0") ask this.
    bool prefixEndsInDigit = false;
};

// Splits a callsign (compared in upper case) following the usual rules for portable
// designators: a designator in front of the call ("QA/Q1XYZ") gives the prefix "QA0"; one
// behind it replaces the call area ("Q1XYZ/3" -> "Q3") or, with two characters or more, the
// whole prefix ("QA5XYZ/QB" -> "QB0"), except "/MM" and "/QRP", which leave the call's own.
// A prefix without a digit whose second character is a letter gets "0" as its third.
PrefixSplit SplitPrefix(QStringView call);

}  // namespace orvanto
