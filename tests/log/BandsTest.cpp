/*
 * Checks the band table lookups against an independent list of expected bands: label to index and
 * back, short names, CQ frequency, and frequency to band with inclusive edges and a mode hint. It
 * also checks FrequencyText formatting.
 */
#include "log/Bands.h"

#include <gtest/gtest.h>

#include <QString>
#include <iterator>

namespace orvanto {
namespace {

// One band as the tests expect it; all frequencies are in kHz.
struct ExpectedBand {
    int index;
    const char16_t* label;
    const char16_t* shortName;
    double lowKHz;
    double highKHz;
    double defaultKHz;
};

// Written out independently of the program's table so that a typo there shows up here.
constexpr ExpectedBand kExpected[] = {
    {1, u"50 MHz", u"6m", 50000, 54000, 50150},
    {2, u"70 MHz", u"4m", 70000, 70500, 70200},
    {3, u"144 MHz", u"2m", 144000, 148000, 144300},
    {4, u"432 MHz", u"70cm", 430000, 440000, 432200},
    {5, u"1,3 GHz", u"23cm", 1240000, 1300000, 1296200},
    {6, u"2,3 GHz", u"13cm", 2300000, 2450000, 2320200},
    {7, u"3,4 GHz", u"3.4GHz", 3400000, 3600000, 3400100},
    {8, u"5,7 GHz", u"5.7GHz", 5650000, 5850000, 5760200},
    {9, u"10 GHz", u"3cm", 10000000, 10500000, 10368200},
    {10, u"24 GHz", u"24GHz", 24000000, 24250000, 24048200},
    {11, u"47 GHz", u"47GHz", 47000000, 47200000, 47000000},
    {12, u"76 GHz", u"76GHz", 75500000, 81000000, 76000000},
    {13, u"120 GHz", u"120GHz", 120000000, 120000000, 120000000},
    {14, u"144 GHz", u"144GHz", 142000000, 148000000, 144000000},
    {15, u"248 GHz", u"248GHz", 241000000, 250000000, 248000000},
    {16, u"3,5 MHz", u"", 3500, 3800, 3600},
};

TEST(BandsTest, LabelsIndexesShortNamesAndDefaults) {
    // The build fails unless the expected list has exactly kBandCount entries, so a new band must
    // be listed here too.
    static_assert(std::size(kExpected) == kBandCount);
    for (const ExpectedBand& band : kExpected) {
        const QString label = QString::fromUtf16(band.label);
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(BandIndex(label), band.index);
        EXPECT_EQ(BandLabel(band.index), label);
        EXPECT_EQ(BandShortName(label), QString::fromUtf16(band.shortName));
        EXPECT_EQ(BandShortName(band.index), QString::fromUtf16(band.shortName));
        EXPECT_EQ(CQFrequencyOfBand(label), band.defaultKHz);
        // The band's default frequency must lie inside the band itself.
        EXPECT_EQ(BandOfFrequency(band.defaultKHz).label, label);
    }
}

TEST(BandsTest, UnknownLabelsAndIndexes) {
    // Label lookup is exact: an extra space, lower case, a missing space, a point instead of a
    // comma, and an empty string all give index 0, frequency 0 and an empty short name.
    const char16_t* unknown[] = {u"432 MHz ", u" 432 MHz", u"432 mhz", u"432MHz",
                                 u"3.5 MHz",  u"",         u"1,3 Ghz"};
    for (const char16_t* label : unknown) {
        SCOPED_TRACE(QString::fromUtf16(label).toStdString());
        EXPECT_EQ(BandIndex(label), 0);
        EXPECT_EQ(CQFrequencyOfBand(label), 0.0);
        EXPECT_TRUE(BandShortName(label).isEmpty());
    }
    // Only 1 to kBandCount are indexes; the values just outside that range give empty text.
    for (const int index : {-1, 0, kBandCount + 1}) {
        EXPECT_TRUE(BandLabel(index).isEmpty()) << index;
        EXPECT_TRUE(BandShortName(index).isEmpty()) << index;
    }
}

TEST(BandsTest, EdgesBelongToTheBandAndOneKilohertzBeyondToNone) {
    for (const ExpectedBand& band : kExpected) {
        const QString label = QString::fromUtf16(band.label);
        SCOPED_TRACE(label.toStdString());
        // Both edges belong to the band, while a frequency 1 kHz outside either edge belongs to no
        // band.
        EXPECT_EQ(BandOfFrequency(band.lowKHz).label, label);
        EXPECT_EQ(BandOfFrequency(band.highKHz).label, label);
        EXPECT_TRUE(BandOfFrequency(band.lowKHz - 1).label.isEmpty());
        EXPECT_TRUE(BandOfFrequency(band.highKHz + 1).label.isEmpty());
    }
}

struct FrequencyCase {
    double kHz;
    const char16_t* label;
    const char16_t* modeHint;
};

TEST(BandsTest, FrequencyGivesBandAndModeHint) {
    // The 120 GHz band has equal edges, so only exactly 120000000 kHz matches. Only the 3,5 MHz
    // band gives a mode hint: CW up to and including 3600 kHz, SSB above that, so 3600.5 gives
    // SSB.
    const FrequencyCase cases[] = {
        {120000000, u"120 GHz", u""},
        {120000001, u"", u""},
        {119999999, u"", u""},
        {54000, u"50 MHz", u""},
        {144300, u"144 MHz", u""},
        {3400000, u"3,4 GHz", u""},
        {3499.9, u"", u""},
        {3500, u"3,5 MHz", u"CW"},
        {3600, u"3,5 MHz", u"CW"},
        {3600.5, u"3,5 MHz", u"SSB"},
        {3800, u"3,5 MHz", u"SSB"},
        {3800.1, u"", u""},
        {3801, u"", u""},
        {0, u"", u""},
        {-3600, u"", u""},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.kHz);
        const FrequencyBand band = BandOfFrequency(c.kHz);
        EXPECT_EQ(band.label, QString::fromUtf16(c.label));
        EXPECT_EQ(band.modeHint, QString::fromUtf16(c.modeHint));
    }
}

}  // namespace

// Thousands are grouped with commas and two decimals are kept, so 950.125 shows as "950.13 kHz".
TEST(FrequencyTextTest, GroupsThousandsWithTwoDecimals) {
    EXPECT_EQ(FrequencyText(144300.5), "144,300.50 kHz");
    EXPECT_EQ(FrequencyText(3550.0), "3,550.00 kHz");
    EXPECT_EQ(FrequencyText(950.125), "950.13 kHz");
    EXPECT_EQ(FrequencyText(248000000.0), "248,000,000.00 kHz");
    EXPECT_EQ(FrequencyText(0.0), "0.00 kHz");
}

}  // namespace orvanto
