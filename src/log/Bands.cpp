/*
 * Looks up band definitions in kBands by index or exact label, maps a frequency in kHz to its
 * band, and formats kHz values for display. Unknown bands give null inside this file and an empty
 * text or 0 to callers.
 */
#include "log/Bands.h"

#include <cmath>

namespace orvanto {

namespace {

constexpr int kIndex3_5MHz = 16;
// On 3,5 MHz, CW up to and including this frequency, SSB above it.
constexpr double kTopOfCwKHz = 3600.0;

const BandDefinition* FindBand(int index) {
    if (index < 1 || index > kBandCount) {
        return nullptr;
    }
    // kBands is in index order, so index n is entry n-1.
    return &kBands[static_cast<std::size_t>(index - 1)];
}

const BandDefinition* FindBand(QStringView label) {
    for (const BandDefinition& band : kBands) {
        if (label == band.label) {
            return &band;
        }
    }
    return nullptr;
}

}  // namespace

int BandIndex(QStringView label) {
    const BandDefinition* band = FindBand(label);
    return band != nullptr ? band->index : 0;
}

QString BandLabel(int index) {
    const BandDefinition* band = FindBand(index);
    return band != nullptr ? QString(band->label) : QString();
}

FrequencyBand BandOfFrequency(double kHz) {
    for (const BandDefinition& band : kBands) {
        // Bounds are inclusive and the first matching entry wins. For example, 144300 kHz lies
        // within 144000 to 148000 and gives "144 MHz".
        if (band.fromMHz * 1000.0 <= kHz && kHz <= band.toMHz * 1000.0) {
            FrequencyBand result{QString(band.label), QString()};
            if (band.index == kIndex3_5MHz) {
                // Only 3,5 MHz gets a mode hint: 3550 kHz gives CW, and so does 3600 itself. 3700
                // gives SSB.
                result.modeHint = kHz <= kTopOfCwKHz ? QStringLiteral("CW") : QStringLiteral("SSB");
            }
            return result;
        }
    }
    return {};
}

double CQFrequencyOfBand(QStringView label) {
    const BandDefinition* band = FindBand(label);
    return band != nullptr ? band->defaultKHz : 0.0;
}

QString BandShortName(QStringView label) {
    const BandDefinition* band = FindBand(label);
    return band != nullptr ? QString(band->shortName) : QString();
}

QString BandShortName(int index) {
    const BandDefinition* band = FindBand(index);
    return band != nullptr ? QString(band->shortName) : QString();
}

QString FrequencyText(double kHz) {
    // NaN or infinity gives "? kHz".
    if (!std::isfinite(kHz)) {
        return QStringLiteral("? kHz");
    }
    // The magnitude gets two decimals, and commas go into the whole part every three digits from
    // the right. For example, 1296200.5 gives "1296200", then commas at 4 and 1 give "1,296,200.50
    // kHz". The sign is added afterwards, so it never takes part in the grouping.
    const QString fixed = QString::number(std::abs(kHz), 'f', 2);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = fixed.left(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) {
        whole.insert(i, u',');
    }
    return (kHz < 0 ? QStringLiteral("-") : QString()) + whole + fixed.mid(point) +
           QStringLiteral(" kHz");
}

}  // namespace orvanto
