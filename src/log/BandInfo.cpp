#include "log/BandInfo.h"

namespace orvanto {

void TBandInfo::Reset() {
    Score = 0;
    MultiplierCount = 0;
    SsbMultipliers = 0;
    CwMultipliers = 0;
    DistanceSum = 0;
    PointSum = 0;
    QsoCount = 0;
    SsbQsos = 0;
    CwQsos = 0;
    ValidQsos = 0;
    AverageDistance = 0;
    OdxDistance = 0;
    OdxQsoNumber = 0;
    OdxLocator.clear();
    OdxCall.clear();
    Multipliers.Clear();
    CountedChange = -1;
}

}  // namespace orvanto
