/*
 * Tests the grid-locator geometry: distance (Qrb) in whole kilometres, bearing (Qtf) in whole
 * degrees, the usability check, and conversion to the sub-square centre in radians. The local
 * helper LocatorAt builds a locator from grid indexes, so whole rows of the grid and exact
 * antipodes can be swept. An unusable locator on either side must give distance 0 and the bearing
 * kNoBearing.
 */
#include "log/Locator.h"

#include <gtest/gtest.h>

#include <QString>
#include <numbers>

namespace orvanto {
namespace {

// The locator whose sub-square centre has the given indexes: longitude in twelfths of a degree
// from -180, latitude in twenty-fourths from -90.
QString LocatorAt(int lonStep, int latStep) {
    // Each axis has 4320 steps: 240 per letter field (20 degrees of longitude, 10 of latitude), 24
    // per digit square and 1 per sub-square letter. For (2319, 3312): 2319/240 = 9 gives J and
    // 3312/240 = 13 gives N; 159/24 = 6 and 192/24 = 8 give the digits; 2319%24 = 15 gives P and
    // 3312%24 = 0 gives A, so JN68PA.
    QString locator(6, u' ');
    locator[0] = QChar(u'A' + lonStep / 240);
    locator[1] = QChar(u'A' + latStep / 240);
    locator[2] = QChar(u'0' + lonStep % 240 / 24);
    locator[3] = QChar(u'0' + latStep % 240 / 24);
    locator[4] = QChar(u'A' + lonStep % 24);
    locator[5] = QChar(u'A' + latStep % 24);
    return locator;
}

// One pair with its expected distance, its bearing from own to other, and the bearing back.
struct PairCase {
    const char16_t* own;
    const char16_t* other;
    int qrb;
    int qtf;
    int reverseQtf;
};

TEST(LocatorTest, DistanceAndBearingsOfKnownPairs) {
    // A locator paired with itself counts 1 km at bearing 0, and the four neighbouring sub-squares
    // give the cardinal bearings and their reverses. A '?' in the other locator gives 0 km and
    // bearing 361.
    const PairCase cases[] = {
        {u"JN68PA", u"JN68PA", 1, 0, 0},        {u"JN68PA", u"JN68PB", 5, 0, 180},
        {u"JN68PA", u"JN68QA", 7, 90, 270},     {u"JN68PA", u"JN67PX", 5, 180, 0},
        {u"JN68PA", u"JN68OA", 7, 270, 90},     {u"JN68PA", u"JO60AA", 241, 338, 157},
        {u"JN68PA", u"KN23AA", 1004, 120, 307}, {u"JN68PA", u"JN68P?", 0, 361, 361},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(
            (QString::fromUtf16(c.own) + u' ' + QString::fromUtf16(c.other)).toStdString());
        EXPECT_EQ(Qrb(c.own, c.other), c.qrb);
        // The distance must not depend on which end is the own locator.
        EXPECT_EQ(Qrb(c.other, c.own), c.qrb);
        EXPECT_EQ(Qtf(c.own, c.other), c.qtf);
        EXPECT_EQ(Qtf(c.other, c.own), c.reverseQtf);
    }
}

TEST(LocatorTest, UnusableLocatorGivesNoDistanceAndNoBearing) {
    // Covers a wrong length, a '?' in a letter or digit place, and a trailing space.
    const char16_t* unusable[] = {u"",       u"JN68P",  u"JN68PAA", u"?N68PA",
                                  u"JN?8PA", u"JN68P?", u"??????",  u"JN68PA "};
    for (const char16_t* bad : unusable) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(IsUsableLocator(bad));
        EXPECT_EQ(Qrb(u"JN68PA", bad), 0);
        EXPECT_EQ(Qrb(bad, u"JN68PA"), 0);
        EXPECT_EQ(Qtf(u"JN68PA", bad), kNoBearing);
        EXPECT_EQ(Qtf(bad, u"JN68PA"), kNoBearing);
    }
    EXPECT_EQ(kNoBearing, 361);
}

TEST(LocatorTest, OwnSubsquareCountsOneKilometre) {
    // Every latitude row, at a longitude that moves along with it. North of 45 degrees the
    // bearing to the own sub-square is 0; south of it it is some bearing, but a valid one.
    for (int latStep = 0; latStep < 4320; ++latStep) {
        // Multiplying by 7 modulo 4320 moves the longitude along with each row, so the sweep does
        // not stay on one meridian.
        const QString locator = LocatorAt(latStep * 7 % 4320, latStep);
        SCOPED_TRACE(locator.toStdString());
        EXPECT_EQ(Qrb(locator, locator), 1);
        const int qtf = Qtf(locator, locator);
        // 135 * 24 = 3240 steps up from -90 is the row at 45 degrees north.
        if (latStep >= 135 * 24) {
            EXPECT_EQ(qtf, 0);
        } else {
            EXPECT_GE(qtf, 0);
            EXPECT_LE(qtf, 359);
        }
    }
}

struct Centre {
    const char16_t* locator;
    double latitudeDegrees;
    double longitudeDegrees;
};

TEST(LocatorTest, LatLonIsCentreOfSubsquare) {
    // Each centre is the sub-square's corner plus half its size: 1/24 degree of longitude and 1/48
    // of latitude. For JN68PA: J, 6 and P give -180 + 180 + 12 + 15/12 = 13.25 east, and N, 8 and
    // A give -90 + 130 + 8 = 48 north.
    const Centre cases[] = {
        {u"JN68PA", 48.0 + 1.0 / 48.0, 13.25 + 1.0 / 24.0},
        {u"AA00AA", -90.0 + 1.0 / 48.0, -180.0 + 1.0 / 24.0},
        {u"RR99XX", 90.0 - 1.0 / 48.0, 180.0 - 1.0 / 24.0},
        {u"GG52MR", -28.0 + 17.0 / 24.0 + 1.0 / 48.0, -49.0 + 1.0 / 24.0},
    };
    for (const Centre& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.locator).toStdString());
        const LatLon position = LocatorToLatLon(c.locator);
        EXPECT_NEAR(position.latitude, c.latitudeDegrees * std::numbers::pi / 180.0, 1e-13);
        EXPECT_NEAR(position.longitude, c.longitudeDegrees * std::numbers::pi / 180.0, 1e-13);
    }
}

