#include "net/SpotLine.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace orvanto {

namespace {

constexpr QStringView kDxDe = u"DX de";
constexpr QStringView kTimeMark = u"Z  ";

QString WithoutSpaces(QString text) {
    text.remove(u' ');
    return text;
}

// Characters from 0-based index `from` up to and including index `to`; empty when to < from.
QString Span(const QString& line, qsizetype from, qsizetype to) {
    if (to < from || from >= line.size()) {
        return {};
    }
    return line.mid(from, to - from + 1);
}

// "DX de OK1XYZ:    144300.0  OK2ABC       JO70 tnx            1234Z" (columns from 1: the
// spotter from 7, the frequency up to 24, the call 27 to 39, the remarks 39 to 70, the time 71
// to 74).
ClusterSpot ParseDxDe(const QString& line) {
    ClusterSpot spot;
    const qsizetype colon = line.indexOf(u':');
    if (colon > 6) {
        spot.spotter = Span(line, 6, colon - 1);
    }
    spot.frequencyText = WithoutSpaces(Span(line, colon + 1, 23));
    spot.call = WithoutSpaces(line.mid(26, 13));
    spot.remarks = line.mid(38, 32).trimmed();
    spot.time = line.mid(70, 2) + u':' + line.mid(72, 2);
    return spot;
}

// "144300.0  OK2ABC  JO70 tnx  1234Z  <OK1XYZ>": the frequency to one digit after the point,
// the call up to the next space, the remarks up to the time, the spotter between "<" and ">".
ClusterSpot ParseAnswer(QString line) {
    ClusterSpot spot;
    const qsizetype point = line.indexOf(u'.');
    spot.frequencyText = WithoutSpaces(line.left(point + 2));
    line.remove(0, point + 4);
    const qsizetype space = line.indexOf(u' ');
    spot.call = WithoutSpaces(line.left(space + 1));
    line.remove(0, space + 2);
    const qsizetype mark = line.indexOf(kTimeMark);
    if (mark >= 0) {
        spot.remarks = line.left(std::max<qsizetype>(mark - 4, 0)).trimmed();
        spot.time = Span(line, std::max<qsizetype>(mark - 4, 0), mark - 3) + u':' +
                    Span(line, std::max<qsizetype>(mark - 2, 0), mark - 1);
    }
    const qsizetype open = line.lastIndexOf(u'<');
    spot.spotter = line.mid(open + 1);
    if (spot.spotter.endsWith(u'>')) {
        spot.spotter.chop(1);
    }
    return spot;
}

}  // namespace

std::optional<ClusterSpot> ParseSpotLine(QString line) {
    if (line.size() < kMinSpotLineLength) {
        return std::nullopt;
    }
    const qsizetype dxDe = line.indexOf(kDxDe);
    if (dxDe > 0) {
        line.remove(0, dxDe);
    }
    if (dxDe >= 0) {
        return ParseDxDe(line);
    }
    if (line.endsWith(u'>') && line.contains(kTimeMark) && line.contains(u'.')) {
        return ParseAnswer(std::move(line));
    }
    return std::nullopt;
}

std::optional<double> SpotFrequency(const QString& frequencyText) {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double kHz = c.toDouble(frequencyText, &ok);
    if (!ok || !std::isfinite(kHz)) {
        return std::nullopt;
    }
    return kHz;
}

}  // namespace orvanto
