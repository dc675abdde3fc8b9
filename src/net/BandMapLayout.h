#pragma once

#include "net/SpotRecord.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace orvanto {

// The band map's vertical scale: 15 pixels per kHz, frequency increasing downward, the marker
// at mid-height. y(f) = firstTickY + (f - firstTick) * 15.
inline constexpr int kPixelsPerKHz = 15;

struct BandMapGeometry {
    int height = 0;
    double marker = 0;     // kHz at mid-height
    double lowEdge = 0;    // kHz at the top
    double highEdge = 0;   // kHz at the bottom
    qint64 firstTick = 0;  // first whole kHz shown
    int firstTickY = 0;

    // Position of a frequency on the scale (not rounded).
    double Y(double kHz) const {
        return firstTickY + (kHz - static_cast<double>(firstTick)) * kPixelsPerKHz;
    }
};

// The scale of a paint box of that height centred on the marker frequency (kHz).
BandMapGeometry Geometry(int height, double markerKHz);

// One drawn spot: its label box, where its leader meets the label and the scale, and what
// the label says.
struct TCall {
    int Left = 85;
    int Top = 0;
    int Right = 85;
    int Bottom = 0;
    int LabelY = 0;
    int ScaleY = 0;
    QString Text;
    QString Call;
    bool Dupe = false;
    bool Multiplier = false;
    double Frequency = 0;  // kHz

    // True when the point lies strictly inside the label box.
    bool Contains(int x, int y) const { return x > Left && x < Right && y > Top && y < Bottom; }
};

// Places the labels of the spots, which come sorted by distance from the marker (nearest
// first): labels of spots below the marker (and of every other spot exactly on it, starting
// with the first) stack upward, the others downward, each pushed away from the marker only as
// far as needed to clear the previous one. Stops after the first spot below the low edge.
// textWidth gives the width of a label's text (none: Right = Left).
std::vector<TCall> Layout(const std::vector<SpotRecord>& sorted, double markerKHz,
                          const BandMapGeometry& geometry, int textHeight, int labelHeight,
                          const std::function<int(const QString&)>& textWidth = {});

// One tick of the scale: a whole kHz, its y, the x where the tick starts (it ends at 70) and
// whether the number is written beside it.
struct ScaleTick {
    qint64 kHz = 0;
    int y = 0;
    int x1 = 65;
    bool numbered = false;
};

// The ticks from the first whole kHz to its mirror image below the marker.
std::vector<ScaleTick> Ticks(const BandMapGeometry& geometry);

}  // namespace orvanto
