#include "log/Locator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanto {

namespace {

// Distance and bearing are defined with pi written to 15 significant digits; a result close to a
// whole km or degree depends on it, so std::numbers::pi must not stand in for it here.
constexpr double kPi15 = 3.14159265358979;

// Half the earth's circumference in km.
constexpr double kHalfCircumferenceKm = 20016.0;

int Offset(QChar ch, char16_t base) {
    return static_cast<int>(ch.unicode()) - base;
}

double ToRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Cosine of the central angle between the two points. It is summed in extended precision and
// then rounded to double: for the same point on both sides that gives exactly 1, which the bearing
// relies on, where a sum in double misses 1 by an ulp for many latitudes. Near the antipode the
// rounding can still land a hair outside [-1, 1], hence the clamp.
double CosCentralAngle(const LatLon& a, const LatLon& b) {
    const long double lat1 = a.latitude;
    const long double lat2 = b.latitude;
    const long double dlon = static_cast<long double>(a.longitude) - b.longitude;
    const long double sum =
        std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dlon);
    return std::clamp(static_cast<double>(sum), -1.0, 1.0);
}

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) {
        return floor + 1.0;
    }
    if (fraction < 0.5) {
        return floor;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

}  // namespace

bool IsUsableLocator(QStringView locator) {
    return locator.size() == 6 && !locator.contains(u'?');
}

LatLon LocatorToLatLon(QStringView locator) {
    if (!IsUsableLocator(locator)) {
        return {};
    }
    const int lonField = Offset(locator[0], u'A');
    const int latField = Offset(locator[1], u'A');
    const int lonSquare = Offset(locator[2], u'0');
    const int latSquare = Offset(locator[3], u'0');
    const int lonSubsquare = Offset(locator[4], u'A');
    const int latSubsquare = Offset(locator[5], u'A');
    const double lonDegrees =
        -180.0 + 20.0 * lonField + 2.0 * lonSquare + lonSubsquare / 12.0 + 1.0 / 24.0;
    const double latDegrees =
        -90.0 + 10.0 * latField + latSquare + latSubsquare / 24.0 + 1.0 / 48.0;
    return {ToRadians(latDegrees), ToRadians(lonDegrees)};
}

int Qrb(QStringView own, QStringView other) {
    if (!IsUsableLocator(own) || !IsUsableLocator(other)) {
        return 0;
    }
    const double x = CosCentralAngle(LocatorToLatLon(own), LocatorToLatLon(other));
    const double sine = std::sqrt(1.0 - x * x);
    double angle = 0.0;
    if (x > 0.0) {
        angle = std::atan(sine / x);
    } else if (x < 0.0) {
        angle = kPi15 - std::atan(sine / -x);
    } else {
        // sqrt(1 - x * x) / x is +infinity, whose arctan is pi / 2.
        angle = kPi15 - std::numbers::pi / 2.0;
    }
    const double km = angle * kHalfCircumferenceKm / kPi15;
    return static_cast<int>(km) + 1;
}

int Qtf(QStringView own, QStringView other) {
    if (!IsUsableLocator(own) || !IsUsableLocator(other)) {
        return kNoBearing;
    }
    const LatLon a = LocatorToLatLon(own);
    const LatLon b = LocatorToLatLon(other);
    double c = CosCentralAngle(a, b);
    // For the same point the formula below would divide by zero. The stand-in value makes the
    // bearing of a station to its own sub-square 0 north of 45 degrees.
    if (std::acos(c) == 0.0) {
        c = 1e-30;
    }
    const double numerator = std::sin(b.latitude) - c * std::sin(a.latitude);
    const double denominator = std::sin(std::acos(c)) * std::cos(a.latitude);
    double v = 0.0;
    if (denominator != 0.0) {
        v = numerator / denominator;
    } else {
        v = numerator < 0.0 ? -1.0 : 1.0;
    }
    v = std::clamp(v, -1.0, 1.0);
    const int degrees = static_cast<int>(RoundHalfEven(std::acos(v) * 180.0 / kPi15));
    if (std::sin(a.longitude - b.longitude) >= 0.0) {
        return (360 - degrees) % 360;
    }
    return degrees % 360;
}

}  // namespace orvanto
