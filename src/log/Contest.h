#pragma once

#include "log/BandInfo.h"
#include "log/Bands.h"

#include <QtGlobal>
#include <array>

namespace orvanto {

// The log window's contest record: the rule set in force and one record per band.
class TContest {
public:
    // The rule set in force (see RulesForCode); 0, a code without rules, until a contest
    // header has been applied.
    quint8 ContestTypeCode = 0;

    static constexpr bool IsBandIndex(int index) { return index >= 1 && index <= kBandCount; }

    // The band with index 1 to kBandCount; throws std::out_of_range for any other index.
    TBandInfo& Band(int index);
    const TBandInfo& Band(int index) const;
    // The band with that index, or nullptr when the index is not one of a band.
    TBandInfo* FindBand(int index);
    const TBandInfo* FindBand(int index) const;

    friend bool operator==(const TContest&, const TContest&) = default;

private:
    std::array<TBandInfo, kBandCount> bands_;
};

}  // namespace orvanto
