#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

namespace orvanto {

// A spot as a cluster line gives it; the texts are as the columns hold them.
struct ClusterSpot {
    QString call;
    QString time;           // "hh:mm"
    QString frequencyText;  // kHz with "." as the decimal point, no spaces
    QString remarks;
    QString spotter;
};

// The shortest line that can be a spot.
inline constexpr qsizetype kMinSpotLineLength = 75;

// The spot of one cluster line: the "DX de" form (also after other text) or the form that ends
// in "<spotter>". Other lines, and lines shorter than kMinSpotLineLength, give nothing.
std::optional<ClusterSpot> ParseSpotLine(QString line);

// The frequency text of a spot in kHz ("." as the decimal point whatever the locale), or
// nothing when it is not a finite number.
std::optional<double> SpotFrequency(const QString& frequencyText);

}  // namespace orvanto

Q_DECLARE_METATYPE(orvanto::ClusterSpot)
