/*
 * Gives bounds-checked access to the contest record's per-band array by 1-based band index. An
 * index outside the bands either throws or yields nullptr.
 */
#include "log/Contest.h"

#include <stdexcept>
#include <string>

namespace orvanto {

namespace {

std::size_t Slot(int index) {
    if (!TContest::IsBandIndex(index)) {
        throw std::out_of_range("Band index " + std::to_string(index) + " is outside 1 to " +
                                std::to_string(kBandCount));
    }
    // Band 1 maps to slot 0 and band kBandCount to the last slot.
    return static_cast<std::size_t>(index - 1);
}

}  // namespace

TBandInfo& TContest::Band(int index) {
    return bands_[Slot(index)];
}

const TBandInfo& TContest::Band(int index) const {
    return bands_[Slot(index)];
}

TBandInfo* TContest::FindBand(int index) {
    return IsBandIndex(index) ? &bands_[Slot(index)] : nullptr;
}

const TBandInfo* TContest::FindBand(int index) const {
    return IsBandIndex(index) ? &bands_[Slot(index)] : nullptr;
}

}  // namespace orvanto
