#pragma once

#include <QStringView>

namespace orvanto {

// Latitude and longitude in radians; north and east are positive.
struct LatLon {
    double latitude = 0.0;
    double longitude = 0.0;
};

// QTF of a pair where either locator is unusable.
inline constexpr int kNoBearing = 361;

// A locator can be used for geometry when it has exactly six characters and no "?" (a character
// the operator has not typed yet). The character ranges are not checked; callers pass upper case.
bool IsUsableLocator(QStringView locator);

// Centre of the locator's sub-square. An unusable locator gives 0, 0.
LatLon LocatorToLatLon(QStringView locator);

// Distance in whole km, rounded up (the own sub-square counts 1 km); 0 when either locator is
// unusable.
int Qrb(QStringView own, QStringView other);

// Bearing from the own station to the other, 0 to 359 degrees clockwise from north; kNoBearing
// when either locator is unusable. Swap the arguments for the reverse bearing.
int Qtf(QStringView own, QStringView other);

}  // namespace orvanto
