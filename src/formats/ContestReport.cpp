/*
 * Builds the plain-text contest report of one band as a list of lines, along with the padded
 * column helpers for its distance-class and country table. ContestReportLines writes the station,
 * totals and equipment block first. It then takes distance-class counts, country rows and the
 * square map from the table functions. The country rows are laid beside the class lines with
 * ReportClassLine, and any left over are listed with ReportCountryLine. Column positions rest on
 * every class label being 15 characters, so label, count and padding reach 37 characters before a
 * country prefix.
 */
#include "formats/ContestReport.h"

#include "log/Bands.h"

#include <algorithm>
#include <array>

namespace orvanto {

namespace {

// Each label is 15 characters wide, so the count that follows starts in column 16; CountryColumns
// counts on that width.
constexpr std::array<QLatin1String, kDistanceClasses> kClassLabels = {
    QLatin1String("    < 100 km : "), QLatin1String("100 - 200 km : "),
    QLatin1String("200 - 300 km : "), QLatin1String("300 - 400 km : "),
    QLatin1String("400 - 500 km : "), QLatin1String("500 - 600 km : "),
    QLatin1String("600 - 700 km : "), QLatin1String("700 - 800 km : "),
    QLatin1String("    > 800 km : "),
};

// A zero or negative width gives an empty string, so a value wider than its column pushes the
// later columns right instead of failing.
QString Spaces(qsizetype count) {
    return count > 0 ? QString(count, u' ') : QString();
}

// The country columns after a count text of countLength characters.
QString CountryColumns(qsizetype countLength, const ReportCountry& country) {
    const QString sum = QString::number(country.qsos);
    const QString points = QString::number(country.points);
    const QString percent = QString::number(country.percentPoints);
    // The prefix is padded to 5 characters. QSOs and points share 15 characters, with points
    // right-aligned, and the percent is right-aligned in 5. Example: count "3", prefix "DL", 12
    // QSOs, 3456 points and 45 percent give 21 spaces, "DL   ", "12", 9 spaces, "3456", 3 spaces
    // and "45".
    return Spaces(22 - countLength) + country.prefix + Spaces(5 - country.prefix.size()) + sum +
           Spaces(15 - sum.size() - points.size()) + points + Spaces(5 - percent.size()) + percent;
}

QString Ruler() {
    return QString(64, u'-');
}

QString ReportDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

QString ReportClassLine(int distanceClass, int count, const ReportCountry* country) {
    const QString countText = QString::number(count);
    // std::array::at throws std::out_of_range for a class outside 0 to kDistanceClasses-1; a
    // negative class becomes a huge index after the cast and throws as well.
    QString line = kClassLabels.at(static_cast<std::size_t>(distanceClass)) + countText;
    if (country != nullptr) {
        line += CountryColumns(countText.size(), *country);
    }
    return line;
}

QString ReportCountryLine(const ReportCountry& country) {
    // As if beside a class line with a count of -15 characters: 37 spaces.
    return CountryColumns(-15, country);
}

QStringList ReportOperatorLines(const ContestHeader& header) {
    std::array<QStringList, 2> halves;
    // Slots below half the slot count go on the first line and the rest on the second. With 5
    // slots, slots 0 and 1 form the first line and slots 2 to 4 the second; unchecked slots still
    // take their place in the split.
    const std::size_t half = header.Operators.size() / 2;
    for (std::size_t i = 0; i < header.Operators.size(); ++i) {
        const OperatorSlot& slot = header.Operators[i];
        if (slot.Checked) {
            halves[i < half ? 0U : 1U] << slot.Call;
        }
    }
    // There are always two lines. The second is empty when no slot of the second half is checked,
    // and the first call follows "OP's:" with no space.
    return {QStringLiteral("OP's:") + halves[0].join(QStringLiteral(", ")),
            halves[1].join(QStringLiteral(", "))};
}

ContestReportText ContestReportLines(const ContestReportInput& input) {
    const ContestHeader& header = input.header;
    const BandEquipment& band = header.Band(input.bandIndex);
    const TBandInfo& totals = input.totals;
    const QString label = BandLabel(input.bandIndex);

    ContestReportText report;
    QStringList& lines = report.lines;
    const QString title = QStringLiteral("Contest report: ") + header.Call +
                          QStringLiteral(" from ") + header.WWL_sent + QStringLiteral(" at ") +
                          label;
    // The underline has one '=' for every character of the title.
    lines << title << QString(title.size(), u'=') << QString();
    lines << QStringLiteral("Contest       : ") + header.ContestName;
    lines << QStringLiteral("Date          : ") + ReportDate(header.DateStart) + u'/' +
                 ReportDate(header.DateEnd);
    lines << QString();
    lines << QStringLiteral("Call          : ") + header.Call;
    lines << QStringLiteral("UL            : ") + header.WWL_sent;
    lines << QString();
    lines << QStringLiteral("Frequency     : ") + label;
    lines << QStringLiteral("Category      : ") + band.Category;
    // The " - " separator and the second address appear only when Adress2 is not empty.
    lines << QStringLiteral("Location      : ") + header.Adress1 +
                 (header.Adress2.isEmpty() ? QString() : QStringLiteral(" - ") + header.Adress2);
    lines << Ruler();
    lines << QStringLiteral("QSOs          : ") + QString::number(totals.QsoCount);
    lines << QStringLiteral("Valid QSOs    : ") + QString::number(totals.ValidQsos);
    lines << QStringLiteral("Sum of dist.  : ") + QString::number(totals.Score) +
                 QStringLiteral(" km");
    lines << QStringLiteral("QRB/QSO       : ") + QString::number(totals.AverageDistance);
    lines << QStringLiteral("ODX           : ") + totals.OdxCall + QStringLiteral(" from ") +
                 totals.OdxLocator + QStringLiteral(" at ") + QString::number(totals.OdxDistance) +
                 QStringLiteral(" km");
    lines << Ruler();
    lines << QStringLiteral("Antenna(s)    : ") + band.Antennas;
    lines << QStringLiteral("RX/TX         : ") + band.RX + u'/' + band.TX + QStringLiteral(" - ") +
                 band.TXPower + u'W';
    lines << QStringLiteral("Software      : ") + input.identification;
    lines << QString();
    lines << ReportOperatorLines(header);
    lines << Ruler() << QString() << QString();
    lines << QStringLiteral("QSO's/QRB:                           QSO's/DXCC      Pts   %Pts");
    lines << QString();

    // Country rows come sorted by prefix; the first nine go beside the nine class lines.
    const std::vector<ReportCountry> countries =
        CountryRows(input.qsos, totals.PointSum, input.basePrefix);
    const std::array<int, kDistanceClasses> counts = DistanceClassCounts(input.qsos);
    // A class with no country row left gets its line alone.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        lines << ReportClassLine(static_cast<int>(i), counts[i],
                                 i < countries.size() ? &countries[i] : nullptr);
    }
    // Countries beyond the ninth follow on their own lines, indented to the same prefix column.
    for (std::size_t i = counts.size(); i < countries.size(); ++i) {
        lines << ReportCountryLine(countries[i]);
    }
    lines << QString() << QString() << QString();

