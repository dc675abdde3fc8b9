#pragma once

#include <cmath>

namespace orvanto {

// The statistics round to the nearest integer with halves going to the even neighbour.
inline long long RoundToEven(double value) {
    return static_cast<long long>(std::nearbyint(value));
}

}  // namespace orvanto
