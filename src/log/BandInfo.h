#pragma once

#include "log/MultiplierList.h"

#include <QString>
#include <QtGlobal>

namespace orvanto {

// One band's record in the contest: its frequencies and the totals behind the claimed score.
struct TBandInfo {
    double LastFrequency = 0;      // kHz, last announced on the station network
    double CQFrequency = 0;        // kHz, the running frequency; 0 while not set
    double TransverterOffset = 0;  // kHz, added to the radio's frequency for display
    qint32 Score = 0;
    qint32 MultiplierCount = 0;  // keys in the list, but at least 1 once counted
    qint32 SsbMultipliers = 0;
    qint32 CwMultipliers = 0;
    qint32 DistanceSum = 0;  // km, over QSOs with points
    qint32 PointSum = 0;
    qint32 QsoCount = 0;  // rows of the band at the last count
    qint32 SsbQsos = 0;
    qint32 CwQsos = 0;
    qint32 ValidQsos = 0;  // QSOs with points above 0
    qint32 AverageDistance = 0;
    qint32 OdxDistance = 0;
    qint32 OdxQsoNumber = 0;
    QString OdxLocator;
    QString OdxCall;
    MultiplierList Multipliers;
    // The log's change count (Table::ChangeCount) the totals were counted at; -1 while they
    // were not counted from the log (reset, or taken from another station's summary).
    qint64 CountedChange = -1;

    // Clears the totals, the ODX and the multiplier list; the frequencies stay.
    void Reset();

    friend bool operator==(const TBandInfo&, const TBandInfo&) = default;
};

}  // namespace orvanto
