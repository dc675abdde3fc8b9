#include "reference/BandMask.h"

#include "log/Bands.h"

namespace orvanto {

int BandMaskBit(QStringView bandLabel) {
    const int index = BandIndex(bandLabel);
    return index >= 1 && index <= kBandMaskDigits ? 1 << (kBandMaskDigits - index) : 0;
}

QString BandMaskText(int mask) {
    // Bits above the fifteen bands (a library file with flags other than 0 and 1 can set them)
    // are not shown.
    const uint bands = static_cast<uint>(mask) & ((1u << kBandMaskDigits) - 1);
    return QString::number(bands, 2).rightJustified(kBandMaskDigits, u'0');
}

}  // namespace orvanto
