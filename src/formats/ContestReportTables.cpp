/*
 * Computes the contest report tables from one band's QSOs: distance-class counts, per-country rows
 * with rounded point shares, and a text map of worked locator squares. Each function reads the QSO
 * vector on its own and skips QSOs without points. The map turns each four-character square into
 * integer grid coordinates and stores the cells in an ordered map keyed by place. It then walks
 * the bounding rectangle row by row from north to south.
 */
#include "formats/ContestReportTables.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <map>

namespace orvanto {

namespace {

// numerator / denominator rounded to the nearest integer, halves to the even neighbour;
// both non-negative, denominator above 0.
qint64 RoundedQuotient(qint64 numerator, qint64 denominator) {
    const qint64 quotient = numerator / denominator;
    // Example: 250/100 gives quotient 2 and a doubled remainder of 100, equal to the denominator,
    // so the even 2 is kept; 350/100 goes to 4; 123400/5000 (remainder 3400, doubled 6800) rounds
    // up to 25.
    const qint64 twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// A square's place: column x from the first letter and first digit, row y from the second
// letter and second digit.
struct Place {
    int x = 0;
    int y = 0;
    // The defaulted ordering compares x first, then y, which std::map needs for its keys.
    friend auto operator<=>(const Place&, const Place&) = default;
};

// Only upper-case letters count, so a lower-case square fails PlaceOf and stops the map.
bool IsLetter(QChar ch) {
    return ch >= u'A' && ch <= u'Z';
}

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

bool PlaceOf(QStringView square, Place& place) {
    if (square.size() != 4 || !IsLetter(square[0]) || !IsLetter(square[1]) || !IsDigit(square[2]) ||
        !IsDigit(square[3])) {
        return false;
    }
    // Letter index times ten plus digit keeps neighbours one apart across a letter boundary: JN95
    // gets x 99 and y 135, and its eastern neighbour KN05 gets x 100.
    place.x = (square[0].unicode() - u'A') * 10 + (square[2].unicode() - u'0');
    place.y = (square[1].unicode() - u'A') * 10 + (square[3].unicode() - u'0');
    return true;
}

QString NotASquare(QStringView square, QStringView locator) {
    return QStringLiteral(
               "The locator square '%1' (of %2) is not two letters and two digits; "
               "the square map cannot be drawn")
        .arg(square.toString(), locator.toString());
}

}  // namespace

std::array<int, kDistanceClasses> DistanceClassCounts(const std::vector<QsoRecord>& qsos) {
    std::array<int, kDistanceClasses> counts{};
    for (const QsoRecord& qso : qsos) {
        if (qso.QSO_points <= 0 || qso.QSO_distance <= 0) {
            continue;
        }
        // Example: 99 km goes to class 0, 100 km to class 1, and 1234 km (index 12) is capped at
        // class 8.
        const int index = std::min(qso.QSO_distance / 100, kDistanceClasses - 1);
        ++counts[static_cast<std::size_t>(index)];
    }
    return counts;
}

std::vector<ReportCountry> CountryRows(const std::vector<QsoRecord>& qsos, qint64 bandPoints,
                                       const BasePrefixLookup& basePrefix) {
    std::map<QString, ReportCountry> countries;  // sorted by prefix
    for (const QsoRecord& qso : qsos) {
        if (qso.QSO_points <= 0) {
            continue;
        }
        const QString prefix = basePrefix(qso.Call);
        // operator[] creates an empty row on a prefix's first QSO; calls with the same base prefix
        // add up in one row.
        ReportCountry& country = countries[prefix];
        country.prefix = prefix;
        ++country.qsos;
        country.points += qso.QSO_points;
    }
    std::vector<ReportCountry> rows;
    rows.reserve(countries.size());
    for (auto& [prefix, country] : countries) {
        // When the band sum is 0, or the points are too large to multiply by 100 in 64 bits, the
        // share stays 0.
        if (bandPoints > 0 && country.points <= std::numeric_limits<qint64>::max() / 100) {
            country.percentPoints = RoundedQuotient(country.points * 100, bandPoints);
        }
        rows.push_back(std::move(country));
    }
    return rows;
}

SquareMap BuildSquareMap(const std::vector<QsoRecord>& qsos, QStringView ownLocator) {
    SquareMap map;
    QSet<QString> worked;
    for (const QsoRecord& qso : qsos) {
        if (qso.QSO_points > 0 && !qso.Received_WWL.isEmpty()) {
            // This runs before the squares are checked, so workedSquares stays set even when the
            // map fails.
            worked.insert(qso.Received_WWL.left(4));
        }
    }
    map.workedSquares = static_cast<int>(worked.size());

    std::map<Place, QString> cells;
    for (const QsoRecord& qso : qsos) {
        if (qso.QSO_points <= 0 || qso.Received_WWL.isEmpty()) {
            continue;
        }
        const QStringView square = QStringView(qso.Received_WWL).left(4);
        Place place;
        if (!PlaceOf(square, place)) {
            map.error = NotASquare(square, qso.Received_WWL);
            return map;
        }
        // Several QSOs in one square write the same cell text.
        cells[place] = u' ' + square.toString();
    }
    const QStringView ownSquare = ownLocator.left(4);
    Place own;
    if (!PlaceOf(ownSquare, own)) {
        map.error = NotASquare(ownSquare, ownLocator);
        return map;
    }
    // This is written after the worked squares, so the own square shows '<' even when it was
    // worked.
    cells[own] = u'<' + ownSquare.toString();

    // The bounds start at the own place, which cells also holds, and grow to the furthest worked
    // square in each direction.
    int west = own.x;
    int east = own.x;
    int south = own.y;
    int north = own.y;
    for (const auto& [place, cell] : cells) {
        west = std::min(west, place.x);
        east = std::max(east, place.x);
        south = std::min(south, place.y);
        north = std::max(north, place.y);
    }
    const QString empty(5, u' ');
    // y falls as the loop runs, so northern rows come first.
    for (int y = north; y >= south; --y) {
        QString line;
        for (int x = west; x <= east; ++x) {
            const auto it = cells.find(Place{x, y});
            QString cell = it == cells.end() ? empty : it->second;
            // Only the cell directly east of the own square gets '>', and only when that column
            // lies inside the bounds; an empty cell there becomes '>' and four spaces.
            if (y == own.y && x == own.x + 1) {
                cell[0] = u'>';
            }
            line += cell;
        }
        // Empty cells at a row's end are dropped, so rows differ in length and a row with no cells
        // comes out empty.
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
        map.lines << line;
    }
    return map;
}

}  // namespace orvanto
