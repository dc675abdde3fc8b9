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

// Received cluster text not yet split into lines. Lines end in CR LF; the text after the last
// CR LF waits for the next piece.
class ClusterLineBuffer {
public:
    // More than this without a line end is not a line of a cluster: the oldest text goes.
    static constexpr qsizetype kMaxPending = 65536;

    void Append(QStringView text);
    // The next complete line without its CR LF, or nothing while no CR LF has come.
    std::optional<QString> TakeLine();
    const QString& Pending() const { return buffer_; }
    void Clear() { buffer_.clear(); }

private:
    QString buffer_;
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