TEST(LocatorTest, LocatorAtBuildsKnownLocators) {
    EXPECT_EQ(LocatorAt(0, 0), QString::fromUtf16(u"AA00AA"));
    EXPECT_EQ(LocatorAt(4319, 4319), QString::fromUtf16(u"RR99XX"));
    EXPECT_EQ(LocatorAt(2319, 3312), QString::fromUtf16(u"JN68PA"));
}

// Near the antipode the cosine of the central angle rounds to -1 or a hair beyond; the results
// must stay numbers in range.
TEST(LocatorTest, AntipodesGiveFiniteResults) {
    const char16_t* pairs[][2] = {
        {u"JN68PA", u"AE61PX"}, {u"AA00AA", u"RR99XX"}, {u"AA00AA", u"JR99XX"},
        {u"KP20LE", u"BC29LT"}, {u"AE61PX", u"JN68PA"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(
            (QString::fromUtf16(pair[0]) + u' ' + QString::fromUtf16(pair[1])).toStdString());
        const int qrb = Qrb(pair[0], pair[1]);
        // These fixed pairs lie close to, but not exactly at, opposite points, so the lower bound
        // is looser than in the sweep below.
        EXPECT_GT(qrb, 19900);
        EXPECT_LE(qrb, 20017);
        const int qtf = Qtf(pair[0], pair[1]);
        EXPECT_GE(qtf, 0);
        EXPECT_LE(qtf, 359);
    }
    for (int latStep = 0; latStep < 4320; latStep += 37) {
        for (int lonStep = 0; lonStep < 2160; lonStep += 53) {
            const QString own = LocatorAt(lonStep, latStep);
            // Adding 2160 steps turns the longitude by 180 degrees, and 4319 - latStep mirrors the
            // row about the equator, so the two centres are exact antipodes. lonStep stays below
            // 2160 so that the sum stays inside the 4320 steps.
            const QString antipode = LocatorAt(lonStep + 2160, 4319 - latStep);
            SCOPED_TRACE((own + u' ' + antipode).toStdString());
            EXPECT_GE(Qrb(own, antipode), 20016);
            EXPECT_LE(Qrb(own, antipode), 20017);
            for (const int qtf : {Qtf(own, antipode), Qtf(antipode, own)}) {
                EXPECT_GE(qtf, 0);
                EXPECT_LE(qtf, 359);
            }
        }
    }
}

}  // namespace
}  // namespace orvanto
