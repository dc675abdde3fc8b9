#pragma once

#include <QString>
#include <QStringView>

namespace orvanto {

// A band mask: one bit per band, 16384 for "50 MHz" down to 1 for "248 GHz". "3,5 MHz" has no
// bit. A band is added to a mask by a bitwise or.

inline constexpr int kBandMaskDigits = 15;

// The band's bit; 0 for "3,5 MHz" and for a label not in the band list.
int BandMaskBit(QStringView bandLabel);

// The mask in base 2, most significant bit first, left-padded with "0" to 15 digits (bits
// above the fifteen bands are left out).
QString BandMaskText(int mask);

}  // namespace orvanto
