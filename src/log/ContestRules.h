#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// The per-mode totals a band keeps (QSOs and multipliers in SSB and in CW).
enum class ModeTotal { None, Ssb, Cw };

// The rules of one contest: what a QSO is worth and which multiplier it makes.
class ContestRules {
public:
    virtual ~ContestRules() = default;

    // Points of a QSO made in the mode; a duplicate is worth nothing.
    virtual int Points(QStringView mode, bool duplicate) const = 0;
    // The multiplier key of a QSO with this exchange in this mode; each key counts once a band.
    virtual QString MultiplierKey(QStringView exchange, QStringView mode) const = 0;
    // The key of the own station's exchange in a mode, which counts as a multiplier of its own.
    virtual QString OwnKey(QStringView ownExchange, QStringView mode) const = 0;
    // Which per-mode total QSOs in the mode count in.
    virtual ModeTotal TotalOf(QStringView mode) const = 0;
    // The mode whose QSOs make up a per-mode total ("" for None).
    virtual QString ModeOf(ModeTotal total) const = 0;
};

// The rules of a contest type code. Code 2 is the only rule set the program has, so every
// other code (0 before a contest header is applied among them) gets the rules of code 2 too.
const ContestRules& RulesForCode(int code);

}  // namespace orvanto
