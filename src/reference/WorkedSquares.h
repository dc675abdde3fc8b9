#pragma once

#include "log/QsoRecord.h"

#include <QString>
#include <array>
#include <vector>

namespace orvanto {

// A colour as plain red, green and blue values 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour ramp of the worked squares: 0 % cyan, through green (33 %) and yellow (67 %), to
// red at 100 %.
Rgb SquareColour(int percent);

struct WorkedSquare {
    QString square;  // "JN76"
    int qsos = 0;    // QSOs with points in the square
    int percent = 0; // of the largest count, rounded (at most 100)
};

struct WorkedSquares {
    int largest = 0;  // M: the most QSOs in one square, over the QSOs with a distance
    std::vector<WorkedSquare> squares;  // in square order; empty when M is 0
    // "< " + round(M × r / 10) for the legend's rows r = 1..10, in the colour of r × 10 %.
    std::array<QString, 10> legend;

    QString LocatorCountText() const;  // "Number of locators: " + the squares drawn
};

// A locator's square (its first four characters); empty when it has fewer or a "?" in them.
QString SquareOf(const QString& locator);

WorkedSquares CountWorkedSquares(const std::vector<QsoRecord>& qsos);

}  // namespace orvanto
