/*
 * Converts between ADIF band names and the band labels the program shows, using one fixed table.
 * Reading an ADIF name ignores case and also accepts one extra spelling for 24 GHz. Writing looks
 * up a label exactly and always gives the table's main name. An unknown name or label gives an
 * empty string.
 */
#include "formats/AdifBands.h"

#include <QLatin1String>
#include <array>

namespace orvanto {

namespace {

// Pairs one ADIF band name with its label.
struct AdifBand {
    QLatin1String adif;  // as written
    QLatin1String label;
};

// One name per label, as written; the names read are these and the extra spellings below.
constexpr std::array<AdifBand, 26> kAdifBands{{
    {QLatin1String("160m"), QLatin1String("1,8 MHz")},
    {QLatin1String("80m"), QLatin1String("3,5 MHz")},
    {QLatin1String("40m"), QLatin1String("7 MHz")},
    {QLatin1String("30m"), QLatin1String("10 MHz")},
    {QLatin1String("20m"), QLatin1String("14 MHz")},
    {QLatin1String("17m"), QLatin1String("18 MHz")},
    {QLatin1String("15m"), QLatin1String("21 MHz")},
    {QLatin1String("12m"), QLatin1String("24 MHz")},
    {QLatin1String("10m"), QLatin1String("28 MHz")},
    {QLatin1String("6m"), QLatin1String("50 MHz")},
    {QLatin1String("4m"), QLatin1String("70 MHz")},
    {QLatin1String("2m"), QLatin1String("144 MHz")},
    {QLatin1String("1.25m"), QLatin1String("220 MHz")},
    {QLatin1String("70cm"), QLatin1String("432 MHz")},
    {QLatin1String("35cm"), QLatin1String("902 MHz")},
    {QLatin1String("23cm"), QLatin1String("1,3 GHz")},
    {QLatin1String("13cm"), QLatin1String("2,3 GHz")},
    {QLatin1String("9cm"), QLatin1String("3,4 GHz")},
    {QLatin1String("6cm"), QLatin1String("5,7 GHz")},
    {QLatin1String("3cm"), QLatin1String("10 GHz")},
    {QLatin1String("1.25cm"), QLatin1String("24 GHz")},
    {QLatin1String("6mm"), QLatin1String("47 GHz")},
    {QLatin1String("4mm"), QLatin1String("76 GHz")},
    {QLatin1String("2.5mm"), QLatin1String("120 GHz")},
    {QLatin1String("2mm"), QLatin1String("144 GHz")},
    {QLatin1String("1mm"), QLatin1String("248 GHz")},
}};

// 24 GHz is "1.25cm" in ADIF; some files carry "1.5cm", which is read as well.
constexpr AdifBand kExtraName{QLatin1String("1.5cm"), QLatin1String("24 GHz")};

}  // namespace

// Case-insensitive, so "20M" gives "14 MHz". The table is searched before the extra spelling.
QString BandLabelOfAdif(QStringView adifBand) {
    for (const AdifBand& band : kAdifBands) {
        if (adifBand.compare(band.adif, Qt::CaseInsensitive) == 0) {
            return band.label;
        }
    }
    // "1.5cm" is accepted only when reading; AdifBandOfLabel never returns it.
    if (adifBand.compare(kExtraName.adif, Qt::CaseInsensitive) == 0) {
        return kExtraName.label;
    }
    return {};
}

// Labels must match exactly, case and comma included, so "24 GHz" gives "1.25cm", and "1.8 MHz"
// with a dot gives an empty string.
QString AdifBandOfLabel(QStringView label) {
    for (const AdifBand& band : kAdifBands) {
        if (label == band.label) {
            return band.adif;
        }
    }
    return {};
}

}  // namespace orvanto
