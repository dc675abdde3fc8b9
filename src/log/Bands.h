#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <array>

namespace orvanto {

inline constexpr int kBandCount = 16;

struct BandDefinition {
    int index;  // 1 to kBandCount
    // Stored in the log's Band field and shown in the band selector; compared exactly.
    QLatin1String label;
    // The status line's name; empty for 3,5 MHz.
    QLatin1String shortName;
    // A frequency of f kHz lies on the band when fromMHz * 1000 <= f <= toMHz * 1000.
    double fromMHz;
    double toMHz;
    // Where to tune on the band when nothing else is known.
    double defaultKHz;
};

// In index order.
inline constexpr std::array<BandDefinition, kBandCount> kBands{{
    {1, QLatin1String("50 MHz"), QLatin1String("6m"), 50, 54, 50150},
    {2, QLatin1String("70 MHz"), QLatin1String("4m"), 70, 70.5, 70200},
    {3, QLatin1String("144 MHz"), QLatin1String("2m"), 144, 148, 144300},
    {4, QLatin1String("432 MHz"), QLatin1String("70cm"), 430, 440, 432200},
    {5, QLatin1String("1,3 GHz"), QLatin1String("23cm"), 1240, 1300, 1296200},
    {6, QLatin1String("2,3 GHz"), QLatin1String("13cm"), 2300, 2450, 2320200},
    {7, QLatin1String("3,4 GHz"), QLatin1String("3.4GHz"), 3400, 3600, 3400100},
    {8, QLatin1String("5,7 GHz"), QLatin1String("5.7GHz"), 5650, 5850, 5760200},
    {9, QLatin1String("10 GHz"), QLatin1String("3cm"), 10000, 10500, 10368200},
    {10, QLatin1String("24 GHz"), QLatin1String("24GHz"), 24000, 24250, 24048200},
    {11, QLatin1String("47 GHz"), QLatin1String("47GHz"), 47000, 47200, 47000000},
    {12, QLatin1String("76 GHz"), QLatin1String("76GHz"), 75500, 81000, 76000000},
    {13, QLatin1String("120 GHz"), QLatin1String("120GHz"), 120000, 120000, 120000000},
    {14, QLatin1String("144 GHz"), QLatin1String("144GHz"), 142000, 148000, 144000000},
    {15, QLatin1String("248 GHz"), QLatin1String("248GHz"), 241000, 250000, 248000000},
    {16, QLatin1String("3,5 MHz"), QLatin1String(""), 3.5, 3.8, 3600},
}};

// The band a frequency lies on, and on 3,5 MHz the mode it suggests ("CW" or "SSB").
// Both are empty for a frequency on no band.
struct FrequencyBand {
    QString label;
    QString modeHint;
};

// 1 to kBandCount, or 0 for a label not in the list.
int BandIndex(QStringView label);
// Empty for an index outside 1 to kBandCount.
QString BandLabel(int index);
FrequencyBand BandOfFrequency(double kHz);
// The band's default frequency in kHz, or 0 for a label not in the list.
double CQFrequencyOfBand(QStringView label);
// A frequency as the windows show it: thousands grouped with ",", two decimals and " kHz"
// ("144,300.50 kHz").
QString FrequencyText(double kHz);
// Empty for 3,5 MHz and for a band not in the list.
QString BandShortName(QStringView label);
QString BandShortName(int index);

}  // namespace orvanto
