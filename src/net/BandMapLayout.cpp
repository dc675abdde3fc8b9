/*
 * Computes the band map's vertical layout, with marker as the frequency at the middle of the view
 * and kPixelsPerKHz pixels per kHz. Geometry fixes the visible frequency edges and the first
 * whole-kHz tick; Ticks and Layout both take that geometry as input. Layout stacks spot labels
 * away from the marker so that none overlaps the one before. Rounding clamps to the range a pixel
 * coordinate can hold.
 */
#include "net/BandMapLayout.h"

#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

// Frequencies beyond this (kHz) are not drawn: nothing real lies there, and the arithmetic
// below would lose its whole kHz.
constexpr double kLargestMarker = 1e12;
// 1e9 fits in an int, so the result of lround always converts without overflow.
constexpr double kLargestCoordinate = 1e9;

// Nearest integer, halves away from zero, kept inside what a pixel coordinate can be.
int Round(double value) {
    if (!std::isfinite(value)) {
        // NaN and infinity become pixel 0.
        return 0;
    }
    return static_cast<int>(
        std::lround(std::clamp(value, -kLargestCoordinate, kLargestCoordinate)));
}

bool Drawable(double markerKHz) {
    return std::isfinite(markerKHz) && std::fabs(markerKHz) <= kLargestMarker;
}

}  // namespace

BandMapGeometry Geometry(int height, double markerKHz) {
    BandMapGeometry g;
    g.height = height;
    // A marker that cannot be drawn puts the view at 0 kHz.
    g.marker = Drawable(markerKHz) ? markerKHz : 0.0;
    const int half = Round(height / 2.0);
    g.lowEdge = g.marker - half / static_cast<double>(kPixelsPerKHz);
    g.highEdge = g.marker + half / static_cast<double>(kPixelsPerKHz);
    // The first whole kHz above the low edge: a low edge of 14000.3 gives 14001, and one of
    // exactly 14000.0 also gives 14001.
    g.firstTick = static_cast<qint64>(std::trunc(g.lowEdge)) + 1;
    g.firstTickY =
        Round(height / 2.0 - (g.marker - static_cast<double>(g.firstTick)) * kPixelsPerKHz);
    return g;
}

std::vector<TCall> Layout(const std::vector<SpotRecord>& sorted, double markerKHz,
                          const BandMapGeometry& geometry, int textHeight, int labelHeight,
                          const std::function<int(const QString&)>& textWidth) {
    std::vector<TCall> items;
    int top = Round(geometry.Y(markerKHz));
    int bottom = top;
    const int halfLabel = Round(labelHeight / 2.0);
    for (const SpotRecord& record : sorted) {
        TCall item;
        const double f = record.freq;
        // A frequency's distance above the low edge in pixels; a spot below the edge gets a
        // negative ScaleY.
        item.ScaleY = Round((f - geometry.lowEdge) * kPixelsPerKHz);
        const bool even = items.size() % 2 == 0;
        // Spots below the marker are stacked from the running top upwards and the rest from the
        // running bottom downwards; spots exactly on the marker go up or down by the parity of the
        // count placed so far.
        if (f < markerKHz || (f == markerKHz && even)) {
            item.LabelY = std::min(top, item.ScaleY);
            top = item.LabelY - textHeight;
            bottom = std::max(bottom, item.LabelY + textHeight);
        } else {
            item.LabelY = std::max(bottom, item.ScaleY);
            bottom = item.LabelY + textHeight;
            top = std::min(top, item.LabelY - textHeight);
        }
        item.Top = item.LabelY - halfLabel;
        item.Bottom = item.Top + labelHeight;
        item.Text = record.display;
        item.Call = record.call;
        item.Dupe = record.duplicate;
        item.Multiplier = !record.multiplier.isEmpty();
        item.Frequency = f;
        item.Right = item.Left + (textWidth ? textWidth(item.Text) : 0);
        items.push_back(std::move(item));
        // The first spot below the low edge is still laid out and then ends the walk.
        if (f < geometry.lowEdge) {
            break;
        }
    }
    return items;
}

std::vector<ScaleTick> Ticks(const BandMapGeometry& geometry) {
    std::vector<ScaleTick> ticks;
    if (!Drawable(geometry.marker)) {
        return ticks;
    }
    // The last tick mirrors the first about the marker, so the ticks span the view symmetrically.
    const auto last = static_cast<qint64>(
        std::lround(2.0 * geometry.marker - static_cast<double>(geometry.firstTick)));
    for (qint64 n = geometry.firstTick; n <= last; ++n) {
        ScaleTick tick;
        tick.kHz = n;
        tick.y = Round(geometry.Y(static_cast<double>(n)));
        // Every fifth kHz gets the longer line, starting at x 60 instead of 65, and every tenth is
        // numbered.
        tick.x1 = n % 5 == 0 ? 60 : 65;
        tick.numbered = n % 10 == 0;
        ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace orvanto