    lines << QStringLiteral("Top ten per QRB:");
    // Only QSOs with points are ranked; the pointers refer into input.qsos, which must stay
    // unchanged until the loop below ends.
    std::vector<const QsoRecord*> longest;
    for (const QsoRecord& qso : input.qsos) {
        if (qso.QSO_points > 0) {
            longest.push_back(&qso);
        }
    }
    // Equal distances keep the band's order.
    std::stable_sort(longest.begin(), longest.end(), [](const QsoRecord* a, const QsoRecord* b) {
        return a->QSO_distance > b->QSO_distance;
    });
    // Fewer than ten QSOs with points give a shorter list.
    for (std::size_t i = 0; i < longest.size() && i < 10; ++i) {
        const QsoRecord& qso = *longest[i];
        // The call is padded to 16 characters, then come the square (the first four locator
        // characters), 12 spaces and the distance; a call of 16 or more characters gets no
        // padding.
        lines << qso.Call + Spaces(16 - qso.Call.size()) + qso.Received_WWL.left(4) + Spaces(12) +
                     QString::number(qso.QSO_distance);
    }
    lines << QString() << QString();

    const SquareMap map = BuildSquareMap(input.qsos, header.WWL_sent);
    // The worked-square count is written before the error check, so a failed map still ends the
    // lines with this count and a blank line.
    lines << QStringLiteral("Worked UL fields - ") + QString::number(map.workedSquares);
    lines << QString();
    if (!map.error.isEmpty()) {
        report.error = map.error;
        // The report comes back with the error set and without map lines.
        return report;
    }
    lines << map.lines;
    return report;
}

}  // namespace orvanto
