/*
 * Resets a band record to its defaults but carries over its three frequencies.
 */
#include "log/BandInfo.h"

#include <utility>

namespace orvanto {

void TBandInfo::Reset() {
    TBandInfo cleared;
    cleared.LastFrequency = LastFrequency;
    cleared.CQFrequency = CQFrequency;
    cleared.TransverterOffset = TransverterOffset;
    *this = std::move(cleared);
}

}  // namespace orvanto
